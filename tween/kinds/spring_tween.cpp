// Springs and friction glides: reading their settings, taking over the position and speed of the
// tween they replace, the one function that sets their object or value at a time of their own
// run, retargeting, and the speed of any tween (Handle::velocity).
#include <algorithm>
#include <cmath>
#include <string>

#include "tween/kinds/kind_support.h"
#include "tween/slider_tween.h"
#include "tween/kinds/spring_apply.h"
#include "tween/core/tween_state.h"
#include "tween/tween_system.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Vector2;
using engine::Vector3;
using tween::ArgumentTable;
using tween::BoxedValue;
using tween::KnownKey;
using tween::SpringData;
using tween::SpringTarget;

constexpr float kDefaultFriction = 4.0f;

SpringTarget TargetOf(std::string_view method) {
  if (method == "scale") return SpringTarget::scale;
  if (method == "rotation") return SpringTarget::rotation;
  if (method == "float") return SpringTarget::valueFloat;
  if (method == "vector2") return SpringTarget::valueVector2;
  if (method == "vector3") return SpringTarget::valueVector3;
  return SpringTarget::position;
}

// What a spring or glide kind sets (a glide always a position).
SpringTarget TargetOf(tween::Kind kind) {
  switch (kind) {
    case tween::Kind::springScale: return SpringTarget::scale;
    case tween::Kind::springRotation: return SpringTarget::rotation;
    case tween::Kind::springFloat: return SpringTarget::valueFloat;
    case tween::Kind::springVector2: return SpringTarget::valueVector2;
    case tween::Kind::springVector3: return SpringTarget::valueVector3;
    default: return SpringTarget::position;
  }
}

// What a tween of the spring type sets: by its kind, or by its method text when that names none.
SpringTarget TargetOf(const tween::TweenState& state) {
  return state.kind != tween::Kind::none ? TargetOf(state.kind) : TargetOf(state.method.str());
}

bool IsValue(SpringTarget target) {
  return target == SpringTarget::valueFloat || target == SpringTarget::valueVector2 ||
         target == SpringTarget::valueVector3;
}

// A number, Vector2 or Vector3 as the three numbers a spring moves.
bool AsVector(const BoxedValue& value, Vector3& out) {
  if (const auto* f = std::get_if<float>(&value)) {
    out = {*f, 0, 0};
  } else if (const auto* v2 = std::get_if<Vector2>(&value)) {
    out = {v2->x, v2->y, 0};
  } else if (const auto* v3 = std::get_if<Vector3>(&value)) {
    out = *v3;
  } else {
    return false;
  }
  return true;
}

// A number setting under a key of the springs: absent gives null; another kind of value is
// reported once and treated as absent.
const float* ReadSetting(const tween::TweenSettings& table, std::string_view key, std::string_view operation,
                         const engine::GameObject& object) {
  const BoxedValue* value = table.Find(key);
  if (!value) return nullptr;
  if (const float* number = std::get_if<float>(value)) return number;
  tween::kinds::WarnIgnored(operation, object, key, "a number");
  return nullptr;
}

tween::spring::Params ParamsOf(const tween::TweenSettings& table, std::string_view operation, const engine::GameObject& object) {
  tween::spring::Params params;
  const float* mass = ReadSetting(table, "mass", operation, object);
  if (mass && *mass > 0.0f) params.mass = *mass;
  const float* duration = ReadSetting(table, "duration", operation, object);
  const float* bounce = ReadSetting(table, "bounce", operation, object);
  if (duration || bounce) return tween::spring::FromDuration(duration ? *duration : 0.5f, bounce ? *bounce : 0.0f, params.mass);
  if (const float* k = ReadSetting(table, "stiffness", operation, object); k && *k > 0.0f) params.stiffness = *k;
  if (const float* c = ReadSetting(table, "damping", operation, object); c && *c >= 0.0f) params.damping = *c;
  // Without a setting of its own the mass scales the default spring's stiffness and damping, so a
  // heavier object moves as slowly as its weight says.
  return params;
}

