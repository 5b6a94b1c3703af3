// The typed front door of the tween engine: SliderTween::Move(box).To({5, 0, 0}).Time(2).Start().
// Each kind starts a builder whose settings are the keys that kind reads, checked at compile time
// (a shake has no Ease, a scale no LookTarget); Start() hands the table it wrote to the kind's own
// table form, so a typed launch makes exactly the tween the table form makes, and Count, Stop,
// StopByName and the conflict rule see it as they see any other. Included by slider_tween.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tween/slider_tween.h"

namespace pagewheel::tween::typed {

using pagewheel::engine::GameObject;
using pagewheel::engine::Rect;
using pagewheel::engine::Transform;
using pagewheel::engine::Vector2;
using pagewheel::engine::Vector3;

// Settings a kind reads besides those every tween reads (time, delay, loop, real time, name, id,
// callbacks). Each builder method below is there only for the kinds that read its key.
enum Setting : std::uint32_t {
  kSpeed = 1u << 0,         // "speed"
  kEase = 1u << 1,          // "easetype"
  kIsLocal = 1u << 2,       // "islocal"
  kSpace = 1u << 3,         // "space"
  kLookTarget = 1u << 4,    // "looktarget", "looktime" (the after-frame look of moves, shakes, punches)
  kOrientToPath = 1u << 5,  // "orienttopath"
  kFacing = 1u << 6,        // "axis", "up" (look kinds, and the after-frame look)
  kPathSettings = 1u << 7,  // "lookahead", "movetopath"
  // Springs and glides (spring_launch.h): "stiffness", "damping", "mass", "duration", "bounce",
  // "restdistance", "restspeed" (springs) and "friction", "snapto" (glides); both read "velocity".
  kSpring = 1u << 8,
  kGlide = 1u << 9,
};

// One component or more of a goal or amount, for the kinds that read "x", "y" and "z": the
// others stay as they are (or have no amplitude). Axes().Y(2) is "y" 2 alone.
class Axes {
 public:
  Axes() = default;
  Axes& X(float value) { x = value; return *this; }
  Axes& Y(float value) { y = value; return *this; }
  Axes& Z(float value) { z = value; return *this; }

