// Rotate tweens: Euler angles to given angles (the shorter way), back from given angles, by degrees
// or by whole turns, timed by "time" or "speed"; objects with a rigid body turn it along.
#include <string>

#include "tween/kinds/kind_support.h"
#include "tween/slider_tween.h"
#include "tween/core/tween_state.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using namespace tween::kinds;
using engine::Quaternion;
using engine::Vector3;
using tween::ArgumentTable;
using tween::BoxedValue;
using tween::TransformHandle;

// Replaces (absolute) or adds, times unit, to (relative) the angles given under "x", "y", "z".
void ApplyAxisKeys(const tween::TweenSettings& table, Vector3& angles, bool relative, float unit,
                   std::string_view operation, const engine::GameObject& object) {
  static constexpr KnownKey kAxes[] = {KnownKey::x, KnownKey::y, KnownKey::z};
  for (int axis = 0; axis < 3; ++axis) {
    if (const float* value = ReadNumber(table, kAxes[axis], operation, object))
      angles[axis] = relative ? angles[axis] + *value * unit : *value;
  }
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

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public operations

SliderTween::Handle SliderTween::RotateTo(engine::GameObject& target, engine::Vector3 rotation, float time) {
  return RotateTo(target, Set("rotation", rotation, "time", time));
}

SliderTween::Handle SliderTween::RotateTo(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  // A transform as goal is read now.
  TakeGoalFromTransform(*table, KnownKey::rotation);
  return LaunchKind(target, table, "rotate", "to");
}

SliderTween::Handle SliderTween::RotateFrom(engine::GameObject& target, engine::Vector3 rotation, float time) {
  return RotateFrom(target, Set("rotation", rotation, "time", time));
}

SliderTween::Handle SliderTween::RotateFrom(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  const bool* localFlag = table->Get<bool>("islocal");
  const bool local = localFlag ? *localFlag : pagewheel::tween::DefaultsOf(target).isLocal;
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
  return LaunchKind(target, table, "rotate", "to");
}

SliderTween::Handle SliderTween::RotateAdd(engine::GameObject& target, engine::Vector3 amount, float time) {
  return RotateAdd(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::RotateAdd(engine::GameObject& target, const Table& setValues) {
  return CleanAndLaunch(target, setValues, "rotate", "add");
}

SliderTween::Handle SliderTween::RotateBy(engine::GameObject& target, engine::Vector3 amount, float time) {
  return RotateBy(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::RotateBy(engine::GameObject& target, const Table& setValues) {
  return CleanAndLaunch(target, setValues, "rotate", "by");
}

// ---------------------------------------------------------------------------------------------
// Generate and apply steps

void tween::TweenState::GenerateRotateToTargets(TweenRecord& r) {
  const TweenSettings table(*tweenArguments);
  RotateData& turn = data.emplace<RotateData>();
  turn.from = turn.to = turn.now = turn.previous = CurrentAngles(transform(), r.isLocal);
  if (table.Contains("rotation")) {
    // Any other kind of value runs the tween's time without turning.
    if (const Vector3* angles = ReadVector(table, KnownKey::rotation, "RotateTo", gameObject())) turn.to = *angles;
  } else {
    ApplyAxisKeys(table, turn.to, false, 1.0f, "RotateTo", gameObject());
  }
  // The shorter way on each axis: the end moves by a whole turn when it lies more than 180 away.
  for (int axis = 0; axis < 3; ++axis) turn.to[axis] = SliderTween::clerp(turn.from[axis], turn.to[axis], 1.0f);
  r.time = TimeForSpeed(table, Vector3::Distance(turn.from, turn.to), r.time, "RotateTo", gameObject());
}

void tween::TweenState::ApplyRotateToTargets(TweenRecord& r) {
  RotateData* turn = DataOf<RotateData>();
  if (!turn) return;
  engine::Transform& transform = this->transform();
  r.preUpdate = transform.eulerAngles();
  turn->now = EaseStep(r, turn->from, turn->to);
  // The run ends exactly on the end angles, whatever the curve returns at 1.
  TurnTo(transform, r.percentage == 1.0f ? turn->to : turn->now, r.isLocal);
  if (physics) {
    if (engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>())
      body->MoveRotation(RotationOf(transform.eulerAngles()));
  }
}

void tween::TweenState::GenerateRotateAddTargets(TweenRecord& r) { GenerateRotateTurnTargets(r, 1.0f, "RotateAdd"); }

void tween::TweenState::GenerateRotateByTargets(TweenRecord& r) { GenerateRotateTurnTargets(r, 360.0f, "RotateBy"); }

void tween::TweenState::GenerateRotateTurnTargets(TweenRecord& r, float unit, std::string_view operation) {
  const TweenSettings table(*tweenArguments);
  RotateData& turn = data.emplace<RotateData>();
  turn.from = turn.to = turn.now = turn.previous = transform().eulerAngles();
  if (const Vector3* amount = ReadVector(table, KnownKey::amount, operation, gameObject())) {
    turn.to = turn.from + *amount * unit;
  } else {
    ApplyAxisKeys(table, turn.to, true, unit, operation, gameObject());
  }
  r.time = TimeForSpeed(table, Vector3::Distance(turn.from, turn.to), r.time, operation, gameObject());
}

void tween::TweenState::ApplyRotateAddTargets(TweenRecord& r) {
  RotateData* turn = DataOf<RotateData>();
  if (!turn) return;
  engine::Transform& transform = this->transform();
  r.preUpdate = transform.eulerAngles();
  turn->now = EaseStep(r, turn->from, turn->to);
  // Turns by this step's share only, so other turns of the same object add up with it.
  transform.Rotate(turn->now - turn->previous, space);
  turn->previous = turn->now;
  if (physics) {
    if (engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>())
      body->MoveRotation(RotationOf(transform.eulerAngles()));
  }
}
