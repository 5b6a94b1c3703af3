// The state of a running tween as the world's tween system keeps it: the record each step reads
// and writes (held in place in its pass, in attach order), and the rest of the tween's state (one
// slot per tween, reached through its generation-checked handle), with each kind's functions over
// it. Internal to the tween unit; SliderTween is a handle onto it.
#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/slab.h"
#include "tween/tables/argument_table.h"
#include "tween/kinds/cr_spline.h"
#include "tween/easing.h"
#include "tween/easing_fractions.h"
#include "tween/core/end_reason.h"
#include "tween/kinds/look_tween.h"
#include "tween/kinds/move_tween.h"
#include "tween/kinds/path_tween.h"
#include "tween/kinds/punch_tween.h"
#include "tween/kinds/rotate_tween.h"
#include "tween/kinds/scale_tween.h"
#include "tween/kinds/shake_tween.h"
#include "tween/kinds/spring_state.h"
#include "tween/core/tween_ends.h"
#include "tween/core/tween_handle.h"
#include "tween/tables/tween_id.h"
#include "tween/tables/tween_text.h"
#include "tween/kinds/value_tween.h"

class SliderTween;

namespace pagewheel::tween {

struct TweenRecord;
struct TweenState;
struct ClockState;

// What a tween animates: one value per type and method, set when it is launched. Each phase has
// one switch over it: the generate step when the tween first starts (TweenState::GenerateTargets)
// and the sample that sets the object or value at a progress (TweenState::Sample).
enum class Kind : std::uint8_t {
  none,
  moveTo,
  moveToPath,
  moveBy,
  moveAdd,
  valueFloat,
  valueVector2,
  valueVector3,
  valueRect,
  scaleTo,
  scaleBy,
  scaleAdd,
  punchPosition,
  punchRotation,
  punchScale,
  rotateTo,
  rotateAdd,
  rotateBy,
  shakePosition,
  shakeScale,
  shakeRotation,
  lookTo,
  sequence,
  // Springs and glides (spring_tween.cpp): one generate step and one sample for all they set.
  springPosition,
  springScale,
  springRotation,
  springFloat,
  springVector2,
  springVector3,
  decayPosition,
};

// The kind a type and method name ("move" and "to", ...), a move to a point following a path
// when its table holds one; Kind::none for a pair no kind answers. Read once, at launch.
Kind KindOf(std::string_view type, std::string_view method, bool hasPath);
// Whether a silent seek runs (Handle::Seek with Crossing::silent): no callback is made meanwhile.
bool CallbacksSilenced();

inline bool IsValueKind(Kind kind) { return kind >= Kind::valueFloat && kind <= Kind::valueRect; }
// Springs and glides: the kinds that hold a SpringData once started (the last of the kinds).
inline bool IsSpringKind(Kind kind) { return kind >= Kind::springPosition; }

// The type text a kind is launched with ("move" for moves to, by and add, paths included; ...),
// as a number; KindType::unknown only for Kind::none, whose texts name no kind.
enum class KindType : std::uint8_t { unknown, move, value, scale, punch, rotate, shake, look, sequence, spring, decay };
constexpr KindType TypeOf(Kind kind) {
  switch (kind) {
    case Kind::none: return KindType::unknown;
    case Kind::moveTo:
    case Kind::moveToPath:
    case Kind::moveBy:
    case Kind::moveAdd: return KindType::move;
    case Kind::valueFloat:
    case Kind::valueVector2:
    case Kind::valueVector3:
    case Kind::valueRect: return KindType::value;
    case Kind::scaleTo:
    case Kind::scaleBy:
    case Kind::scaleAdd: return KindType::scale;
    case Kind::punchPosition:
    case Kind::punchRotation:
    case Kind::punchScale: return KindType::punch;
    case Kind::rotateTo:
    case Kind::rotateAdd:
    case Kind::rotateBy: return KindType::rotate;
    case Kind::shakePosition:
    case Kind::shakeScale:
    case Kind::shakeRotation: return KindType::shake;
    case Kind::lookTo: return KindType::look;
    case Kind::sequence: return KindType::sequence;
    case Kind::springPosition:
    case Kind::springScale:
    case Kind::springRotation:
    case Kind::springFloat:
    case Kind::springVector2:
    case Kind::springVector3: return KindType::spring;
    case Kind::decayPosition: return KindType::decay;
  }
  return KindType::unknown;
}
// The kind of the same type and method: a move to a point is one with or without a path.
constexpr Kind MethodKind(Kind kind) { return kind == Kind::moveToPath ? Kind::moveTo : kind; }

// How a step applies its kind: a move to a point without a rigid body places its object from the
// record alone, and a number, Vector2 or Vector3 value tween takes its value from it; every other
// kind samples through its state. These are a speed layer over the same samples. A spring or
// glide that moves an object without a rigid body steps from its record and its spring data.
enum class StepKind : std::uint8_t { MoveTo, ValueFloat, ValueVector2, ValueVector3, Spring, Stateful, Released };

// What some steps need beyond applying the kind and advancing by the pass's time step.
enum StepExtra : std::uint8_t {
  // The table holds "onupdate": the callback follows the apply.
  kCallsOnUpdate = 1,
  // The table changed since the step last looked at it: whether it holds "onupdate" is read again.
  kTableChanged = 2,
  // The run advances by real time.
  kRealTime = 4,
  // The run advances by its own time scale, or its clock's (TweenState::StepScale).
  kScaled = 8,
};

// What one step reads and writes, side by side with the next tween's in its pass.
struct TweenRecord {
  // The ends of a move to a point, or the first three numbers of a value tween's ends.
  pagewheel::engine::Vector3 from;
  pagewheel::engine::Vector3 to;
  // The world position (or angles) before the current step's write.
  pagewheel::engine::Vector3 preUpdate;
  float time = 0;
  float runningTime = 0;
  float percentage = 0;
  // The animated object's transform. The tween is a component of that object, so the object
  // outlives the record's live part (its components are destroyed, and their records released,
  // before it is freed), and its place in the world's storage never moves.
  pagewheel::engine::Transform* transform = nullptr;
  // The tween's slot in the system (its handle's index).
  std::uint32_t slot = 0;
  // Its resolved "onupdate" call in the system's update calls, or 0 while it has none.
  std::uint32_t updateCall = 0;
  // The next four bytes together are the record's run key (RunKey): the pass steps records with
  // equal keys one after another with the kind and curve known, without asking again.
  bool isRunning = false;
  // Started, enabled and on an active object (Behaviour::runnable()).
  bool runnable = false;
  StepKind kind = StepKind::Stateful;
  // The ease type's index while it names a curve; kNoCurve otherwise.
  std::uint8_t curve = kNoCurve;
  bool reverse = false;
  bool isLocal = false;
  std::uint8_t extras = 0;
  static constexpr std::uint8_t kNoCurve = 0xff;
};

// The bytes of a record that say which run of the pass it belongs to: running, runnable, kind
// and curve, read as one word (the same fields, so no copy of them is ever kept in step).
inline std::uint32_t RunKey(const TweenRecord& r) {
  static_assert(offsetof(TweenRecord, runnable) == offsetof(TweenRecord, isRunning) + 1 &&
                offsetof(TweenRecord, kind) == offsetof(TweenRecord, isRunning) + 2 &&
                offsetof(TweenRecord, curve) == offsetof(TweenRecord, isRunning) + 3 &&
                offsetof(TweenRecord, isRunning) % alignof(std::uint32_t) == 0);
  std::uint32_t key;
  std::memcpy(&key, reinterpret_cast<const unsigned char*>(&r) + offsetof(TweenRecord, isRunning), sizeof key);
  return key;
}

// How a run's time and progress change: the only three functions that write them. SetRun puts a
// run at a given point (an end, a start, a sequence's placing of its part); SetRunningTime puts it
// at a time with its progress from it (a seek, a turn round); AdvanceProgress moves it on by a
// step of time (the passes). The progress is recomputed from the running time, never incremented,
// and runs backwards in a reversed half.
inline void SetRun(TweenRecord& r, float runningTime, float percentage) {
  r.runningTime = runningTime;
  r.percentage = percentage;
}
// The progress at a running time of the run.
inline float ProgressAt(const TweenRecord& r, float runningTime) {
  return r.reverse ? 1.0f - runningTime / r.time : runningTime / r.time;
}
inline void SetRunningTime(TweenRecord& r, float runningTime) { SetRun(r, runningTime, ProgressAt(r, runningTime)); }
// Writes its two fields itself rather than through SetRun: the same values, and the pass's MoveTo
// step is about 3% quicker so (Release, GCC 12).
inline void AdvanceProgress(TweenRecord& r, float step) {
  r.runningTime += step;
  r.percentage = ProgressAt(r, r.runningTime);
}

// The curve of a step: a shared fraction (fractions::OutCubic, ...) known where the step is made,
// PerAxisCurve for a curve with no shared fraction (evaluated axis by axis), or RecordCurve for
// whatever curve the record names, looked up at the step. GivenFraction is a shared fraction
// already taken at the record's progress (a pass that takes one curve for many records at once):
// it stands for the curve that gave it.
struct PerAxisCurve {};
struct RecordCurve {};
struct GivenFraction {
  float k;
  float operator()(float) const { return k; }
};

// Calls visit() with the record's curve as one of the known curves above, and gives its result.
template <class Visit>
[[gnu::always_inline]] inline auto WithCurveOf(const TweenRecord& r, Visit&& visit) {
  return fractions::Dispatch(
      static_cast<EaseType>(r.curve), [&]<class Fraction>(Fraction fraction) { return visit(fraction); },
      [&] { return visit(PerAxisCurve{}); });
}

// Hands use() the eased point between the record's ends at its progress, each axis
// (to - from) * k + from through the curve's shared fraction where it has one, else through the
// curve itself; gives what use() gives.
template <class Curve = RecordCurve, class Use>
[[gnu::always_inline]] inline auto WithEasedPoint(const TweenRecord& r, Use&& use, Curve curve = {}) {
  const float p = r.percentage;
  if constexpr (std::is_same_v<Curve, RecordCurve>) {
    return WithCurveOf(r, [&]<class Known>(Known) { return WithEasedPoint<Known>(r, use); });
  } else if constexpr (std::is_same_v<Curve, PerAxisCurve>) {
    const EasingFunction ease = EasingCurve(static_cast<EaseType>(r.curve));
    return use(pagewheel::engine::Vector3{ease(r.from.x, r.to.x, p), ease(r.from.y, r.to.y, p),
                                          ease(r.from.z, r.to.z, p)});
  } else {
    const float k = curve(p);
    return use(pagewheel::engine::Vector3{(r.to.x - r.from.x) * k + r.from.x, (r.to.y - r.from.y) * k + r.from.y,
                                          (r.to.z - r.from.z) * k + r.from.z});
  }
}

// One number eased between two ends at the record's progress, through the same curve as
// WithEasedPoint (a Rect's fourth number beside the record's three).
template <class Curve = RecordCurve>
[[gnu::always_inline]] inline float EasedNumber(const TweenRecord& r, float from, float to, Curve curve = {}) {
  const float p = r.percentage;
  if constexpr (std::is_same_v<Curve, RecordCurve>) {
    return WithCurveOf(r, [&]<class Known>(Known) { return EasedNumber<Known>(r, from, to); });
  } else if constexpr (std::is_same_v<Curve, PerAxisCurve>) {
    return EasingCurve(static_cast<EaseType>(r.curve))(from, to, p);
  } else {
    return (to - from) * curve(p) + from;
  }
}

// A value tween's value at the record's progress (exactly its end at progress 1), for a number,
// Vector2, Vector3 or Rect (whose fourth numbers, its heights, are given beside the record): the
// one place that says what its "onupdate" receives.
template <class T, class Curve = RecordCurve>
T ValueAtProgress(const TweenRecord& r, float fromFourth = 0, float toFourth = 0, Curve curve = {}) {
  const bool atEnd = r.percentage == 1.0f;
  const auto of = [&](const pagewheel::engine::Vector3& value) -> T {
    if constexpr (std::is_same_v<T, float>) {
      return value.x;
    } else if constexpr (std::is_same_v<T, pagewheel::engine::Vector2>) {
      return {value.x, value.y};
    } else if constexpr (std::is_same_v<T, pagewheel::engine::Rect>) {
      return {value.x, value.y, value.z, atEnd ? toFourth : EasedNumber(r, fromFourth, toFourth, curve)};
    } else {
      return value;
    }
  };
  return atEnd ? of(r.to) : WithEasedPoint(r, of, curve);
}

// What a callback key resolved to from the table (see TweenState::callbacks).
struct CallbackCache {
  struct Receiver {
    pagewheel::engine::ComponentHandle component;
    void (*invoke)(pagewheel::engine::Component&, const std::any*) = nullptr;
    // The method's unboxed call and the type it takes (void's when it takes nothing).
    const std::type_info* argumentType = nullptr;
    void (*invokeWith)(pagewheel::engine::Component&, const void*) = nullptr;
    // What the unboxed call takes, resolved with it: nothing, or the table value of this index.
    bool takesNothing = false;
    int argumentIndex = -1;
  };
  std::uint64_t tableVersion = ~std::uint64_t{0};
  bool present = false;
  bool notText = false;
  bool usable = false;
  bool resolved = false;
  int paramsIndex = -1;
  pagewheel::engine::ObjectHandle receiver;
  std::uint32_t componentsVersion = 0;
  // The common single receiving component inline, any further ones beside it.
  Receiver first;
  std::vector<Receiver> more;
  std::any box;
  std::string methodName;
  // A callable given instead of a method name: called in place of the receivers.
  TweenCallback function;
};

// The one way a callback reaches a receiving component: a method that takes nothing is called
// with nothing, one that takes exactly the argument's type gets it unboxed, any other gets the box
// (filled once per callback, when the first such receiver needs it), or given when set.
void Deliver(const CallbackCache::Receiver& call, pagewheel::engine::Component& component, const BoxedValue* argument,
             std::any& box, bool& boxFilled, const std::any* given);

// Deliver's calls that need no box: a method that takes nothing, or one that takes exactly the
// argument's type (a copy of its own: the receiver may change the table while it runs). Gives
// whether it made the call. Inline, for the step's "onupdate" call.
inline bool DeliverUnboxed(const CallbackCache::Receiver& call, pagewheel::engine::Component& component,
                           const BoxedValue* argument) {
  if (call.takesNothing) {
    call.invokeWith(component, nullptr);
    return true;
  }
  if (!argument || call.argumentIndex < 0 || static_cast<int>(argument->index()) != call.argumentIndex) return false;
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        const T copy = value;
        call.invokeWith(component, &copy);
      },
      *argument);
  return true;
}

