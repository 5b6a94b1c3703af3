// Fuzz target for the tween engine's argument tables: the input is a script of operations on a small
// scene (objects made and destroyed, tables of every key and value type handed to every tween kind,
// control by object, kind and name, frames of odd lengths, tables changed under running tweens) and
// receivers whose callbacks call back into the engine. The sanitizers are the oracle; the registry's
// own bookkeeping is checked after every step.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::GameObject;
using engine::ObjectHandle;
using engine::Vector3;
using BoxedValue = SliderTween::BoxedValue;

// Keys the engine reads, and a few near misses; letter case is varied when they are written.
constexpr std::array<const char*, 46> kKeys = {
    "time",        "delay",         "easetype",       "looptype",         "position",    "path",
    "x",           "y",             "z",              "amount",           "rotation",    "scale",
    "looktarget",  "looktime",      "speed",          "islocal",          "space",       "orienttopath",
    "lookahead",   "axis",          "movetopath",     "up",               "from",        "to",
    "name",        "id",            "ischild",        "ignoretimescale",  "onstart",     "onstarttarget",
    "onstartparams", "onupdate",    "onupdatetarget", "onupdateparams",   "oncomplete",  "oncompletetarget",
    "oncompleteparams", "target",   "type",           "method",           "EaseType",    "LoopType",
    "OnComplete",  "Time",          "",               "unknownkey"};

// Letter case varies too, as in "pingPong" and "PINGPONG". "OnStart", "OnUpdate", "OnComplete" and
// "Reenter" match the messages Reentrant registers, so a callback name drawn from here can lead
// back into the script.
constexpr std::array<const char*, 22> kTexts = {
    "linear",  "easeInOutSine", "spring",  "punch",   "bounce",   "easeOutElastic", "none",  "loop",
    "pingPong", "PINGPONG",     "World",   "Self",    "OnStart",  "OnUpdate",       "OnComplete",
    "Reenter", "move",          "value",   "",        "nonsense", "MoveTo",         "x"};

// Type texts for control and counting: kinds, prefixes, and texts that match nothing.
constexpr std::array<const char*, 16> kTypeTexts = {
    "",      "move",  "moveto",  "MoveBy", "movetopath", "scale", "rotateadd", "lookto",
    "shake", "punchrotation", "value", "valuefloat", "valuevector3", "x", "movetopathlonger", "Value"};

// Finite values only, among them both zeros, huge magnitudes and the subnormal 1e-38. NaN and the
// infinities have their own cases in Float().
constexpr std::array<float, 14> kFloats = {0.0f,  -0.0f, 1.0f,   0.5f,   -1.0f, 2.0f,   1e-7f,
                                           1e30f, -1e30f, 60.0f, 0.016f, 360.0f, 1e-38f, 7.25f};

// Counts handles ever recorded, not live objects: destroying an object leaves its handle in
// objects_, so MakeObject stops for good after the tenth.
constexpr int kMaxObjects = 10;
// Top-level operations per input. Frames() steps up to 40 frames, so the worst case is 160 * 40 =
// 6400 frames, plus the four closing ones.
constexpr int kMaxOperations = 160;
// A budget for the whole input, not for one callback. It also limits how deep callbacks can nest,
// since each nested operation may trigger further ones.
constexpr int kMaxReentries = 48;

class Script;
// The script that callbacks feed on. Components are created by the world and hold no link to their
// script, so they reach it here; it is null except while Run() is under way.
Script* current = nullptr;

// A component whose callbacks run a few more operations of the script, re-entering the engine
// from inside a tween's start, update or completion.
class Reentrant : public engine::Behaviour {
 public:
  std::span<const engine::MessageMethod> Messages() const override { return kMessages; }

 private:
  // Defined after Script, because its body needs the complete class.
  void Reenter(const std::any& argument);
  static const engine::MessageMethod kMessages[4];
};

// All four names lead to the same method, so a table's start, update and completion callbacks have
// the same effect whichever of them it names.
const engine::MessageMethod Reentrant::kMessages[4] = {
    engine::Message<&Reentrant::Reenter>("OnStart"),
    engine::Message<&Reentrant::Reenter>("OnUpdate"),
    engine::Message<&Reentrant::Reenter>("OnComplete"),
    engine::Message<&Reentrant::Reenter>("Reenter"),
};

