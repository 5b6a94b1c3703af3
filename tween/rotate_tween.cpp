// Rotate tweens: Euler angles to given angles (the shorter way), back from given angles, by degrees
// or by whole turns, timed by "time" or "speed"; objects with a rigid body turn it along.
#include <string>

#include "tween/slider_tween.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using tween::ArgumentTable;
using tween::BoxedValue;
using tween::TransformHandle;

void WarnIgnored(std::string_view operation, const engine::GameObject& object, std::string_view key,
                 std::string_view expected) {
  engine::Debug::LogWarning(std::string(operation) + " on '" + object.name() + "': unsupported '" +
                                std::string(key) + "' supplied (" + std::string(expected) + " expected); it is ignored.",
                            &object);
}

// A number under the key; a value of another kind is reported and treated as absent.
const float* ReadNumber(const ArgumentTable& table, std::string_view key, std::string_view operation,
                        const engine::GameObject& object) {
  const BoxedValue* value = table.Find(key);
  if (!value) return nullptr;
  if (const auto* number = std::get_if<float>(value)) return number;
  WarnIgnored(operation, object, key, "a number");
  return nullptr;
}

// A Vector3 under the key; a value of another kind is reported and treated as absent.
const Vector3* ReadVector(const ArgumentTable& table, std::string_view key, std::string_view operation,
                          const engine::GameObject& object) {
  const BoxedValue* value = table.Find(key);
  if (!value) return nullptr;
  if (const auto* vector = std::get_if<Vector3>(value)) return vector;
  WarnIgnored(operation, object, key, "a Vector3");
  return nullptr;
}

// Replaces (absolute) or adds, times unit, to (relative) the angles given under "x", "y", "z".
void ApplyAxisKeys(const ArgumentTable& table, Vector3& angles, bool relative, float unit,
                   std::string_view operation, const engine::GameObject& object) {
  static constexpr std::string_view kAxes[] = {"x", "y", "z"};
  for (int axis = 0; axis < 3; ++axis) {
    if (const float* value = ReadNumber(table, kAxes[axis], operation, object))
      angles[axis] = relative ? angles[axis] + *value * unit : *value;
  }
}

// The duration for a turn of the given size at the table's "speed", or time without a usable speed.
float TimeForSpeed(const ArgumentTable& table, float distance, float time, std::string_view operation,
                   const engine::GameObject& object) {
  const float* speed = ReadNumber(table, "speed", operation, object);
  if (!speed) return time;
  if (!(*speed > 0.0f)) {
    engine::Debug::LogWarning(std::string(operation) + " on '" + object.name() +
                                  "': 'speed' must be greater than zero; 'time' is used instead.",
                              &object);
    return time;
  }
  return distance / *speed;
}

Vector3 CurrentAngles(const engine::Transform& transform, bool local) {
  return local ? transform.localEulerAngles() : transform.eulerAngles();
}

// The engine's Euler conversion takes degrees and does the radian conversion itself.
Quaternion RotationOf(Vector3 degrees) { return Quaternion::Euler(degrees); }

void TurnTo(engine::Transform& transform, Vector3 degrees, bool local) {
  if (local) {
    transform.SetLocalRotation(RotationOf(degrees));
  } else {
    transform.SetRotation(RotationOf(degrees));
  }
}

