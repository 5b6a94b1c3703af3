// Punch tweens: a short, decaying swing of position, rotation or local scale that comes back to
// rest. Position and rotation punches add each step's change, so they combine with other motion.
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

// The amplitude per axis: "amount" when it is a Vector3, else "x", "y", "z" one by one; values of
// another kind are reported and count as absent (amplitude 0 on that axis).
Vector3 ReadAmplitude(const ArgumentTable& table, std::string_view operation, const engine::GameObject& object) {
  if (const BoxedValue* amount = table.Find("amount")) {
    if (const auto* vector = std::get_if<Vector3>(amount)) return *vector;
    WarnIgnored(operation, object, "amount", "a Vector3");
  }
  static constexpr std::string_view kAxes[] = {"x", "y", "z"};
  Vector3 amplitude;
  for (int axis = 0; axis < 3; ++axis) {
    const BoxedValue* value = table.Find(kAxes[axis]);
    if (!value) continue;
    if (const auto* number = std::get_if<float>(value)) {
      amplitude[axis] = *number;
    } else {
      WarnIgnored(operation, object, kAxes[axis], "a number");
    }
  }
  return amplitude;
}

// Writes the kind into a cleaned table and launches it; punches always use their own curve.
SliderTween::Handle LaunchPunch(engine::GameObject& target, const SliderTween::Table& table, const char* method) {
  table->Set("type", std::string("punch"));
  table->Set("method", std::string(method));
  table->Set("easetype", SliderTween::EaseType::punch);
  return SliderTween::Launch(target, table);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public operations

SliderTween::Handle SliderTween::PunchPosition(engine::GameObject& target, engine::Vector3 amount, float time) {
  return PunchPosition(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::PunchPosition(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  return LaunchPunch(target, table, "position");
}

SliderTween::Handle SliderTween::PunchRotation(engine::GameObject& target, engine::Vector3 amount, float time) {
  return PunchRotation(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::PunchRotation(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  return LaunchPunch(target, table, "rotation");
}

SliderTween::Handle SliderTween::PunchScale(engine::GameObject& target, engine::Vector3 amount, float time) {
  return PunchScale(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::PunchScale(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  return LaunchPunch(target, table, "scale");
}

// ---------------------------------------------------------------------------------------------
// The curve, generate and apply steps

namespace {
using tween::easing::punch;

// This update's offset for the amplitude at progress p; an axis of amplitude 0 stays untouched.
void PunchOffset(Vector3 amplitude, float p, Vector3& offset) {
  for (int axis = 0; axis < 3; ++axis) {
    const float a = amplitude[axis];
    if (a > 0.0f) {
      offset[axis] = punch(a, p);
    } else if (a < 0.0f) {
      offset[axis] = -punch(-a, p);
    }
  }
}
}  // namespace

float SliderTween::punch(float amplitude, float value) { return tween::easing::punch(amplitude, value); }

void tween::TweenState::GeneratePunchPositionTargets(TweenRecord&) {
  PunchData& punch = data.emplace<PunchData>();
  punch.start = transform().eulerAngles();
  punch.amplitude = ReadAmplitude(*tweenArguments, "PunchPosition", gameObject());
}

void tween::TweenState::GeneratePunchRotationTargets(TweenRecord&) {
  data.emplace<PunchData>().amplitude = ReadAmplitude(*tweenArguments, "PunchRotation", gameObject());
}

void tween::TweenState::GeneratePunchScaleTargets(TweenRecord&) {
  PunchData& punch = data.emplace<PunchData>();
  punch.start = transform().localScale();
  punch.amplitude = ReadAmplitude(*tweenArguments, "PunchScale", gameObject());
}

void tween::TweenState::ApplyPunchPositionTargets(TweenRecord& r) {
  PunchData* punch = DataOf<PunchData>();
  if (!punch) return;
  engine::Transform& transform = this->transform();
  r.preUpdate = transform.position();
  const bool facing = FacesLookTarget(punch->look);
  // While the object turns to its look target, the swing keeps the axes it started with.
  const engine::Quaternion rotation = transform.rotation();
  if (facing) transform.SetEulerAngles(punch->start);

  PunchOffset(punch->amplitude, r.percentage, punch->offset);
  PlaceBy(transform, punch->offset - punch->previous, space);
  punch->previous = punch->offset;

  if (facing) transform.SetRotation(rotation);
  if (physics) {
    if (engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>()) body->MovePosition(transform.position());
  }
}

void tween::TweenState::ApplyPunchRotationTargets(TweenRecord& r) {
  PunchData* punch = DataOf<PunchData>();
  if (!punch) return;
  engine::Transform& transform = this->transform();
  r.preUpdate = transform.eulerAngles();
  PunchOffset(punch->amplitude, r.percentage, punch->offset);
  transform.Rotate(punch->offset - punch->previous, space);
  punch->previous = punch->offset;
  if (physics) {
    if (engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>())
      body->MoveRotation(engine::Quaternion::Euler(transform.eulerAngles()));
  }
}

void tween::TweenState::ApplyPunchScaleTargets(TweenRecord& r) {
  PunchData* punch = DataOf<PunchData>();
  if (!punch) return;
  PunchOffset(punch->amplitude, r.percentage, punch->offset);
  transform().SetLocalScale(punch->start + punch->offset);
}