  std::optional<float> x;
  std::optional<float> y;
  std::optional<float> z;
};

// The kinds whose typed launches need no table at launch: their table forms do nothing to a
// table of plain settings but name their type and method, so a launch of such settings can name
// them itself and leave the table to be written out when something reads it.
enum class DescribedKind : std::uint8_t {
  none, moveTo, moveBy, moveAdd, scaleTo, scaleBy, scaleAdd, rotateTo, rotateBy, rotateAdd,
  shakePosition, shakeScale, shakeRotation,
  // Springs and glides write their method first themselves: only their type is implied.
  spring, decay, count
};

// Launches a table of plain settings as the kind, its type, method, "id" and "target" implied
// (ArgumentTable::Describe); through the table form instead while the world reports unread keys.
SliderTween::Handle LaunchDescribed(GameObject& target, SliderTween::Table&& table, DescribedKind kind,
                                    SliderTween::Handle (*form)(GameObject&, SliderTween::Table&&));

// A kind and method: the table form a typed launch hands its table to, and what it reads.
template <SliderTween::Handle (*Form)(GameObject&, SliderTween::Table&&), std::uint32_t Reads,
          DescribedKind Described = DescribedKind::none>
struct Operation {
  static SliderTween::Handle Start(GameObject& target, SliderTween::Table&& table) {
    return Form(target, std::move(table));
  }
  // For a launch of settings the kind describes without a table (Settings::describable_).
  static SliderTween::Handle StartDescribed(GameObject& target, SliderTween::Table&& table) {
    return LaunchDescribed(target, std::move(table), Described, Form);
  }
  static constexpr std::uint32_t reads = Reads;
  static constexpr DescribedKind described = Described;
};

// Whether a launch that describes its settings can hold this one: the common settings, with a
// callable (not a method name) for a callback and a point (not a transform) for a goal.
template <class T>
constexpr bool DescribableSetting(KnownKey key) {
  switch (key) {
    case KnownKey::position:
    case KnownKey::rotation:
    case KnownKey::scale:
    case KnownKey::amount:
    case KnownKey::x:
    case KnownKey::y:
    case KnownKey::z:
    case KnownKey::time:
    case KnownKey::delay:
    case KnownKey::easetype:
    case KnownKey::looptype:
    case KnownKey::speed:
    case KnownKey::islocal:
    case KnownKey::space:
    case KnownKey::name:
    case KnownKey::id:
    case KnownKey::ignoretimescale:
    case KnownKey::ischild: return !std::is_same_v<T, TransformHandle>;
    case KnownKey::onstart:
    case KnownKey::onupdate:
    case KnownKey::oncomplete:
    case KnownKey::onend: return std::is_same_v<T, TweenCallback>;
    default: return false;
  }
}

// The callback keys, for the callbacks given by method name.
enum class CallbackKey { onstart, onupdate, oncomplete, onend };
static_assert(static_cast<int>(KnownKey::onend) - static_cast<int>(KnownKey::onstart) == 3 &&
                  static_cast<int>(KnownKey::onendtarget) - static_cast<int>(KnownKey::onstarttarget) == 3 &&
                  static_cast<int>(KnownKey::onendparams) - static_cast<int>(KnownKey::onstartparams) == 3,
              "each callback's keys stand in the callback order");

// What a typed launch and a sequence both describe: the settings every tween reads, written into
// the table that Start() hands over. Self is the builder, which every setting returns.
template <class Launched>
class OnClockStart;

template <class Self, class Value = void>
class Settings {
 public:
  Self& Delay(float seconds) { return Put(KnownKey::delay, seconds); }
  Self& IgnoreTimeScale(bool realTime = true) { return Put(KnownKey::ignoretimescale, realTime); }
  Self& Name(std::string name) { return Put(KnownKey::name, std::move(name)); }
  Self& Id(std::string id) { return Put(KnownKey::id, std::move(id)); }
  // Runs on the clock (clock.h): its time scale and pause, beside the world's. Comes last, just
  // before Start(): SliderTween::Move(enemy).To(p).Time(1).OnClock(game).Start().
  OnClockStart<Self> OnClock(const Clock& clock) {
    return OnClockStart<Self>(std::move(static_cast<Self&>(*this)), clock.state());
  }
  // Runs as usual while its world asks for reduced motion (World::SetReducedMotion), where every
  // other tween jumps to its end as it starts: for motion that carries meaning, not decoration.
  Self& Essential() {
    essential_ = true;
    return static_cast<Self&>(*this);
  }
  // A tween started on behalf of another makes none of its callbacks ("onstart", "onupdate",
  // "oncomplete", "onend"); its handle's Then and co_await and the end listeners still hear its end.
  Self& IsChild() { return Put(KnownKey::ischild, true); }

  // Callables, captures included: OnStart(f), OnComplete(f) with f() ; OnUpdate(f) with f(), or
  // f(value) for a value tween; OnEnd(f) with f() or f(EndReason).
  template <class F>
  Self& OnStart(F&& f) {
    static_assert(std::is_invocable_v<std::decay_t<F>&>, "OnStart takes a callable of no arguments");
    return Put(KnownKey::onstart, TweenCallback(std::forward<F>(f)));
  }
  template <class F>
  Self& OnUpdate(F&& f) {
    if constexpr (std::is_void_v<Value>) {
      static_assert(std::is_invocable_v<std::decay_t<F>&>, "OnUpdate takes a callable of no arguments");
    } else {
      static_assert(std::is_invocable_v<std::decay_t<F>&> || std::is_invocable_v<std::decay_t<F>&, Value>,
                    "OnUpdate of a value tween takes a callable of the tween's value (or of nothing)");
    }
    return Put(KnownKey::onupdate, TweenCallback(std::forward<F>(f)));
  }
  template <class F>
  Self& OnComplete(F&& f) {
    static_assert(std::is_invocable_v<std::decay_t<F>&>, "OnComplete takes a callable of no arguments");
    return Put(KnownKey::oncomplete, TweenCallback(std::forward<F>(f)));
  }
  template <class F>
  Self& OnEnd(F&& f) {
    static_assert(std::is_invocable_v<std::decay_t<F>&> || std::is_invocable_v<std::decay_t<F>&, EndReason>,
                  "OnEnd takes a callable of no arguments or of one EndReason");
    return Put(KnownKey::onend, TweenCallback(std::forward<F>(f)));
  }
  // A method called by name, as the table form's "onstart" etc. do: on the receiver (the tweened
  // object when none is given), with the parameter when one is given.
  Self& Call(CallbackKey key, std::string method) { return Put(KeyOf(key), std::move(method)); }
  Self& Call(CallbackKey key, std::string method, GameObject& receiver) {
    Put(KeyOf(key), std::move(method));
    return Put(TargetKeyOf(key), receiver.handle());
  }
  template <class Parameter>
  Self& Call(CallbackKey key, std::string method, GameObject& receiver, Parameter&& parameter) {
    Call(key, std::move(method), receiver);
    return Put(ParamsKeyOf(key), std::forward<Parameter>(parameter));
  }