// A tween's "onupdate" as its step makes it, kept beside the pass's records: the one receiving
// component and its call, when it needs no box. Its handles are checked at every call. Its
// argument is the "onupdateparams" entry of the tween's own table (which the tween's state keeps
// alive), used only while the record says the table has not changed since (kTableChanged, set by
// the table's change hook before any change, so before any entry can move); a call that no longer
// holds is resolved again from the tween's callbacks.
struct UpdateCall {
  CallbackCache::Receiver call;
  pagewheel::engine::ObjectHandle receiver;
  BoxedValue* params = nullptr;
  std::uint32_t componentsVersion = 0;
  // Where the receiving component was when the call was set, for the pass to fetch it ahead
  // without a lookup; only ever prefetched (a stale address costs nothing), never used.
  const void* prefetchHint = nullptr;
};

// The callbacks of one tween: "onstart", "onupdate", "oncomplete", "onend", each resolved from the
// table once and again when the table or the receiver's components change. Only tweens whose table
// names a callback have them.
struct Callbacks {
  std::array<CallbackCache, 4> keys;
};

// A kind's working values, each kind's struct defined with its code, held out of line in a block
// of its own size from the shared slabs, made by the kind's generate step: nothing for a move to a
// point (its record is all it has) or a sequence (its parts are in its table), so the slot of such
// a tween holds a pointer and no room for the largest kind's values.
template <class... Kinds>
class KindDataOf {
 public:
  KindDataOf() = default;
  KindDataOf(KindDataOf&& other) noexcept : held_(std::exchange(other.held_, 0)) {}
  KindDataOf& operator=(KindDataOf&& other) noexcept {
    if (this != &other) {
      Reset();
      held_ = std::exchange(other.held_, 0);
    }
    return *this;
  }
  KindDataOf(const KindDataOf&) = delete;
  KindDataOf& operator=(const KindDataOf&) = delete;
  ~KindDataOf() { Reset(); }