// One input's run: the world, the objects made in it and the byte stream that decides everything.
// Each choice is drawn from data_, so adding, removing or reordering a draw changes what the rest
// of an existing input means.
class Script {
 public:
  // The provider is kept by reference and has to outlive the script.
  explicit Script(FuzzedDataProvider& data) : data_(data) { world_.log().SetEcho(false); }

  void Run() {
    // Three objects exist before the first operation, so early picks have something to find.
    for (int i = 0; i < 3; ++i) MakeObject();
    for (int i = 0; i < kMaxOperations && data_.remaining_bytes() > 0; ++i) {
      Operation(false);
      CheckRegistry();
    }
    // The closing frames give tweens launched by the last operations time to start and update
    // before the script ends.
    for (int i = 0; i < 4; ++i) Frame(1.0f / 60.0f);
  }

  // One operation; inside a callback only those that are safe to nest are picked.
  void Operation(bool nested) {
    // A nested draw stops at 9, which keeps out the operations that step frames or move the clock:
    // a callback already runs inside the engine and must not step the world again. Launch and
    // Frame each own two numbers and so come up twice as often.
    switch (data_.ConsumeIntegralInRange<int>(0, nested ? 9 : 14)) {
      case 0: Launch(); break;
      case 1: Control(); break;
      case 2: Launch(); break;
      case 3: DestroyObject(); break;
      case 4: ChangeTable(); break;
      case 5: Count(); break;
      case 6: Immediate(); break;
      case 7: Toggle(); break;
      case 8: MakeObject(); break;
      case 9: ShortForm(); break;
      case 10:
      case 11: Frame(FrameTime()); break;
      case 12: Frames(); break;
      case 13: Clock(); break;
      case 14: BuildOnly(); break;
    }
  }

  void Reenter() {
    // An exhausted provider returns the lowest value of a range, which would make each further
    // operation a Launch, so re-entry ends with the bytes.
    if (reentries_ >= kMaxReentries || data_.remaining_bytes() == 0) return;
    ++reentries_;
    Operation(true);
  }

 private:
  // ---- The scene ----
  void MakeObject() {
    if (objects_.size() >= kMaxObjects) return;
    GameObject& object = world_.CreateGameObject("Object " + std::to_string(objects_.size()));
    // -1 leaves the object at the root. With three objects recorded the range is -1 to 2; for the
    // first object it is -1 to -1. The new object is recorded only at the end, so it cannot be
    // drawn as its own parent.
    const int parent = data_.ConsumeIntegralInRange<int>(-1, static_cast<int>(objects_.size()) - 1);
    if (parent >= 0)
      if (GameObject* p = objects_[parent].get()) object.transform().SetParent(&p->transform(), data_.ConsumeBool());
    // Each low bit adds one component independently: 5 (binary 101) gives a Rigidbody and a
    // RectTransform but no Reentrant.
    const unsigned extras = data_.ConsumeIntegral<std::uint8_t>();
    if (extras & 1) object.AddComponent<engine::Rigidbody>();
    if (extras & 2) object.AddComponent<Reentrant>();
    if (extras & 4) object.AddComponent<engine::RectTransform>();
    objects_.push_back(object.handle());
  }

  // An object of the scene: live, waiting for destruction, or null when the pick is gone.
  GameObject* PickObject() {
    if (objects_.empty()) return nullptr;
    return objects_[data_.ConsumeIntegralInRange<std::size_t>(0, objects_.size() - 1)].get();
  }
  // A handle as a table may hold one: live, destroyed (stale) or null.
  ObjectHandle PickHandle() {
    // One draw in eight gives a null handle. The empty check has to come first, since size() - 1
    // would wrap around on an empty list.
    if (objects_.empty() || data_.ConsumeIntegralInRange<int>(0, 7) == 0) return {};
    return objects_[data_.ConsumeIntegralInRange<std::size_t>(0, objects_.size() - 1)];
  }

  void DestroyObject() {
    if (GameObject* object = PickObject()) {
      if (data_.ConsumeBool()) {
        world_.Destroy(*object);
      } else if (auto* tween = object->GetComponent<SliderTween>()) {
        // A tween component destroyed without Dispose leaves its table behind.
        world_.Destroy(*tween);
      }
    }
  }

