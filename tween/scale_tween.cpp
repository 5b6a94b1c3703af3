// Scale tweens: local scale to, from, by a factor and by an amount.
// Placeholder definitions until this kind is built: each operation reports that it is not available.
#include "tween/slider_tween.h"

namespace {
void NotAvailable(const char* operation) {
  engine::Debug::LogError(std::string("  Error: SliderTween::") + operation + " is not available yet!");
}
}  // namespace

void SliderTween::ScaleTo(engine::GameObject&, engine::Vector3, float) { NotAvailable("ScaleTo"); }
void SliderTween::ScaleTo(engine::GameObject&, const Table&) { NotAvailable("ScaleTo"); }
void SliderTween::ScaleFrom(engine::GameObject&, engine::Vector3, float) { NotAvailable("ScaleFrom"); }
void SliderTween::ScaleFrom(engine::GameObject&, const Table&) { NotAvailable("ScaleFrom"); }
void SliderTween::ScaleAdd(engine::GameObject&, engine::Vector3, float) { NotAvailable("ScaleAdd"); }
void SliderTween::ScaleAdd(engine::GameObject&, const Table&) { NotAvailable("ScaleAdd"); }
void SliderTween::ScaleBy(engine::GameObject&, engine::Vector3, float) { NotAvailable("ScaleBy"); }
void SliderTween::ScaleBy(engine::GameObject&, const Table&) { NotAvailable("ScaleBy"); }

void SliderTween::GenerateScaleToTargets() {}
void SliderTween::GenerateScaleByTargets() {}
void SliderTween::GenerateScaleAddTargets() {}
void SliderTween::ApplyScaleToTargets() {}