  // New values of kind T in place of any held (made before those go, so the arguments may be
  // read from them).
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    static_assert(alignof(T) <= kTagRoom && sizeof(T) <= 1024, "the shared slabs (blocks of up to 1 KiB) align to 16");
    void* block = pagewheel::engine::AllocateComponentStorage(sizeof(T));
    T* made;
    try {
      made = new (block) T(std::forward<Args>(args)...);
    } catch (...) {
      pagewheel::engine::FreeComponentStorage(block, sizeof(T));
      throw;
    }
    Reset();
    held_ = reinterpret_cast<std::uintptr_t>(made) | TagOf<T>();
    return *made;
  }
  template <class T>
  T* get_if() {
    return (held_ & (kTagRoom - 1)) == TagOf<T>() ? reinterpret_cast<T*>(held_ & ~(kTagRoom - 1)) : nullptr;
  }
  template <class T>
  const T* get_if() const {
    return const_cast<KindDataOf*>(this)->template get_if<T>();
  }

 private:
  // The kind's number (from 1) sits in the low bits of the block's address, which slab blocks'
  // alignment leaves free: the holder is one word.
  static constexpr std::uintptr_t kTagRoom = 16;
  static_assert(sizeof...(Kinds) < kTagRoom, "every kind's number fits beside the address");
  template <class T>
  static constexpr std::uintptr_t TagOf() {
    constexpr bool matches[] = {std::is_same_v<T, Kinds>...};
    for (std::uintptr_t i = 0; i < sizeof...(Kinds); ++i)
      if (matches[i]) return i + 1;
    return kTagRoom;  // never a tag: no kind's values
  }
  template <class T>
  static void Destroy(void* held) {
    static_cast<T*>(held)->~T();
    pagewheel::engine::FreeComponentStorage(held, sizeof(T));
  }
  void Reset() {
    if (!held_) return;
    static constexpr void (*kDestroy[])(void*) = {&Destroy<Kinds>...};
    kDestroy[(held_ & (kTagRoom - 1)) - 1](reinterpret_cast<void*>(held_ & ~(kTagRoom - 1)));
    held_ = 0;
  }
  std::uintptr_t held_ = 0;
};
using KindData = KindDataOf<MoveByData, ScaleData, RotateData, LookData, ShakeData, PunchData, ValueData, PathData,
                            SpringData>;

