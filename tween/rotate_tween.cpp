// Rotate tweens: Euler angles to, from, by degrees and by whole turns.
// Placeholder definitions until this kind is built: each operation reports that it is not available.
#include "tween/slider_tween.h"

namespace {
void NotAvailable(const char* operation) {
  engine::Debug::LogError(std::string("  Error: SliderTween::") + operation + " is not available yet!");
}
}  // namespace

void SliderTween::RotateTo(engine::GameObject&, engine::Vector3, float) { NotAvailable("RotateTo"); }
void SliderTween::RotateTo(engine::GameObject&, const Table&) { NotAvailable("RotateTo"); }
void SliderTween::RotateFrom(engine::GameObject&, engine::Vector3, float) { NotAvailable("RotateFrom"); }
void SliderTween::RotateFrom(engine::GameObject&, const Table&) { NotAvailable("RotateFrom"); }
void SliderTween::RotateAdd(engine::GameObject&, engine::Vector3, float) { NotAvailable("RotateAdd"); }
void SliderTween::RotateAdd(engine::GameObject&, const Table&) { NotAvailable("RotateAdd"); }
void SliderTween::RotateBy(engine::GameObject&, engine::Vector3, float) { NotAvailable("RotateBy"); }
void SliderTween::RotateBy(engine::GameObject&, const Table&) { NotAvailable("RotateBy"); }

void SliderTween::GenerateRotateToTargets() {}
void SliderTween::ApplyRotateToTargets() {}
void SliderTween::GenerateRotateAddTargets() {}
void SliderTween::GenerateRotateByTargets() {}
void SliderTween::ApplyRotateAddTargets() {}
