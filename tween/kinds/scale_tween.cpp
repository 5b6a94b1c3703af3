// Scale tweens: the local scale to a scale, back from a scale, by factors or by amounts, timed by
// "time" or "speed". They always work on the local scale and never drive a rigid body.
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

// How "x", "y", "z" change one component of the end scale.
enum class AxisRule { Replace, Multiply, Add };

// Changes only the axes that ReadNumber finds a value for, so the caller must fill the scale with
// the starting values first. With a scale of (2, 2, 2) and only "x" given as 3, Replace yields (3,
// 2, 2), Multiply (6, 2, 2) and Add (5, 2, 2).
void ApplyAxisKeys(const tween::TweenSettings& table, Vector3& scale, AxisRule rule, std::string_view operation,
                   const engine::GameObject& object) {
  static constexpr KnownKey kAxes[] = {KnownKey::x, KnownKey::y, KnownKey::z};
  for (int axis = 0; axis < 3; ++axis) {
    const float* value = ReadNumber(table, kAxes[axis], operation, object);
    if (!value) continue;
    switch (rule) {
      case AxisRule::Replace: scale[axis] = *value; break;
      case AxisRule::Multiply: scale[axis] *= *value; break;
      case AxisRule::Add: scale[axis] += *value; break;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public operations

SliderTween::Handle SliderTween::ScaleTo(engine::GameObject& target, engine::Vector3 scale, float time) {
  return ScaleTo(target, Set("scale", scale, "time", time));
}

SliderTween::Handle SliderTween::ScaleTo(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  // Without a table the call ends here with an empty handle, before anything is launched.
  if (!table) return {};
  // A transform as goal is read now.
  TakeGoalFromTransform(*table, KnownKey::scale);
  return LaunchKind(target, table, "scale", "to");
}

SliderTween::Handle SliderTween::ScaleFrom(engine::GameObject& target, engine::Vector3 scale, float time) {
  return ScaleFrom(target, Set("scale", scale, "time", time));
}

// Runs as a ScaleTo in reverse: the object jumps to the given scale and its former scale becomes
// the goal. An object at (1, 1, 1) called with "x" as 3 is set to (3, 1, 1) at once, and the
// launched tween leads back to (1, 1, 1).
SliderTween::Handle SliderTween::ScaleFrom(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  engine::Transform& transform = target.transform();
  // Has to be read before SetLocalScale below, which overwrites the only other copy of it.
  const Vector3 former = transform.localScale();
  Vector3 shown = former;
  if (const BoxedValue* scale = table->Find("scale")) {
    // A handle that holds no transform matches neither branch and ends in the warning, with the
    // shown scale still equal to the former one.
    if (const auto* goal = std::get_if<TransformHandle>(scale); goal && goal->get()) {
      shown = goal->get()->localScale();
    } else if (const auto* value = std::get_if<Vector3>(scale)) {
      shown = *value;
    } else {
      WarnIgnored("ScaleFrom", target, "scale", "a Vector3 or a transform");
    }
  } else {
    ApplyAxisKeys(*table, shown, AxisRule::Replace, "ScaleFrom", target);
  }
  // The change is made at call time, before any delay; the tween then grows back.
  transform.SetLocalScale(shown);
  // Replaces the caller's starting scale with the goal. Any "x", "y" or "z" left in the table no
  // longer counts, because GenerateScaleToTargets looks at those keys only when "scale" is absent.
  table->Set("scale", former);
  return LaunchKind(target, table, "scale", "to");
}

SliderTween::Handle SliderTween::ScaleAdd(engine::GameObject& target, engine::Vector3 amount, float time) {
  return ScaleAdd(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::ScaleAdd(engine::GameObject& target, const Table& setValues) {
  return CleanAndLaunch(target, setValues, "scale", "add");
}

SliderTween::Handle SliderTween::ScaleBy(engine::GameObject& target, engine::Vector3 amount, float time) {
  return ScaleBy(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::ScaleBy(engine::GameObject& target, const Table& setValues) {
  return CleanAndLaunch(target, setValues, "scale", "by");
}

// ---------------------------------------------------------------------------------------------
// Generate and apply steps

void tween::TweenState::GenerateScaleToTargets(TweenRecord& r) {
  const TweenSettings table(*tweenArguments);
  ScaleData& scale = data.emplace<ScaleData>();
  // The end begins as a copy of the start, so an axis without a value stays as it is.
  scale.from = scale.to = scale.now = transform().localScale();
  if (table.Contains("scale")) {
    // Any other kind of value runs the tween's time without changing the scale.
    if (const Vector3* end = ReadVector(table, KnownKey::scale, "ScaleTo", gameObject())) scale.to = *end;
  } else {
    ApplyAxisKeys(table, scale.to, AxisRule::Replace, "ScaleTo", gameObject());
  }
  // Comes last because the distance needs the finished end scale: from (1, 1, 1) to (4, 5, 1) it
  // is 5.
  r.time = TimeForSpeed(table, Vector3::Distance(scale.from, scale.to), r.time, "ScaleTo", gameObject());
}

// Turns factors into an absolute end scale: (2, 1, 1) by (3, 0.5, 1) ends at (6, 0.5, 1). Unlike
// ScaleTo, an "amount" that ReadVector yields nothing for falls back to the axis keys.
void tween::TweenState::GenerateScaleByTargets(TweenRecord& r) {
  const TweenSettings table(*tweenArguments);
  ScaleData& scale = data.emplace<ScaleData>();
  scale.from = scale.to = scale.now = transform().localScale();
  if (const Vector3* amount = ReadVector(table, KnownKey::amount, "ScaleBy", gameObject())) {
    scale.to = Vector3::Scale(scale.from, *amount);
  } else {
    ApplyAxisKeys(table, scale.to, AxisRule::Multiply, "ScaleBy", gameObject());
  }
  r.time = TimeForSpeed(table, Vector3::Distance(scale.from, scale.to), r.time, "ScaleBy", gameObject());
}

// Here the amounts are summed with the start, so (2, 1, 1) plus (0.5, 0, 1) ends at (2.5, 1, 2),
// and an amount of 0 keeps an axis unchanged.
void tween::TweenState::GenerateScaleAddTargets(TweenRecord& r) {
  const TweenSettings table(*tweenArguments);
  ScaleData& scale = data.emplace<ScaleData>();
  scale.from = scale.to = scale.now = transform().localScale();
  if (const Vector3* amount = ReadVector(table, KnownKey::amount, "ScaleAdd", gameObject())) {
    scale.to = scale.from + *amount;
  } else {
    ApplyAxisKeys(table, scale.to, AxisRule::Add, "ScaleAdd", gameObject());
  }
  r.time = TimeForSpeed(table, Vector3::Distance(scale.from, scale.to), r.time, "ScaleAdd", gameObject());
}

// Writes an absolute scale rather than a step's difference, so a change made to the local scale by
// other code between updates is overwritten. This fits factors and amounts too, since their
// generate steps have already worked out the end scale.
void tween::TweenState::ApplyScaleToTargets(TweenRecord& r) {
  ScaleData* scale = DataOf<ScaleData>();
  if (!scale) return;
  scale->now = EaseStep(r, scale->from, scale->to);
  // The run ends exactly on the end scale, whatever the curve returns at 1.
  transform().SetLocalScale(r.percentage == 1.0f ? scale->to : scale->now);
}