// A tween's state besides its record. The kind functions below are each kind's generate step (run
// once when the tween first starts) and apply step (run at every update).
struct TweenState {
  // Bumped when the slot is released, so stale handles stop resolving; first, with inUse, for the
  // handle check. The other fields are grouped by size, so the slot has no padding to speak of.
  std::uint32_t generation = 1;
  bool inUse = false;
  pagewheel::engine::ComponentHandle component;
  pagewheel::engine::ObjectHandle object;
  // Order of creation, for the look pass.
  std::uint64_t attachSequence = 0;

  // The component's public fields besides those in the record.
  TweenId id;
  TweenText type;
  TweenText method;
  TweenText name;

  // Working values.
  std::shared_ptr<ArgumentTable> tweenArguments;
  // The table's version, kept up to date by the table itself, so lookups resolved from the table
  // can tell they are stale without reading it; read it through TableVersion().
  std::uint64_t tableVersion = 0;
  EasingFunction ease = nullptr;
  EasingFraction fraction = nullptr;
  std::unique_ptr<Callbacks> callbacks;
  // Who waits for the end through a handle (Then, co_await); null for most tweens.
  std::unique_ptr<EndWaiters> endWaiters;
  // The clock it runs on (OnClock); null for none.
  std::shared_ptr<ClockState> clock;