// Writes the kind into a cleaned table and launches it.
void LaunchRotate(engine::GameObject& target, const SliderTween::Table& table, const char* method) {
  table->Set("type", std::string("rotate"));
  table->Set("method", std::string(method));
  SliderTween::Launch(target, table);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public operations

void SliderTween::RotateTo(engine::GameObject& target, engine::Vector3 rotation, float time) {
  RotateTo(target, Set("rotation", rotation, "time", time));
}

void SliderTween::RotateTo(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return;
  // A transform as goal is read now: how it is turned, and where it stands and its scale.
  if (const auto* goal = table->Get<TransformHandle>("rotation")) {
    if (const engine::Transform* other = goal->get()) {
      const Vector3 rotation = other->eulerAngles();
      const Vector3 position = other->position();
      const Vector3 scale = other->localScale();
      table->Set("rotation", rotation);
      table->Set("position", position);
      table->Set("scale", scale);
    }
  }
  LaunchRotate(target, table, "to");
}

void SliderTween::RotateFrom(engine::GameObject& target, engine::Vector3 rotation, float time) {
  RotateFrom(target, Set("rotation", rotation, "time", time));
}

void SliderTween::RotateFrom(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return;
  const bool* localFlag = table->Get<bool>("islocal");
  const bool local = localFlag ? *localFlag : Defaults::isLocal;
  engine::Transform& transform = target.transform();
  const Vector3 former = CurrentAngles(transform, local);
  Vector3 shown = former;
  if (const BoxedValue* rotation = table->Find("rotation")) {
    if (const auto* goal = std::get_if<TransformHandle>(rotation); goal && goal->get()) {
      shown = goal->get()->eulerAngles();
    } else if (const auto* angles = std::get_if<Vector3>(rotation)) {
      shown = *angles;
    } else {
      WarnIgnored("RotateFrom", target, "rotation", "a Vector3 or a transform");
    }
  } else {
    ApplyAxisKeys(*table, shown, false, 1.0f, "RotateFrom", target);
  }
  // The turn is made at call time, before any delay; the tween then turns back.
  TurnTo(transform, shown, local);
  table->Set("rotation", former);
  LaunchRotate(target, table, "to");
}

void SliderTween::RotateAdd(engine::GameObject& target, engine::Vector3 amount, float time) {
  RotateAdd(target, Set("amount", amount, "time", time));
}

void SliderTween::RotateAdd(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return;
  LaunchRotate(target, table, "add");
}

void SliderTween::RotateBy(engine::GameObject& target, engine::Vector3 amount, float time) {
  RotateBy(target, Set("amount", amount, "time", time));
}

void SliderTween::RotateBy(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return;
  LaunchRotate(target, table, "by");
}

// ---------------------------------------------------------------------------------------------
// Generate and apply steps

void SliderTween::GenerateRotateToTargets() {
  const ArgumentTable& table = *tweenArguments;
  vector3s.assign(3, CurrentAngles(transform(), isLocal));
  if (table.Contains("rotation")) {
    // Any other kind of value runs the tween's time without turning.
    if (const Vector3* angles = ReadVector(table, "rotation", "RotateTo", gameObject())) vector3s[1] = *angles;
  } else {
    ApplyAxisKeys(table, vector3s[1], false, 1.0f, "RotateTo", gameObject());
  }
  // The shorter way on each axis: the end moves by a whole turn when it lies more than 180 away.
  for (int axis = 0; axis < 3; ++axis) vector3s[1][axis] = clerp(vector3s[0][axis], vector3s[1][axis], 1.0f);
  time = TimeForSpeed(table, Vector3::Distance(vector3s[0], vector3s[1]), time, "RotateTo", gameObject());
}

void SliderTween::ApplyRotateToTargets() {
  engine::Transform& transform = this->transform();
  const Vector3& from = vector3s[0];
  const Vector3& to = vector3s[1];
  Vector3& now = vector3s[2];
  preUpdate = transform.eulerAngles();
  now.x = ease(from.x, to.x, percentage);
  now.y = ease(from.y, to.y, percentage);
  now.z = ease(from.z, to.z, percentage);
  // The run ends exactly on the end angles, whatever the curve returns at 1.
  TurnTo(transform, percentage == 1.0f ? to : now, isLocal);
  postUpdate = transform.eulerAngles();
  if (physics) {
    if (engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>())
      body->MoveRotation(RotationOf(postUpdate));
  }
}

void SliderTween::GenerateRotateAddTargets() {
  const ArgumentTable& table = *tweenArguments;
  vector3s.assign(4, transform().eulerAngles());
  if (const Vector3* amount = ReadVector(table, "amount", "RotateAdd", gameObject())) {
    vector3s[1] = vector3s[0] + *amount;
  } else {
    ApplyAxisKeys(table, vector3s[1], true, 1.0f, "RotateAdd", gameObject());
  }
  time = TimeForSpeed(table, Vector3::Distance(vector3s[0], vector3s[1]), time, "RotateAdd", gameObject());
}

void SliderTween::GenerateRotateByTargets() {
  const ArgumentTable& table = *tweenArguments;
  vector3s.assign(4, transform().eulerAngles());
  if (const Vector3* amount = ReadVector(table, "amount", "RotateBy", gameObject())) {
    vector3s[1] = vector3s[0] + *amount * 360.0f;
  } else {
    ApplyAxisKeys(table, vector3s[1], true, 360.0f, "RotateBy", gameObject());
  }
  time = TimeForSpeed(table, Vector3::Distance(vector3s[0], vector3s[1]), time, "RotateBy", gameObject());
}

void SliderTween::ApplyRotateAddTargets() {
  engine::Transform& transform = this->transform();
  const Vector3& from = vector3s[0];
  const Vector3& to = vector3s[1];
  Vector3& now = vector3s[2];
  preUpdate = transform.eulerAngles();
  now.x = ease(from.x, to.x, percentage);
  now.y = ease(from.y, to.y, percentage);
  now.z = ease(from.z, to.z, percentage);
  // Turns by this step's share only, so other turns of the same object add up with it.
  transform.Rotate(now - vector3s[3], space);
  vector3s[3] = now;
  postUpdate = transform.eulerAngles();
  if (physics) {
    if (engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>())
      body->MoveRotation(RotationOf(postUpdate));
  }
}