 protected:
  Settings(pagewheel::engine::ObjectHandle target, SliderTween::Table table, bool describable)
      : target_(target), table_(std::move(table)), describable_(describable) {}
  Settings(Settings&&) noexcept = default;
  Settings& operator=(Settings&&) noexcept = default;
  // A copy describes the same launch with a table of its own (callables in it are shared), so a
  // builder can be returned from a helper or kept and started more than once.
  Settings(const Settings& other)
      : target_(other.target_),
        table_(CopyOf(other.table_)),
        essential_(other.essential_),
        describable_(other.describable_) {}
  Settings& operator=(const Settings& other) {
    if (this != &other) {
      target_ = other.target_;
      table_ = CopyOf(other.table_);
      essential_ = other.essential_;
      describable_ = other.describable_;
    }
    return *this;
  }
  ~Settings() = default;
  static SliderTween::Table CopyOf(const SliderTween::Table& table) {
    if (!table) return nullptr;
    SliderTween::Table copy = ArgumentTable::Make(table->size() + 4);
    *copy = *table;
    return copy;
  }

  // Every key a builder writes is a known key: written by its number, with no text to look up.
  template <class T>
  Self& Put(KnownKey key, T&& value) {
    if (!DescribableSetting<std::decay_t<T>>(key)) describable_ = false;
    if (table_) table_->Set(key, std::forward<T>(value));
    return static_cast<Self&>(*this);
  }
  // The key of a callback, of its receiver and of its parameters (the known keys list each
  // callback's three side by side, in the same callback order).
  static KnownKey KeyOf(CallbackKey key) {
    return static_cast<KnownKey>(static_cast<int>(KnownKey::onstart) + static_cast<int>(key));
  }
  static KnownKey TargetKeyOf(CallbackKey key) {
    return static_cast<KnownKey>(static_cast<int>(KnownKey::onstarttarget) + static_cast<int>(key));
  }
  static KnownKey ParamsKeyOf(CallbackKey key) {
    return static_cast<KnownKey>(static_cast<int>(KnownKey::onstartparams) + static_cast<int>(key));
  }

  template <class Launched>
  friend class OnClockStart;

  pagewheel::engine::ObjectHandle target_;
  SliderTween::Table table_;
  bool essential_ = false;
  // Whether every setting given so far is one a described launch holds (DescribableSetting).
  bool describable_ = true;
};

// Marks the tween the handle stands for, launched on target, as essential (Settings::Essential).
void MarkEssential(GameObject& target, const SliderTween::Handle& handle);

// A launch or sequence put on a clock (Settings::OnClock): its Start() starts it and puts what it
// started on the clock. A type of its own, so that a launch without a clock carries nothing of one.
template <class Launched>
class OnClockStart {
 public:
  OnClockStart(Launched&& launched, std::shared_ptr<ClockState> clock)
      : launched_(std::move(launched)), clock_(std::move(clock)) {}

  SliderTween::Handle Start() {
    const pagewheel::engine::ObjectHandle target = launched_.target_;
    const SliderTween::Handle started = launched_.Start();
    if (GameObject* object = ObjectInAnyWorld(target)) Clock::Join(object->world(), started, clock_);
    return started;
  }

 private:
  Launched launched_;
  std::shared_ptr<ClockState> clock_;
};

// A tween not launched yet, as a sequence keeps its parts: what to launch, and how long it runs.
struct PendingLaunch {
  pagewheel::engine::ObjectHandle target;
  SliderTween::Table table;
  SliderTween::Handle (*start)(GameObject&, SliderTween::Table&&) = nullptr;
  float delay = 0;
  float time = 0;
};

// A launch being described. Nothing runs until Start(), which returns the handle; a builder is
// used once (a second Start() starts nothing; start copies to launch one description again). Value is the type a value tween hands to OnUpdate.
template <class Op, class Value = void>
class Launch : public Settings<Launch<Op, Value>, Value> {
  using Base = Settings<Launch<Op, Value>, Value>;
  friend Base;

 public:
  Launch(GameObject& target, SliderTween::Table table, bool describable = true)
      : Base(target.handle(), std::move(table), describable) {}

  Launch& Time(float seconds) { return Put(KnownKey::time, seconds); }
  Launch& Loop(LoopType loop) { return Put(KnownKey::looptype, loop); }

