// The tween component's lifecycle and the table operations every tween request goes through:
// Set, CleansetValues, Launch, reading the settings, delay, start, completion, loops, callbacks by
// name, conflicts between tweens of one kind, disposal, and how each tween ended. The component is
// a handle onto its state in the world's tween system; its public fields read and write there.
#include "tween/slider_tween.h"
#include "tween/core/clock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <variant>

#include "tween/tables/strict_tables.h"
#include "tween/tween_system.h"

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

// Above 0 while a silent seek runs: no callback is made.
int g_silentSeeks = 0;

struct SilentSeek {
  explicit SilentSeek(bool silent) : silent_(silent) { g_silentSeeks += silent ? 1 : 0; }
  ~SilentSeek() { g_silentSeeks -= silent_ ? 1 : 0; }
  SilentSeek(const SilentSeek&) = delete;
  SilentSeek& operator=(const SilentSeek&) = delete;
  bool silent_;
};

constexpr int kOnUpdateSlot = 1;
constexpr int kOnEndSlot = 3;

// The key of a callback slot: the known keys list the four callbacks in slot order.
tween::KnownKey CallbackKeyOf(int slot) {
  return static_cast<tween::KnownKey>(static_cast<int>(tween::KnownKey::onstart) + slot);
}
static_assert(static_cast<int>(tween::KnownKey::onupdate) - static_cast<int>(tween::KnownKey::onstart) == kOnUpdateSlot &&
              static_cast<int>(tween::KnownKey::onend) - static_cast<int>(tween::KnownKey::onstart) == kOnEndSlot);