  void Toggle() {
    GameObject* object = PickObject();
    if (!object) return;
    const auto tweens = object->GetComponents<SliderTween>();
    // The bool is drawn only if the object has tweens. Otherwise, or when it comes out false, the
    // object itself is switched active or inactive.
    if (!tweens.empty() && data_.ConsumeBool()) {
      SliderTween* tween = tweens[data_.ConsumeIntegralInRange<std::size_t>(0, tweens.size() - 1)];
      switch (data_.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: tween->SetEnabled(!tween->enabled()); break;
        // This and the next two cases write the component's public fields directly, bypassing the
        // pause and resume calls. The times come from Float(), so they may be negative, NaN or
        // infinite.
        case 1: tween->isRunning = !tween->isRunning; break;
        case 2: tween->delay = Float(); break;
        case 3: tween->time = Float(); break;
      }
      return;
    }
    object->SetActive(data_.ConsumeBool());
  }

  // ---- Values ----
  float Float() {
    // Five equally likely sources, two of them not finite. A vector of three such floats is
    // therefore entirely finite in only about 0.6 * 0.6 * 0.6 = 22% of draws.
    switch (data_.ConsumeIntegralInRange<int>(0, 4)) {
      case 0: return data_.PickValueInArray(kFloats);
      case 1: return data_.ConsumeFloatingPointInRange<float>(-10.0f, 10.0f);
      case 2: return data_.ConsumeFloatingPoint<float>();
      case 3: return std::numeric_limits<float>::quiet_NaN();
      default: return data_.ConsumeBool() ? std::numeric_limits<float>::infinity()
                                          : -std::numeric_limits<float>::infinity();
    }
  }
  // Braced initialisation evaluates left to right, so x, y and z are drawn in that order with any
  // compiler.
  Vector3 Vector() { return {Float(), Float(), Float()}; }
  std::string Text() {
    if (data_.ConsumeBool()) return data_.PickValueInArray(kTexts);
    return data_.ConsumeRandomLengthString(12);
  }
  std::string Key() {
    // One key in ten is arbitrary text. One in six of the others is put in upper case, about 15%
    // of all keys.
    if (data_.ConsumeIntegralInRange<int>(0, 9) == 0) return data_.ConsumeRandomLengthString(10);
    std::string key = data_.PickValueInArray(kKeys);
    if (data_.ConsumeIntegralInRange<int>(0, 5) == 0)
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
  }

  BoxedValue Value() {
    // Text has two numbers, 6 and 7, and so is drawn twice as often as the other kinds. 19 falls
    // to the default, a list of transforms.
    switch (data_.ConsumeIntegralInRange<int>(0, 19)) {
      case 0: return std::monostate{};
      case 1: return Float();
      case 2: return data_.ConsumeIntegral<std::int32_t>();
      case 3: return data_.ConsumeIntegral<std::int64_t>();
      // The factor 1e300 takes a double far beyond what a float can hold: 2.0 becomes 2e300, while
      // the largest float is about 3.4e38.
      case 4: return static_cast<double>(Float()) * (data_.ConsumeBool() ? 1.0 : 1e300);
      case 5: return data_.ConsumeBool();
      case 6:
      case 7: return Text();
      case 8: return static_cast<tween::EaseType>(data_.ConsumeIntegralInRange<int>(0, 32));
      case 9: return static_cast<tween::LoopType>(data_.ConsumeIntegralInRange<int>(0, 2));
      case 10: return data_.ConsumeBool() ? engine::Space::World : engine::Space::Self;
      case 11: return engine::Vector2{Float(), Float()};
      case 12: return Vector();
      case 13: return engine::Rect{Float(), Float(), Float(), Float()};
      case 14: return engine::Color{Float(), Float(), Float(), Float()};
      case 15: return PickHandle();
      case 16: return tween::TransformHandle(PickHandle());
      case 17: {
        GameObject* object = PickObject();
        // Null both when the picked object is gone and when it has no RectTransform.
        return tween::RectTransformHandle(object ? object->GetComponent<engine::RectTransform>() : nullptr);
      }
      case 18: {
        // The size may be 0 or 1, so paths with too few points to form a segment occur as well.
        std::vector<Vector3> points(data_.ConsumeIntegralInRange<std::size_t>(0, 6));
        for (Vector3& point : points) point = Vector();
        return points;
      }
      default: {
        std::vector<tween::TransformHandle> points(data_.ConsumeIntegralInRange<std::size_t>(0, 6));
        for (auto& point : points) point = tween::TransformHandle(PickHandle());
        return points;
      }
    }
  }