  // ---- What only some kinds read ----
  Launch& Speed(float unitsPerSecond)
    requires((Op::reads & kSpeed) != 0)
  {
    return Put(KnownKey::speed, unitsPerSecond);
  }
  Launch& Ease(EaseType ease)
    requires((Op::reads & kEase) != 0)
  {
    return Put(KnownKey::easetype, ease);
  }
  Launch& IsLocal(bool local = true)
    requires((Op::reads & kIsLocal) != 0)
  {
    return Put(KnownKey::islocal, local);
  }
  Launch& Space(pagewheel::engine::Space space)
    requires((Op::reads & kSpace) != 0)
  {
    return Put(KnownKey::space, space);
  }
  Launch& LookTarget(Vector3 point)
    requires((Op::reads & kLookTarget) != 0)
  {
    return Put(KnownKey::looktarget, point);
  }
  Launch& LookTarget(const Transform& followed)
    requires((Op::reads & kLookTarget) != 0)
  {
    return Put(KnownKey::looktarget, TransformHandle(followed));
  }
  Launch& LookTime(float seconds)
    requires((Op::reads & kLookTarget) != 0)
  {
    return Put(KnownKey::looktime, seconds);
  }
  Launch& OrientToPath(bool orient = true)
    requires((Op::reads & kOrientToPath) != 0)
  {
    return Put(KnownKey::orienttopath, orient);
  }
  // Turn about one axis only: 'x', 'y' or 'z'.
  Launch& Axis(char axis)
    requires((Op::reads & kFacing) != 0)
  {
    return Put(KnownKey::axis, std::string(1, axis));
  }
  Launch& Up(Vector3 up)
    requires((Op::reads & kFacing) != 0)
  {
    return Put(KnownKey::up, up);
  }
  Launch& LookAhead(float progress)
    requires((Op::reads & kPathSettings) != 0)
  {
    return Put(KnownKey::lookahead, progress);
  }
  // false: the path starts on its first point instead of travelling there first.
  Launch& MoveToPath(bool travel)
    requires((Op::reads & kPathSettings) != 0)
  {
    return Put(KnownKey::movetopath, travel);
  }

  // ---- Springs and glides (spring_launch.h, spring_tween.cpp) ----
  // By stiffness, damping and mass (1 unless given), or by Duration and Bounce.
  Launch& Stiffness(float k)
    requires((Op::reads & kSpring) != 0)
  {
    return PutNamed("stiffness", k);
  }
  Launch& Damping(float c)
    requires((Op::reads & kSpring) != 0)
  {
    return PutNamed("damping", c);
  }
  Launch& Mass(float m)
    requires((Op::reads & kSpring) != 0)
  {
    return PutNamed("mass", m);
  }
  Launch& Duration(float seconds)
    requires((Op::reads & kSpring) != 0)
  {
    return PutNamed("duration", seconds);
  }
  Launch& Bounce(float bounce)
    requires((Op::reads & kSpring) != 0)
  {
    return PutNamed("bounce", bounce);
  }
  // At rest (and set on its goal) once within the distance of it and slower than the speed.
  Launch& Rest(float distance, float speed)
    requires((Op::reads & kSpring) != 0)
  {
    PutNamed("restdistance", distance);
    return PutNamed("restspeed", speed);
  }
  // The speed it starts at, units per second (of the value's type for a value spring).
  template <class Speed>
  Launch& Velocity(Speed speed)
    requires((Op::reads & (kSpring | kGlide)) != 0)
  {
    return PutNamed("velocity", speed);
  }
  // How fast a glide loses its speed: v(t) = v0 e^(-friction t).
  Launch& Friction(float friction)
    requires((Op::reads & kGlide) != 0)
  {
    return PutNamed("friction", friction);
  }
  // Ends on the point nearest to where the glide would stop, arriving by a spring.
  Launch& SnapTo(std::vector<Vector3> points)
    requires((Op::reads & kGlide) != 0)
  {
    return PutNamed("snapto", std::move(points));
  }

  // Launches the tween: the handle stands for it (null when the request started nothing, as the
  // table form would: its object is gone, or a setting made it unusable).
  SliderTween::Handle Start() {
    GameObject* target = ObjectInAnyWorld(this->target_);
    if (!target || !this->table_) return {};
    const SliderTween::Handle started = StartOf()(*target, std::move(this->table_));
    if (this->essential_) MarkEssential(*target, started);
    return started;
  }

