// The kinds' phases (the kind a type and method name, and one switch per phase over it) and
// value tweens, which animate a number, Vector2, Vector3 or Rect and hand it to a callback.
#include <cmath>
#include <span>

#include "tween/slider_tween.h"
#include "tween/tween_state.h"
#include "tween/tween_system.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

tween::Kind tween::KindOf(std::string_view type, std::string_view method, bool hasPath) {
  struct Row {
    std::string_view method;
    Kind kind;
  };
  // The methods of each type, found by the type's text first (a launch reads this once).
  static constexpr Row kMove[] = {{"to", Kind::moveTo}, {"by", Kind::moveBy}, {"add", Kind::moveAdd}};
  static constexpr Row kValue[] = {{"float", Kind::valueFloat},
                                   {"vector2", Kind::valueVector2},
                                   {"vector3", Kind::valueVector3},
                                   {"rect", Kind::valueRect}};
  static constexpr Row kScale[] = {{"to", Kind::scaleTo}, {"by", Kind::scaleBy}, {"add", Kind::scaleAdd}};
  static constexpr Row kPunch[] = {
      {"position", Kind::punchPosition}, {"rotation", Kind::punchRotation}, {"scale", Kind::punchScale}};
  static constexpr Row kRotate[] = {{"to", Kind::rotateTo}, {"add", Kind::rotateAdd}, {"by", Kind::rotateBy}};
  static constexpr Row kShake[] = {
      {"position", Kind::shakePosition}, {"scale", Kind::shakeScale}, {"rotation", Kind::shakeRotation}};
  static constexpr Row kLook[] = {{"to", Kind::lookTo}};
  static constexpr Row kSequence[] = {{"parts", Kind::sequence}};
  static constexpr Row kSpring[] = {{"position", Kind::springPosition}, {"scale", Kind::springScale},
                                    {"rotation", Kind::springRotation}, {"float", Kind::springFloat},
                                    {"vector2", Kind::springVector2},   {"vector3", Kind::springVector3}};
  static constexpr Row kDecay[] = {{"position", Kind::decayPosition}};
  std::span<const Row> rows;
  if (type == "move") {
    rows = kMove;
  } else if (type == "value") {
    rows = kValue;
  } else if (type == "scale") {
    rows = kScale;
  } else if (type == "punch") {
    rows = kPunch;
  } else if (type == "rotate") {
    rows = kRotate;
  } else if (type == "shake") {
    rows = kShake;
  } else if (type == "look") {
    rows = kLook;
  } else if (type == "sequence") {
    rows = kSequence;
  } else if (type == "spring") {
    rows = kSpring;
  } else if (type == "decay") {
    rows = kDecay;
  }
  for (const Row& row : rows)
    if (row.method == method) return row.kind == Kind::moveTo && hasPath ? Kind::moveToPath : row.kind;
  return Kind::none;
}

