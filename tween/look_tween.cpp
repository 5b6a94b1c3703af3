// Look tweens: turn to face a point or transform, or back from it.
// Placeholder definitions until this kind is built: each operation reports that it is not available.
#include "tween/slider_tween.h"

namespace {
void NotAvailable(const char* operation) {
  engine::Debug::LogError(std::string("  Error: SliderTween::") + operation + " is not available yet!");
}
}  // namespace

void SliderTween::LookTo(engine::GameObject&, engine::Vector3, float) { NotAvailable("LookTo"); }
void SliderTween::LookTo(engine::GameObject&, const Table&) { NotAvailable("LookTo"); }
void SliderTween::LookFrom(engine::GameObject&, engine::Vector3, float) { NotAvailable("LookFrom"); }
void SliderTween::LookFrom(engine::GameObject&, const Table&) { NotAvailable("LookFrom"); }

void SliderTween::GenerateLookToTargets() {}
void SliderTween::ApplyLookToTargets() {}