  // The record's position in its pass (see pass and pending).
  std::uint32_t position = 0;
  EaseType easeType = EaseType::easeOutExpo;
  float delay = 0;
  LoopType loopType = LoopType::none;
  pagewheel::engine::Space space = pagewheel::engine::Space::Self;
  float delayStarted = 0;
  float lastRealTime = 0;
  // How the tween ended: the first reason given (see ended).
  EndReason endReason = EndReason::completed;
  // Its own time scale (Handle::SetTimeScale), times its clock's, times the world's.
  float timeScale = 1.0f;
  // Runs finished since it started, so that a seek knows which run ends it crosses.
  std::uint32_t runsDone = 0;

  // What it animates (set at launch), and whether its targets are made so that it samples (set
  // by its generate step, which clears it again when it gives up).
  Kind kind = Kind::none;
  bool sampling = false;
  // Where the record is: which pass, and whether it waits to join it.
  std::uint8_t pass = 0;
  bool pending = false;
  bool isPaused = false;
  // Set when another tween took over the table's change hook and version (the table was launched
  // again while this tween ran on without its registry entry): this one reads the version from
  // the table itself from then on, and its step makes no update call of its own.
  bool tableShared = false;
  bool physics = false;
  bool loop = false;
  bool useRealTime = false;
  bool wasPaused = false;
  // Whether the tween was running when it was paused: its resume then never runs a delay.
  bool pausedWhileRunning = false;
  // Whether the table gave a "name": an unnamed tween has no name at all.
  bool named = false;
  // Whether the after-frame look update applies to this kind, and whether the tween is in it.
  bool lookKind = false;
  bool inLookPass = false;
  bool lookChecked = false;
  // Whether the tween has ended, and whether it ended with its object.
  bool ended = false;
  bool endedWithObject = false;
  // A part of a sequence: stepped by its sequence alone, never by its pass or its start hook.
  bool driven = false;
  // Turned round by Handle::Reverse (an odd number of times): it plays back toward its start.
  bool reversed = false;
  // Launched with .Essential(): it runs as usual while its world asks for reduced motion.
  bool essential = false;

