// Shake tweens: every update puts the position, local scale or rotation back to its start value
// and adds a fresh random offset whose range shrinks from the full amplitude to nothing.
#include <string>

#include "tween/kinds/kind_support.h"
#include "tween/slider_tween.h"
#include "tween/core/tween_state.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Vector3;

// Per-axis amplitude: "amount" when present, else "x", "y", "z" (an axis not given is 0).
// Values of another kind are reported and count as 0, so the shake holds still there.
Vector3 ShakeAmplitude(const tween::TweenSettings& table, const engine::Object* context) {
  if (const tween::BoxedValue* amount = table.Find("amount")) {
    if (const auto* v = std::get_if<Vector3>(amount)) return *v;
    engine::Debug::LogError("  Error: A shake needs 'amount' to be a Vector3; the object is held still!", context);
    return Vector3{};
  }
  Vector3 amplitude;
  static constexpr const char* kAxes[] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    const tween::BoxedValue* value = table.Find(kAxes[i]);
    if (!value) continue;
    if (const auto* number = std::get_if<float>(value)) {
      amplitude[i] = *number;
    } else {
      engine::Debug::LogWarning(std::string(" : Unsupported ") + kAxes[i] + " supplied! That axis will not shake.",
                                context);
    }
  }
  return amplitude;
}

// This update's offset: for x, then y, then z, one draw from the shared generator within
// plus or minus the amplitude times what is left of the run.
Vector3 DrawOffset(Vector3 amplitude, float percentage) {
  const float remaining = 1.0f - percentage;
  Vector3 offset;
  for (int i = 0; i < 3; ++i) {
    const float range = remaining * amplitude[i];
    offset[i] = engine::Random::Range(-range, range);
  }
  return offset;
}

}  // namespace

SliderTween::Handle SliderTween::ShakePosition(engine::GameObject& target, Vector3 amount, float time) {
  return ShakePosition(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::ShakePosition(engine::GameObject& target, const Table& setValues) {
  return tween::kinds::CleanAndLaunch(target, setValues, "shake", "position");
}

SliderTween::Handle SliderTween::ShakeScale(engine::GameObject& target, Vector3 amount, float time) {
  return ShakeScale(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::ShakeScale(engine::GameObject& target, const Table& setValues) {
  return tween::kinds::CleanAndLaunch(target, setValues, "shake", "scale");
}

SliderTween::Handle SliderTween::ShakeRotation(engine::GameObject& target, Vector3 amount, float time) {
  return ShakeRotation(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::ShakeRotation(engine::GameObject& target, const Table& setValues) {
  return tween::kinds::CleanAndLaunch(target, setValues, "shake", "rotation");
}

void tween::TweenState::GenerateShakePositionTargets(TweenRecord& r) {
  const engine::Transform& self = transform();
  data.emplace<ShakeData>(ShakeData{r.isLocal ? self.localPosition() : self.position(),
                                    ShakeAmplitude(*tweenArguments, context()), Vector3{}});
}

void tween::TweenState::GenerateShakeScaleTargets(TweenRecord&) {
  data.emplace<ShakeData>(ShakeData{transform().localScale(), ShakeAmplitude(*tweenArguments, context()), Vector3{}});
}

void tween::TweenState::GenerateShakeRotationTargets(TweenRecord&) {
  data.emplace<ShakeData>(ShakeData{transform().eulerAngles(), ShakeAmplitude(*tweenArguments, context()), Vector3{}});
}

void tween::TweenState::ApplyShakePositionTargets(TweenRecord& r) {
  ShakeData* shake = DataOf<ShakeData>();
  if (!shake) return;
  engine::Transform& self = transform();
  r.preUpdate = r.isLocal ? self.localPosition() : self.position();
  // From where it started, then by the offset drawn for this step.
  PlaceAt(self, shake->start, r.isLocal);
  shake->offset = DrawOffset(shake->amplitude, r.percentage);
  PlaceAt(self, CurrentPosition(self, r.isLocal) + shake->offset, r.isLocal);
  if (physics) {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->MovePosition(self.position());
  }
}

void tween::TweenState::ApplyShakeScaleTargets(TweenRecord& r) {
  ShakeData* shake = DataOf<ShakeData>();
  if (!shake) return;
  engine::Transform& self = transform();
  self.SetLocalScale(shake->start);
  shake->offset = DrawOffset(shake->amplitude, r.percentage);
  self.SetLocalScale(self.localScale() + shake->offset);
}

void tween::TweenState::ApplyShakeRotationTargets(TweenRecord& r) {
  ShakeData* shake = DataOf<ShakeData>();
  if (!shake) return;
  engine::Transform& self = transform();
  r.preUpdate = self.eulerAngles();
  self.SetEulerAngles(shake->start);
  shake->offset = DrawOffset(shake->amplitude, r.percentage);
  self.Rotate(shake->offset, space);
  if (physics) {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
      body->MoveRotation(engine::Quaternion::Euler(self.eulerAngles()));
    }
  }
}