// What the spring sets, as it stands now.
Vector3 CurrentValue(const engine::Transform& transform, SpringTarget target, bool local) {
  switch (target) {
    case SpringTarget::scale: return transform.localScale();
    case SpringTarget::rotation: return local ? transform.localEulerAngles() : transform.eulerAngles();
    default: return tween::CurrentPosition(transform, local);
  }
}

// The goal the nearest way round for angles: each axis within half a turn of the start.
Vector3 ShorterWay(Vector3 start, Vector3 goal) {
  for (int axis = 0; axis < 3; ++axis) goal[axis] = SliderTween::clerp(start[axis], goal[axis], 1.0f);
  return goal;
}

// Sets the motion from a start, a speed and a goal (a glide's goal is where it comes to rest).
void Solve(SpringData& data, Vector3 start, Vector3 velocity, Vector3 goal) {
  data.start = start;
  data.velocity = velocity;
  if (data.glide) {
    data.goal = {data.friction.Rest(start.x, velocity.x), data.friction.Rest(start.y, velocity.y),
                 data.friction.Rest(start.z, velocity.z)};
  } else {
    data.goal = data.target == SpringTarget::rotation ? ShorterWay(start, goal) : goal;
  }
  data.displacement = start - data.goal;
  data.stepper.Invalidate();
}

// A spring or glide from the table, for an object (or value) that stands at start now: all but
// the start, which the caller may take from the tween it replaces.
struct Request {
  SpringData data;
  Vector3 start;
  Vector3 goal;
  Vector3 velocity;
  bool hasVelocity = false;
  std::vector<Vector3> snapPoints;
};

Request Read(const tween::TweenSettings& table, bool glide, SpringTarget target, bool local, const engine::GameObject& object) {
  const std::string_view operation = glide ? "Decay" : "Spring";
  Request request;
  SpringData& data = request.data;
  data.target = target;
  data.glide = glide;
  data.axes = data.target == SpringTarget::valueFloat ? 1 : data.target == SpringTarget::valueVector2 ? 2 : 3;
  data.motion = tween::spring::Motion(ParamsOf(table, operation, object));
  if (const float* distance = ReadSetting(table, "restdistance", operation, object); distance && *distance > 0.0f)
    data.restDistance = *distance;
  if (const float* speed = ReadSetting(table, "restspeed", operation, object); speed && *speed > 0.0f)
    data.restSpeed = *speed;
  if (const BoxedValue* velocity = table.Find("velocity")) {
    request.hasVelocity = AsVector(*velocity, request.velocity);
    if (!request.hasVelocity) tween::kinds::WarnIgnored(operation, object, "velocity", "a number, Vector2 or Vector3");
  }
  if (IsValue(data.target)) {
    if (const BoxedValue* from = table.Find(KnownKey::from)) AsVector(*from, request.start);
    request.goal = request.start;
    if (const BoxedValue* to = table.Find(KnownKey::to)) AsVector(*to, request.goal);
  } else {
    request.start = CurrentValue(object.transform(), data.target, local);
    request.goal = request.start;
    const KnownKey key = data.target == SpringTarget::scale      ? KnownKey::scale
                         : data.target == SpringTarget::rotation ? KnownKey::rotation
                                                                 : KnownKey::position;
    if (!data.glide)
      if (const Vector3* goal = tween::kinds::ReadVector(table, key, operation, object)) request.goal = *goal;
  }
  if (data.glide) {
    data.friction.friction = kDefaultFriction;
    if (const float* friction = ReadSetting(table, "friction", operation, object)) {
      if (*friction > 0.0f) {
        data.friction.friction = *friction;
      } else {
        tween::kinds::WarnIgnored(operation, object, "friction", "a number above 0");
      }
    }
    if (const auto* points = table.Get<std::vector<Vector3>>("snapto")) request.snapPoints = *points;
  }
  return request;
}

