// The soak: a seeded stream of random operations over the public surface of the tween engine and
// the slider (objects, every tween kind, control by object, kind and name, sliders of every control
// type, page moves in and out of range, pages added, removed and swapped, the saved page, off and
// on), with the system's promises checked after every frame. The same seed gives the same run.
//
// Checked after every frame:
// - the registry holds exactly the tables of the live tween components, plus the tables of tween
//   components destroyed on their own (not by Dispose and not with their object), which stay by
//   design until Stop() empties the registry;
// - no tween ends without a reason: completed (its "oncomplete" came), stopped by an operation that
//   selects it, replaced by a newer tween of the same type and method on its object that has
//   started, cut off by the page move of the slider whose parent it runs on, or its object was
//   destroyed; a tween that does not loop starts and completes at most once;
// - a slider that was enabled through the frame lists as many wrappers and page objects as it
//   counts pages, its wrappers are exactly the slider parent's children, each holding its page,
//   and its current page is one of them;
// - destroyed objects are never touched: no callback comes from a tween on one, handles to them
//   stay gone when their slots are reused, and bystander objects nobody animates never move.
// Checked right after each request: a page request out of range (a page move, swap or removal, a
// per-page event beyond the event list) changes nothing and raises no event.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <any>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/engine.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"
#include "tween/core/tween_state.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

// The soak reads which table a tween component serves; nothing else of its private state.
struct SliderTweenTestPeer {
  static const SliderTween::Table& Table(const SliderTween& tween) {
    static const SliderTween::Table none;
    const tween::TweenState* state = tween.State();
    return state ? state->tweenArguments : none;
  }
};

namespace {

using engine::GameObject;
using engine::ObjectHandle;
using engine::Vector3;
using Pagewheel::SliderManager;

struct Options {
  long long operations = 20000;
  std::uint32_t seed = 1;
  // A tween serial whose state is printed after every frame, to follow a failure.
  int watch = 0;
  // Wall-clock seconds between progress lines on standard error; 0 prints none.
  double progressSeconds = 5;
};

constexpr float kFrame = 1.0f / 60.0f;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The selection rule of the control operations: the tween's type and method begin with the text,
// letter case ignored.
bool Matches(const std::string& typeMethod, std::string_view text) {
  return text.size() <= typeMethod.size() && Lower(typeMethod.substr(0, text.size())) == Lower(text);
}

class Soak;
Soak* soak = nullptr;

// Receives the callbacks of the soak's own tweens; the argument is the tween's serial.
class Witness : public engine::Behaviour {
 public:
  std::span<const engine::MessageMethod> Messages() const override { return kMessages; }

 private:
  void OnStart(const std::any& argument);
  void OnComplete(const std::any& argument);
  void OnValue(const std::any&) {}
  static const engine::MessageMethod kMessages[3];
};

const engine::MessageMethod Witness::kMessages[3] = {
    engine::Message<&Witness::OnStart>("OnStart"),
    engine::Message<&Witness::OnComplete>("OnComplete"),
    engine::Message<&Witness::OnValue>("OnValue"),
};

// A tween the soak launched, and what became of it.
struct Tracked {
  int serial = 0;
  ObjectHandle target;
  engine::ComponentHandle component;
  SliderTween::Table table;
  std::string typeMethod;
  std::string name;
  bool looping = false;
  bool hasDelay = false;
  // The slider whose parent it runs on (index into the rigs), or -1.
  int onSliderParent = -1;
  int sliderMovesAtLaunch = 0;
  int starts = 0;
  // The frame of its first "onstart", when its conflict check ran.
  long long firstStartFrame = -1;
  int completes = 0;
  bool stopRequested = false;
  bool destroyedOnItsOwn = false;
  bool gone = false;
};

// One slider with its parent, pages and controls, and counters of the events it raised.
struct Rig {
  ObjectHandle sliderObject;
  ObjectHandle parent;
  engine::Ref<SliderManager> slider;
  int pageEvents = 0;
  int sliderEvents = 0;
  int moveRequests = 0;
  bool enabledAtFrameStart = false;
};

class Soak {
 public:
  explicit Soak(const Options& options) : options_(options), random_(options.seed) {
    // Sliders that remember their page save on every move, durably; in memory that costs little.
    std::error_code error;
    const std::filesystem::path directory =
        std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
    prefsFile_ = directory / ("pagewheel-soak-" + std::to_string(getpid()) + ".prefs");
  }
  ~Soak() { std::filesystem::remove(prefsFile_); }

  int Run() {
    started_ = lastProgress_ = std::chrono::steady_clock::now();
    while (done_ < options_.operations) {
      const long long length = std::min<long long>(Int(300, 3000), options_.operations - done_);
      Episode(length);
    }
    std::printf("soak: %lld operations, %lld frames, %d episodes, %lld tweens launched (%lld completed, %lld stopped, "
                "%lld replaced, %lld with their object, %lld cut off by a page move, %lld destroyed on their own), "
                "%lld out-of-range requests refused, in %.1f s; seed %u: clean\n",
                done_, frames_, episodes_, launched_, ended_[0], ended_[1], ended_[2], ended_[3], ended_[4], ended_[5],
                refused_, SecondsSince(started_), options_.seed);
    return 0;
  }

  void Started(int serial) {
    Tracked* tween = Find(serial);
    if (!tween) return;
    if (!tween->target.alive()) Fail("a tween on a destroyed object called \"onstart\"", *tween);
    if (tween->starts++ == 0) tween->firstStartFrame = frames_;
  }
  void Completed(int serial) {
    Tracked* tween = Find(serial);
    if (!tween) return;
    if (!tween->target.alive()) Fail("a tween on a destroyed object called \"oncomplete\"", *tween);
    ++tween->completes;
  }

 private:
  // ---- Random choices ----
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  float Float(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }
  Vector3 Vector(float range) { return {Float(-range, range), Float(-range, range), Float(-range, range)}; }

