// Target dispatch (the table from a tween's type and method to its generate and apply steps) and
// value tweens, which animate a number, Vector2, Vector3 or Rect and hand it to a callback.
#include <cmath>

#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

// One row of target dispatch: a type and method (and, for the path row, a "path" in the table)
// select the generate step run once at the start and the apply step run on every update.
struct SliderTween::TargetKind {
  std::string_view type;
  std::string_view method;
  bool needsPath;
  void (SliderTween::*generate)();
  ApplyTween apply;
};

void SliderTween::GenerateTargets() {
  // In the order the rows are tried within each type.
  static constexpr TargetKind kKinds[] = {
      {"move", "to", true, &SliderTween::GenerateMoveToPathTargets, &SliderTween::ApplyMoveToPathTargets},
      {"move", "to", false, &SliderTween::GenerateMoveToTargets, &SliderTween::ApplyMoveToTargets},
      {"move", "by", false, &SliderTween::GenerateMoveByTargets, &SliderTween::ApplyMoveByTargets},
      {"move", "add", false, &SliderTween::GenerateMoveByTargets, &SliderTween::ApplyMoveByTargets},
      {"value", "float", false, &SliderTween::GenerateFloatTargets, &SliderTween::ApplyFloatTargets},
      {"value", "vector2", false, &SliderTween::GenerateVector2Targets, &SliderTween::ApplyVector2Targets},
      {"value", "vector3", false, &SliderTween::GenerateVector3Targets, &SliderTween::ApplyVector3Targets},
      {"value", "rect", false, &SliderTween::GenerateRectTargets, &SliderTween::ApplyRectTargets},
      {"scale", "to", false, &SliderTween::GenerateScaleToTargets, &SliderTween::ApplyScaleToTargets},
      {"scale", "by", false, &SliderTween::GenerateScaleByTargets, &SliderTween::ApplyScaleToTargets},
      {"scale", "add", false, &SliderTween::GenerateScaleAddTargets, &SliderTween::ApplyScaleToTargets},
      {"punch", "position", false, &SliderTween::GeneratePunchPositionTargets, &SliderTween::ApplyPunchPositionTargets},
      {"punch", "rotation", false, &SliderTween::GeneratePunchRotationTargets, &SliderTween::ApplyPunchRotationTargets},
      {"punch", "scale", false, &SliderTween::GeneratePunchScaleTargets, &SliderTween::ApplyPunchScaleTargets},
      {"rotate", "to", false, &SliderTween::GenerateRotateToTargets, &SliderTween::ApplyRotateToTargets},
      {"rotate", "add", false, &SliderTween::GenerateRotateAddTargets, &SliderTween::ApplyRotateAddTargets},
      {"rotate", "by", false, &SliderTween::GenerateRotateByTargets, &SliderTween::ApplyRotateAddTargets},
      {"shake", "position", false, &SliderTween::GenerateShakePositionTargets, &SliderTween::ApplyShakePositionTargets},
      {"shake", "scale", false, &SliderTween::GenerateShakeScaleTargets, &SliderTween::ApplyShakeScaleTargets},
      {"shake", "rotation", false, &SliderTween::GenerateShakeRotationTargets, &SliderTween::ApplyShakeRotationTargets},
      {"look", "to", false, &SliderTween::GenerateLookToTargets, &SliderTween::ApplyLookToTargets},
  };
  for (const TargetKind& kind : kKinds) {
    if (kind.type != type || kind.method != method) continue;
    if (kind.needsPath && !tweenArguments->Contains("path")) continue;
    // Installed first, so a generate step that gives up can clear it again.
    apply = kind.apply;
    (this->*kind.generate)();
    if (!(time >= 0.0f)) time = 0.0f;
    return;
  }
  engine::Debug::LogError("  Error: SliderTween cannot tween type '" + type + "' with method '" + method +
                              "'; the tween is dropped!",
                          this);
  apply = nullptr;
  Dispose(EndReason::unusable);
}

// ---------------------------------------------------------------------------------------------
// Value tweens

