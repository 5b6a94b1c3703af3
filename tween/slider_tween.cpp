// The tween component's lifecycle and the table operations every tween request goes through:
// Set, CleansetValues, Launch, reading the settings, delay, start, update, completion, loops,
// callbacks by name, conflicts between tweens of one kind, disposal, and how each tween ended.
#include "tween/slider_tween.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <limits>
#include <typeinfo>

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

std::string ToLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

constexpr int kOnEndSlot = 3;

// Index of a callback key in the component's callback caches.
int CallbackSlot(std::string_view key) {
  if (key == "onstart") return 0;
  if (key == "onupdate") return 1;
  if (key == "oncomplete") return 2;
  if (key == "onend") return kOnEndSlot;
  return -1;
}

}  // namespace

// What CallBack resolved from the table for one callback key the table holds; the receiving
// components are resolved again when the receiver's components change.
struct SliderTween::CallbackCache {
  struct Receiver {
    engine::ComponentHandle component;
    void (*invoke)(engine::Component&, const std::any*) = nullptr;
    // The method's unboxed call (see engine::MessageMethod), for the record's step.
    const std::type_info* argumentType = nullptr;
    void (*invokeWith)(engine::Component&, const void*) = nullptr;
  };
  bool notText = false;
  bool resolved = false;
  int paramsIndex = -1;
  engine::ObjectHandle receiver;
  std::uint32_t componentsVersion = 0;
  // The common single receiving component inline, any further ones beside it.
  Receiver first;
  std::vector<Receiver> more;
  std::any argument;
  std::string methodName;
};

namespace {
// Creation order of tween components, for the passes that keep it.
std::uint64_t g_attachSequence = 0;
}  // namespace

// The frame loop never visits a tween component: the world's tween system steps it.
SliderTween::SliderTween() { SetHooks(0); }

SliderTween::~SliderTween() {
  // The table may outlive the tween (its caller can hold it): it must stop writing here.
  if (tweenArguments && tweenArguments->MirrorsVersionTo(&tableVersion_)) {
    tweenArguments->MirrorVersionTo(nullptr);
    tweenArguments->HookChanges(nullptr, nullptr);
  }
  if (system_) {
    system_->Leave(*this);
    system_->LeaveLookPass(*this);
  }
  tween::ReleaseRunningTween(slot_);
}

// ---------------------------------------------------------------------------------------------
// Argument tables and launching

void SliderTween::ReportOddList() {
  engine::Debug::LogError("Tween Error: Hash requires an even number of arguments!");
}

void SliderTween::ReportKeyNotText(std::size_t position) {
  engine::Debug::LogError("Tween Error: Hash keys must be text; item " + std::to_string(position) + " is not!");
}

void SliderTween::ReportDuplicateKey(std::string_view key) {
  engine::Debug::LogError("Tween Error: Hash key '" + std::string(key) + "' is given more than once!");
}

SliderTween::Table SliderTween::Set(std::span<const BoxedValue> items) {
  if (items.size() % 2 != 0) {
    ReportOddList();
    return nullptr;
  }
  auto table = ArgumentTable::Make(items.size() / 2 + kLaunchRoom);
  for (std::size_t i = 0; i < items.size(); i += 2) {
    const auto* key = std::get_if<std::string>(&items[i]);
    if (!key) {
      ReportKeyNotText(i);
      return nullptr;
    }
    if (!table->Add(*key, items[i + 1])) {
      ReportDuplicateKey(*key);
      return nullptr;
    }
  }
  return table;
}

SliderTween::Table SliderTween::HandOver(Table&& table) {
  // One holder, and it is the launch's: no one else can see the table cleaned in place.
  if (table && table.use_count() == 1) table->handedOver_ = true;
  return std::move(table);
}