  // Hands the launch over unstarted, with its delay and time as its table gives them (the
  // defaults where it does not), for a sequence to start when its turn comes.
  PendingLaunch TakePending() {
    PendingLaunch pending{this->target_, std::move(this->table_), StartOf(), SliderTween::Defaults::delay,
                          SliderTween::Defaults::time};
    if (pending.table) {
      if (const float* delay = pending.table->template Get<float>(KnownKey::delay)) pending.delay = *delay;
      if (const float* time = pending.table->template Get<float>(KnownKey::time)) pending.time = *time;
    }
    if (!(pending.delay > 0.0f)) pending.delay = 0.0f;
    // A spring or glide lasts until it comes to rest, from where its object stands now.
    if constexpr ((Op::reads & (kSpring | kGlide)) != 0)
      if (pending.table)
        if (GameObject* target = pending.target.get()) pending.time = Op::Length(*target, *pending.table);
    if (!(pending.time > 0.0f)) pending.time = 0.0f;
    return pending;
  }

 private:
  using Base::Put;
  // How this launch starts: without a table when its kind and settings allow it.
  auto StartOf() const {
    return Op::described != DescribedKind::none && this->describable_ ? &Op::StartDescribed : &Op::Start;
  }
  // The settings of springs and glides, which their described launches hold too (a number other
  // than a float is left to the table form's cleaning).
  template <class T>
  Launch& PutNamed(std::string_view key, T&& value) {
    if constexpr (std::is_integral_v<std::decay_t<T>> || std::is_floating_point_v<std::decay_t<T>>)
      if (!std::is_same_v<std::decay_t<T>, float>) this->describable_ = false;
    if (this->table_) this->table_->Set(key, std::forward<T>(value));
    return *this;
  }
};

namespace detail {
// A fresh table with the room a table made by Set for three settings has: those, what every launch
// adds (id, target, type, method) and the one entry a running tween may write.
inline SliderTween::Table NewTable() { return ArgumentTable::Make(8); }
// A table for a launch that is likely to describe its settings: room for the usual goal, time and
// ease alone, since what every launch adds is written only when the table is read.
inline SliderTween::Table NewDescribedTable() { return ArgumentTable::Make(4); }
// Writes a goal or amount under its key, or its components under "x", "y" and "z".
inline void PutGoal(ArgumentTable& table, KnownKey key, Vector3 value) { table.Set(key, value); }
inline void PutGoal(ArgumentTable& table, KnownKey key, const Transform& goal) {
  table.Set(key, TransformHandle(goal));
}
inline void PutGoal(ArgumentTable& table, KnownKey, const Axes& axes) {
  if (axes.x) table.Set(KnownKey::x, *axes.x);
  if (axes.y) table.Set(KnownKey::y, *axes.y);
  if (axes.z) table.Set(KnownKey::z, *axes.z);
}
template <class Op, class Goal>
Launch<Op> Begin(GameObject& target, KnownKey key, const Goal& goal) {
  // A transform as goal is read when the tween launches, by its table form.
  constexpr bool describable = Op::described != DescribedKind::none && !std::is_same_v<Goal, Transform>;
  SliderTween::Table table = describable ? NewDescribedTable() : NewTable();
  PutGoal(*table, key, goal);
  return Launch<Op>(target, std::move(table), describable);
}
}  // namespace detail

#define PAGEWHEEL_TABLE_FORM(kind) static_cast<SliderTween::Handle (*)(GameObject&, SliderTween::Table&&)>(&SliderTween::kind)

using MoveTo = Operation<PAGEWHEEL_TABLE_FORM(MoveTo), kSpeed | kEase | kIsLocal | kLookTarget | kOrientToPath | kFacing,
                         DescribedKind::moveTo>;
using MoveFrom = Operation<PAGEWHEEL_TABLE_FORM(MoveFrom), kSpeed | kEase | kIsLocal | kLookTarget | kOrientToPath | kFacing>;
using MovePath = Operation<PAGEWHEEL_TABLE_FORM(MoveTo),
                           kSpeed | kEase | kIsLocal | kLookTarget | kOrientToPath | kFacing | kPathSettings>;
using MovePathFrom = Operation<PAGEWHEEL_TABLE_FORM(MoveFrom),
                               kSpeed | kEase | kIsLocal | kLookTarget | kOrientToPath | kFacing | kPathSettings>;
using MoveBy = Operation<PAGEWHEEL_TABLE_FORM(MoveBy), kSpeed | kEase | kSpace | kLookTarget | kOrientToPath | kFacing,
                         DescribedKind::moveBy>;
using MoveAdd = Operation<PAGEWHEEL_TABLE_FORM(MoveAdd), kSpeed | kEase | kSpace | kLookTarget | kOrientToPath | kFacing,
                          DescribedKind::moveAdd>;
using ScaleTo = Operation<PAGEWHEEL_TABLE_FORM(ScaleTo), kSpeed | kEase, DescribedKind::scaleTo>;
using ScaleFrom = Operation<PAGEWHEEL_TABLE_FORM(ScaleFrom), kSpeed | kEase>;
using ScaleBy = Operation<PAGEWHEEL_TABLE_FORM(ScaleBy), kSpeed | kEase, DescribedKind::scaleBy>;
using ScaleAdd = Operation<PAGEWHEEL_TABLE_FORM(ScaleAdd), kSpeed | kEase, DescribedKind::scaleAdd>;
using RotateTo = Operation<PAGEWHEEL_TABLE_FORM(RotateTo), kSpeed | kEase | kIsLocal, DescribedKind::rotateTo>;
using RotateFrom = Operation<PAGEWHEEL_TABLE_FORM(RotateFrom), kSpeed | kEase | kIsLocal>;
using RotateBy = Operation<PAGEWHEEL_TABLE_FORM(RotateBy), kSpeed | kEase | kSpace, DescribedKind::rotateBy>;
using RotateAdd = Operation<PAGEWHEEL_TABLE_FORM(RotateAdd), kSpeed | kEase | kSpace, DescribedKind::rotateAdd>;
using LookTo = Operation<PAGEWHEEL_TABLE_FORM(LookTo), kSpeed | kEase | kIsLocal | kFacing>;
using LookFrom = Operation<PAGEWHEEL_TABLE_FORM(LookFrom), kSpeed | kEase | kIsLocal | kFacing>;
using ShakePosition = Operation<PAGEWHEEL_TABLE_FORM(ShakePosition), kIsLocal | kSpace | kLookTarget | kFacing,
                                DescribedKind::shakePosition>;
using ShakeScale = Operation<PAGEWHEEL_TABLE_FORM(ShakeScale), 0, DescribedKind::shakeScale>;
using ShakeRotation = Operation<PAGEWHEEL_TABLE_FORM(ShakeRotation), kSpace, DescribedKind::shakeRotation>;
using PunchPosition = Operation<PAGEWHEEL_TABLE_FORM(PunchPosition), kSpace | kLookTarget | kFacing>;
using PunchRotation = Operation<PAGEWHEEL_TABLE_FORM(PunchRotation), kSpace>;
using PunchScale = Operation<PAGEWHEEL_TABLE_FORM(PunchScale), 0>;
template <class T>
using ValueTo = Operation<PAGEWHEEL_TABLE_FORM(ValueTo), std::is_same_v<T, Rect> ? kEase : kSpeed | kEase>;

#undef PAGEWHEEL_TABLE_FORM

// ---- The first step of each kind: what it does, and to what ----

class MoveStart {
 public:
  explicit MoveStart(GameObject& target) : target_(&target) {}
  // To a point, to where a transform stands now, or to the given components.
  template <class Goal>
  Launch<MoveTo> To(const Goal& goal) const { return detail::Begin<MoveTo>(*target_, KnownKey::position, goal); }
  Launch<MoveTo> To(Vector3 point) const { return detail::Begin<MoveTo>(*target_, KnownKey::position, point); }
  // Jumps to the point and glides back to where the object stands.
  template <class Goal>
  Launch<MoveFrom> From(const Goal& goal) const { return detail::Begin<MoveFrom>(*target_, KnownKey::position, goal); }
  Launch<MoveFrom> From(Vector3 point) const { return detail::Begin<MoveFrom>(*target_, KnownKey::position, point); }
  // By a displacement (By and Add move alike; they differ in their method, which matters for conflicts).
  Launch<MoveBy> By(Vector3 amount) const { return detail::Begin<MoveBy>(*target_, KnownKey::amount, amount); }
  Launch<MoveBy> By(const Axes& amount) const { return detail::Begin<MoveBy>(*target_, KnownKey::amount, amount); }
  Launch<MoveAdd> Add(Vector3 amount) const { return detail::Begin<MoveAdd>(*target_, KnownKey::amount, amount); }
  Launch<MoveAdd> Add(const Axes& amount) const { return detail::Begin<MoveAdd>(*target_, KnownKey::amount, amount); }
  // Along a Catmull-Rom spline through the points (or the transforms, where they stand at the start).
  Launch<MovePath> Along(std::vector<Vector3> path) const { return WithPath<MovePath>(Box(std::move(path))); }
  Launch<MovePath> Along(const std::vector<Transform*>& path) const { return WithPath<MovePath>(Box(path)); }
  // Jumps to the path's first point and follows it back to where the object stands.
  Launch<MovePathFrom> BackAlong(std::vector<Vector3> path) const {
    return WithPath<MovePathFrom>(Box(std::move(path)));
  }
  Launch<MovePathFrom> BackAlong(const std::vector<Transform*>& path) const { return WithPath<MovePathFrom>(Box(path)); }