void SliderTween::ValueTo(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return;
  if (!table->Contains("onupdate") || !table->Contains("from") || !table->Contains("to")) {
    engine::Debug::LogError(
        "  Error: ValueTo() requires an 'onupdate' callback function and a 'from' and 'to' property.  The "
        "supplied 'onupdate' callback must accept a single argument that is the same type as the supplied "
        "'from' and 'to' properties!");
    return;
  }
  table->Set("type", "value");
  const BoxedValue& from = *table->Find("from");
  const char* kind = nullptr;
  if (std::holds_alternative<engine::Vector2>(from)) {
    kind = "vector2";
  } else if (std::holds_alternative<engine::Vector3>(from)) {
    kind = "vector3";
  } else if (std::holds_alternative<engine::Rect>(from)) {
    kind = "rect";
  } else if (std::holds_alternative<float>(from)) {
    kind = "float";
  }
  // Any other kind of "from" starts nothing, without a word.
  if (!kind) return;
  if (table->Find("to")->index() != from.index()) {
    engine::Debug::LogError("  Error: ValueTo() on '" + target.name() +
                            "' needs a 'to' of the same type as 'from'; no tween starts!");
    return;
  }
  table->Set("method", kind);
  if (!table->Contains("easetype")) table->Set("easetype", EaseType::linear);
  Launch(target, table);
}

namespace {
// The value under the key when it is a T (the caller may have changed the table since ValueTo).
template <class T>
T ValueOr(const tween::ArgumentTable& table, std::string_view key, T fallback) {
  const T* value = table.Get<T>(key);
  return value ? *value : fallback;
}

// The "speed" of the table when usable; a speed that is not a positive number is reported once
// and the duration stays that of "time".
bool UsableSpeed(const tween::ArgumentTable& table, float& speed, const engine::Object* context) {
  const tween::BoxedValue* value = table.Find("speed");
  if (!value) return false;
  const auto* number = std::get_if<float>(value);
  if (number && *number > 0.0f) {
    speed = *number;
    return true;
  }
  engine::Debug::LogWarning(" : Unsupported speed supplied! The time will be used.", context);
  return false;
}
}  // namespace

void SliderTween::GenerateFloatTargets() {
  const float from = ValueOr(*tweenArguments, "from", 0.0f);
  floats = {from, ValueOr(*tweenArguments, "to", from), from};
  float speed = 0;
  if (UsableSpeed(*tweenArguments, speed, this)) time = std::fabs(floats[0] - floats[1]) / speed;
}

void SliderTween::GenerateVector2Targets() {
  const engine::Vector2 from = ValueOr(*tweenArguments, "from", engine::Vector2{});
  vector2s = {from, ValueOr(*tweenArguments, "to", from), from};
  float speed = 0;
  if (UsableSpeed(*tweenArguments, speed, this)) time = engine::Vector2::Distance(vector2s[0], vector2s[1]) / speed;
}

void SliderTween::GenerateVector3Targets() {
  const engine::Vector3 from = ValueOr(*tweenArguments, "from", engine::Vector3{});
  vector3s = {from, ValueOr(*tweenArguments, "to", from), from};
  float speed = 0;
  if (UsableSpeed(*tweenArguments, speed, this)) time = engine::Vector3::Distance(vector3s[0], vector3s[1]) / speed;
}

// A Rect tween's duration always comes from "time"; "speed" is not read.
void SliderTween::GenerateRectTargets() {
  const engine::Rect from = ValueOr(*tweenArguments, "from", engine::Rect{});
  rects = {from, ValueOr(*tweenArguments, "to", from), from};
}

template <class T>
void SliderTween::StoreUpdateParams(const T& value) {
  ArgumentTable& table = *tweenArguments;
  if (updateParamsIndex_ >= 0 && updateParamsVersion_ == tableVersion_) {
    table.OverwriteAt(static_cast<std::size_t>(updateParamsIndex_), value);
    return;
  }
  table.Set("onupdateparams", value);
  updateParamsIndex_ = table.IndexOf("onupdateparams");
  updateParamsVersion_ = tableVersion_;
}

void SliderTween::ApplyFloatTargets() {
  floats[2] = EaseValue(floats[0], floats[1], StepFraction());
  StoreUpdateParams(percentage == 1.0f ? floats[1] : floats[2]);
}

void SliderTween::ApplyVector2Targets() {
  const float k = StepFraction();
  vector2s[2] = {EaseValue(vector2s[0].x, vector2s[1].x, k), EaseValue(vector2s[0].y, vector2s[1].y, k)};
  StoreUpdateParams(percentage == 1.0f ? vector2s[1] : vector2s[2]);
}

void SliderTween::ApplyVector3Targets() {
  vector3s[2] = EaseStep(vector3s[0], vector3s[1]);
  StoreUpdateParams(percentage == 1.0f ? vector3s[1] : vector3s[2]);
}

void SliderTween::ApplyRectTargets() {
  const engine::Rect& a = rects[0];
  const engine::Rect& b = rects[1];
  const float k = StepFraction();
  rects[2] = {EaseValue(a.x, b.x, k), EaseValue(a.y, b.y, k), EaseValue(a.width, b.width, k),
              EaseValue(a.height, b.height, k)};
  StoreUpdateParams(percentage == 1.0f ? rects[1] : rects[2]);
}