// Index of a callback key in the tween's callbacks.
int CallbackSlot(std::string_view key) {
  if (key == "onstart") return 0;
  if (key == "onupdate") return kOnUpdateSlot;
  if (key == "oncomplete") return 2;
  if (key == "onend") return kOnEndSlot;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The component as a handle

tween::TweenState* SliderTween::State() const { return system_ ? system_->Find(handle_) : nullptr; }

tween::TweenRecord* SliderTween::Record() const {
  tween::TweenState* state = State();
  return state ? &system_->RecordOf(*state) : nullptr;
}

// What the field proxies reach: the state and record of the component whose fields they are.
struct pagewheel::tween::FieldAccess {
  static TweenState* State(const SliderTweenFields& block) { return static_cast<const SliderTween&>(block).State(); }
  static TweenRecord* Record(const SliderTweenFields& block) { return static_cast<const SliderTween&>(block).Record(); }
};

// The proxies' readers and writers, each reaching the field where it lives.
namespace pagewheel::tween::fields {

float Read(const SliderTweenFields& block, FieldId field, float*) {
  const TweenState* state = FieldAccess::State(block);
  if (!state) return 0.0f;
  if (field == FieldId::delay) return state->delay;
  return FieldAccess::Record(block)->time;
}
bool Read(const SliderTweenFields& block, FieldId field, bool*) {
  const TweenState* state = FieldAccess::State(block);
  if (!state) return false;
  if (field == FieldId::isPaused) return state->isPaused;
  return FieldAccess::Record(block)->isRunning;
}
EaseType Read(const SliderTweenFields& block, FieldId, EaseType*) {
  const TweenState* state = FieldAccess::State(block);
  return state ? state->easeType : EaseType::easeOutExpo;
}
LoopType Read(const SliderTweenFields& block, FieldId, LoopType*) {
  const TweenState* state = FieldAccess::State(block);
  return state ? state->loopType : LoopType::none;
}
const std::string& ReadText(const SliderTweenFields& block, FieldId field) {
  const TweenState* state = FieldAccess::State(block);
  static const std::string kNone;
  if (!state) return kNone;
  switch (field) {
    case FieldId::id: return state->id.str();
    case FieldId::type: return state->type;
    case FieldId::method: return state->method;
    default: return state->name;
  }
}
engine::Vector3 ReadVector(const SliderTweenFields& block, FieldId) {
  const TweenRecord* record = FieldAccess::Record(block);
  return record ? record->preUpdate : engine::Vector3{};
}
void Write(SliderTweenFields& block, FieldId field, float value) {
  TweenState* state = FieldAccess::State(block);
  if (!state) return;
  if (field == FieldId::delay) {
    state->delay = value;
  } else {
    FieldAccess::Record(block)->time = value;
  }
}
void Write(SliderTweenFields& block, FieldId field, bool value) {
  TweenState* state = FieldAccess::State(block);
  if (!state) return;
  if (field == FieldId::isPaused) {
    state->isPaused = value;
  } else {
    FieldAccess::Record(block)->isRunning = value;
  }
}
void Write(SliderTweenFields& block, FieldId, EaseType value) {
  if (TweenState* state = FieldAccess::State(block)) state->easeType = value;
}
void Write(SliderTweenFields& block, FieldId, LoopType value) {
  if (TweenState* state = FieldAccess::State(block)) state->loopType = value;
}
void WriteText(SliderTweenFields& block, FieldId field, std::string text) {
  TweenState* state = FieldAccess::State(block);
  if (!state) return;
  switch (field) {
    case FieldId::id: state->id = std::move(text); break;
    case FieldId::type: state->type = std::move(text); break;
    case FieldId::method: state->method = std::move(text); break;
    default: state->name = std::move(text); break;
  }
  // A tween given another type or method before it starts animates what they now name.
  if ((field == FieldId::type || field == FieldId::method) && state->tweenArguments)
    state->kind = KindOf(state->type.str(), state->method.str(), state->tweenArguments->HasSetting(KnownKey::path));
}
void WriteVector(SliderTweenFields& block, FieldId, engine::Vector3 value) {
  if (TweenRecord* record = FieldAccess::Record(block)) record->preUpdate = value;
}

}  // namespace pagewheel::tween::fields

// The frame loop never visits a tween component: the world's tween system steps it.
SliderTween::SliderTween() { SetHooks(0); }

SliderTween::~SliderTween() {
  tween::TweenState* state = State();
  if (!state) return;
  // The table may outlive the tween (its caller can hold it): it must stop telling this one.
  if (state->tweenArguments && state->tweenArguments->HookedBy(this))
    state->tweenArguments->HookChanges(nullptr, nullptr);
  system_->Release(handle_);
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
  // A table of known keys and float numbers alone is clean already: the walks below would change
  // nothing in it.
  const bool mayNeedCleaning = caller.mayNeedCleaning_;
  // Numbers become single precision in the caller's own table too.
  for (std::size_t i = 0; mayNeedCleaning && i < caller.size(); ++i) {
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
    if (mayNeedCleaning && !caller.LowerCaseKeys(clash)) {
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

SliderTween::Handle SliderTween::Launch(engine::GameObject& target, const Table& setValues) {
  if (!setValues) return {};
  tween::TweenSystem& system = tween::TweenSystem::Of(target.world());
  tween::TweenRegistry& registry = system.registry();
  if (system.defaults().strictTables) tween::ReportUnreadKeys(*setValues, target);
  // The id's text is made when someone first reads it. A described table only implies the id and
  // target: they are written out with its type and method when something reads the table.
  // (A described table that is registered already, launched again by hand, is written out first.)
  if (setValues->described() && !registry.Holds(setValues.get())) {
    const bool hasId = setValues->HasSetting(tween::KnownKey::id);
    const engine::GuidBits bits = hasId ? engine::GuidBits{} : engine::NewGuidBits();
    setValues->ImplyLaunchEntries(target.handle(), hasId ? nullptr : &bits);
  } else {
    if (!setValues->Contains(tween::KnownKey::id)) setValues->AddDeferredId(engine::NewGuidBits());
    setValues->Add(tween::KnownKey::target, target.handle());
  }
  // A table launched again while its tween still runs stays that tween's.
  const bool alreadyServing = registry.Holds(setValues.get());
  registry.PushFront(setValues);
  SliderTween& component = target.AddComponent<SliderTween>();
  // A table naming another object than the one it was launched on has no tween to serve.
  const tween::TweenState* state = component.State();
  if ((!state || state->tweenArguments != setValues) && !alreadyServing) registry.Remove(setValues.get());
  // The handle stands for the tween this table launched; none when the component took no table.
  if (!state || state->tweenArguments != setValues) return {};
  return Handle(component.handle_, component.system_->serial());
}

namespace {
// The type and method texts of each described kind, boxed as the table form writes them.
using DescribedTexts = std::array<tween::BoxedValue, 2>;
const DescribedTexts& TextsOf(tween::typed::DescribedKind kind) {
  using K = tween::typed::DescribedKind;
  static const auto* const texts = [] {
    auto* made = new std::array<DescribedTexts, static_cast<std::size_t>(K::count)>();
    const auto set = [&](K k, const char* type, const char* method) {
      (*made)[static_cast<std::size_t>(k)] = {std::string(type), std::string(method)};
    };
    set(K::moveTo, "move", "to");
    set(K::moveBy, "move", "by");
    set(K::moveAdd, "move", "add");
    set(K::scaleTo, "scale", "to");
    set(K::scaleBy, "scale", "by");
    set(K::scaleAdd, "scale", "add");
    set(K::rotateTo, "rotate", "to");
    set(K::rotateBy, "rotate", "by");
    set(K::rotateAdd, "rotate", "add");
    set(K::shakePosition, "shake", "position");
    set(K::shakeScale, "shake", "scale");
    set(K::shakeRotation, "shake", "rotation");
    set(K::spring, "spring", "");
    set(K::decay, "decay", "");
    return made;
  }();
  return (*texts)[static_cast<std::size_t>(kind)];
}
}  // namespace

SliderTween::Handle pagewheel::tween::typed::LaunchDescribed(GameObject& target, SliderTween::Table&& table,
                                                             DescribedKind kind,
                                                             SliderTween::Handle (*form)(GameObject&, SliderTween::Table&&)) {
  if (!table) return {};
  // Unread keys are reported from the table itself, as the table form writes it.
  if (tween::TweenSystem::Of(target.world()).defaults().strictTables || kind == DescribedKind::none)
    return form(target, std::move(table));
  const DescribedTexts& texts = TextsOf(kind);
  // A spring's or glide's table names its method already.
  const bool methodGiven = kind == DescribedKind::spring || kind == DescribedKind::decay;
  table->Describe(texts.data(), !methodGiven);
  const SliderTween::Table launched = std::move(table);
  return SliderTween::Launch(target, launched);
}

SliderTween::Handle SliderTween::tweenHandle() const {
  return system_ && handle_ ? Handle(handle_, system_->serial()) : Handle();
}

std::string SliderTween::GenerateID() { return engine::NewGuid(); }

SliderTween::Handle SliderTween::Init(engine::GameObject& target) {
  return MoveBy(target, Set("amount", engine::Vector3::zero(), "time", 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Creation: reading the settings

void SliderTween::Awake() {
  // This component itself is no rigid body: only the others are asked.
  bool physics = false;
  for (engine::Component* component : gameObject().components()) {
    if (component != this && dynamic_cast<engine::Rigidbody*>(component)) {
      physics = true;
      break;
    }
  }
  system_ = &tween::TweenSystem::Of(gameObject().world());
  handle_ = system_->Create(gameObject().world(), handle(), gameObject().handle(),
                            physics ? tween::TweenSystem::Pass::Physics : tween::TweenSystem::Pass::Frame);
  system_->Find(handle_)->physics = physics;
  RetrievesetValues();
  if (tween::TweenState* state = State()) state->lastRealTime = engine::Time::realtimeSinceStartup();
}

namespace {

// The settings a tween component reads from its table, found in one walk over the entries; each
// is null when the table does not hold it.
struct Settings {
  enum Key { kId, kType, kName, kMethod, kTime, kDelay, kLoopType, kEaseType, kSpace, kIsLocal, kIgnoreTimeScale, kCount };
  static constexpr tween::KnownKey kKeys[kCount] = {
      tween::KnownKey::id,       tween::KnownKey::type,     tween::KnownKey::name,  tween::KnownKey::method,
      tween::KnownKey::time,     tween::KnownKey::delay,    tween::KnownKey::looptype,
      tween::KnownKey::easetype, tween::KnownKey::space,    tween::KnownKey::islocal,
      tween::KnownKey::ignoretimescale};
  // The setting each known key is, by the key's number (kCount for the keys that are none).
  static constexpr auto kSettingOf = [] {
    std::array<std::uint8_t, static_cast<std::size_t>(tween::KnownKey::count)> of{};
    of.fill(kCount);
    for (int i = 0; i < kCount; ++i) of[static_cast<std::size_t>(kKeys[i])] = static_cast<std::uint8_t>(i);
    return of;
  }();
  std::array<const tween::BoxedValue*, kCount> values{};

  explicit Settings(const tween::ArgumentTable& table) {
    // As stored, with what a described table implies: a deferred id is read as its bits (see
    // RetrievesetValues). Every setting is a known key, held as its number; any other key is
    // none of them.
    table.ForEachSetting([&](const tween::TableKey& key, const tween::BoxedValue& value) {
      if (!key.known()) return;
      const std::uint8_t setting = kSettingOf[key.id()];
      // An implied id is visited without a value (and read as its bits), so it is not kept.
      if (setting != kCount && setting != kId) values[setting] = &value;
      if (setting == kId && !table.deferredId()) values[setting] = &value;
    });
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
  tween::TweenState& s = *State();
  tween::TweenRecord& r = system_->RecordOf(s);
  s.tweenArguments = system_->registry().Claim(gameObject().handle());
  if (!s.tweenArguments) {
    engine::Debug::LogError("  Error: SliderTween on '" + gameObject().name() +
                                "' found no argument table for its object; the tween is dropped!",
                            this);
    // Never reported: a component without a table was never a tween.
    Dispose(EndReason::unusable);
    return;
  }
  // A table launched again while its first tween runs on serves both: the first one stops hearing
  // of its changes, so it reads the table's version itself from now on.
  if (s.tweenArguments->changeContext_ && s.tweenArguments->changeContext_ != this)
    static_cast<SliderTween*>(s.tweenArguments->changeContext_)->LoseTableHook();
  s.tableVersion = s.tweenArguments->version();
  s.tweenArguments->HookChanges(&SliderTween::TableChanged, this);
  const Settings table(*s.tweenArguments);
  if (const engine::GuidBits* bits = s.tweenArguments->deferredId()) {
    s.id.Defer(*bits);
  } else if (const auto* v = table.Get<std::string>(Settings::kId)) {
    s.id = *v;
  }
  if (const auto* v = table.Get<std::string>(Settings::kType)) s.type = *v;
  if (const auto* v = table.Get<std::string>(Settings::kName)) {
    s.name = *v;
    s.named = true;
  }
  if (const auto* v = table.Get<std::string>(Settings::kMethod)) s.method = *v;
  s.kind = tween::KindOf(s.type.str(), s.method.str(), s.tweenArguments->HasSetting(tween::KnownKey::path));

  const tween::TweenDefaults& defaults = system_->defaults();
  r.time = ReadSeconds(table[Settings::kTime], "time", defaults.time, this);
  // A negative or undefined length counts as no time at all.
  if (!(r.time > 0.0f)) r.time = 0.0f;
  s.delay = ReadSeconds(table[Settings::kDelay], "delay", defaults.delay, this);

  s.loopType = LoopType::none;
  if (const BoxedValue* value = table[Settings::kLoopType]) {
    bool found = false;
    if (const auto* v = std::get_if<LoopType>(value)) {
      const auto index = static_cast<std::int32_t>(*v);
      found = index >= 0 && index <= 2;
      if (found) s.loopType = *v;
    } else if (const auto* text = std::get_if<std::string>(value)) {
      for (std::int32_t i = 0; i < 3 && !found; ++i) {
        if (EqualsIgnoringCase(*text, tween::kLoopTypeNames[i])) {
          s.loopType = static_cast<LoopType>(i);
          found = true;
        }
      }
    }
    if (!found) {
      engine::Debug::LogWarning(" : Unsupported loopType supplied! Default will be used.", this);
      s.loopType = LoopType::none;
    }
  }

  s.easeType = defaults.easeType;
  bool easeWarned = false;
  if (const BoxedValue* value = table[Settings::kEaseType]) {
    bool found = false;
    if (const auto* v = std::get_if<EaseType>(value)) {
      const auto index = static_cast<std::int32_t>(*v);
      found = index >= 0 && index <= static_cast<std::int32_t>(EaseType::punch);
      if (found) s.easeType = *v;
    } else if (const auto* text = std::get_if<std::string>(value)) {
      found = tween::ParseEaseType(*text, s.easeType);
    }
    // Only punch tweens have a use for the curve-less `punch`; every other kind needs a curve.
    if (found && s.easeType == EaseType::punch && !tween::HasTypeText(s, tween::KindType::punch, "punch")) found = false;
    if (!found) {
      engine::Debug::LogWarning(" : Unsupported easeType supplied! Default will be used.", this);
      easeWarned = true;
      s.easeType = defaults.easeType;
    }
  }
  // The default itself may name no curve (`punch`, or a value out of range); a kind that eases
  // then takes the curve the defaults start with rather than calling a curve that is not there.
  if (!tween::HasTypeText(s, tween::KindType::punch, "punch") && !tween::EasingCurve(s.easeType)) {
    if (!easeWarned) engine::Debug::LogWarning(" : Unsupported easeType supplied! Default will be used.", this);
    s.easeType = EaseType::easeOutExpo;
  }

  s.space = defaults.space;
  if (const BoxedValue* value = table[Settings::kSpace]) {
    bool found = false;
    if (const auto* v = std::get_if<Space>(value)) {
      found = *v == Space::World || *v == Space::Self;
      if (found) s.space = *v;
    } else if (const auto* text = std::get_if<std::string>(value)) {
      for (const auto& entry : engine::EnumEntries(Space{})) {
        if (EqualsIgnoringCase(*text, entry.name)) {
          s.space = entry.value;
          found = true;
        }
      }
    }
    if (!found) {
      engine::Debug::LogWarning(" : Unsupported space supplied! Default will be used.", this);
      s.space = defaults.space;
    }
  }

  r.isLocal = ReadFlag(table[Settings::kIsLocal], "islocal", defaults.isLocal, this);
  s.useRealTime = ReadFlag(table[Settings::kIgnoreTimeScale], "ignoretimescale", defaults.useRealTime, this);
  s.lookKind = tween::HasTypeText(s, tween::KindType::move, "move") ||
               tween::HasTypeText(s, tween::KindType::shake, "shake") ||
               tween::HasTypeText(s, tween::KindType::punch, "punch");
  if (s.useRealTime) r.extras |= tween::kRealTime;
  if (s.tweenArguments->HasSetting(tween::KnownKey::onupdate)) r.extras |= tween::kCallsOnUpdate;
  if (s.lookKind) RefreshLookPass();
  GetEasingFunction();
}

void SliderTween::GetEasingFunction() {
  tween::TweenState& s = *State();
  s.ease = tween::EasingCurve(s.easeType);
  s.fraction = tween::EasingFractionOf(s.easeType);
  system_->RecordOf(s).curve = s.ease ? static_cast<std::uint8_t>(s.easeType) : tween::TweenRecord::kNoCurve;
}

// ---------------------------------------------------------------------------------------------
// Start, delay and restart

void SliderTween::Start() {
  const tween::TweenState* state = State();
  // A sequence's part is started by its sequence.
  if (!state || !state->tweenArguments || state->driven) return;
  if (state->delay > 0) {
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
  State()->delayStarted = DelayClockTime();
  if (State()->clock) {
    while (!DelayOver(State()->delay)) co_await engine::NextFrame{};
  } else {
    co_await engine::WaitForSeconds{State()->delay};
  }
  tween::TweenState& s = *State();
  if (s.wasPaused) {
    s.wasPaused = false;
    TweenStart();
  }
}

engine::Routine SliderTween::TweenRestart(float wait) {
  if (wait > 0) {
    State()->delayStarted = DelayClockTime();
    if (State()->clock) {
      while (!DelayOver(wait)) co_await engine::NextFrame{};
    } else {
      co_await engine::WaitForSeconds{wait};
    }
  }
  State()->loop = true;
  TweenStart();
}

void SliderTween::TweenStart() {
  CallBack("onstart");
  if (!State()->loop) {
    ConflictCheck();
    tween::TweenState& state = *State();
    if (!state.GenerateTargets(system_->RecordOf(state))) Dispose(tween::EndReason::unusable);
  }
  Record()->isRunning = true;
  JumpToEndForReducedMotion();
}

// While its world asks for reduced motion, a tween that is not essential lands on its end as it
// first starts, with the calls of a normal end; a sequence's parts follow their sequence.
void SliderTween::JumpToEndForReducedMotion() {
  tween::TweenState* state = State();
  if (!state || state->loop || state->essential || state->driven || !state->sampling) return;
  if (!gameObject().world().reducedMotion() || destroyRequested()) return;
  tween::TweenRecord& record = system_->RecordOf(*state);
  state->loopType = LoopType::none;
  record.reverse = false;
  tween::SetRun(record, record.runningTime, 1.0f);
  TweenComplete();
}

void pagewheel::tween::typed::MarkEssential(GameObject& target, const SliderTween::Handle& handle) {
  if (tween::TweenState* state = tween::TweenSystem::Of(target.world()).Find(handle.slot())) state->essential = true;
}

void SliderTween::RunnableChanged() {
  if (const tween::TweenState* state = State())
    system_->RecordOf(*state).runnable = runnable() && !state->driven && !state->HeldByClock();
}

void SliderTween::TableChanged(void* context, std::uint64_t version) {
  auto& tween = *static_cast<SliderTween*>(context);
  tween::TweenState* state = tween.State();
  if (!state) return;
  state->tableVersion = version;
  tween.system_->RecordOf(*state).extras |= tween::kTableChanged;
  if (!state->lookKind || state->lookChecked) return;
  state->lookChecked = true;
  tween.system_->QueueLookCheck(tween.handle_);
}

void SliderTween::LoseTableHook() {
  tween::TweenState* state = State();
  if (!state) return;
  state->tableShared = true;
  tween::TweenRecord& record = system_->RecordOf(*state);
  system_->DropUpdateCall(record);
  record.extras |= tween::kTableChanged;
}

void SliderTween::RefreshLookPass() {
  tween::TweenState* state = State();
  if (!state) return;
  state->lookChecked = false;
  if (!state->lookKind) return;
  if (state->tweenArguments && state->tweenArguments->HasSetting(tween::KnownKey::looktarget)) {
    system_->JoinLookPass(handle_);
  } else {
    system_->LeaveLookPass(handle_);
  }
}

void SliderTween::ResumeDelay() { StartRoutine("TweenDelay", TweenDelay()); }

float SliderTween::DelayClockTime() const {
  const tween::TweenState& state = *State();
  return state.clock ? state.clock->time : engine::Time::time();
}

bool SliderTween::DelayOver(float length) const {
  // The first frame whose clock time is at least the delay after the wait began, as the game's
  // own wait does on game time.
  const tween::TweenState& state = *State();
  return DelayClockTime() - state.delayStarted >= length;
}

void SliderTween::OnEnable() {
  tween::TweenState* state = State();
  if (!state || !state->isPaused) return;
  state->isPaused = false;
  // A sequence's part waits for nothing of its own: its sequence places it.
  if (state->driven) return;
  // A tween paused before its first start waits its delay when the engine starts it. One paused
  // while running goes on from its progress and never waits or starts again, whatever rounding
  // left of the delay; one paused during a wait waits the rest in a new delay routine.
  if (!started()) return;
  if (state->delay > 0 && !state->pausedWhileRunning) {
    state->wasPaused = true;
    ResumeDelay();
  }
}

void SliderTween::PauseTween() {
  tween::TweenState* state = State();
  if (!state) return;
  if (!state->isPaused) state->pausedWhileRunning = Record()->isRunning;
  if (state->delay > 0 && started()) {
    state->delay = state->delay - (DelayClockTime() - state->delayStarted);
    StopRoutine("TweenDelay");
  }
  state->isPaused = true;
  SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Running (the step itself is the tween system's: apply, then this, or completion)

void SliderTween::CallOnUpdate(tween::TweenState& state, tween::TweenRecord& record) {
  CallBack("onupdate", kOnUpdateSlot, state, record);
}

void SliderTween::TweenComplete() {
  tween::TweenState& s = *State();
  tween::TweenRecord& r = *Record();
  r.isRunning = false;
  tween::SetRun(r, r.runningTime, r.percentage > 0.5f ? 1.0f : 0.0f);
  s.Sample(r);
  if (tween::IsValueKind(s.kind)) CallBack("onupdate");
  bool completing = false;
  if (State()->loopType != LoopType::none) {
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
  tween::TweenState& s = *State();
  tween::TweenRecord& r = *Record();
  ++s.runsDone;
  if (s.loopType == LoopType::pingPong) {
    tween::SetRun(r, 0, r.percentage);
    r.reverse = !r.reverse;
  } else if (s.loopType == LoopType::loop) {
    // Played backwards (Handle::Reverse), each run starts at its end.
    tween::SetRun(r, 0, r.reverse ? 1.0f : 0.0f);
    s.Sample(r);
  }
  StartRoutine("TweenRestart", TweenRestart(s.delay));
}

// ---------------------------------------------------------------------------------------------
// Steering its time

bool SliderTween::StartedForSteering() {
  // No wait of its own may start it (or a next run) after this: the steering says where it is.
  StopRoutine("Start");
  StopRoutine("TweenDelay");
  StopRoutine("TweenRestart");
  const tween::TweenState* state = State();
  if (!state || state->ended) return false;
  if (!state->sampling) {
    TweenStart();
    state = State();
    // Its own start may have ended it (an identical tween already runs, or its kind gave up).
    if (!state || state->ended || !state->sampling) return false;
  }
  return true;
}

void SliderTween::SeekTo(float seconds, bool silent) {
  const SilentSeek quiet(silent);
  if (!StartedForSteering()) return;
  tween::TweenState& s = *State();
  tween::TweenRecord& r = *Record();
  if (!(seconds >= 0.0f)) seconds = 0.0f;
  const float length = r.time;
  const bool loops = s.loopType != LoopType::none;
  // Past the end of a tween that does not loop (or of one that takes no time): its end, and its
  // completion as at a normal end (a silent seek leaves that to its next step).
  if (!(length > 0.0f) || (!loops && seconds >= length)) {
    tween::SetRun(r, length, s.reversed ? 0.0f : 1.0f);
    r.isRunning = true;
    s.Sample(r);
    if (silent) return;
    if (!tween::IsValueKind(s.kind)) CallBack("onupdate");
    if (State()) TweenComplete();
    return;
  }
  // Each run after the first waits the delay before it: a run and its wait make one period.
  const float wait = loops && s.delay > 0.0f ? s.delay : 0.0f;
  const float period = length + wait;
  const float run = std::floor(seconds / period);
  const auto target = static_cast<std::uint32_t>(std::min(run, 4.0e9f));
  const float local = std::min(seconds - run * period, period);
  const bool forwards = target >= s.runsDone;
  // Forwards, each run end crossed in time order: its completion, then the next run's start.
  for (std::uint32_t done = s.runsDone; done < target; ++done) {
    CallBack("oncomplete");
    if (!State() || State()->ended) return;
    CallBack("onstart");
    if (!State() || State()->ended) return;
  }
  // In the target run, going the way it goes.
  tween::TweenState& now = *State();
  tween::TweenRecord& record = *Record();
  now.runsDone = target;
  now.loop = true;
  const bool pingPongBack = now.loopType == LoopType::pingPong && target % 2 == 1;
  record.reverse = now.reversed != pingPongBack;
  if (local >= length) {
    SeekIntoWait(forwards, period - local);
    return;
  }
  tween::SetRunningTime(record, local);
  record.isRunning = true;
  now.Sample(record);
  if (State()) CallBack("onupdate");
}

void SliderTween::SeekIntoWait(bool forwards, float waitLeft) {
  // Where the run's end leaves it, as at a normal end of that run: its last place, its
  // completion (crossed forwards only) and the wait before the next run, less what the seek passed.
  tween::TweenState& s = *State();
  tween::TweenRecord& r = *Record();
  tween::SetRun(r, r.time, r.reverse ? 0.0f : 1.0f);
  r.isRunning = true;
  s.Sample(r);
  if (!forwards) CallBack("onupdate");
  {
    const SilentSeek quiet(!forwards);
    if (forwards && !tween::IsValueKind(s.kind)) CallBack("onupdate");
    if (State()) TweenComplete();
  }
  if (!State() || State()->ended) return;
  StopRoutine("TweenRestart");
  StartRoutine("TweenRestart", TweenRestart(waitLeft));
}

void SliderTween::TurnRound() {
  if (!StartedForSteering()) return;
  tween::TweenState& s = *State();
  tween::TweenRecord& r = *Record();
  s.reversed = !s.reversed;
  r.reverse = !r.reverse;
  // The same place, the rest of the run the other way.
  if (r.time > 0.0f) {
    tween::SetRunningTime(r, std::clamp(r.time - r.runningTime, 0.0f, r.time));
  }
  // Between two runs: the next one starts now.
  r.isRunning = true;
}

void SliderTween::RestartRun() {
  if (!StartedForSteering()) return;
  tween::TweenState& s = *State();
  tween::TweenRecord& r = *Record();
  s.reversed = false;
  s.runsDone = 0;
  s.loop = true;
  r.reverse = false;
  tween::SetRun(r, 0, 0);
  r.isRunning = true;
  s.Sample(r);
  CallBack("onstart");
}

// ---------------------------------------------------------------------------------------------
// Callbacks by name

namespace {

// Resolves what one callback key names, from the tween's settings as they are now.
void Resolve(tween::CallbackCache& cache, const tween::ArgumentTable& table, std::string_view callbackKey,
             std::uint64_t version, const engine::GameObject& self, const engine::Object* context) {
  cache = tween::CallbackCache{};
  cache.tableVersion = version;
  const tween::BoxedValue* entry = table.Setting(callbackKey);
  if (!entry || table.HasSetting(tween::KnownKey::ischild)) return;
  cache.present = true;
  cache.usable = true;
  const std::string targetKey = std::string(callbackKey) + "target";
  if (const auto* name = std::get_if<std::string>(entry)) {
    cache.methodName = *name;
  } else if (const auto* function = std::get_if<tween::TweenCallback>(entry)) {
    cache.function = *function;
  } else {
    cache.notText = true;
  }
  cache.receiver = self.handle();
  if (const tween::BoxedValue* receiver = table.Setting(targetKey)) {
    if (const auto* object = std::get_if<engine::ObjectHandle>(receiver)) {
      cache.receiver = *object;
    } else if (const auto* transform = std::get_if<tween::TransformHandle>(receiver)) {
      cache.receiver = transform->object;
    } else if (!cache.notText && !cache.function) {
      engine::Debug::LogError("  Error: '" + targetKey + "' must name a scene object; the callback is skipped!",
                              context);
      cache.usable = false;
    }
  }
  cache.paramsIndex = table.SettingIndex(std::string(callbackKey) + "params");
}

// The index of the table value kind an unboxed call takes, or -1 when it takes none of them.
template <std::size_t... I>
int ArgumentIndex(const std::type_info& type, std::index_sequence<I...>) {
  int index = -1;
  ((type == typeid(std::variant_alternative_t<I, tween::BoxedValue>) ? (index = static_cast<int>(I), 0) : 0), ...);
  return index;
}

// The components of the receiver that answer the method, in component order.
void ResolveReceivers(tween::CallbackCache& cache, const engine::GameObject& receiver) {
  cache.first = {};
  cache.more.clear();
  for (engine::Component* component : receiver.components()) {
    for (const engine::MessageMethod& message : component->Messages()) {
      if (message.name == cache.methodName) {
        tween::CallbackCache::Receiver call{component->handle(), message.invoke, message.argumentType,
                                            message.invokeWith};
        if (call.invokeWith) {
          call.takesNothing = *call.argumentType == typeid(void);
          call.argumentIndex = ArgumentIndex(*call.argumentType,
                                             std::make_index_sequence<std::variant_size_v<tween::BoxedValue>>());
        }
        if (!cache.first.invoke) {
          cache.first = call;
        } else {
          cache.more.push_back(call);
        }
        break;
      }
    }
  }
  cache.resolved = true;
  cache.componentsVersion = receiver.componentsVersion();
}

// Fills the box with the value (emptied for an entry without one), reusing what it holds.
void FillBox(std::any& box, const tween::BoxedValue& value) {
  std::visit(
      [&](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          box.reset();
        } else if (T* boxed = std::any_cast<T>(&box)) {
          *boxed = held;
        } else {
          box = held;
        }
      },
      value);
}

}  // namespace

void tween::Deliver(const CallbackCache::Receiver& call, engine::Component& component, const BoxedValue* argument,
                    std::any& box, bool& boxFilled, const std::any* given) {
  // A given argument is never unboxed.
  if (DeliverUnboxed(call, component, given ? nullptr : argument)) return;
  if (given) {
    call.invoke(component, given);
    return;
  }
  if (!boxFilled) {
    if (argument) {
      FillBox(box, *argument);
    } else {
      box.reset();
    }
    boxFilled = true;
  }
  call.invoke(component, box.has_value() ? &box : nullptr);
}

bool tween::CallbacksSilenced() { return g_silentSeeks > 0; }

void SliderTween::CallBack(std::string_view callbackKey) {
  if (g_silentSeeks > 0) return;
  tween::TweenState* state = State();
  if (!state || !state->tweenArguments) return;
  const int slot = CallbackSlot(callbackKey);
  if (slot >= 0) CallBack(callbackKey, slot, *state, system_->RecordOf(*state));
}

void SliderTween::CallBack(std::string_view callbackKey, int slot, tween::TweenState& state, tween::TweenRecord& record) {
  if (g_silentSeeks > 0) return;
  ArgumentTable& table = *state.tweenArguments;
  // The step's own "onupdate" call is made again below when it still answers.
  if (slot == kOnUpdateSlot) system_->DropUpdateCall(record);
  // Most tweens name no callback and keep no callbacks at all.
  if (!state.callbacks) {
    if (!table.HasSetting(CallbackKeyOf(slot))) {
      if (slot == kOnUpdateSlot) record.extras &= static_cast<std::uint8_t>(~(tween::kCallsOnUpdate | tween::kTableChanged));
      return;
    }
    state.callbacks = std::make_unique<tween::Callbacks>();
  }
  tween::CallbackCache& cache = state.callbacks->keys[static_cast<std::size_t>(slot)];
  if (cache.tableVersion != state.TableVersion()) {
    Resolve(cache, table, callbackKey, state.TableVersion(), gameObject(), this);
    if (slot == kOnUpdateSlot) {
      record.extras = static_cast<std::uint8_t>((record.extras & ~tween::kCallsOnUpdate) |
                                                (cache.present ? tween::kCallsOnUpdate : 0));
    }
  }
  if (slot == kOnUpdateSlot) record.extras &= static_cast<std::uint8_t>(~tween::kTableChanged);
  if (!cache.present || !cache.usable) return;
  if (cache.notText) {
    engine::Debug::LogError("  Error: Callback method references must be passed as a String!", this);
    engine::Destroy(*this);
    return;
  }

  if (cache.function) {
    CallFunction(cache, slot, table, state);
    return;
  }

  // A receiver that is gone gets nothing; nor does an object being destroyed with this tween.
  engine::GameObject* receiver = cache.receiver.get();
  if (!receiver) return;
  if (slot == kOnEndSlot && state.endedWithObject && receiver == &gameObject()) return;
  if (!cache.resolved || cache.componentsVersion != receiver->componentsVersion()) ResolveReceivers(cache, *receiver);
  if (!cache.first.invoke) return;

  // The parameters as the table holds them; with more than one receiver a copy, since a receiver
  // may change this table while it runs and every receiver gets what the first one got.
  tween::BoxedValue argumentCopy;
  const tween::BoxedValue* argument = nullptr;
  if (cache.paramsIndex >= 0) {
    argument = &table.at(static_cast<std::size_t>(cache.paramsIndex)).value;
    if (!cache.more.empty()) {
      argumentCopy = *argument;
      argument = &argumentCopy;
    }
  }
  // "onend" hands over why the tween ended: the reason alone, or with the parameters.
  std::any endArgument;
  const std::any* given = nullptr;
  if (slot == kOnEndSlot) {
    if (argument) {
      std::any params;
      FillBox(params, *argument);
      endArgument = EndParams{state.endReason, std::move(params)};
    } else {
      endArgument = state.endReason;
    }
    given = &endArgument;
  }
  // One receiving component reached without a box: the step makes this call itself until the
  // table or the receiver's components change.
  if (slot == kOnUpdateSlot && cache.more.empty() && !state.tableShared &&
      (cache.first.takesNothing || !argument ||
       (cache.first.argumentIndex >= 0 && static_cast<int>(argument->index()) == cache.first.argumentIndex))) {
    BoxedValue* params = argument ? &table.ValueAt(static_cast<std::size_t>(cache.paramsIndex)) : nullptr;
    system_->SetUpdateCall(record, {cache.first, cache.receiver, params, cache.componentsVersion});
  }
  // Copies, by index: a receiver may start or stop tweens, or change this table, while it runs.
  std::any& box = cache.box;
  bool boxFilled = false;
  const tween::CallbackCache::Receiver first = cache.first;
  const bool single = cache.more.empty();
  if (engine::Component* component = first.component.get())
    Deliver(first, *component, argument, box, boxFilled, given);
  if (single) return;
  for (std::size_t i = 0;; ++i) {
    const tween::TweenState* now = State();
    if (!now || !now->callbacks || i >= now->callbacks->keys[static_cast<std::size_t>(slot)].more.size()) break;
    const tween::CallbackCache::Receiver call = now->callbacks->keys[static_cast<std::size_t>(slot)].more[i];
    if (engine::Component* component = call.component.get())
      Deliver(call, *component, argument, box, boxFilled, given);
  }
}

void SliderTween::CallFunction(const tween::CallbackCache& cache, int slot, const ArgumentTable& table,
                               const tween::TweenState& state) {
  // Built as a method by name gets it: the parameters, or for "onend" the reason (with them).
  std::any argument;
  if (cache.paramsIndex >= 0) FillBox(argument, table.at(static_cast<std::size_t>(cache.paramsIndex)).value);
  if (slot == kOnEndSlot)
    argument = argument.has_value() ? std::any(EndParams{state.endReason, std::move(argument)}) : std::any(state.endReason);
  // A copy: the callable may change this table (and so the cache) while it runs.
  const tween::TweenCallback function = cache.function;
  function(argument.has_value() ? &argument : nullptr);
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
    if (other == this || other->destroyRequested() || !other->State() || !other->State()->tweenArguments) continue;
    const tween::TweenState& mineState = *State();
    const tween::TweenState& theirState = *other->State();
    if (tween::HasTypeText(theirState, tween::KindType::value, "value")) return;
    if (!other->Record()->isRunning || !tween::SameType(theirState, mineState)) continue;
    if (!tween::SameMethod(theirState, mineState)) return;
    const ArgumentTable& mine = *mineState.tweenArguments;
    const ArgumentTable& theirs = *theirState.tweenArguments;
    if (theirs.settingCount() != mine.settingCount()) {
      other->Dispose(EndReason::replaced);
      return;
    }
    bool differs = false;
    // As stored, with what described tables imply: ids are not compared, so a deferred one is not
    // written out for this, and neither table is.
    mine.ForEachSetting([&](const tween::TableKey& key, const BoxedValue& value) {
      if (differs) return;
      if (key == tween::TableKey(tween::KnownKey::id)) {
        differs = !theirs.HasSetting(tween::KnownKey::id);
        return;
      }
      if (key == tween::TableKey(tween::KnownKey::target)) {
        const engine::ObjectHandle* target = theirs.targetSetting();
        differs = !target || !tween::ValuesEqual(value, BoxedValue{*target});
        return;
      }
      const BoxedValue* held = theirs.Setting(key.text());
      differs = !held || !tween::ValuesEqual(value, *held);
    });
    if (differs) {
      other->Dispose(EndReason::replaced);
      return;
    }
    Dispose(EndReason::replaced);
  }
}

void SliderTween::Dispose(EndReason reason) {
  const bool ending = MarkEnded(reason);
  if (const tween::TweenState* state = State(); state && state->tweenArguments)
    system_->registry().RemoveOwn(state->tweenArguments.get());
  engine::Destroy(*this);
  if (ending) ReportEnd();
}

void SliderTween::Halt() {
  if (tween::TweenRecord* record = Record()) record->isRunning = false;
  Dispose(EndReason::stoppedByObject);
}

void SliderTween::EndWithWorld() {
  if (tween::TweenRecord* record = Record()) record->isRunning = false;
  if (!MarkEnded(EndReason::destroyed)) return;
  system_->registry().RemoveOwn(State()->tweenArguments.get());
  ReportEnd();
}

void SliderTween::OnDestroy() {
  // Destroyed other than by Dispose: with its object (and then its table goes too), or the
  // component by itself (its table stays until Stop() empties the registry).
  const bool withObject = !destroyRequested();
  tween::TweenState* state = State();
  if (!state) return;
  if (withObject && state->tweenArguments) system_->registry().RemoveOwn(state->tweenArguments.get());
  if (MarkEnded(EndReason::destroyed)) {
    State()->endedWithObject = withObject;
    ReportEnd();
  }
}

// ---------------------------------------------------------------------------------------------
// How the tween ended

bool SliderTween::MarkEnded(EndReason reason) {
  tween::TweenState* state = State();
  if (!state || state->ended) return false;
  state->ended = true;
  state->endReason = reason;
  system_->NoteEnded(handle_, reason);
  return state->tweenArguments != nullptr;
}

void SliderTween::ReportEnd() {
  // Listeners first, so that ends caused from inside "onend" reach them after this one.
  // The id is written out only for listeners that are there to read it.
  const tween::EndListeners& listeners = system_->registry().endListeners();
  if (listeners.size() > 0)
    listeners.Notify(gameObject().handle(), State()->id.str(), State()->endReason);
  CallBack("onend");
  // Then the waiters of its handles (Then, co_await), once each.
  if (tween::TweenState* state = State(); state && state->endWaiters) {
    const EndReason reason = state->endReason;
    const std::unique_ptr<tween::EndWaiters> waiters = std::move(state->endWaiters);
    for (auto& waiter : waiters->waiters) waiter(reason);
  }
}