SliderTween::Table SliderTween::CleansetValues(const Table& setValues) {
  if (!setValues) return nullptr;
  ArgumentTable& caller = *setValues;
  // Numbers become single precision in the caller's own table too.
  for (std::size_t i = 0; i < caller.size(); ++i) {
    const BoxedValue& value = caller.at(i).value;
    if (const auto* v = std::get_if<std::int32_t>(&value)) {
      caller.ReplaceAt(i, static_cast<float>(*v));
    } else if (const auto* w = std::get_if<std::int64_t>(&value)) {
      caller.ReplaceAt(i, static_cast<float>(*w));
    } else if (const auto* d = std::get_if<double>(&value)) {
      caller.ReplaceAt(i, static_cast<float>(*d));
    }
  }
  // A table handed over by its only holder becomes the tween's own; Set made it with room.
  if (caller.handedOver_ && setValues.use_count() == 1) {
    caller.handedOver_ = false;
    std::string clash;
    if (!caller.LowerCaseKeys(clash)) {
      ReportDuplicateKey(clash);
      return nullptr;
    }
    return setValues;
  }
  auto cleaned = ArgumentTable::Make(caller.size() + kLaunchRoom);
  for (const ArgumentTable::Entry& entry : caller) {
    // Keys written in lower case, the usual form, are taken as they are.
    const bool lower = std::none_of(entry.key.begin(), entry.key.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (!cleaned->Emplace(lower ? entry.key : ToLower(entry.key), entry.value)) {
      ReportDuplicateKey(ToLower(entry.key));
      return nullptr;
    }
  }
  return cleaned;
}

void SliderTween::Launch(engine::GameObject& target, const Table& setValues) {
  if (!setValues) return;
  // The id's text is made when someone first reads it.
  if (!setValues->Contains("id")) setValues->AddDeferredId(engine::NewGuidBits());
  setValues->Add("target", target.handle());
  // A table launched again while its tween still runs stays that tween's.
  const bool alreadyServing = tweens.Holds(setValues.get());
  tweens.PushFront(setValues);
  SliderTween& component = target.AddComponent<SliderTween>();
  // A table naming another object than the one it was launched on has no tween to serve.
  if (component.tweenArguments != setValues && !alreadyServing) tweens.Remove(setValues.get());
}

std::string SliderTween::GenerateID() { return engine::NewGuid(); }

void SliderTween::Init(engine::GameObject& target) {
  MoveBy(target, Set("amount", engine::Vector3::zero(), "time", 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Creation: reading the settings

void SliderTween::Awake() {
  system_ = &tween::TweenSystem::Of(gameObject().world());
  attachSequence_ = ++g_attachSequence;
  slot_->transform = &transform();
  thisTransform = TransformHandle(transform());
  RetrievesetValues();
  lastRealTime = engine::Time::realtimeSinceStartup();
}

namespace {

// The settings a tween component reads from its table, found in one walk over the entries; each
// is null when the table does not hold it.
struct Settings {
  enum Key { kId, kType, kName, kMethod, kTime, kDelay, kLoopType, kEaseType, kSpace, kIsLocal, kIgnoreTimeScale, kCount };
  static constexpr std::string_view kKeys[kCount] = {"id",      "type",     "name",     "method",
                                                     "time",    "delay",    "looptype", "easetype",
                                                     "space",   "islocal",  "ignoretimescale"};
  std::array<const tween::BoxedValue*, kCount> values{};

  explicit Settings(const tween::ArgumentTable& table) {
    static const std::array<std::uint32_t, kCount> hashes = [] {
      std::array<std::uint32_t, kCount> h{};
      for (int i = 0; i < kCount; ++i) h[static_cast<std::size_t>(i)] = tween::ArgumentTable::HashKey(kKeys[i]);
      return h;
    }();
    // As stored: a deferred id is read as its bits (see RetrievesetValues).
    for (const tween::ArgumentTable::Entry& entry : table.storedEntries()) {
      for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (entry.keyHash == hashes[i] && entry.key == kKeys[i]) {
          values[i] = &entry.value;
          break;
        }
      }
    }
  }
  const tween::BoxedValue* operator[](Key key) const { return values[static_cast<std::size_t>(key)]; }
  template <class T>
  const T* Get(Key key) const {
    const tween::BoxedValue* value = (*this)[key];
    return value ? std::get_if<T>(value) : nullptr;
  }
};

// Reads a number setting: the default when absent, and a warning with the default when the value
// is not a number.
float ReadSeconds(const tween::BoxedValue* value, std::string_view key, float fallback, const engine::Object* context) {
  if (!value) return fallback;
  if (const auto* f = std::get_if<float>(value)) return *f;
  engine::Debug::LogWarning(" : Unsupported " + std::string(key) + " supplied! Default will be used.", context);
  return fallback;
}

bool ReadFlag(const tween::BoxedValue* value, std::string_view key, bool fallback, const engine::Object* context) {
  if (!value) return fallback;
  if (const auto* b = std::get_if<bool>(value)) return *b;
  engine::Debug::LogWarning(" : Unsupported " + std::string(key) + " supplied! Default will be used.", context);
  return fallback;
}

}  // namespace

void SliderTween::RetrievesetValues() {
  tweenArguments = tweens.Claim(gameObject().handle());
  if (!tweenArguments) {
    engine::Debug::LogError("  Error: SliderTween on '" + gameObject().name() +
                                "' found no argument table for its object; the tween is dropped!",
                            this);
    // Never reported: a component without a table was never a tween.
    Dispose(EndReason::tableTakenAway);
    return;
  }
  tweenArguments->MirrorVersionTo(&tableVersion_);
  tweenArguments->HookChanges(&SliderTween::TableChanged, this);
  const Settings table(*tweenArguments);
  if (const engine::GuidBits* bits = tweenArguments->deferredId()) {
    id.Defer(*bits);
  } else if (const auto* v = table.Get<std::string>(Settings::kId)) {
    id = *v;
  }
  if (const auto* v = table.Get<std::string>(Settings::kType)) type = *v;
  if (const auto* v = table.Get<std::string>(Settings::kName)) {
    _name = *v;
    named_ = true;
  }
  if (const auto* v = table.Get<std::string>(Settings::kMethod)) method = *v;

  time = ReadSeconds(table[Settings::kTime], "time", Defaults::time, this);
  // A negative or undefined length counts as no time at all.
  if (!(time >= 0.0f)) time = 0.0f;
  physics = false;
  // This component itself is no rigid body: only the others are asked.
  for (engine::Component* component : gameObject().components()) {
    if (component != this && dynamic_cast<engine::Rigidbody*>(component)) {
      physics = true;
      break;
    }
  }
  delay = ReadSeconds(table[Settings::kDelay], "delay", Defaults::delay, this);

  loopType = LoopType::none;
  if (const BoxedValue* value = table[Settings::kLoopType]) {
    bool found = false;
    if (const auto* v = std::get_if<LoopType>(value)) {
      const auto index = static_cast<std::int32_t>(*v);
      found = index >= 0 && index <= 2;
      if (found) loopType = *v;
    } else if (const auto* text = std::get_if<std::string>(value)) {
      for (std::int32_t i = 0; i < 3 && !found; ++i) {
        if (EqualsIgnoringCase(*text, tween::kLoopTypeNames[i])) {
          loopType = static_cast<LoopType>(i);
          found = true;
        }
      }
    }
    if (!found) {
      engine::Debug::LogWarning(" : Unsupported loopType supplied! Default will be used.", this);
      loopType = LoopType::none;
    }
  }

  easeType = Defaults::easeType;
  bool easeWarned = false;
  if (const BoxedValue* value = table[Settings::kEaseType]) {
    bool found = false;
    if (const auto* v = std::get_if<EaseType>(value)) {
      const auto index = static_cast<std::int32_t>(*v);
      found = index >= 0 && index <= static_cast<std::int32_t>(EaseType::punch);
      if (found) easeType = *v;
    } else if (const auto* text = std::get_if<std::string>(value)) {
      found = tween::ParseEaseType(*text, easeType);
    }
    // Only punch tweens have a use for the curve-less `punch`; every other kind needs a curve.
    if (found && easeType == EaseType::punch && type != "punch") found = false;
    if (!found) {
      engine::Debug::LogWarning(" : Unsupported easeType supplied! Default will be used.", this);
      easeWarned = true;
      easeType = Defaults::easeType;
    }
  }
  // The default itself may name no curve (`punch`, or a value out of range); a kind that eases
  // then takes the curve the defaults start with rather than calling a curve that is not there.
  if (type != "punch" && !tween::EasingCurve(easeType)) {
    if (!easeWarned) engine::Debug::LogWarning(" : Unsupported easeType supplied! Default will be used.", this);
    easeType = EaseType::easeOutExpo;
  }

  space = Defaults::space;
  if (const BoxedValue* value = table[Settings::kSpace]) {
    bool found = false;
    if (const auto* v = std::get_if<Space>(value)) {
      found = *v == Space::World || *v == Space::Self;
      if (found) space = *v;
    } else if (const auto* text = std::get_if<std::string>(value)) {
      for (const auto& entry : engine::EnumEntries(Space{})) {
        if (EqualsIgnoringCase(*text, entry.name)) {
          space = entry.value;
          found = true;
        }
      }
    }
    if (!found) {
      engine::Debug::LogWarning(" : Unsupported space supplied! Default will be used.", this);
      space = Defaults::space;
    }
  }

  isLocal = ReadFlag(table[Settings::kIsLocal], "islocal", Defaults::isLocal, this);
  useRealTime = ReadFlag(table[Settings::kIgnoreTimeScale], "ignoretimescale", Defaults::useRealTime, this);
  lookKind_ = type == "move" || type == "shake" || type == "punch";
  system_->Join(*this, *slot_, physics ? tween::TweenSystem::Pass::Physics : tween::TweenSystem::Pass::Frame);
  if (lookKind_) RefreshLookPass();
  // Looked up now, while the table is at hand: most tweens have no "onend", and an end that need
  // not read the table again costs less.
  ResolveCallback("onend", static_cast<std::size_t>(kOnEndSlot));
  GetEasingFunction();
}

void SliderTween::GetEasingFunction() {
  ease = tween::EasingCurve(easeType);
  cold_.ease = ease;
  cold_.fraction = tween::EasingFractionOf(easeType);
  slot_->curve = ease ? static_cast<std::uint8_t>(easeType) : tween::RunningTween::kNoCurve;
}

// ---------------------------------------------------------------------------------------------
// Start, delay and restart

void SliderTween::Start() {
  if (!tweenArguments) return;
  if (delay > 0) {
    StartRoutine("Start", RunStart());
  } else {
    TweenStart();
  }
}

engine::Routine SliderTween::RunStart() {
  const engine::RoutineHandle waiting = StartRoutine("TweenDelay", TweenDelay());
  // A pause stops the delay routine; this wait then never ends and the resumed delay starts the tween.
  co_await waiting;
  TweenStart();
}

engine::Routine SliderTween::TweenDelay() {
  delayStarted = engine::Time::time();
  co_await engine::WaitForSeconds{delay};
  if (wasPaused) {
    wasPaused = false;
    TweenStart();
  }
}

engine::Routine SliderTween::TweenRestart() {
  if (delay > 0) {
    delayStarted = engine::Time::time();
    co_await engine::WaitForSeconds{delay};
  }
  loop = true;
  TweenStart();
}

void SliderTween::TweenStart() {
  CallBack("onstart");
  if (!loop) {
    ConflictCheck();
    GenerateTargets();
    PrepareRecordStep();
  }
  isRunning = true;
}

void SliderTween::PrepareRecordStep() {
  slot_->kind = tween::StepKind::Component;
  // A move to a point is stepped from the record unless a rigid body or real time needs the
  // component's own step (and while the curve is the one its ease type names). Its end points are
  // in the record already.
  if (apply == &SliderTween::ApplyMoveToTargets && !physics && !useRealTime && ease &&
      ease == tween::EasingCurve(easeType)) {
    slot_->kind = tween::StepKind::MoveTo;
  } else if (!useRealTime && ease && ease == tween::EasingCurve(easeType)) {
    // A value tween, likewise, once its step has found its "onupdate" fit (ResolveValueCall).
    PrepareValueRecordStep();
  }
  CheckRecordStep();
}

void SliderTween::PrepareValueRecordStep() {
  tween::RunningTween& r = *slot_;
  tween::RunningTweenValue& line = tween::ValueOf(r);
  if (apply == &SliderTween::ApplyFloatTargets) {
    r.from.x = floats[0];
    r.to.x = floats[1];
    r.kind = tween::StepKind::ValueFloat;
  } else if (apply == &SliderTween::ApplyVector2Targets) {
    r.from = {vector2s[0].x, vector2s[0].y, 0};
    r.to = {vector2s[1].x, vector2s[1].y, 0};
    r.kind = tween::StepKind::ValueVector2;
  } else if (apply == &SliderTween::ApplyVector3Targets && vector3s.size() > 2) {
    r.from = vector3s[0];
    r.to = vector3s[1];
    r.kind = tween::StepKind::ValueVector3;
  } else if (apply == &SliderTween::ApplyRectTargets) {
    r.from = {rects[0].x, rects[0].y, rects[0].width};
    r.to = {rects[1].x, rects[1].y, rects[1].width};
    line.fromFourth = rects[0].height;
    line.toFourth = rects[1].height;
    r.kind = tween::StepKind::ValueRect;
  }
}

void SliderTween::CheckRecordStep() {
  if (slot_->kind == tween::StepKind::Component) return;
  if (slot_->kind != tween::StepKind::MoveTo) {
    ResolveValueCall();
    return;
  }
  // A table asking for a per-frame callback needs the component's step; looked at again only once
  // the table has changed.
  if (recordStepVersion_ == tableVersion_) return;
  recordStepVersion_ = tableVersion_;
  slot_->fit = !tweenArguments || !tweenArguments->Contains("onupdate");
}

void SliderTween::ResolveValueCall() {
  tween::RunningTween& r = *slot_;
  r.fit = false;
  // What this component's last step wrote and called must still be what the table holds. An ended
  // tween may lose its table to another (see MarkEnded): it steps through the component to the end.
  if (ended_ || destroyRequested() || !isRunning || !tweenArguments || updateParamsIndex_ < 0 ||
      updateParamsVersion_ != tableVersion_)
    return;
  const std::size_t onUpdate = 1;
  const CallbackCache* cache = callbackCaches_[onUpdate].get();
  if (callbackVersions_[onUpdate] != tableVersion_ || !cache || cache->notText || !cache->resolved ||
      cache->paramsIndex != updateParamsIndex_ || !cache->first.invokeWith || !cache->more.empty())
    return;
  const engine::GameObject* receiver = cache->receiver.get();
  const engine::Component* component = cache->first.component.get();
  if (!receiver || receiver->componentsVersion() != cache->componentsVersion || !component) return;
  // The receiving method takes the kind's value unboxed, or nothing.
  BoxedValue& params = tweenArguments->ValueAt(static_cast<std::size_t>(updateParamsIndex_));
  void* value = nullptr;
  const std::type_info* type = nullptr;
  switch (r.kind) {
    case tween::StepKind::ValueFloat:
      value = std::get_if<float>(&params);
      type = &typeid(float);
      break;
    case tween::StepKind::ValueVector2:
      value = std::get_if<engine::Vector2>(&params);
      type = &typeid(engine::Vector2);
      break;
    case tween::StepKind::ValueVector3:
      value = std::get_if<engine::Vector3>(&params);
      type = &typeid(engine::Vector3);
      break;
    case tween::StepKind::ValueRect:
      value = std::get_if<engine::Rect>(&params);
      type = &typeid(engine::Rect);
      break;
    default:
      return;
  }
  const std::type_info& taken = *cache->first.argumentType;
  if (!value || (taken != *type && taken != typeid(void))) return;
  tween::RunningTweenValue& line = tween::ValueOf(r);
  line.valueSlot = value;
  line.receiver = cache->first.component;
  line.onUpdate = cache->first.invokeWith;
  line.receivers = receiver->world().messageReceiversVersion();
  line.receiverAddress = component;
  r.fit = true;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const std::size_t SliderTween::kStepBytes = offsetof(SliderTween, updateParamsVersion_) + sizeof(std::uint64_t);
#pragma GCC diagnostic pop

void SliderTween::PrefetchStepTable() const {
  __builtin_prefetch(tweenArguments.get(), 0);
  __builtin_prefetch(callbackCaches_[1].get(), 0);
}

void SliderTween::PrefetchStepEntry() const {
  if (updateParamsIndex_ < 0 || !tweenArguments) return;
  const auto index = static_cast<std::size_t>(updateParamsIndex_);
  if (index < tweenArguments->size()) __builtin_prefetch(&tweenArguments->at(index), 1);
}

void SliderTween::RunnableChanged() { slot_->runnable = runnable(); }

void SliderTween::TableChanged(void* context) {
  auto& tween = *static_cast<SliderTween*>(context);
  tween.slot_->fit = false;
  if (!tween.lookKind_ || tween.lookChecked_ || !tween.system_) return;
  tween.lookChecked_ = true;
  tween.system_->QueueLookCheck(tween.handle());
}

void SliderTween::RefreshLookPass() {
  lookChecked_ = false;
  if (!system_ || !lookKind_) return;
  if (tweenArguments && tweenArguments->Contains("looktarget")) {
    system_->JoinLookPass(*this);
  } else {
    system_->LeaveLookPass(*this);
  }
}

void SliderTween::ResumeDelay() { StartRoutine("TweenDelay", TweenDelay()); }

void SliderTween::OnEnable() {
  if (!isPaused) return;
  isPaused = false;
  // A tween paused before its first start waits its delay when the engine starts it. One paused
  // while running goes on from its progress and never waits or starts again, whatever rounding
  // left of the delay; one paused during a wait waits the rest in a new delay routine.
  if (!started()) return;
  if (delay > 0 && !pausedWhileRunning_) {
    wasPaused = true;
    ResumeDelay();
  }
}

void SliderTween::PauseTween() {
  if (!isPaused) pausedWhileRunning_ = isRunning;
  if (delay > 0 && started()) {
    delay = delay - (engine::Time::time() - delayStarted);
    StopRoutine("TweenDelay");
  }
  isPaused = true;
  SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Running

void SliderTween::FrameStep() {
  if (!isRunning) return;
  const bool unfinished = reverse ? percentage > 0.0f : percentage < 1.0f;
  if (unfinished) {
    TweenUpdate();
  } else {
    TweenComplete();
  }
  // After a table change, see whether the record can step alone again.
  if (slot_->kind != tween::StepKind::Component && !slot_->fit) CheckRecordStep();
}

void SliderTween::TweenUpdate() {
  if (apply) (this->*apply)();
  CallBack("onupdate");
  UpdatePercentage();
}

void SliderTween::UpdatePercentage() {
  float step = engine::Time::deltaTime();
  if (useRealTime) {
    const float now = engine::Time::realtimeSinceStartup();
    step = now - lastRealTime;
    lastRealTime = now;
  }
  tween::AdvanceProgress(*slot_, step);
}

void SliderTween::TweenComplete() {
  isRunning = false;
  percentage = percentage > 0.5f ? 1.0f : 0.0f;
  if (apply) (this->*apply)();
  if (type == "value") CallBack("onupdate");
  bool completing = false;
  if (loopType != LoopType::none) {
    TweenLoop();
  } else {
    // Completion is reported after "oncomplete"; a stop made meanwhile changes nothing.
    completing = MarkEnded(EndReason::completed);
    Dispose(EndReason::completed);
  }
  CallBack("oncomplete");
  if (completing) ReportEnd();
}

void SliderTween::TweenLoop() {
  if (loopType == LoopType::pingPong) {
    runningTime = 0;
    reverse = !reverse;
  } else if (loopType == LoopType::loop) {
    runningTime = 0;
    percentage = 0;
    if (apply) (this->*apply)();
  }
  StartRoutine("TweenRestart", TweenRestart());
}

void SliderTween::LookStep() {
  // Only tweens whose table holds "looktarget" are in the look pass.
  if (!runnable() || !isRunning || !tweenArguments) return;
  LookUpdate(gameObject(), tweenArguments);
}

// ---------------------------------------------------------------------------------------------
// Callbacks by name

void SliderTween::ResolveCallback(std::string_view callbackKey, std::size_t index) {
  const ArgumentTable& table = *tweenArguments;
  callbackVersions_[index] = tableVersion_;
  callbackCaches_[index].reset();
  const BoxedValue* entry = table.Find(callbackKey);
  if (entry && !table.Contains("ischild")) {
    auto cache = std::make_unique<CallbackCache>();
    const std::string targetKey = std::string(callbackKey) + "target";
    bool usable = true;
    if (const auto* name = std::get_if<std::string>(entry)) {
      cache->methodName = *name;
    } else {
      cache->notText = true;
    }
    cache->receiver = gameObject().handle();
    if (const BoxedValue* receiver = table.Find(targetKey)) {
      if (const auto* object = std::get_if<engine::ObjectHandle>(receiver)) {
        cache->receiver = *object;
      } else if (const auto* transform = std::get_if<TransformHandle>(receiver)) {
        cache->receiver = transform->object;
      } else if (!cache->notText) {
        engine::Debug::LogError("  Error: '" + targetKey + "' must name a scene object; the callback is skipped!",
                                this);
        usable = false;
      }
    }
    cache->paramsIndex = table.IndexOf(std::string(callbackKey) + "params");
    if (usable) callbackCaches_[index] = std::move(cache);
  }
}

void SliderTween::CallBack(std::string_view callbackKey) {
  if (!tweenArguments) return;
  const int slot = CallbackSlot(callbackKey);
  if (slot < 0) return;
  const auto index = static_cast<std::size_t>(slot);
  const ArgumentTable& table = *tweenArguments;
  if (callbackVersions_[index] != tableVersion_) ResolveCallback(callbackKey, index);
  CallbackCache* cache = callbackCaches_[index].get();
  if (!cache) return;
  if (cache->notText) {
    engine::Debug::LogError("  Error: Callback method references must be passed as a String!", this);
    engine::Destroy(*this);
    return;
  }

  // A receiver that is gone gets nothing; nor does an object being destroyed with this tween.
  engine::GameObject* receiver = cache->receiver.get();
  if (!receiver) return;
  if (slot == kOnEndSlot && endedWithObject_ && receiver == &gameObject()) return;
  if (!cache->resolved || cache->componentsVersion != receiver->componentsVersion()) {
    cache->first = {};
    cache->more.clear();
    for (engine::Component* component : receiver->components()) {
      for (const engine::MessageMethod& message : component->Messages()) {
        if (message.name == cache->methodName) {
          const CallbackCache::Receiver call{component->handle(), message.invoke, message.argumentType,
                                             message.invokeWith};
          if (!cache->first.invoke) {
            cache->first = call;
          } else {
            cache->more.push_back(call);
          }
          break;
        }
      }
    }
    cache->resolved = true;
    cache->componentsVersion = receiver->componentsVersion();
  }
  if (!cache->first.invoke) return;

  const std::any* argument = nullptr;
  if (cache->paramsIndex >= 0) {
    const BoxedValue& params = table.at(static_cast<std::size_t>(cache->paramsIndex)).value;
    std::any& box = cache->argument;
    // The per-frame value of a value tween: refill the box in place, without a visit of every kind.
    const auto refill = [&box, &params]<class T>(T*) {
      const T* value = std::get_if<T>(&params);
      if (!value) return false;
      if (T* boxed = std::any_cast<T>(&box)) {
        *boxed = *value;
      } else {
        box = *value;
      }
      return true;
    };
    if (!refill(static_cast<engine::Vector3*>(nullptr)) && !refill(static_cast<float*>(nullptr)) &&
        !refill(static_cast<engine::Vector2*>(nullptr)) && !refill(static_cast<engine::Rect*>(nullptr))) {
      std::visit(
          [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
              box.reset();
            } else if (T* boxed = std::any_cast<T>(&box)) {
              *boxed = value;
            } else {
              box = value;
            }
          },
          params);
    }
    if (box.has_value()) argument = &box;
  }
  // "onend" hands over why the tween ended: the reason alone, or with the parameters.
  std::any endArgument;
  if (slot == kOnEndSlot) {
    if (cache->paramsIndex >= 0) {
      endArgument = EndParams{endReason_, argument ? *argument : std::any()};
    } else {
      endArgument = endReason_;
    }
    argument = &endArgument;
  }
  // Copies, by index: a receiver may start or stop tweens, or change this table, while it runs.
  const CallbackCache::Receiver first = cache->first;
  if (engine::Component* component = first.component.get()) first.invoke(*component, argument);
  for (std::size_t i = 0; i < cache->more.size(); ++i) {
    const CallbackCache::Receiver call = cache->more[i];
    if (engine::Component* component = call.component.get()) call.invoke(*component, argument);
  }
}

// ---------------------------------------------------------------------------------------------
// Conflicts and disposal

void SliderTween::ConflictCheck() {
  // Disposing only requests destruction, so no component leaves the list during the walk; the
  // walk goes by position because "onend" receivers may attach components meanwhile. The new
  // tween itself is never its own conflict.
  const std::size_t count = gameObject().components().size();
  for (std::size_t i = 0; i < count; ++i) {
    engine::Component* component = gameObject().components()[i];
    if (component == this) continue;
    auto* other = dynamic_cast<SliderTween*>(component);
    if (!other) continue;
    // A tween already on its way out neither blocks nor is replaced.
    if (other == this || other->destroyRequested() || !other->tweenArguments) continue;
    if (other->type == "value") return;
    if (!other->isRunning || other->type != type) continue;
    if (other->method != method) return;
    const ArgumentTable& mine = *tweenArguments;
    const ArgumentTable& theirs = *other->tweenArguments;
    if (theirs.size() != mine.size()) {
      other->Dispose(EndReason::replaced);
      return;
    }
    bool differs = false;
    // As stored: ids are not compared, so a deferred one is not written out for this.
    for (const ArgumentTable::Entry& entry : mine.storedEntries()) {
      if (entry.key == "id") {
        differs = !theirs.Contains("id");
        if (differs) break;
        continue;
      }
      const BoxedValue* value = theirs.Find(entry.key);
      if (!value || !tween::ValuesEqual(entry.value, *value)) {
        differs = true;
        break;
      }
    }
    if (differs) {
      other->Dispose(EndReason::replaced);
      return;
    }
    Dispose(EndReason::replaced);
  }
}

void SliderTween::Dispose(EndReason reason) {
  const bool ending = MarkEnded(reason);
  if (tweenArguments) tweens.RemoveOwn(tweenArguments.get());
  engine::Destroy(*this);
  if (ending) ReportEnd();
}

void SliderTween::Halt() {
  isRunning = false;
  Dispose(EndReason::stoppedByObject);
}

void SliderTween::OnDestroy() {
  // Destroyed other than by Dispose: with its object (and then its table goes too), or the
  // component by itself (its table stays until Stop() empties the registry).
  const bool withObject = !destroyRequested();
  if (withObject && tweenArguments) tweens.RemoveOwn(tweenArguments.get());
  if (MarkEnded(EndReason::destroyed)) {
    endedWithObject_ = withObject;
    ReportEnd();
  }
}

// ---------------------------------------------------------------------------------------------
// How the tween ended

bool SliderTween::MarkEnded(EndReason reason) {
  // Its table may now leave the registry and be launched again, and then another tween hears of its
  // changes: the record must not write into it any more.
  slot_->fit = false;
  if (ended_) return false;
  ended_ = true;
  endReason_ = reason;
  return tweenArguments != nullptr;
}

void SliderTween::ReportEnd() {
  // Listeners first, so that ends caused from inside "onend" reach them after this one.
  // The id is written out only for listeners that are there to read it.
  if (tweens.endListeners().size() > 0) tweens.endListeners().Notify(gameObject().handle(), id.str(), endReason_);
  CallBack("onend");
}

void SliderTween::TableTakenAway(const ArgumentTable& table, engine::ObjectHandle claimedFor) {
  engine::GameObject* object = claimedFor.get();
  if (!object) return;
  for (engine::Component* component : object->components()) {
    auto* tween = dynamic_cast<SliderTween*>(component);
    if (!tween || tween->tweenArguments.get() != &table) continue;
    // Out of the registry the table may be launched again (see MarkEnded).
    tween->slot_->fit = false;
    // A component other code destroyed already ends as destroyed, at the end of the frame.
    if (tween->destroyRequested() || !tween->MarkEnded(EndReason::tableTakenAway)) return;
    engine::Destroy(*tween);
    tween->ReportEnd();
    return;
  }
}