void tween::TweenState::GenerateTargets(TweenRecord& r) {
  // A move to a point follows a path when its table holds one as it starts.
  if (kind == Kind::moveTo || kind == Kind::moveToPath)
    kind = tweenArguments->Contains(KnownKey::path) ? Kind::moveToPath : Kind::moveTo;
  // Set first, so a generate step that gives up can clear it again.
  sampling = kind != Kind::none;
  switch (kind) {
    case Kind::none:
      engine::Debug::LogError("  Error: SliderTween cannot tween type '" + type.str() + "' with method '" +
                                  method.str() + "'; the tween is dropped!",
                              context());
      owner().Dispose(EndReason::unusable);
      return;
    case Kind::moveTo: GenerateMoveToTargets(r); break;
    case Kind::moveToPath: GenerateMoveToPathTargets(r); break;
    case Kind::moveBy:
    case Kind::moveAdd: GenerateMoveByTargets(r); break;
    case Kind::valueFloat: GenerateFloatTargets(r); break;
    case Kind::valueVector2: GenerateVector2Targets(r); break;
    case Kind::valueVector3: GenerateVector3Targets(r); break;
    case Kind::valueRect: GenerateRectTargets(r); break;
    case Kind::scaleTo: GenerateScaleToTargets(r); break;
    case Kind::scaleBy: GenerateScaleByTargets(r); break;
    case Kind::scaleAdd: GenerateScaleAddTargets(r); break;
    case Kind::punchPosition: GeneratePunchPositionTargets(r); break;
    case Kind::punchRotation: GeneratePunchRotationTargets(r); break;
    case Kind::punchScale: GeneratePunchScaleTargets(r); break;
    case Kind::rotateTo: GenerateRotateToTargets(r); break;
    case Kind::rotateAdd: GenerateRotateAddTargets(r); break;
    case Kind::rotateBy: GenerateRotateByTargets(r); break;
    case Kind::shakePosition: GenerateShakePositionTargets(r); break;
    case Kind::shakeScale: GenerateShakeScaleTargets(r); break;
    case Kind::shakeRotation: GenerateShakeRotationTargets(r); break;
    case Kind::lookTo: GenerateLookToTargets(r); break;
    case Kind::sequence: GenerateSequenceTargets(r); break;
    case Kind::springPosition:
    case Kind::springScale:
    case Kind::springRotation:
    case Kind::springFloat:
    case Kind::springVector2:
    case Kind::springVector3:
    case Kind::decayPosition: GenerateSpringTargets(r); break;
  }
  if (!(r.time > 0.0f)) r.time = 0.0f;
  // A move to a point without a rigid body, and a number or vector value, step from the record.
  if (!sampling) return;
  // A spring or glide moving an object without a rigid body steps from its record and spring data.
  if (const SpringData* spring = Spring(); spring && spring->target == SpringTarget::position && !physics) {
    r.kind = StepKind::Spring;
    return;
  }
  if (r.curve == TweenRecord::kNoCurve) return;
  switch (kind) {
    case Kind::moveTo:
      if (!physics) r.kind = StepKind::MoveTo;
      break;
    case Kind::valueFloat: r.kind = StepKind::ValueFloat; break;
    case Kind::valueVector2: r.kind = StepKind::ValueVector2; break;
    case Kind::valueVector3: r.kind = StepKind::ValueVector3; break;
    default: break;
  }
}

void tween::TweenState::Sample(TweenRecord& r) {
  if (!sampling) return;
  switch (kind) {
    case Kind::none: return;
    case Kind::moveTo: ApplyMoveToTargets(r); return;
    case Kind::moveToPath: ApplyMoveToPathTargets(r); return;
    case Kind::moveBy:
    case Kind::moveAdd: ApplyMoveByTargets(r); return;
    case Kind::valueFloat: ApplyFloatTargets(r); return;
    case Kind::valueVector2: ApplyVector2Targets(r); return;
    case Kind::valueVector3: ApplyVector3Targets(r); return;
    case Kind::valueRect: ApplyRectTargets(r); return;
    case Kind::scaleTo:
    case Kind::scaleBy:
    case Kind::scaleAdd: ApplyScaleToTargets(r); return;
    case Kind::punchPosition: ApplyPunchPositionTargets(r); return;
    case Kind::punchRotation: ApplyPunchRotationTargets(r); return;
    case Kind::punchScale: ApplyPunchScaleTargets(r); return;
    case Kind::rotateTo: ApplyRotateToTargets(r); return;
    case Kind::rotateAdd:
    case Kind::rotateBy: ApplyRotateAddTargets(r); return;
    case Kind::shakePosition: ApplyShakePositionTargets(r); return;
    case Kind::shakeScale: ApplyShakeScaleTargets(r); return;
    case Kind::shakeRotation: ApplyShakeRotationTargets(r); return;
    case Kind::lookTo: ApplyLookToTargets(r); return;
    case Kind::sequence: ApplySequenceTargets(r); return;
    case Kind::springPosition:
    case Kind::springScale:
    case Kind::springRotation:
    case Kind::springFloat:
    case Kind::springVector2:
    case Kind::springVector3:
    case Kind::decayPosition: ApplySpringTargets(r); return;
  }
}

// ---------------------------------------------------------------------------------------------
// Value tweens