 private:
  template <class Op>
  Launch<Op> WithPath(BoxedValue path) const {
    SliderTween::Table table = detail::NewTable();
    table->Set(KnownKey::path, std::move(path));
    return Launch<Op>(*target_, std::move(table), false);
  }
  GameObject* target_;
};

class ScaleStart {
 public:
  explicit ScaleStart(GameObject& target) : target_(&target) {}
  template <class Goal>
  Launch<ScaleTo> To(const Goal& goal) const { return detail::Begin<ScaleTo>(*target_, KnownKey::scale, goal); }
  Launch<ScaleTo> To(Vector3 scale) const { return detail::Begin<ScaleTo>(*target_, KnownKey::scale, scale); }
  template <class Goal>
  Launch<ScaleFrom> From(const Goal& goal) const { return detail::Begin<ScaleFrom>(*target_, KnownKey::scale, goal); }
  Launch<ScaleFrom> From(Vector3 scale) const { return detail::Begin<ScaleFrom>(*target_, KnownKey::scale, scale); }
  // Times the factors.
  Launch<ScaleBy> By(Vector3 factors) const { return detail::Begin<ScaleBy>(*target_, KnownKey::amount, factors); }
  Launch<ScaleBy> By(const Axes& factors) const { return detail::Begin<ScaleBy>(*target_, KnownKey::amount, factors); }
  // Plus the amounts.
  Launch<ScaleAdd> Add(Vector3 amount) const { return detail::Begin<ScaleAdd>(*target_, KnownKey::amount, amount); }
  Launch<ScaleAdd> Add(const Axes& amount) const { return detail::Begin<ScaleAdd>(*target_, KnownKey::amount, amount); }