  // The kind's working values, made by its generate step (see KindData); last, past the fields a
  // launch and a start write.
  KindData data;

  std::uint64_t TableVersion() const { return tableShared ? tweenArguments->version() : tableVersion; }

  // The kind's working values when they are a T (its generate step made them), else null.
  template <class T>
  T* DataOf() { return data.get_if<T>(); }
  template <class T>
  const T* DataOf() const { return data.get_if<T>(); }
  // The kind's working values as a T: those it holds when they are one (a generate step run again
  // keeps what it found in the table), else new ones.
  template <class T>
  T& DataAs() {
    if (T* held = DataOf<T>()) return *held;
    return data.emplace<T>();
  }
  // The motion of a spring or glide; null for every other kind, and before it starts.
  // (Its block is the tween's, not part of the slot, as its pointer's target was before.)
  SpringData* Spring() const {
    return const_cast<SpringData*>(data.get_if<SpringData>());
  }
  // The spline of a tween along a path; null for every other kind, and before it starts.
  const CRSpline* Path() const {
    const auto* path = data.get_if<PathData>();
    return path ? &path->spline : nullptr;
  }
  // What a step of time is multiplied by: its own scale and its clock's (clock.cpp).
  float StepScale() const;
  // Whether its clock holds it still (clock.cpp).
  bool HeldByClock() const;

  // ---- Reaching the tween's engine objects (valid while the tween lives) ----
  pagewheel::engine::GameObject& gameObject() const { return *object.get(); }
  pagewheel::engine::Transform& transform() const { return object.get()->transform(); }
  SliderTween& owner() const;
  // The tween component, as the context of log lines.
  const pagewheel::engine::Object* context() const;

  // The eased value between from and to at the record's progress: through the curve's shared
  // fraction when it has one (the same value to the last bit), else through the curve itself.
  float EaseValue(const TweenRecord& r, float from, float to, float fraction) const {
    return this->fraction ? (to - from) * fraction + from : ease(from, to, r.percentage);
  }
  float StepFraction(const TweenRecord& r) const { return fraction ? fraction(r.percentage) : 0.0f; }
  pagewheel::engine::Vector3 EaseStep(const TweenRecord& r, const pagewheel::engine::Vector3& from,
                                      const pagewheel::engine::Vector3& to) const {
    const float k = StepFraction(r);
    return {EaseValue(r, from.x, to.x, k), EaseValue(r, from.y, to.y, k), EaseValue(r, from.z, to.z, k)};
  }

  // ---- The kind's phases (tween_state.cpp): one switch each ----
  // Makes the kind's targets, once, when the tween first starts (tween_state.cpp). False, with the
  // error logged, when its type and method name no kind: the caller then drops it as unusable.
  bool GenerateTargets(TweenRecord& r);
  // Sets the object or value for the record's progress: the one function every caller goes
  // through (the passes, completion, loops, sequences, Handle::Complete).
  void Sample(TweenRecord& r);

  // ---- Value tweens (value_tween.cpp) ----
  void GenerateFloatTargets(TweenRecord& r);
  void GenerateVector2Targets(TweenRecord& r);
  void GenerateVector3Targets(TweenRecord& r);
  void GenerateRectTargets(TweenRecord& r);
  void ApplyFloatTargets(TweenRecord& r);
  void ApplyVector2Targets(TweenRecord& r);
  void ApplyVector3Targets(TweenRecord& r);
  void ApplyRectTargets(TweenRecord& r);
  // Stores the current value under "onupdateparams" by its key, without disturbing cached
  // lookups (the tween system's StoreUpdateParams, when the tween has no update call to go by).
  template <class T>
  void StoreUpdateParamsByKey(const T& value);