  // A table from Set: mostly well formed, sometimes with an odd list, a key that is not text or a
  // key given twice.
  SliderTween::Table Table() {
    // A flat list of alternating keys and values, the form Set takes: three entries make six
    // items.
    std::vector<BoxedValue> items;
    const int entries = data_.ConsumeIntegralInRange<int>(0, 12);
    for (int i = 0; i < entries; ++i) {
      // One entry in 31 has a boxed value of any kind in the key's place.
      if (data_.ConsumeIntegralInRange<int>(0, 30) == 0) {
        items.push_back(Value());
      } else {
        items.emplace_back(Key());
      }
      items.push_back(Value());
    }
    // A last key without a value makes the count odd, for example seven items after three entries.
    if (data_.ConsumeIntegralInRange<int>(0, 30) == 0) items.emplace_back(std::string("time"));
    SliderTween::Table table = SliderTween::Set(std::span<const BoxedValue>(items));
    // Set's result is tested because it can be null. A null table is returned as it is, and Launch
    // passes it on to the tween call.
    if (table && data_.ConsumeIntegralInRange<int>(0, 9) == 0) table = SliderTween::CleansetValues(table);
    return table;
  }

  // ---- Operations ----
  // The operations with a short and a table form, in the order the inputs pick them. Each is
  // called through one signature (launches return a handle, follow updates nothing).
#define PAGEWHEEL_EVERY_FORM(FORM) \
  FORM(MoveTo), \
  FORM(MoveFrom), \
  FORM(MoveAdd), \
  FORM(MoveBy), \
  FORM(ScaleTo), \
  FORM(ScaleFrom), \
  FORM(ScaleAdd), \
  FORM(ScaleBy), \
  FORM(RotateTo), \
  FORM(RotateFrom), \
  FORM(RotateAdd), \
  FORM(RotateBy), \
  FORM(LookTo), \
  FORM(LookFrom), \
  FORM(ShakePosition), \
  FORM(ShakeScale), \
  FORM(ShakeRotation), \
  FORM(PunchPosition), \
  FORM(PunchRotation), \
  FORM(PunchScale), \
  FORM(RotateUpdate), \
  FORM(ScaleUpdate), \
  FORM(MoveUpdate), \
  FORM(LookUpdate)

  void Launch() {
    // The target is picked before the table is built. Without one the operation ends here and
    // spends no bytes on a table.
    GameObject* target = PickObject();
    if (!target) return;
    const SliderTween::Table table = Table();
    using Form = void (*)(GameObject&, const SliderTween::Table&);
#define PAGEWHEEL_FORM(operation) [](GameObject& g, const SliderTween::Table& t) { (void)SliderTween::operation(g, t); }
    // The 24 shared forms plus ValueTo and Launch, which are called here in their table form only.
    // The draw is an index into this array, so a new entry anywhere but at the end shifts what
    // existing inputs launch.
    static constexpr Form kForms[] = {PAGEWHEEL_FORM(ValueTo), PAGEWHEEL_EVERY_FORM(PAGEWHEEL_FORM), PAGEWHEEL_FORM(Launch)};
#undef PAGEWHEEL_FORM
    data_.PickValueInArray(kForms)(*target, table);
  }

  void ShortForm() {
    GameObject* target = PickObject();
    if (!target) return;
    using Form = void (*)(GameObject&, Vector3, float);
#define PAGEWHEEL_FORM(operation) [](GameObject& g, Vector3 v, float t) { (void)SliderTween::operation(g, v, t); }
    static constexpr Form kForms[] = {PAGEWHEEL_EVERY_FORM(PAGEWHEEL_FORM)};
#undef PAGEWHEEL_FORM
    // Form and value are drawn before the choice between launching and Init, so both branches
    // start from the same place in the input.
    const Form form = data_.PickValueInArray(kForms);
    const Vector3 value = Vector();
    if (data_.ConsumeBool()) {
      form(*target, value, Float());
    } else {
      SliderTween::Init(*target);
    }
  }
#undef PAGEWHEEL_EVERY_FORM