// Solves the request from its start: a glide that snaps becomes a spring to the snap point
// nearest to where it would come to rest, starting at its speed.
void Finish(Request& request) {
  SpringData& data = request.data;
  if (data.glide && !request.snapPoints.empty()) {
    const Vector3 v = request.velocity;
    const float f = data.friction.friction;
    const Vector3 rest = request.start + v * (1.0f / f);
    const Vector3* nearest = &request.snapPoints.front();
    for (const Vector3& point : request.snapPoints)
      if (Vector3::Distance(point, rest) < Vector3::Distance(*nearest, rest)) nearest = &point;
    data.glide = false;
    request.goal = *nearest;
  }
  Solve(data, request.start, request.velocity, request.goal);
}

// What a tween of another kind animates, in the terms of the spring that may replace it: the
// kinds that set an object's position, scale or angles outright.
bool Animates(const tween::TweenState& other, SpringTarget target) {
  using tween::HasTypeText;
  using tween::KindType;
  if (const SpringData* spring = other.Spring()) return spring->target == target;
  switch (target) {
    case SpringTarget::position: return HasTypeText(other, KindType::move, "move");
    case SpringTarget::scale: return HasTypeText(other, KindType::scale, "scale");
    case SpringTarget::rotation: return HasTypeText(other, KindType::rotate, "rotate");
    default: return HasTypeText(other, KindType::spring, "spring") && TargetOf(other) == target;
  }
}

}  // namespace