  // ---- Move tweens (move_tween.cpp) ----
  void GenerateMoveToTargets(TweenRecord& r);
  void ApplyMoveToTargets(TweenRecord& r);
  void GenerateMoveByTargets(TweenRecord& r);
  void ApplyMoveByTargets(TweenRecord& r);
  // Whether the table holds "looktarget", read again only when the table changed.
  bool FacesLookTarget(LookTargetCache& look) const;

  // ---- Scale tweens (scale_tween.cpp) ----
  void GenerateScaleToTargets(TweenRecord& r);
  void GenerateScaleByTargets(TweenRecord& r);
  void GenerateScaleAddTargets(TweenRecord& r);
  void ApplyScaleToTargets(TweenRecord& r);

  // ---- Rotate tweens (rotate_tween.cpp) ----
  void GenerateRotateToTargets(TweenRecord& r);
  void ApplyRotateToTargets(TweenRecord& r);
  void GenerateRotateAddTargets(TweenRecord& r);
  void GenerateRotateByTargets(TweenRecord& r);
  // RotateAdd and RotateBy: the end is the start plus "amount" (or "x"/"y"/"z") times unit degrees.
  void GenerateRotateTurnTargets(TweenRecord& r, float unit, std::string_view operation);
  void ApplyRotateAddTargets(TweenRecord& r);

  // ---- Look tweens (look_tween.cpp) ----
  void GenerateLookToTargets(TweenRecord& r);
  void ApplyLookToTargets(TweenRecord& r);

  // ---- Shake tweens (shake_tween.cpp) ----
  void GenerateShakePositionTargets(TweenRecord& r);
  void GenerateShakeScaleTargets(TweenRecord& r);
  void GenerateShakeRotationTargets(TweenRecord& r);
  void ApplyShakePositionTargets(TweenRecord& r);
  void ApplyShakeScaleTargets(TweenRecord& r);
  void ApplyShakeRotationTargets(TweenRecord& r);

  // ---- Punch tweens (punch_tween.cpp) ----
  void GeneratePunchPositionTargets(TweenRecord& r);
  void GeneratePunchRotationTargets(TweenRecord& r);
  void GeneratePunchScaleTargets(TweenRecord& r);
  void ApplyPunchPositionTargets(TweenRecord& r);
  void ApplyPunchRotationTargets(TweenRecord& r);
  void ApplyPunchScaleTargets(TweenRecord& r);

  // ---- Sequences (sequence.cpp) ----
  void GenerateSequenceTargets(TweenRecord& r);
  void ApplySequenceTargets(TweenRecord& r);

  // ---- Springs and glides (spring_tween.cpp) ----
  void GenerateSpringTargets(TweenRecord& r);
  void ApplySpringTargets(TweenRecord& r);

  // ---- Spline paths (path_tween.cpp) ----
  void GenerateMoveToPathTargets(TweenRecord& r);
  void ApplyMoveToPathTargets(TweenRecord& r);
  void RefreshPathSettings(PathSettings& settings);
  void StoreLookAheadPoint(PathSettings& settings, pagewheel::engine::Vector3 point);
};

// Type and method compared by kind once a tween has one; only a tween whose type and method name
// no kind (Kind::none) is compared by its texts, which then say all there is.
// Whether the tween's type is the one text names (type being that text's kind type).
inline bool HasTypeText(const TweenState& s, KindType type, std::string_view text) {
  return s.kind != Kind::none ? TypeOf(s.kind) == type : s.type == text;
}
// Whether two tweens have the same type text.
inline bool SameType(const TweenState& a, const TweenState& b) {
  if (a.kind != Kind::none && b.kind != Kind::none) return TypeOf(a.kind) == TypeOf(b.kind);
  return a.type == b.type;
}
// Whether two tweens of the same type have the same method text.
inline bool SameMethod(const TweenState& a, const TweenState& b) {
  if (a.kind != Kind::none && b.kind != Kind::none) return MethodKind(a.kind) == MethodKind(b.kind);
  return a.method == b.method;
}

}  // namespace pagewheel::tween
