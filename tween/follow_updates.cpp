// Immediate follow updates: values and objects step towards a target on each call.
// Placeholder definitions until they are built: each operation reports that it is not available.
#include "tween/slider_tween.h"

namespace {
// Takes the bare method name and adds the class prefix itself, so "MoveUpdate" logs "  Error:
// SliderTween::MoveUpdate is not available yet!".
void NotAvailable(const char* operation) {
  // The std::string must come first: two character pointers cannot be joined with +.
  engine::Debug::LogError(std::string("  Error: SliderTween::") + operation + " is not available yet!");
}
}  // namespace

// Hands back its input, so 3 towards 10 stays 3: a caller storing the result keeps its value, and
// a loop waiting to reach the target would not finish.
float SliderTween::FloatUpdate(float currentValue, float, float) { NotAvailable("FloatUpdate"); return currentValue; }
engine::Vector2 SliderTween::Vector2Update(engine::Vector2 currentValue, engine::Vector2, float) {
  NotAvailable("Vector2Update");
  return currentValue;
}
engine::Vector3 SliderTween::Vector3Update(engine::Vector3 currentValue, engine::Vector3, float) {
  NotAvailable("Vector3Update");
  return currentValue;
}
engine::Rect SliderTween::RectUpdate(engine::Rect currentValue, engine::Rect, float) {
  NotAvailable("RectUpdate");
  return currentValue;
}
// The object and arguments are unnamed because nothing reads them; the object stays as it was.
void SliderTween::RotateUpdate(engine::GameObject&, const Table&) { NotAvailable("RotateUpdate"); }
void SliderTween::RotateUpdate(engine::GameObject&, engine::Vector3, float) { NotAvailable("RotateUpdate"); }
void SliderTween::ScaleUpdate(engine::GameObject&, const Table&) { NotAvailable("ScaleUpdate"); }
void SliderTween::ScaleUpdate(engine::GameObject&, engine::Vector3, float) { NotAvailable("ScaleUpdate"); }
void SliderTween::MoveUpdate(engine::GameObject&, const Table&) { NotAvailable("MoveUpdate"); }
void SliderTween::MoveUpdate(engine::GameObject&, engine::Vector3, float) { NotAvailable("MoveUpdate"); }
// Both overloads log the same name, so the message does not tell the table form from the vector
// form.
void SliderTween::LookUpdate(engine::GameObject&, const Table&) { NotAvailable("LookUpdate"); }
void SliderTween::LookUpdate(engine::GameObject&, engine::Vector3, float) { NotAvailable("LookUpdate"); }