 private:
  GameObject* target_;
};

class RotateStart {
 public:
  explicit RotateStart(GameObject& target) : target_(&target) {}
  // To Euler angles in degrees, the shorter way on each axis.
  template <class Goal>
  Launch<RotateTo> To(const Goal& goal) const { return detail::Begin<RotateTo>(*target_, KnownKey::rotation, goal); }
  Launch<RotateTo> To(Vector3 angles) const { return detail::Begin<RotateTo>(*target_, KnownKey::rotation, angles); }
  template <class Goal>
  Launch<RotateFrom> From(const Goal& goal) const { return detail::Begin<RotateFrom>(*target_, KnownKey::rotation, goal); }
  Launch<RotateFrom> From(Vector3 angles) const { return detail::Begin<RotateFrom>(*target_, KnownKey::rotation, angles); }
  // By whole turns (1 = 360 degrees).
  Launch<RotateBy> By(Vector3 turns) const { return detail::Begin<RotateBy>(*target_, KnownKey::amount, turns); }
  Launch<RotateBy> By(const Axes& turns) const { return detail::Begin<RotateBy>(*target_, KnownKey::amount, turns); }
  // By degrees.
  Launch<RotateAdd> Add(Vector3 degrees) const { return detail::Begin<RotateAdd>(*target_, KnownKey::amount, degrees); }
  Launch<RotateAdd> Add(const Axes& degrees) const { return detail::Begin<RotateAdd>(*target_, KnownKey::amount, degrees); }

 private:
  GameObject* target_;
};

class LookStart {
 public:
  explicit LookStart(GameObject& target) : target_(&target) {}
  // Turns to face a point or a transform.
  Launch<LookTo> To(Vector3 point) const { return detail::Begin<LookTo>(*target_, KnownKey::looktarget, point); }
  Launch<LookTo> To(const Transform& looked) const { return detail::Begin<LookTo>(*target_, KnownKey::looktarget, looked); }
  // Faces it at once and turns back.
  Launch<LookFrom> From(Vector3 point) const { return detail::Begin<LookFrom>(*target_, KnownKey::looktarget, point); }
  Launch<LookFrom> From(const Transform& looked) const {
    return detail::Begin<LookFrom>(*target_, KnownKey::looktarget, looked);
  }