  void Control() {
    GameObject* target = PickObject();
    const std::string type = data_.ConsumeBool() ? std::string(data_.PickValueInArray(kTypeTexts)) : Text();
    const bool children = data_.ConsumeBool();
    const int which = data_.ConsumeIntegralInRange<int>(0, 17);
    // 12 to 17 act on all tweens, and so does any number when no target was found. The remainder
    // picks the call: 14 and, without a target, 8 both give 2, a general Resume.
    if (which >= 12 || !target) {
      switch (which % 6) {
        case 0: SliderTween::Pause(); break;
        case 1: SliderTween::Pause(type); break;
        case 2: SliderTween::Resume(); break;
        case 3: SliderTween::Resume(type); break;
        case 4: data_.ConsumeBool() ? SliderTween::Stop(type) : SliderTween::StopByName(type); break;
        // Stopping everything happens on one draw in four; on the other three this case does
        // nothing.
        default: if (data_.ConsumeIntegralInRange<int>(0, 3) == 0) SliderTween::Stop(); break;
      }
      return;
    }
    // The calls vary in whether they pass a type and the children flag, so each of the overloads
    // is reached, including those that rely on defaults.
    switch (which) {
      case 0: SliderTween::Pause(*target, children); break;
      case 1: SliderTween::Pause(*target, type, children); break;
      case 2: SliderTween::Pause(*target); break;
      case 3: SliderTween::Resume(*target, children); break;
      case 4: SliderTween::Resume(*target, type, children); break;
      case 5: SliderTween::Resume(*target); break;
      case 6: SliderTween::Stop(*target, children); break;
      case 7: SliderTween::Stop(*target, type, children); break;
      case 8: SliderTween::StopByName(*target, type, children); break;
      case 9: SliderTween::Stop(*target, type); break;
      case 10: SliderTween::StopByName(*target, type); break;
      default: SliderTween::Stop(*target); break;
    }
  }

  void Count() {
    const std::string type = data_.PickValueInArray(kTypeTexts);
    const int all = SliderTween::Count();
    const int ofType = SliderTween::Count(type);
    // A filter can only narrow the count, and the empty type must match every tween. The check for
    // a single target below tests the first rule alone.
    if (ofType > all || (type.empty() && ofType != all)) Fail("Count(type) disagrees with Count()");
    if (GameObject* target = PickObject()) {
      if (SliderTween::Count(*target, type) > SliderTween::Count(*target)) Fail("Count(target, type) above Count(target)");
    }
  }

  // A live tween's table changed under it: a key added, overwritten or erased.
  void ChangeTable() {
    // Returning early keeps size() - 1 from wrapping around when no tween is registered.
    if (SliderTween::tweens.empty()) return;
    const std::size_t index = data_.ConsumeIntegralInRange<std::size_t>(0, SliderTween::tweens.size() - 1);
    const SliderTween::Table table = SliderTween::tweens.at(index);
    // 0 erases by key, 1 overwrites by position, and 2 and 3 both set by key, which adds the key
    // if the table lacks it.
    switch (data_.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: table->Erase(Key()); break;
      case 1:
        if (!table->empty()) table->ReplaceAt(data_.ConsumeIntegralInRange<std::size_t>(0, table->size() - 1), Value());
        break;
      default: {
        const std::string key = Key();
        table->Set(key, Value());
      }
    }
  }

  void Immediate() {
    std::vector<Vector3> points(data_.ConsumeIntegralInRange<std::size_t>(0, 6));
    for (Vector3& point : points) point = Vector();
    std::vector<engine::Transform*> transforms;
    // Picks that are gone are skipped, so the list may be shorter than the number drawn. The same
    // transform may appear twice, which gives a segment of no length.
    for (int i = data_.ConsumeIntegralInRange<int>(0, 5); i > 0; --i)
      if (GameObject* object = PickObject()) transforms.push_back(&object->transform());
    // Not limited to 0..1: it may be negative, far above 1, NaN or infinite.
    const float percent = Float();
    switch (data_.ConsumeIntegralInRange<int>(0, 8)) {
      case 0: (void)SliderTween::PathLength(points); break;
      case 1: (void)SliderTween::PathLength(transforms); break;
      case 2: (void)SliderTween::PointOnPath(points, percent); break;
      case 3: (void)SliderTween::PointOnPath(transforms, percent); break;
      case 4:
        if (GameObject* object = PickObject()) {
          data_.ConsumeBool() ? SliderTween::PutOnPath(*object, points, percent)
                              : SliderTween::PutOnPath(*object, transforms, percent);
        }
        break;
      case 5: (void)SliderTween::FloatUpdate(Float(), Float(), Float()); break;
      case 6: (void)SliderTween::Vector3Update(Vector(), Vector(), Float()); break;
      case 7: (void)SliderTween::RectUpdate({Float(), Float(), Float(), Float()}, {Float(), 1, 2, 3}, Float()); break;
      default: (void)SliderTween::Vector2Update({Float(), Float()}, {Float(), Float()}, Float()); break;
    }
  }

  void BuildOnly() {
    // Builds and cleanses a table without launching it. Table() already cleanses one in ten, so
    // some go through twice.
    if (const SliderTween::Table table = Table()) (void)SliderTween::CleansetValues(table);
  }