  static double SecondsSince(std::chrono::steady_clock::time_point then) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - then).count();
  }

  // A line on standard error every progressSeconds of wall time, so a long soak shows it is alive
  // and about when it will end.
  void ReportProgress() {
    if (options_.progressSeconds <= 0 || SecondsSince(lastProgress_) < options_.progressSeconds) return;
    lastProgress_ = std::chrono::steady_clock::now();
    const double elapsed = SecondsSince(started_);
    const double rate = static_cast<double>(done_) / elapsed;
    std::fprintf(stderr,
                 "soak: %lld of %lld operations (%.0f%%), %lld frames, %d episodes, %.0f s, %.0f operations/s, "
                 "about %.0f s to go\n",
                 done_, options_.operations, 100.0 * static_cast<double>(done_) / static_cast<double>(options_.operations),
                 frames_, episodes_, elapsed, rate, static_cast<double>(options_.operations - done_) / rate);
  }

  // ---- Episodes: a fresh world with a few objects and sliders ----
  void Episode(long long length) {
    ++episodes_;
    SliderTween::tweens.clear();
    std::filesystem::remove(prefsFile_);
    world_ = std::make_unique<engine::World>();
    world_->log().SetEcho(false);
    world_->SetPrefsFile(prefsFile_);
    // A listener that answers every move's start with a move makes each frame start as many moves
    // as this bound allows; a low bound keeps those frames short, and the promise is the same.
    world_->maxStartsRaisedByStarts = 20;
    engine::Random::InitState(static_cast<std::uint32_t>(random_()));
    tracked_.clear();
    objects_.clear();
    bystanders_.clear();
    deadHandles_.clear();
    rigs_.clear();
    orphans_.clear();

    witness_ = world_->CreateGameObject("Witness").handle();
    witness_.get()->AddComponent<Witness>();
    for (int i = 0; i < 6; ++i) MakeObject();
    const int sliders = Int(1, 2);
    for (int i = 0; i < sliders; ++i) MakeSlider();
    Frame(kFrame);

    for (long long i = 0; i < length; ++i) {
      Operation();
      ++done_;
      if (done_ % 1024 == 0) ReportProgress();
      if (Chance(0.35)) {
        const int frames = Int(1, 3);
        for (int f = 0; f < frames; ++f) Frame(FrameTime());
      }
    }
    engine::Time::SetTimeScale(1);
    for (int i = 0; i < 90; ++i) Frame(kFrame);
    SliderTween::tweens.clear();
    world_.reset();
  }

  void MakeObject() {
    if (objects_.size() >= 12) return;
    GameObject& object = world_->CreateGameObject("Object " + std::to_string(objects_.size()));
    if (!objects_.empty() && Chance(0.3))
      if (GameObject* parent = Pick(objects_).get()) object.transform().SetParent(&parent->transform(), false);
    object.transform().SetLocalPosition(Vector(5));
    if (Chance(0.2)) object.AddComponent<engine::Rigidbody>();
    objects_.push_back(object.handle());
  }

  // A slider of a random control type and settings; some configurations fail their start-up.
  void MakeSlider() {
    Rig rig;
    const int index = static_cast<int>(rigs_.size());
    GameObject& parent = world_->CreateGameObject("Slider Parent " + std::to_string(index));
    parent.transform().SetPosition({0, 20.0f * static_cast<float>(index), 0});
    const int pages = Int(2, 6);
    for (int i = 0; i < pages; ++i) {
      GameObject& page = world_->CreateGameObject("Page " + std::to_string(i));
      page.transform().SetParent(&parent.transform(), false);
    }
    GameObject& object = world_->CreateGameObject("Slider " + std::to_string(index));
    SliderManager& slider = object.AddComponent<SliderManager>();
    slider.sliderParent = Pagewheel::TransformHandle(parent.transform());
    slider.speed = Float(100, 800);
    slider.controlType = static_cast<Pagewheel::ControlType>(Int(0, 5));
    slider.endSliderChangeType = static_cast<Pagewheel::EndPageChangeType>(Int(0, 2));
    slider.automaticType = static_cast<Pagewheel::AutomaticType>(Int(0, 3));
    slider.movementType = Chance(0.15) ? Pagewheel::MovementType::Immediate
                                       : static_cast<Pagewheel::MovementType>(Int(1, 32));
    slider.animationSelection = static_cast<Pagewheel::animationSelection>(Int(0, 12));
    slider.animationTime = static_cast<Pagewheel::animationTime>(Int(0, 1));
    slider.automaticTimeToChangeSlide = {0.1f, 0.4f};
    slider.disableInActiveSlides = Chance(0.3);
    slider.saveSliderPosition = Chance(0.4);
    slider.fastLoading = Chance(0.5);
    slider.delay = Chance(0.2) ? Float(0.01f, 0.2f) : 0;
    slider.swipeEnabled = Chance(0.4);
    slider.dragDistanceNeed = 100;
    slider.startSliderNumber = Int(0, pages - 1);
    slider.resetSpeedScaleFactor = Float(1, 4);
    slider.showOnTextTypes = static_cast<Pagewheel::ShowOnTextTypes>(Int(0, 5));
    if (Chance(0.5)) slider.showPageNumberText = &world_->CreateGameObject("Page Text").AddComponent<engine::Text>();
    // A control left out makes the start-up fail, which the slider must survive being switched on after.
    const bool complete = !Chance(0.1);
    const auto image = [&](const std::string& name) -> engine::Image& {
      GameObject& holder = world_->CreateGameObject(name);
      return holder.AddComponent<engine::Image>();
    };
    switch (slider.controlType) {
      case Pagewheel::ControlType::KeyBoard:
        if (!complete) slider.negativeKey.clear();
        break;
      case Pagewheel::ControlType::Arrows:
        slider.positiveArrowObject = &image("Forward");
        if (complete) slider.negativeArrowObject = &image("Backward");
        break;
      case Pagewheel::ControlType::Buttons:
        for (int i = 0; i < pages; ++i)
          slider.buttonList.emplace_back(complete || i == 0 ? &image("Button " + std::to_string(i)) : nullptr);
        break;
      case Pagewheel::ControlType::Scroll:
        if (complete) slider.scrollBar = &world_->CreateGameObject("Scrollbar").AddComponent<engine::Scrollbar>();
        break;
      default: break;
    }
    if (Chance(0.3)) {
      slider.showOnHandles = true;
      slider.handleCanMoveSlider = Chance(0.6);
      for (int i = 0; i < pages; ++i) slider.HandlesList.emplace_back(&image("Handle " + std::to_string(i)));
    }
    for (int i = 0; i < pages; ++i) {
      if (Chance(0.3)) {
        slider.slideEventClass.emplace_back();
      } else {
        slider.slideEventClass.emplace_back(Pagewheel::SlideEventClass{});
      }
    }
    if (Chance(0.3)) slider.slideEventClass.resize(static_cast<std::size_t>(Int(0, pages)));

    rig.sliderObject = object.handle();
    rig.parent = parent.handle();
    rig.slider = engine::Ref<SliderManager>(&slider);
    rigs_.push_back(std::move(rig));
    ListenTo(index);
  }

  // Counts every event of the slider, so an out-of-range request can be seen to raise none.
  void ListenTo(int index) {
    SliderManager& slider = *rigs_[index].slider.get();
    for (SliderManager::ExampleEvent* event : {&slider.OnStartSliding, &slider.OnUpdateSliding, &slider.OnEndSliding,
                                               &slider.OnSliderFirstSlide, &slider.OnSliderLastSlide})
      event->AddListener([this, index] { ++rigs_[index].sliderEvents; });
    for (auto& entry : slider.slideEventClass) {
      if (!entry) continue;
      for (engine::Action* event : {&entry->OnStartSliding, &entry->OnUpdateSliding, &entry->OnEndSliding})
        event->AddListener([this, index] { ++rigs_[index].pageEvents; });
    }
  }

  // ---- Operations ----
  void Operation() {
    const int roll = Int(0, 99);
    if (roll < 40) Note("operation " + std::to_string(roll));
    if (roll < 22) return Launch();
    if (roll < 28) return Control();
    if (roll < 30) return PauseAWhile();
    if (roll < 33) return DestroyObject();
    if (roll < 35) return MakeObject();
    if (roll < 37) return Reparent();
    if (roll < 39) return TimeScale();
    if (roll < 40) return DestroyTweenComponent();
    SliderOperation();
  }

  void Launch() {
    // Most tweens run on free objects; a few on a slider's parent, where its page moves meet them.
    GameObject* target = nullptr;
    int onSlider = -1;
    if (!rigs_.empty() && Chance(0.05)) {
      onSlider = Int(0, static_cast<int>(rigs_.size()) - 1);
      target = rigs_[onSlider].parent.get();
    } else if (!objects_.empty()) {
      target = Pick(objects_).get();
    }
    if (!target || target->destroyRequested()) return;

    static const std::vector<std::string> kKinds = {
        "MoveTo",        "MoveFrom",      "MoveAdd",       "MoveBy",        "ScaleTo",     "ScaleFrom",
        "ScaleAdd",      "ScaleBy",       "RotateTo",      "RotateFrom",    "RotateAdd",   "RotateBy",
        "LookTo",        "LookFrom",      "ShakePosition", "ShakeScale",    "ShakeRotation", "PunchPosition",
        "PunchRotation", "PunchScale",    "ValueTo",       "MoveToPath"};
    static const std::vector<std::string> kEases = {"linear", "easeInOutSine", "spring", "easeOutBounce",
                                                    "easeInOutElastic", "easeInExpo", "punch"};
    const std::string& kind = Pick(kKinds);
    const int serial = ++serials_;
    const std::string serialText = std::to_string(serial);
    SliderTween::Table table = SliderTween::Set(
        "time", Chance(0.1) ? 0.0f : Float(0.05f, 1.2f), "easetype", Pick(kEases), "onstart", "OnStart",
        "onstarttarget", witness_, "onstartparams", serialText, "oncomplete", "OnComplete", "oncompletetarget",
        witness_, "oncompleteparams", serialText);
    const bool looping = Chance(0.15);
    if (looping) table->Set("looptype", Chance(0.5) ? "loop" : "pingPong");
    const bool delayed = Chance(0.3);
    // Delays of whole frames end exactly on a frame, where a pause leaves a remainder of about zero.
    if (delayed) table->Set("delay", Chance(0.5) ? Float(0.02f, 0.4f) : static_cast<float>(Int(1, 24)) * kFrame);
    if (Chance(0.3)) table->Set("name", Chance(0.5) ? "a" : "b");
    if (Chance(0.2)) table->Set("id", "shared");
    if (Chance(0.1)) table->Set("ignoretimescale", true);
    if (Chance(0.2)) table->Set("islocal", true);
    if (Chance(0.1) && !objects_.empty()) table->Set("looktarget", Pick(objects_));

    const Vector3 value = Vector(4);
    if (kind == "MoveTo" || kind == "MoveFrom") {
      table->Set("position", value);
      SliderTween::MoveTo(*target, table);
    } else if (kind == "MoveAdd" || kind == "MoveBy") {
      table->Set("amount", value);
      kind == "MoveAdd" ? SliderTween::MoveAdd(*target, table) : SliderTween::MoveBy(*target, table);
    } else if (kind == "MoveToPath") {
      std::vector<Vector3> path(static_cast<std::size_t>(Int(2, 5)));
      for (Vector3& point : path) point = Vector(4);
      table->Set("path", path);
      if (Chance(0.3)) table->Set("orienttopath", true);
      SliderTween::MoveTo(*target, table);
    } else if (kind.starts_with("Scale")) {
      table->Set(kind == "ScaleAdd" || kind == "ScaleBy" ? "amount" : "scale", Vector3{Float(0.5f, 2), 1, 1});
      if (kind == "ScaleTo") SliderTween::ScaleTo(*target, table);
      if (kind == "ScaleFrom") SliderTween::ScaleFrom(*target, table);
      if (kind == "ScaleAdd") SliderTween::ScaleAdd(*target, table);
      if (kind == "ScaleBy") SliderTween::ScaleBy(*target, table);
    } else if (kind.starts_with("Rotate")) {
      table->Set(kind == "RotateAdd" || kind == "RotateBy" ? "amount" : "rotation", Vector(180));
      if (kind == "RotateTo") SliderTween::RotateTo(*target, table);
      if (kind == "RotateFrom") SliderTween::RotateFrom(*target, table);
      if (kind == "RotateAdd") SliderTween::RotateAdd(*target, table);
      if (kind == "RotateBy") SliderTween::RotateBy(*target, table);
    } else if (kind.starts_with("Look")) {
      table->Set("looktarget", value);
      kind == "LookTo" ? SliderTween::LookTo(*target, table) : SliderTween::LookFrom(*target, table);
    } else if (kind.starts_with("Shake") || kind.starts_with("Punch")) {
      table->Set("amount", value);
      if (kind == "ShakePosition") SliderTween::ShakePosition(*target, table);
      if (kind == "ShakeScale") SliderTween::ShakeScale(*target, table);
      if (kind == "ShakeRotation") SliderTween::ShakeRotation(*target, table);
      if (kind == "PunchPosition") SliderTween::PunchPosition(*target, table);
      if (kind == "PunchRotation") SliderTween::PunchRotation(*target, table);
      if (kind == "PunchScale") SliderTween::PunchScale(*target, table);
    } else {
      switch (Int(0, 3)) {
        case 0: table->Set("from", Float(-5, 5)), table->Set("to", Float(-5, 5)); break;
        case 1: table->Set("from", engine::Vector2{1, 2}), table->Set("to", engine::Vector2{Float(-5, 5), 0}); break;
        case 2: table->Set("from", Vector(3)), table->Set("to", Vector(3)); break;
        default: table->Set("from", engine::Rect{0, 0, 1, 1}), table->Set("to", engine::Rect{1, 2, Float(1, 5), 4});
      }
      table->Set("onupdate", "OnValue");
      table->Set("onupdatetarget", witness_);
      SliderTween::ValueTo(*target, table);
    }

    // The registered table is the kind's cleaned copy of ours.
    const std::string* launchedSerial =
        SliderTween::tweens.empty() ? nullptr : SliderTween::tweens.front()->Get<std::string>("oncompleteparams");
    if (!launchedSerial || *launchedSerial != serialText) FailText("a well-formed " + kind + " tween was not launched");
    table = SliderTween::tweens.front();
    SliderTween* component = nullptr;
    for (SliderTween* candidate : target->GetComponents<SliderTween>())
      if (SliderTweenTestPeer::Table(*candidate) == table) component = candidate;
    if (!component) FailText("a launched " + kind + " tween has no component serving its table");
    Tracked tween;
    tween.serial = serial;
    tween.target = target->handle();
    tween.component = component->handle();
    tween.table = table;
    tween.typeMethod = component->type + component->method;
    tween.name = component->_name;
    tween.looping = looping;
    tween.hasDelay = delayed;
    tween.onSliderParent = onSlider;
    if (onSlider >= 0) tween.sliderMovesAtLaunch = SliderActivity(rigs_[onSlider]);
    Note("launched tween " + serialText + ", " + tween.typeMethod + " on \"" + target->name() + "\"" +
         (delayed ? " with a delay" : "") + (looping ? ", looping" : ""));
    tracked_.push_back(std::move(tween));
    ++launched_;
  }

  // Pause, resume and stop by object, kind, name or all, marking the tweens a stop selects.
  void Control() {
    static const std::vector<std::string> kTypes = {"", "move", "moveto", "MoveBy", "scale", "rotateadd", "look",
                                                    "shake", "punchscale", "value", "valuefloat", "movetopath"};
    static const std::vector<std::string> kNames = {"a", "b", "A", ""};
    GameObject* target = objects_.empty() ? nullptr : Pick(objects_).get();
    const std::string& type = Pick(kTypes);
    const std::string& name = Pick(kNames);
    const bool children = Chance(0.5);
    const auto selects = [&](const Tracked& tween, bool byObject, bool byType, bool byName) {
      if (tween.gone) return false;
      if (byObject) {
        GameObject* object = tween.target.get();
        if (!object || !target) return false;
        if (object != target && !(children && object->transform().IsChildOf(target->transform()))) return false;
      }
      if (byType && !Matches(tween.typeMethod, type)) return false;
      if (byName && !(tween.table->Contains("name") && tween.name == name)) return false;
      return true;
    };
    const auto stop = [&](bool byObject, bool byType, bool byName) {
      for (Tracked& tween : tracked_)
        if (selects(tween, byObject, byType, byName)) tween.stopRequested = true;
    };
    const int which = Int(0, 13);
    if (which < 6 && (!target || target->destroyRequested())) return;
    switch (which) {
      case 0: Pause(target, type, children); break;
      case 1: SliderTween::Resume(*target, type, children); break;
      case 2: SliderTween::Resume(*target, children); break;
      case 3: SliderTween::Stop(*target, children), stop(true, false, false); break;
      case 4: SliderTween::Stop(*target, type, children), stop(true, true, false); break;
      case 5: SliderTween::StopByName(*target, name, children), stop(true, false, true); break;
      case 6: Pause(nullptr, type, false); break;
      case 7: SliderTween::Resume(type); break;
      case 8: SliderTween::Resume(); break;
      case 9: SliderTween::Stop(type), stop(false, true, false); break;
      case 10: SliderTween::StopByName(name), stop(false, false, true); break;
      case 11:
        if (Chance(0.1)) {
          SliderTween::Stop();
          stop(false, false, false);
          orphans_.clear();
        }
        break;
      default: Pause(target, type, children); break;
    }
  }

  // A pause of the object's tweens, or of every registered tween when there is no target.
  void Pause(GameObject* target, const std::string& type, bool children) {
    if (!target) {
      type.empty() ? SliderTween::Pause() : SliderTween::Pause(type);
    } else {
      SliderTween::Pause(*target, type, children);
    }
  }

  // One tween's object paused for a few frames and resumed: a tween paused while it runs, or during
  // its delay, goes on from where it was and starts only once.
  // Tweens whose delay ended in the last frame come first: their remaining delay is about zero.
  void PauseAWhile() {
    std::vector<const Tracked*> live, justStarted;
    for (const Tracked& tween : tracked_) {
      if (tween.gone || !tween.component.alive()) continue;
      live.push_back(&tween);
      if (tween.hasDelay && tween.firstStartFrame == frames_) justStarted.push_back(&tween);
    }
    if (!justStarted.empty() && Chance(0.8)) live = justStarted;
    if (live.empty()) return;
    const ObjectHandle target = live[static_cast<std::size_t>(Int(0, static_cast<int>(live.size()) - 1))]->target;
    if (GameObject* object = target.get()) SliderTween::Pause(*object);
    for (int i = Int(0, 20); i > 0; --i) Frame(FrameTime());
    if (GameObject* object = target.get()) SliderTween::Resume(*object);
  }

  void DestroyObject() {
    if (objects_.empty()) return;
    const std::size_t index = static_cast<std::size_t>(Int(0, static_cast<int>(objects_.size()) - 1));
    if (GameObject* object = objects_[index].get()) {
      world_->Destroy(*object);
      deadHandles_.push_back(objects_[index]);
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    // A bystander made now may take a freed slot once the frame ends.
    if (bystanders_.size() < 8) {
      GameObject& bystander = world_->CreateGameObject("Bystander");
      bystander.transform().SetLocalPosition(Vector(9));
      bystander.transform().SetLocalScale({1, 2, 3});
      bystanders_.push_back({bystander.handle(), bystander.transform().localPosition()});
    }
  }

  // A tween component destroyed directly, not by Dispose: its table stays in the registry.
  void DestroyTweenComponent() {
    std::vector<Tracked*> live;
    for (Tracked& tween : tracked_)
      if (!tween.gone && tween.component.alive() && !tween.component.get()->destroyRequested()) live.push_back(&tween);
    if (live.empty()) return;
    Tracked& tween = *live[static_cast<std::size_t>(Int(0, static_cast<int>(live.size()) - 1))];
    world_->Destroy(*tween.component.get());
    tween.destroyedOnItsOwn = true;
    orphans_.insert(tween.table.get());
  }

  void Reparent() {
    if (objects_.size() < 2) return;
    GameObject* child = Pick(objects_).get();
    GameObject* parent = Pick(objects_).get();
    if (!child || !parent || child == parent || parent->transform().IsChildOf(child->transform())) return;
    child->transform().SetParent(Chance(0.3) ? nullptr : &parent->transform(), Chance(0.5));
  }

  void TimeScale() {
    static const std::vector<float> kScales = {1, 1, 0.5f, 2, 0};
    static const std::vector<float> kHuge = {1e17f, std::numeric_limits<float>::infinity(),
                                             std::numeric_limits<float>::quiet_NaN(), -1.0f, 1e30f};
    if (Chance(0.3)) {
      engine::Time::SetTimeScale(Pick(kHuge));
    } else {
      engine::Time::SetTimeScale(Pick(kScales));
    }
  }

  // ---- Slider operations ----
  void SliderOperation() {
    if (rigs_.empty()) return;
    const int index = Int(0, static_cast<int>(rigs_.size()) - 1);
    Rig& rig = rigs_[index];
    SliderManager* slider = rig.slider.get();
    GameObject* parent = rig.parent.get();
    if (!slider || !parent) return;
    const int pages = slider->sliderPagesCount;
    const int choice = Int(0, 27);
    Note("slider " + std::to_string(index) + " operation " + std::to_string(choice) + " (" +
         std::to_string(pages) + " pages, on page " + std::to_string(slider->currentSliderNumber) +
         (slider->enabled() ? "" : ", off") + ")");
    switch (choice) {
      case 0: case 1: Move(rig, [&] { slider->MoveSliderToRightOrLeft(Chance(0.5)); }); break;
      case 2: Move(rig, [&] { slider->MoveSliderToSelectedPage(Int(0, std::max(0, pages - 1))); }); break;
      case 3: OutOfRange(index, "MoveSliderToSelectedPage", true, [&](int page) { slider->MoveSliderToSelectedPage(page); }); break;
      case 4: Move(rig, [&] { slider->MoveSlider(); }); break;
      case 5: Controls(rig); break;
      case 6: Controls(rig); break;
      case 7: Swipe(rig); break;
      case 8:
        if (slider->scrollBar) {
          if (engine::Scrollbar* bar = slider->scrollBar.get()) Move(rig, [&] { bar->SetValue(Float(-0.2f, 1.2f)); });
        } else {
          Move(rig, [&] { slider->OnScrollValueChange(); });
        }
        break;
      case 9: case 10: {
        GameObject& page = world_->CreateGameObject("Added Page");
        page.transform().SetPosition(Vector(3));
        slider->AddSlideToSlilder(&page);
        break;
      }
      case 11: case 12: RemovePage(index); break;
      case 13: OutOfRange(index, "RemoveSlide", true, [&](int page) { (void)slider->RemoveSlide(page, Chance(0.5)); }); break;
      case 14:
        if (pages >= 2 && pages <= static_cast<int>(slider->objectsofSlides.size())) {
          const auto movement = Chance(0.4) ? Pagewheel::MovementType::Immediate
                                            : static_cast<Pagewheel::MovementType>(Int(1, 32));
          slider->SwapSlides(Int(0, pages - 1), Int(0, pages - 1), movement, Float(1, 40));
        }
        break;
      case 15:
        OutOfRange(index, "SwapSlides", true, [&](int page) {
          const int good = Int(0, std::max(0, pages - 1));
          Chance(0.5) ? slider->SwapSlides(page, good, Pagewheel::MovementType::Immediate, 5)
                      : slider->SwapSlides(good, page, Pagewheel::MovementType::easeInOutSine, 5);
        });
        break;
      case 16: slider->SaveSliderPositionManually(); break;
      case 17: Move(rig, [&] { slider->LoadSliderPosition(Chance(0.5)); }); break;
      case 18:
        slider->DisActiveSlider();
        break;
      case 19: case 20:
        Move(rig, [&] { slider->ActiveSlider(Chance(0.5), Chance(0.5)); });
        break;
      case 21: PageEvents(index); break;
      case 22:
        slider->CheckChildsParents();
        break;
      case 23: slider->StartAutomaticSlider({Float(0, 0.3f), Float(0.3f, 0.6f)}, static_cast<Pagewheel::AutomaticType>(Int(0, 3))); break;
      case 24:
        if (Chance(0.3)) Reraise(rig);
        break;
      case 25: slider->CheckSavingSliderValue(); break;
      case 26: slider->CheckShowOnText(), slider->CheckSliderHandles(), slider->CheckSliderArrows(); break;
      default: OutOfRange(index, "page event", false, [&](int page) { RaisePageEvent(*slider, page); }); break;
    }
  }

  // Runs a request that may move the slider, counting it for the tweens on its parent.
  template <class Request>
  void Move(Rig& rig, Request request) {
    ++rig.moveRequests;
    request();
  }

  // Presses the slider's own controls: keys, arrows, page buttons, handles.
  void Controls(Rig& rig) {
    SliderManager& slider = *rig.slider.get();
    ++rig.moveRequests;
    switch (slider.controlType) {
      case Pagewheel::ControlType::KeyBoard:
        world_->input().Type(Chance(0.5) ? slider.positiveKey : slider.negativeKey);
        Frame(kFrame);
        return;
      case Pagewheel::ControlType::Arrows:
        for (auto* arrow : {slider.positiveArrowObject.get(), slider.negativeArrowObject.get()})
          if (arrow && Chance(0.5))
            if (auto* button = arrow->gameObject().GetComponent<engine::Button>()) button->Click();
        return;
      default: break;
    }
    std::vector<engine::Image*> images;
    for (const auto& image : slider.buttonList)
      if (image) images.push_back(image.get());
    for (const auto& image : slider.HandlesList)
      if (image) images.push_back(image.get());
    if (images.empty()) return Frame(kFrame);
    engine::Image* image = images[static_cast<std::size_t>(Int(0, static_cast<int>(images.size()) - 1))];
    if (auto* button = image->gameObject().GetComponent<engine::Button>()) button->Click();
  }

  // A quick horizontal drag across the screen.
  void Swipe(Rig& rig) {
    ++rig.moveRequests;
    const float from = Chance(0.5) ? 200.0f : 1000.0f;
    world_->input().PressPointer({from, 300});
    Frame(kFrame);
    world_->input().MovePointer({640, 300});
    Frame(kFrame);
    world_->input().ReleasePointer({1200.0f - from, 300});
    Frame(kFrame);
  }

  void RemovePage(int index) {
    Rig& rig = rigs_[index];
    SliderManager& slider = *rig.slider.get();
    const int pages = slider.sliderPagesCount;
    if (pages < 3) return;
    const int page = Int(0, pages - 1);
    if (page >= static_cast<int>(slider.parentsofSlides.size())) return;
    const bool destroy = Chance(0.5);
    GameObject* wrapper = slider.RemoveSlide(page, destroy);
    // The caller owns a wrapper it took out: it is destroyed, moved away or given to another slider.
    const int choice = Int(0, 2);
    Note("RemoveSlide(" + std::to_string(page) + ", " + (destroy ? "true" : "false") + ")" +
         (wrapper ? std::string(" then ") + (choice == 0 ? "destroyed" : choice == 1 ? "moved away" : "given away") : ""));
    if (wrapper) {
      if (choice == 0) {
        world_->Destroy(*wrapper);
      } else if (choice == 1 || rigs_.size() < 2) {
        wrapper->transform().SetParent(nullptr, true);
      } else if (SliderManager* other = rigs_[(index + 1) % rigs_.size()].slider.get()) {
        other->AddSlideToSlilder(wrapper);
      }
    }
  }

  // A listener that answers a move's start by requesting another move, for a few frames: the
  // frames must finish (the engine defers starts raised by starts beyond a bound) and the slider
  // must come to rest once the listener is gone.
  void Reraise(Rig& rig) {
    SliderManager& slider = *rig.slider.get();
    const engine::Ref<SliderManager> handle = rig.slider;
    const int listener = slider.OnStartSliding.AddListener([handle] {
      if (SliderManager* s = handle.get()) s->MoveSliderToRightOrLeft(true);
    });
    ++rig.moveRequests;
    slider.MoveSliderToRightOrLeft(true);
    for (int i = Int(1, 3); i > 0; --i) Frame(kFrame);
    if (SliderManager* s = handle.get()) s->OnStartSliding.RemoveListener(listener);
  }

  void RaisePageEvent(SliderManager& slider, int page) {
    switch (Int(0, 2)) {
      case 0: slider.SpecialSlideEventStarter(page); break;
      case 1: slider.SpecialSlideEventUpdater(page); break;
      default: slider.SpecialSlideEventEnder(page); break;
    }
  }

  // Per-page events inside the event list raise their entry's event once, when it is set.
  void PageEvents(int index) {
    Rig& rig = rigs_[index];
    SliderManager& slider = *rig.slider.get();
    if (slider.slideEventClass.empty()) return;
    const int page = Int(0, static_cast<int>(slider.slideEventClass.size()) - 1);
    const int before = rig.pageEvents;
    RaisePageEvent(slider, page);
    const int expected = slider.slideEventClass[static_cast<std::size_t>(page)] ? 1 : 0;
    if (rig.pageEvents - before != expected)
      FailText("page event " + std::to_string(page) + " raised " + std::to_string(rig.pageEvents - before) +
               " events instead of " + std::to_string(expected));
  }

  // What a refused request must leave as it was.
  struct SliderState {
    int current, previous, pages, moves;
    bool sliding, wrapped;
    std::vector<Pagewheel::TransformHandle> wrappers, pageObjects;
    Vector3 parentPosition;
    std::size_t registry;
    int sliderEvents, pageEvents;
    bool operator==(const SliderState&) const = default;
  };
  SliderState StateOf(const Rig& rig) const {
    const SliderManager& s = *rig.slider.get();
    const GameObject* parent = rig.parent.get();
    return {s.currentSliderNumber, s.preSliderNumber, s.sliderPagesCount, s.movemetnCount, s.sliding,
            s.continueseModActive, s.parentsofSlides, s.objectsofSlides,
            parent ? parent->transform().position() : Vector3{}, SliderTween::tweens.size(), rig.sliderEvents,
            rig.pageEvents};
  }

  // A page index outside the pages (or, for page events, outside the event list) changes nothing;
  // a refused page request says so on the log.
  template <class Request>
  void OutOfRange(int index, const char* what, bool logged, Request request) {
    Rig& rig = rigs_[index];
    SliderManager& slider = *rig.slider.get();
    const int limit = std::string_view(what) == "page event" ? static_cast<int>(slider.slideEventClass.size())
                                                             : slider.sliderPagesCount;
    static const std::vector<int> kOffsets = {0, 1, 7};
    const int page = Chance(0.5) ? -1 - Pick(kOffsets)
                                 : (Chance(0.1) ? std::numeric_limits<int>::max() : limit + Pick(kOffsets));
    const SliderState before = StateOf(rig);
    const int errors = world_->log().Count(engine::LogType::Error);
    request(page);
    ++refused_;
    if (!(StateOf(rig) == before))
      FailText(std::string(what) + " with page " + std::to_string(page) + " of " + std::to_string(limit) +
               " changed the slider");
    const int lines = world_->log().Count(engine::LogType::Error) - errors;
    if (logged ? lines != 1 : lines != 0)
      FailText(std::string(what) + " with page " + std::to_string(page) + " of " + std::to_string(limit) + " wrote " +
               std::to_string(lines) + " error lines");
  }

  // ---- Frames and the checks after each ----
  float FrameTime() {
    static const std::vector<float> kTimes = {kFrame, kFrame, kFrame, kFrame, 0.0f, 0.1f, 0.5f, 1.0f / 30.0f};
    return Pick(kTimes);
  }

  void Frame(float dt) {
    for (Rig& rig : rigs_) {
      const SliderManager* slider = rig.slider.get();
      rig.enabledAtFrameStart = slider && slider->enabled() && slider->gameObject().activeInHierarchy();
    }
    world_->Step(dt);
    ++frames_;
    Note("frame of " + std::to_string(dt) + " s");
    if (options_.watch) Watch();
    CheckRegistry();
    CheckTweens();
    CheckSliders();
    CheckUntouched();
    world_->log().Clear();
  }

  void CheckRegistry() {
    std::set<const tween::ArgumentTable*> registered;
    for (const SliderTween::Table& table : SliderTween::tweens) registered.insert(table.get());
    if (registered.size() != SliderTween::tweens.size()) FailText("the registry lists a table twice");
    std::set<const tween::ArgumentTable*> served;
    for (const SliderTween* tween : world_->FindObjectsOfType<SliderTween>()) {
      const tween::ArgumentTable* table = SliderTweenTestPeer::Table(*tween).get();
      if (!table) continue;
      served.insert(table);
      if (!registered.contains(table))
        FailText("a live " + tween->type + tween->method + " tween on \"" + tween->gameObject().name() +
                 "\" has no table in the registry");
    }
    for (const tween::ArgumentTable* table : registered) {
      if (served.contains(table) || orphans_.contains(table)) continue;
      const std::string* type = table->Get<std::string>("type");
      const std::string* method = table->Get<std::string>("method");
      FailText("the registry keeps the table of a " + (type ? *type : "?") + (method ? *method : "?") +
               " tween that no component serves");
    }
    // Orphans leave with Stop() only; forget the ones already gone.
    std::erase_if(orphans_, [&](const tween::ArgumentTable* table) { return !registered.contains(table); });
    if (SliderTween::tweens.size() > 20000 || world_->routineCount() > 20000)
      FailText("the tweens or routines of one scene keep growing");
  }

  void CheckTweens() {
    for (Tracked& tween : tracked_) {
      if (tween.gone) continue;
      if (!tween.looping && tween.starts > 1) Fail("a tween that does not loop called \"onstart\" twice", tween);
      if (!tween.looping && tween.completes > 1) Fail("a tween that does not loop completed twice", tween);
      const SliderTween* component = static_cast<const SliderTween*>(tween.component.get());
      if (component) {
        if (tween.stopRequested) Fail("a stopped tween still runs", tween);
        if (tween.completes > 0 && !tween.looping) Fail("a completed tween still runs", tween);
        continue;
      }
      tween.gone = true;
      if (tween.completes > 0 && !tween.looping) {
        ++ended_[0];
      } else if (tween.stopRequested) {
        ++ended_[1];
      } else if (Replaced(tween)) {
        ++ended_[2];
      } else if (!tween.target.alive()) {
        ++ended_[3];
      } else if (CutOffBySlider(tween)) {
        ++ended_[4];
      } else if (tween.destroyedOnItsOwn) {
        ++ended_[5];
      } else {
        Fail("a tween ended without a reason", tween);
      }
    }
  }

  // Page moves the slider made or was asked for; any of them may cut off a tween on its parent.
  static int SliderActivity(const Rig& rig) {
    const SliderManager* slider = rig.slider.get();
    return rig.moveRequests + (slider ? slider->movemetnCount : 0);
  }

  // A tween on a slider's parent ends when a page move after its launch wraps round or loads a page
  // at once (the slider stops the parent's tween), and a move-to whenever a page move starts after
  // it, which may have been requested before it (a delayed or deferred start).
  bool CutOffBySlider(const Tracked& tween) const {
    if (tween.onSliderParent < 0) return false;
    const Rig& rig = rigs_[static_cast<std::size_t>(tween.onSliderParent)];
    if (SliderActivity(rig) > tween.sliderMovesAtLaunch) return true;
    const SliderManager* slider = rig.slider.get();
    return tween.typeMethod == "moveto" && slider && slider->movemetnCount > 0;
  }

  // Replaced: another tween of the same type and method on the same object started for the first
  // time (and ran its conflict check) while this one was running; the order of launching does not
  // matter, a delay can make the older one start later. Value tweens never replace one another.
  bool Replaced(const Tracked& tween) const {
    if (tween.typeMethod.starts_with("value") || tween.starts == 0) return false;
    for (const Tracked& other : tracked_) {
      if (other.serial != tween.serial && other.target == tween.target && other.typeMethod == tween.typeMethod &&
          other.starts > 0 && other.firstStartFrame >= tween.firstStartFrame)
        return true;
    }
    return false;
  }

  void CheckSliders() {
    for (std::size_t i = 0; i < rigs_.size(); ++i) {
      Rig& rig = rigs_[i];
      const SliderManager* slider = rig.slider.get();
      const GameObject* parentObject = rig.parent.get();
      if (!slider || !parentObject || !rig.enabledAtFrameStart || !slider->enabled() ||
          !slider->gameObject().activeInHierarchy() || !slider->started())
        continue;
      const engine::Transform& parent = parentObject->transform();
      const std::string name = "slider " + std::to_string(i) + ": ";
      const std::size_t pages = static_cast<std::size_t>(slider->sliderPagesCount);
      if (slider->parentsofSlides.size() != pages || slider->objectsofSlides.size() != pages)
        FailText(name + std::to_string(slider->parentsofSlides.size()) + " wrappers and " +
                 std::to_string(slider->objectsofSlides.size()) + " page objects listed for " + std::to_string(pages) +
                 " pages");
      if (static_cast<std::size_t>(parent.childCount()) != pages) {
        std::string children;
        for (const engine::Transform* child : parent.children())
          children += " \"" + child->gameObject().name() + "\" (" + std::to_string(child->childCount()) + " children)";
        FailText(name + "the slider parent has " + std::to_string(parent.childCount()) + " children for " +
                 std::to_string(pages) + " pages:" + children);
      }
      for (std::size_t p = 0; p < pages; ++p) {
        const engine::Transform* wrapper = slider->parentsofSlides[p].get();
        const engine::Transform* page = slider->objectsofSlides[p].get();
        if (!wrapper || wrapper->parent() != &parent) FailText(name + "wrapper " + std::to_string(p) + " is not a child of the slider parent");
        if (!page || page->parent() != wrapper || wrapper->childCount() != 1)
          FailText(name + "wrapper " + std::to_string(p) + " does not hold its page alone");
      }
      if (slider->currentSliderNumber < 0 || slider->currentSliderNumber >= slider->sliderPagesCount)
        FailText(name + "current page " + std::to_string(slider->currentSliderNumber) + " of " +
                 std::to_string(slider->sliderPagesCount));
    }
  }

  void CheckUntouched() {
    for (const ObjectHandle& handle : deadHandles_)
      if (handle.get()) FailText("a handle to a destroyed object finds an object");
    if (deadHandles_.size() > 256) deadHandles_.erase(deadHandles_.begin(), deadHandles_.begin() + 128);
    for (const auto& [handle, position] : bystanders_) {
      const GameObject* bystander = handle.get();
      if (!bystander) FailText("a bystander object is gone");
      const engine::Transform& t = bystander->transform();
      if (!(t.localPosition().x == position.x && t.localPosition().y == position.y && t.localPosition().z == position.z) ||
          !(t.localScale().x == 1 && t.localScale().y == 2 && t.localScale().z == 3) ||
          !bystander->GetComponents<SliderTween>().empty())
        FailText("a bystander object nobody animates was changed");
    }
  }

  void Watch() {
    const Tracked* tween = Find(options_.watch);
    if (!tween || tween->gone) return;
    const auto* component = static_cast<const SliderTween*>(tween->component.get());
    std::fprintf(stderr, "watch: frame %lld, time %.3f: tween %d %s%s\n", frames_, engine::Time::time(), tween->serial,
                 component ? (component->enabled() ? "enabled" : "disabled") : "gone",
                 component ? (std::string(component->isRunning ? ", running" : "") + (component->isPaused ? ", paused" : "") +
                              ", delay " + std::to_string(component->delay) + ", time " + std::to_string(component->time) +
                              (component->destroyRequested() ? ", destroy requested" : ""))
                                 .c_str()
                           : "");
    for (const std::string& line : trail_) std::fprintf(stderr, "watch:   %s\n", line.c_str());
    trail_.clear();
  }

  // ---- Bookkeeping ----
  Tracked* Find(int serial) {
    // Serials grow with the list, so the tween is found by a binary search.
    const auto it = std::lower_bound(tracked_.begin(), tracked_.end(), serial,
                                     [](const Tracked& t, int s) { return t.serial < s; });
    return it != tracked_.end() && it->serial == serial ? &*it : nullptr;
  }

  [[noreturn]] void Fail(const std::string& what, const Tracked& tween) {
    const GameObject* target = tween.target.get();
    const std::string* id = tween.table->Get<std::string>("id");
    FailText(what + " (tween " + std::to_string(tween.serial) + ", " + tween.typeMethod + " on \"" +
             (target ? target->name() : std::string("a destroyed object")) + "\"" + (tween.looping ? ", looping" : "") +
             (tween.hasDelay ? ", with a delay" : "") + (id && *id == "shared" ? ", id shared" : "") + ", " +
             std::to_string(tween.starts) + " starts, " + std::to_string(tween.completes) + " completions)");
  }
  [[noreturn]] void FailText(const std::string& what) {
    std::fprintf(stderr, "soak: FAILED after %lld operations (episode %d, frame %lld, seed %u): %s\n", done_,
                 episodes_, frames_, options_.seed, what.c_str());
    std::fprintf(stderr, "soak: the last operations, oldest first:\n");
    for (const std::string& line : trail_) std::fprintf(stderr, "  %s\n", line.c_str());
    if (world_) {
      std::fprintf(stderr, "soak: the log of the last frame:\n");
      for (const engine::LogEntry& entry : world_->log().entries()) std::fprintf(stderr, "  %s\n", entry.message.c_str());
    }
    std::exit(1);
  }
  // The recent operations and frames, for the report of a failure.
  void Note(std::string line) {
    trail_.push_back(std::move(line));
    if (trail_.size() > 24) trail_.pop_front();
  }

  Options options_;
  std::mt19937 random_;
  std::filesystem::path prefsFile_;
  std::unique_ptr<engine::World> world_;
  ObjectHandle witness_;
  std::vector<ObjectHandle> objects_;
  std::vector<std::pair<ObjectHandle, Vector3>> bystanders_;
  std::vector<ObjectHandle> deadHandles_;
  std::vector<Rig> rigs_;
  std::vector<Tracked> tracked_;
  std::set<const tween::ArgumentTable*> orphans_;
  std::deque<std::string> trail_;
  int serials_ = 0;
  long long done_ = 0;
  std::chrono::steady_clock::time_point started_, lastProgress_;
  long long frames_ = 0;
  int episodes_ = 0;
  long long launched_ = 0;
  long long refused_ = 0;
  std::array<long long, 6> ended_{};
};

int SerialOf(const std::any& argument) {
  if (const auto* text = std::any_cast<std::string>(&argument)) return std::atoi(text->c_str());
  return 0;
}

void Witness::OnStart(const std::any& argument) {
  if (soak) soak->Started(SerialOf(argument));
}
void Witness::OnComplete(const std::any& argument) {
  if (soak) soak->Completed(SerialOf(argument));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Random operations over the tween engine and the slider, with invariants checked after every frame"};
  Options options;
  app.add_option("--operations", options.operations, "how many operations to run")->check(CLI::PositiveNumber);
  app.add_option("--seed", options.seed, "seed of the operation stream");
  app.add_option("--watch", options.watch, "print the state of the tween of this serial after every frame");
  app.add_option("--progress", options.progressSeconds,
                 "seconds between progress lines on standard error (0: none)")
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);
  Soak run(options);
  soak = &run;
  return run.Run();
}