 private:
  GameObject* target_;
};

class ShakeStart {
 public:
  explicit ShakeStart(GameObject& target) : target_(&target) {}
  Launch<ShakePosition> Position(Vector3 amount) const { return detail::Begin<ShakePosition>(*target_, KnownKey::amount, amount); }
  Launch<ShakePosition> Position(const Axes& amount) const {
    return detail::Begin<ShakePosition>(*target_, KnownKey::amount, amount);
  }
  Launch<ShakeScale> Scale(Vector3 amount) const { return detail::Begin<ShakeScale>(*target_, KnownKey::amount, amount); }
  Launch<ShakeScale> Scale(const Axes& amount) const { return detail::Begin<ShakeScale>(*target_, KnownKey::amount, amount); }
  Launch<ShakeRotation> Rotation(Vector3 amount) const { return detail::Begin<ShakeRotation>(*target_, KnownKey::amount, amount); }
  Launch<ShakeRotation> Rotation(const Axes& amount) const {
    return detail::Begin<ShakeRotation>(*target_, KnownKey::amount, amount);
  }

 private:
  GameObject* target_;
};

class PunchStart {
 public:
  explicit PunchStart(GameObject& target) : target_(&target) {}
  Launch<PunchPosition> Position(Vector3 amount) const { return detail::Begin<PunchPosition>(*target_, KnownKey::amount, amount); }
  Launch<PunchPosition> Position(const Axes& amount) const {
    return detail::Begin<PunchPosition>(*target_, KnownKey::amount, amount);
  }
  Launch<PunchRotation> Rotation(Vector3 amount) const { return detail::Begin<PunchRotation>(*target_, KnownKey::amount, amount); }
  Launch<PunchRotation> Rotation(const Axes& amount) const {
    return detail::Begin<PunchRotation>(*target_, KnownKey::amount, amount);
  }
  Launch<PunchScale> Scale(Vector3 amount) const { return detail::Begin<PunchScale>(*target_, KnownKey::amount, amount); }
  Launch<PunchScale> Scale(const Axes& amount) const { return detail::Begin<PunchScale>(*target_, KnownKey::amount, amount); }

 private:
  GameObject* target_;
};

// A value tween after From: To takes a value of the same type.
template <class T>
class ValueFrom {
 public:
  ValueFrom(GameObject& target, T from) : target_(&target), from_(from) {}
  Launch<ValueTo<T>, T> To(T to) const {
    SliderTween::Table table = detail::NewTable();
    table->Set(KnownKey::from, from_);
    table->Set(KnownKey::to, to);
    return Launch<ValueTo<T>, T>(*target_, std::move(table), false);
  }

 private:
  GameObject* target_;
  T from_;
};

class ValueStart {
 public:
  explicit ValueStart(GameObject& target) : target_(&target) {}
  ValueFrom<float> From(float from) const { return {*target_, from}; }
  ValueFrom<Vector2> From(Vector2 from) const { return {*target_, from}; }
  ValueFrom<Vector3> From(Vector3 from) const { return {*target_, from}; }
  ValueFrom<Rect> From(Rect from) const { return {*target_, from}; }

 private:
  GameObject* target_;
};

}  // namespace pagewheel::tween::typed

inline pagewheel::tween::typed::MoveStart SliderTween::Move(pagewheel::engine::GameObject& target) {
  return pagewheel::tween::typed::MoveStart(target);
}
inline pagewheel::tween::typed::ScaleStart SliderTween::Scale(pagewheel::engine::GameObject& target) {
  return pagewheel::tween::typed::ScaleStart(target);
}
inline pagewheel::tween::typed::RotateStart SliderTween::Rotate(pagewheel::engine::GameObject& target) {
  return pagewheel::tween::typed::RotateStart(target);
}
inline pagewheel::tween::typed::LookStart SliderTween::Look(pagewheel::engine::GameObject& target) {
  return pagewheel::tween::typed::LookStart(target);
}
inline pagewheel::tween::typed::ShakeStart SliderTween::Shake(pagewheel::engine::GameObject& target) {
  return pagewheel::tween::typed::ShakeStart(target);
}
inline pagewheel::tween::typed::PunchStart SliderTween::Punch(pagewheel::engine::GameObject& target) {
  return pagewheel::tween::typed::PunchStart(target);
}
inline pagewheel::tween::typed::ValueStart SliderTween::Value(pagewheel::engine::GameObject& target) {
  return pagewheel::tween::typed::ValueStart(target);
}
