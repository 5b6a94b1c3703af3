// Immediate follow updates: values and objects take one step towards a target on each call, meant
// to be called every frame; nothing is kept between calls. LookUpdate also turns running tweens.
#include <cmath>
#include <string>

#include "tween/kinds/kind_support.h"
#include "tween/slider_tween.h"
#include "tween/core/tween_state.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using namespace tween::kinds;
using engine::Vector3;
using tween::ArgumentTable;
using tween::BoxedValue;
using tween::TransformHandle;

// Smoothing time of the rotate, scale and move followers: a share of "time", else the default.
float SmoothingTime(const ArgumentTable& table, std::string_view operation, const engine::GameObject& object) {
  if (const float* time = ReadNumber(table, KnownKey::time, operation, object))
    return *time * tween::DefaultsOf(object).updateTimePercentage;
  return tween::DefaultsOf(object).updateTime;
}

bool ReadLocal(const ArgumentTable& table, std::string_view operation, const engine::GameObject& object) {
  const bool* local = Read<bool>(table, KnownKey::islocal, "true or false", operation, object);
  return local ? *local : tween::DefaultsOf(object).isLocal;
}

// One critically damped step from rest, with no speed limit, over this frame's time.
float SmoothStep(float current, float goal, float smoothingTime) {
  float velocity = 0.0f;
  return engine::Mathf::SmoothDamp(current, goal, velocity, smoothingTime, engine::kInfinity,
                                   engine::Time::deltaTime());
}

// The same for an angle in degrees: the goal is first brought within half a turn of current,
// so the step always turns the shorter way.
float SmoothAngleStep(float current, float goal, float smoothingTime) {
  float difference = goal - current;
  difference = difference - std::floor(difference / 360.0f) * 360.0f;
  difference = engine::Mathf::Clamp(difference, 0.0f, 360.0f);
  if (difference > 180.0f) difference -= 360.0f;
  return SmoothStep(current, current + difference, smoothingTime);
}

// Replaces the components of point given under "x", "y", "z".
void ApplyAxisKeys(const ArgumentTable& table, Vector3& point, std::string_view operation,
                   const engine::GameObject& object) {
  static constexpr KnownKey kAxes[] = {KnownKey::x, KnownKey::y, KnownKey::z};
  for (int axis = 0; axis < 3; ++axis) {
    if (const float* value = ReadNumber(table, kAxes[axis], operation, object)) point[axis] = *value;
  }
}