  // ---- Time ----
  float FrameTime() {
    // A sixtieth of a second is listed twice and makes up two draws in seven. Zero gives a frame
    // in which no time passes.
    static constexpr float kTimes[] = {1.0f / 60.0f, 1.0f / 60.0f, 0.0f, 0.5f, 1e-6f, 0.1f, 1.0f / 30.0f};
    return data_.PickValueInArray(kTimes);
  }
  void Frame(float dt) {
    world_.Step(dt);
    // Emptied each frame so that messages do not pile up over a long script.
    world_.log().Clear();
  }
  void Frames() {
    const float dt = FrameTime();
    // All frames of one call have the same length, so a single operation can cover up to 40 * 0.5
    // = 20 s.
    for (int i = data_.ConsumeIntegralInRange<int>(1, 40); i > 0; --i) Frame(dt);
  }
  void Clock() {
    static constexpr float kScales[] = {1.0f, 0.0f, 0.5f, 2.0f, 10.0f, -1.0f, 1e17f,
                                        std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::quiet_NaN()};
    if (data_.ConsumeBool()) {
      engine::Time::SetTimeScale(data_.PickValueInArray(kScales));
    } else {
      // The offset runs from -1 to 5 s, so real time may also jump backwards.
      world_.SetRealtimeSinceStartup(world_.clock().realtimeSinceStartup + data_.ConsumeFloatingPointInRange<double>(-1, 5));
    }
  }

  // ---- Bookkeeping ----
  // The registry's list, its count and its per-target index must agree.
  void CheckRegistry() const {
    std::size_t walked = 0;
    // Walks the list itself rather than relying on size(), so the two can be compared afterwards.
    for (const SliderTween::Table& table : SliderTween::tweens) {
      if (!table || !SliderTween::tweens.Holds(table.get())) Fail("the registry lists a table it does not hold");
      ++walked;
    }
    if (walked != SliderTween::tweens.size()) Fail("the registry's count differs from its list");
    if (SliderTween::tweens.Targets().size() != walked) Fail("the registry's targets differ from its list");
  }

  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "tables_fuzzer: %s\n", what);
    // Aborting makes libFuzzer report a crash and keep the input.
    std::abort();
  }

  FuzzedDataProvider& data_;
  engine::World world_;
  // Entries are never removed, so stale handles stay available to PickHandle and each object's
  // number in its name is unique.
  std::vector<ObjectHandle> objects_;
  int reentries_ = 0;
};

void Reentrant::Reenter(const std::any&) {
  // Does nothing for a callback that arrives when no script is running.
  if (current) current->Reenter();
}

// The settings every input starts from (the engine's defaults are static).
struct SavedDefaults {
  using D = SliderTween::Defaults;
  // The initialisers copy the engine's settings at construction, so the object must be built
  // before any script has run.
  float time = D::time, delay = D::delay, lookSpeed = D::lookSpeed, updateTimePercentage = D::updateTimePercentage,
        updateTime = D::updateTime, lookAhead = D::lookAhead;
  tween::LoopType loopType = D::loopType;
  tween::EaseType easeType = D::easeType;
  bool isLocal = D::isLocal, orientToPath = D::orientToPath, useRealTime = D::useRealTime;
  engine::Space space = D::space;
  Vector3 up = D::up;

  // Writes back each of the thirteen settings copied above. A setting added to the struct has to
  // be added here as well, or its change would carry over into the next input.
  void Restore() const {
    D::time = time, D::delay = delay, D::lookSpeed = lookSpeed, D::updateTimePercentage = updateTimePercentage;
    D::updateTime = updateTime, D::lookAhead = lookAhead, D::loopType = loopType, D::easeType = easeType;
    D::isLocal = isLocal, D::orientToPath = orientToPath, D::useRealTime = useRealTime, D::space = space, D::up = up;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // Built on the first call only, before the first script, and reused for each later input.
  static const SavedDefaults defaults;
  defaults.Restore();
  // The registry is static like the defaults, so it is emptied to keep one input's tweens out of
  // the next.
  SliderTween::tweens.clear();
  FuzzedDataProvider data(bytes, size);
  {
    Script script(data);
    current = &script;
    script.Run();
    // Cleared before the registry and the world are taken down, so a callback during teardown
    // finds no script. The registry is then emptied while the world still exists; the world goes
    // at the end of the block.
    current = nullptr;
    SliderTween::tweens.clear();
  }
  return 0;
}