namespace pagewheel::tween {

// ---------------------------------------------------------------------------------------------
// The speed of any tween

// The speed of a tween at its current time: a spring's or glide's from its motion; an eased
// tween's from its curve between its ends; any other from its object's change in its last step.
Vector3 VelocityOf(const TweenState& state, const TweenRecord& record) {
  if (!record.isRunning) return {};
  if (const SpringData* spring = state.Spring())
    return record.percentage >= 1.0f ? Vector3{} : spring->VelocityAt(record.runningTime);
  const Vector3* from = nullptr;
  const Vector3* to = nullptr;
  const Kind kind = state.kind;
  // A tween whose texts name no kind can still be of the value type, with a method of its own.
  const bool easedEnds = kind != Kind::none
                             ? (MethodKind(kind) == Kind::moveTo && !state.Path()) ||
                                   (IsValueKind(kind) && kind != Kind::valueRect)
                             : state.type == "value" && !(state.method == "rect");
  if (easedEnds) {
    from = &record.from;
    to = &record.to;
  } else if (const ScaleData* scale = state.DataOf<ScaleData>();
             scale && HasTypeText(state, KindType::scale, "scale")) {
    from = &scale->from;
    to = &scale->to;
  } else if (const RotateData* turn = state.DataOf<RotateData>();
             turn && HasTypeText(state, KindType::rotate, "rotate")) {
    from = &turn->from;
    to = &turn->to;
  }
  if (from && state.ease) {
    if (!(record.time > 0.0f)) return {};
    // A central difference of the curve (one-sided at its ends), per second of the run.
    constexpr float kStep = 1e-3f;
    const float p = std::clamp(record.percentage, 0.0f, 1.0f);
    const float p0 = std::max(p - kStep, 0.0f), p1 = std::min(p + kStep, 1.0f);
    const float perSecond = (record.reverse ? -1.0f : 1.0f) / ((p1 - p0) * record.time);
    Vector3 speed;
    for (int axis = 0; axis < 3; ++axis)
      speed[axis] = (state.ease((*from)[axis], (*to)[axis], p1) - state.ease((*from)[axis], (*to)[axis], p0)) * perSecond;
    return speed;
  }
  const float step = engine::Time::deltaTime();
  if (!(step > 0.0f) || !record.transform) return {};
  const bool angles = HasTypeText(state, KindType::rotate, "rotate") || HasTypeText(state, KindType::look, "look") ||
                      (kind != Kind::none ? kind == Kind::punchRotation || kind == Kind::shakeRotation ||
                                                kind == Kind::springRotation
                                          : state.method == "rotation");
  const Vector3 now = angles ? record.transform->eulerAngles() : record.transform->position();
  return (now - record.preUpdate) * (1.0f / step);
}

// ---------------------------------------------------------------------------------------------
// Generate and apply

void TweenState::GenerateSpringTargets(TweenRecord& r) {
  Request request = Read(*tweenArguments, kind == Kind::decayPosition, TargetOf(kind), r.isLocal, gameObject());
  // A hand-off: the newest running tween that animates the same thing gives its speed (unless
  // this one was given a speed) and, for a value, where it stands; then it ends as replaced.
  SliderTween* replaced = nullptr;
  const TweenState* newest = nullptr;
  for (engine::Component* component : gameObject().components()) {
    auto* other = dynamic_cast<SliderTween*>(component);
    const TweenState* state = other ? other->State() : nullptr;
    if (!state || state == this || !state->tweenArguments || !other->Record()->isRunning) continue;
    // A tween of this kind the conflict rule has just replaced still hands off.
    if (state->ended && state->endReason != EndReason::replaced) continue;
    if (!Animates(*state, request.data.target)) continue;
    if (IsValue(request.data.target) && !state->Spring()) continue;
    if (!newest || state->attachSequence > newest->attachSequence) {
      newest = state;
      replaced = other;
    }
  }
  if (newest) {
    const TweenRecord& theirs = *replaced->Record();
    if (!request.hasVelocity) request.velocity = VelocityOf(*newest, theirs);
    if (const SpringData* theirMotion = newest->Spring(); theirMotion && IsValue(request.data.target))
      request.start = theirs.percentage >= 1.0f ? theirMotion->goal : theirMotion->PositionAt(theirs.runningTime);
  }
  Finish(request);
  // A generate step run again keeps where it found "onupdateparams".
  const UpdateParamsCache params = Spring() ? Spring()->params : UpdateParamsCache{};
  SpringData& spring = data.emplace<SpringData>(request.data);
  spring.params = params;
  r.from = spring.start;
  r.to = spring.goal;
  SetRun(r, 0, 0);
  r.time = spring.SettleTime();
  if (replaced && !newest->ended) replaced->Dispose(EndReason::replaced);
}

void TweenState::ApplySpringTargets(TweenRecord& r) {
  SpringData& data = *Spring();
  // Exactly on its goal (or resting point) once at rest.
  const bool atRest = r.percentage >= 1.0f;
  const Vector3 value = data.target == SpringTarget::position ? Vector3{} : atRest ? data.goal : data.StepTo(r.runningTime);
  switch (data.target) {
    case SpringTarget::position:
      SampleSpringPosition(r, data, transform());
      return;
    case SpringTarget::scale:
      transform().SetLocalScale(value);
      return;
    case SpringTarget::rotation:
      r.preUpdate = transform().eulerAngles();
      if (r.isLocal) {
        transform().SetLocalEulerAngles(value);
      } else {
        transform().SetEulerAngles(value);
      }
      return;
    case SpringTarget::valueFloat: owner().system_->StoreUpdateParams(r, value.x); break;
    case SpringTarget::valueVector2: owner().system_->StoreUpdateParams(r, Vector2{value.x, value.y}); break;
    case SpringTarget::valueVector3: owner().system_->StoreUpdateParams(r, value); break;
  }
  // A value's last "onupdate" hands over its goal, at its completion (the step makes the others).
  if (atRest && !r.isRunning) owner().CallBack("onupdate");
}

// ---------------------------------------------------------------------------------------------
// The table forms

SliderTween::Handle SpringTo(engine::GameObject& target, const SliderTween::Table& setValues) {
  const SliderTween::Table table = SliderTween::CleansetValues(setValues);
  if (!table) return {};
  std::string method;
  if (const auto* given = table->Get<std::string>(KnownKey::method)) {
    method = *given;
  } else if (const BoxedValue* from = table->Find(KnownKey::from)) {
    method = std::holds_alternative<float>(*from)     ? "float"
             : std::holds_alternative<Vector2>(*from) ? "vector2"
                                                      : "vector3";
  } else if (table->Contains(KnownKey::scale)) {
    method = "scale";
  } else if (table->Contains(KnownKey::rotation)) {
    method = "rotation";
  } else {
    method = "position";
  }
  return kinds::LaunchKind(target, table, "spring", method.c_str());
}

SliderTween::Handle SpringTo(engine::GameObject& target, SliderTween::Table&& setValues) {
  const SliderTween::Table table = std::move(setValues);
  return SpringTo(target, table);
}

SliderTween::Handle DecayFrom(engine::GameObject& target, const SliderTween::Table& setValues) {
  return kinds::CleanAndLaunch(target, setValues, "decay", "position");
}

SliderTween::Handle DecayFrom(engine::GameObject& target, SliderTween::Table&& setValues) {
  const SliderTween::Table table = std::move(setValues);
  return DecayFrom(target, table);
}

float SpringLength(engine::GameObject& target, const ArgumentTable& table, bool glide) {
  const std::string* method = table.Get<std::string>(KnownKey::method);
  const bool* local = table.Get<bool>(KnownKey::islocal);
  Request request = Read(table, glide, TargetOf(method ? std::string_view(*method) : "position"), local && *local, target);
  Finish(request);
  return request.data.SettleTime();
}

// ---------------------------------------------------------------------------------------------
// Handles

Vector3 Handle::velocity() const {
  TweenSystem* system = System();
  const TweenState* state = system ? system->Find(tween_) : nullptr;
  if (!state || state->ended) return {};
  return VelocityOf(*state, system->RecordOf(*state));
}

namespace {
bool RetargetTo(TweenSystem* system, TweenHandle handle, Vector3 goal) {
  TweenState* state = system ? system->Find(handle) : nullptr;
  if (!state || state->ended || !state->tweenArguments) return false;
  if (!state->Spring()) {
    // Not started yet: it will start for the new goal.
    if (!HasTypeText(*state, KindType::spring, "spring")) return false;
    const SpringTarget target = TargetOf(*state);
    ArgumentTable& table = *state->tweenArguments;
    switch (target) {
      case SpringTarget::position: table.Set(KnownKey::position, goal); break;
      case SpringTarget::scale: table.Set(KnownKey::scale, goal); break;
      case SpringTarget::rotation: table.Set(KnownKey::rotation, goal); break;
      case SpringTarget::valueFloat: table.Set(KnownKey::to, goal.x); break;
      case SpringTarget::valueVector2: table.Set(KnownKey::to, Vector2{goal.x, goal.y}); break;
      case SpringTarget::valueVector3: table.Set(KnownKey::to, goal); break;
    }
    return true;
  }
  SpringData& data = *state->Spring();
  if (data.glide) return false;
  // From where the next step would show it, at the speed it would have there: that step shows
  // the same point, and the motion goes on from it towards the new goal.
  TweenRecord& record = system->RecordOf(*state);
  const bool atRest = record.percentage >= 1.0f;
  const Vector3 position = atRest ? data.goal : data.PositionAt(record.runningTime);
  const Vector3 speed = atRest ? Vector3{} : data.VelocityAt(record.runningTime);
  Solve(data, position, speed, goal);
  record.from = data.start;
  record.to = data.goal;
  SetRun(record, 0, 0);
  record.reverse = false;
  record.time = data.SettleTime();
  return true;
}
}  // namespace

bool Handle::Retarget(Vector3 goal) const { return RetargetTo(System(), tween_, goal); }
bool Handle::Retarget(Vector2 goal) const { return RetargetTo(System(), tween_, {goal.x, goal.y, 0}); }
bool Handle::Retarget(float goal) const { return RetargetTo(System(), tween_, {goal, 0, 0}); }

}  // namespace pagewheel::tween