// The goal given under key as a Vector3 or a transform (read through world), else fallback.
// A transform whose object is gone counts as any other unusable value.
Vector3 ReadGoal(const ArgumentTable& table, std::string_view key, Vector3 fallback,
                 Vector3 (*fromTransform)(const engine::Transform&)) {
  const BoxedValue* value = table.Find(key);
  if (!value) return fallback;
  if (const auto* point = std::get_if<Vector3>(value)) return *point;
  if (const auto* handle = std::get_if<TransformHandle>(value)) {
    if (const engine::Transform* other = handle->get()) return fromTransform(*other);
  }
  return fallback;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Value followers: new := current + ((target - current) * speed) * frame time, unclamped.

float SliderTween::FloatUpdate(float currentValue, float targetValue, float speed) {
  const float step = engine::Time::deltaTime();
  return currentValue + ((targetValue - currentValue) * speed) * step;
}

engine::Vector2 SliderTween::Vector2Update(engine::Vector2 currentValue, engine::Vector2 targetValue, float speed) {
  return {FloatUpdate(currentValue.x, targetValue.x, speed), FloatUpdate(currentValue.y, targetValue.y, speed)};
}

engine::Vector3 SliderTween::Vector3Update(engine::Vector3 currentValue, engine::Vector3 targetValue, float speed) {
  return {FloatUpdate(currentValue.x, targetValue.x, speed), FloatUpdate(currentValue.y, targetValue.y, speed),
          FloatUpdate(currentValue.z, targetValue.z, speed)};
}

engine::Rect SliderTween::RectUpdate(engine::Rect currentValue, engine::Rect targetValue, float speed) {
  return {FloatUpdate(currentValue.x, targetValue.x, speed), FloatUpdate(currentValue.y, targetValue.y, speed),
          FloatUpdate(currentValue.width, targetValue.width, speed),
          FloatUpdate(currentValue.height, targetValue.height, speed)};
}

// ---------------------------------------------------------------------------------------------
// Object followers

void SliderTween::RotateUpdate(engine::GameObject& target, engine::Vector3 rotation, float time) {
  RotateUpdate(target, Set("rotation", rotation, "time", time));
}

void SliderTween::RotateUpdate(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return;
  const float smoothing = SmoothingTime(*table, "RotateUpdate", target);
  const bool local = ReadLocal(*table, "RotateUpdate", target);
  engine::Transform& transform = target.transform();

  const Vector3 current = local ? transform.localEulerAngles() : transform.eulerAngles();
  // Without a usable "rotation" the object turns back to no rotation at all.
  const Vector3 goal = ReadGoal(*table, "rotation", Vector3::zero(),
                                [](const engine::Transform& other) { return other.eulerAngles(); });
  const Vector3 next{SmoothAngleStep(current.x, goal.x, smoothing), SmoothAngleStep(current.y, goal.y, smoothing),
                     SmoothAngleStep(current.z, goal.z, smoothing)};
  if (local) {
    transform.SetLocalEulerAngles(next);
  } else {
    transform.SetEulerAngles(next);
  }
  if (engine::Rigidbody* body = target.GetComponent<engine::Rigidbody>())
    body->MoveRotation(engine::Quaternion::Euler(transform.eulerAngles()));
}

void SliderTween::ScaleUpdate(engine::GameObject& target, engine::Vector3 scale, float time) {
  ScaleUpdate(target, Set("scale", scale, "time", time));
}

void SliderTween::ScaleUpdate(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return;
  const float smoothing = SmoothingTime(*table, "ScaleUpdate", target);
  engine::Transform& transform = target.transform();

  const Vector3 current = transform.localScale();
  Vector3 goal = current;
  if (table->Contains("scale")) {
    goal = ReadGoal(*table, "scale", current, [](const engine::Transform& other) { return other.localScale(); });
  } else {
    ApplyAxisKeys(*table, goal, "ScaleUpdate", target);
  }
  transform.SetLocalScale({SmoothStep(current.x, goal.x, smoothing), SmoothStep(current.y, goal.y, smoothing),
                           SmoothStep(current.z, goal.z, smoothing)});
}

void SliderTween::MoveUpdate(engine::GameObject& target, engine::Vector3 position, float time) {
  MoveUpdate(target, Set("position", position, "time", time));
}

void SliderTween::MoveUpdate(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return;
  const float smoothing = SmoothingTime(*table, "MoveUpdate", target);
  const bool local = ReadLocal(*table, "MoveUpdate", target);
  engine::Transform& transform = target.transform();

  const Vector3 current = local ? transform.localPosition() : transform.position();
  Vector3 goal = current;
  if (table->Contains("position")) {
    goal = ReadGoal(*table, "position", current, [](const engine::Transform& other) { return other.position(); });
  } else {
    ApplyAxisKeys(*table, goal, "MoveUpdate", target);
  }
  const Vector3 next{SmoothStep(current.x, goal.x, smoothing), SmoothStep(current.y, goal.y, smoothing),
                     SmoothStep(current.z, goal.z, smoothing)};

  const bool* orient = table->Get<bool>("orienttopath");
  if (orient && *orient) table->Set("looktarget", next);
  // The object faces its target from where it stands, before it moves.
  if (table->Contains("looktarget")) LookUpdate(target, table);

  tween::PlaceAt(transform, next, local);
  if (engine::Rigidbody* body = target.GetComponent<engine::Rigidbody>()) body->MovePosition(transform.position());
}

// The look pass's step of a running tween whose table holds a look target: its object takes this
// frame's step of the follow update.
void SliderTween::LookStep() {
  // Only tweens whose table holds "looktarget" are in the look pass.
  const tween::TweenState* state = State();
  if (!state || !runnable() || !Record()->isRunning || !state->tweenArguments) return;
  LookUpdate(gameObject(), state->tweenArguments);
}

void SliderTween::LookUpdate(engine::GameObject& target, engine::Vector3 looktarget, float time) {
  LookUpdate(target, Set("looktarget", looktarget, "time", time));
}

void SliderTween::LookUpdate(engine::GameObject& target, const Table& setValues) {
  // A running tween's own table was cleaned when it was launched; it turns its object every frame.
  const Table table =
      setValues && tween::RegistryOf(target.world()).Holds(setValues.get()) ? setValues : CleansetValues(setValues);
  if (!table) return;
  const tween::TweenDefaults& defaults = tween::DefaultsOf(target);
  float smoothing = defaults.updateTime;
  if (const float* lookTime = ReadNumber(*table, KnownKey::looktime, "LookUpdate", target)) {
    smoothing = *lookTime * defaults.updateTimePercentage;
  } else if (const float* time = ReadNumber(*table, KnownKey::time, "LookUpdate", target)) {
    smoothing = *time * 0.15f * defaults.updateTimePercentage;
  }
  engine::Transform& transform = target.transform();
  const Vector3 start = transform.eulerAngles();

  const BoxedValue* lookTarget = table->Find("looktarget");
  if (!lookTarget) {
    engine::Debug::LogError("  Error: LookUpdate needs a 'looktarget' property!", &target);
    return;
  }
  const Vector3* upGiven = Read<Vector3>(*table, KnownKey::up, "a Vector3", "LookUpdate", target);
  const Vector3 up = upGiven ? *upGiven : defaults.up;

  // The full turn towards the target, taken only to learn the angles it ends at.
  if (const auto* handle = std::get_if<TransformHandle>(lookTarget)) {
    if (const engine::Transform* other = handle->get()) transform.LookAt(other->position(), up);
  } else if (const auto* point = std::get_if<Vector3>(lookTarget)) {
    transform.LookAt(*point, up);
  }
  const Vector3 goal = transform.eulerAngles();
  transform.SetEulerAngles({SmoothAngleStep(start.x, goal.x, smoothing), SmoothAngleStep(start.y, goal.y, smoothing),
                            SmoothAngleStep(start.z, goal.z, smoothing)});

  if (const auto* axis = table->Get<std::string>("axis")) {
    Vector3 restricted = transform.eulerAngles();
    if (*axis == "x") {
      restricted.y = start.y;
      restricted.z = start.z;
    } else if (*axis == "y") {
      restricted.x = start.x;
      restricted.z = start.z;
    } else if (*axis == "z") {
      restricted.x = start.x;
      restricted.y = start.y;
    }
    transform.SetEulerAngles(restricted);
  }
}
