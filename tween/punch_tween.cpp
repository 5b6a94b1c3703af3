// Punch tweens: decaying swings of position, rotation or scale that come back to rest.
// Placeholder definitions until this kind is built: each operation reports that it is not available.
#include "tween/slider_tween.h"

namespace {
void NotAvailable(const char* operation) {
  engine::Debug::LogError(std::string("  Error: SliderTween::") + operation + " is not available yet!");
}
}  // namespace

void SliderTween::PunchPosition(engine::GameObject&, engine::Vector3, float) { NotAvailable("PunchPosition"); }
void SliderTween::PunchPosition(engine::GameObject&, const Table&) { NotAvailable("PunchPosition"); }
void SliderTween::PunchRotation(engine::GameObject&, engine::Vector3, float) { NotAvailable("PunchRotation"); }
void SliderTween::PunchRotation(engine::GameObject&, const Table&) { NotAvailable("PunchRotation"); }
void SliderTween::PunchScale(engine::GameObject&, engine::Vector3, float) { NotAvailable("PunchScale"); }
void SliderTween::PunchScale(engine::GameObject&, const Table&) { NotAvailable("PunchScale"); }

void SliderTween::GeneratePunchPositionTargets() {}
void SliderTween::GeneratePunchRotationTargets() {}
void SliderTween::GeneratePunchScaleTargets() {}
void SliderTween::ApplyPunchPositionTargets() {}
void SliderTween::ApplyPunchRotationTargets() {}
void SliderTween::ApplyPunchScaleTargets() {}
float SliderTween::punch(float, float) { return 0; }