SliderTween::Handle SliderTween::ValueTo(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  if (!table->Contains("onupdate") || !table->Contains("from") || !table->Contains("to")) {
    engine::Debug::LogError(
        "  Error: ValueTo() requires an 'onupdate' callback function and a 'from' and 'to' property.  The "
        "supplied 'onupdate' callback must accept a single argument that is the same type as the supplied "
        "'from' and 'to' properties!");
    return {};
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
  if (!kind) return {};
  if (table->Find("to")->index() != from.index()) {
    engine::Debug::LogError("  Error: ValueTo() on '" + target.name() +
                            "' needs a 'to' of the same type as 'from'; no tween starts!");
    return {};
  }
  table->Set("method", kind);
  if (!table->Contains("easetype")) table->Set("easetype", EaseType::linear);
  return Launch(target, table);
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

// The ends sit in the record: a value's numbers are x, y and z as far as the kind has them (a
// Rect's x, y and width), and a Rect's height beside the record.
void tween::TweenState::GenerateFloatTargets(TweenRecord& r) {
  DataAs<ValueData>();
  const float from = ValueOr(*tweenArguments, "from", 0.0f);
  const float to = ValueOr(*tweenArguments, "to", from);
  r.from = {from, 0, 0};
  r.to = {to, 0, 0};
  float speed = 0;
  if (UsableSpeed(*tweenArguments, speed, context())) r.time = std::fabs(from - to) / speed;
}

void tween::TweenState::GenerateVector2Targets(TweenRecord& r) {
  DataAs<ValueData>();
  const engine::Vector2 from = ValueOr(*tweenArguments, "from", engine::Vector2{});
  const engine::Vector2 to = ValueOr(*tweenArguments, "to", from);
  r.from = {from.x, from.y, 0};
  r.to = {to.x, to.y, 0};
  float speed = 0;
  if (UsableSpeed(*tweenArguments, speed, context())) r.time = engine::Vector2::Distance(from, to) / speed;
}

void tween::TweenState::GenerateVector3Targets(TweenRecord& r) {
  DataAs<ValueData>();
  const engine::Vector3 from = ValueOr(*tweenArguments, "from", engine::Vector3{});
  r.from = from;
  r.to = ValueOr(*tweenArguments, "to", from);
  float speed = 0;
  if (UsableSpeed(*tweenArguments, speed, context())) r.time = engine::Vector3::Distance(r.from, r.to) / speed;
}

// A Rect tween's duration always comes from "time"; "speed" is not read.
void tween::TweenState::GenerateRectTargets(TweenRecord& r) {
  const engine::Rect from = ValueOr(*tweenArguments, "from", engine::Rect{});
  const engine::Rect to = ValueOr(*tweenArguments, "to", from);
  r.from = {from.x, from.y, from.width};
  r.to = {to.x, to.y, to.width};
  ValueData& value = DataAs<ValueData>();
  value.fromFourth = from.height;
  value.toFourth = to.height;
}

// A value tween's current value (exactly "to" at progress 1, ValueAtProgress) goes under
// "onupdateparams": through the tween system, in place once the entry is there.
template <class T>
void tween::TweenState::StoreUpdateParamsByKey(const T& value) {
  ArgumentTable& table = *tweenArguments;
  UpdateParamsCache* cache = nullptr;
  if (ValueData* values = DataOf<ValueData>()) {
    cache = &values->params;
  } else if (SpringData* spring = Spring()) {
    cache = &spring->params;
  }
  if (cache && cache->index >= 0 && cache->version == TableVersion()) {
    table.OverwriteAt(static_cast<std::size_t>(cache->index), value);
    return;
  }
  table.Set("onupdateparams", value);
  if (!cache) return;
  cache->index = table.IndexOf("onupdateparams");
  cache->version = TableVersion();
}
template void tween::TweenState::StoreUpdateParamsByKey(const float&);
template void tween::TweenState::StoreUpdateParamsByKey(const engine::Vector2&);
template void tween::TweenState::StoreUpdateParamsByKey(const engine::Vector3&);
template void tween::TweenState::StoreUpdateParamsByKey(const engine::Rect&);

void tween::TweenState::ApplyFloatTargets(TweenRecord& r) {
  owner().system_->StoreUpdateParams(r, ValueAtProgress<float>(r));
}

void tween::TweenState::ApplyVector2Targets(TweenRecord& r) {
  owner().system_->StoreUpdateParams(r, ValueAtProgress<engine::Vector2>(r));
}

void tween::TweenState::ApplyVector3Targets(TweenRecord& r) {
  owner().system_->StoreUpdateParams(r, ValueAtProgress<engine::Vector3>(r));
}

void tween::TweenState::ApplyRectTargets(TweenRecord& r) {
  const ValueData* value = DataOf<ValueData>();
  if (!value) return;
  owner().system_->StoreUpdateParams(r, ValueAtProgress<engine::Rect>(r, value->fromFourth, value->toFourth));
}
