// Shake tweens: decaying random offsets of position, scale or rotation.
// Placeholder definitions until this kind is built: each operation reports that it is not available.
#include "tween/slider_tween.h"

namespace {
void NotAvailable(const char* operation) {
  engine::Debug::LogError(std::string("  Error: SliderTween::") + operation + " is not available yet!");
}
}  // namespace

void SliderTween::ShakePosition(engine::GameObject&, engine::Vector3, float) { NotAvailable("ShakePosition"); }
void SliderTween::ShakePosition(engine::GameObject&, const Table&) { NotAvailable("ShakePosition"); }
void SliderTween::ShakeScale(engine::GameObject&, engine::Vector3, float) { NotAvailable("ShakeScale"); }
void SliderTween::ShakeScale(engine::GameObject&, const Table&) { NotAvailable("ShakeScale"); }
void SliderTween::ShakeRotation(engine::GameObject&, engine::Vector3, float) { NotAvailable("ShakeRotation"); }
void SliderTween::ShakeRotation(engine::GameObject&, const Table&) { NotAvailable("ShakeRotation"); }

void SliderTween::GenerateShakePositionTargets() {}
void SliderTween::GenerateShakeScaleTargets() {}
void SliderTween::GenerateShakeRotationTargets() {}
void SliderTween::ApplyShakePositionTargets() {}
void SliderTween::ApplyShakeScaleTargets() {}
void SliderTween::ApplyShakeRotationTargets() {}
