// The kinds' phases: the kind a type and method name, read once at launch, and one switch per
// phase over it, the generate step and the sample, each going to its kind's own functions.
#include <span>
#include <string_view>

#include "tween/core/tween_state.h"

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

bool tween::TweenState::GenerateTargets(TweenRecord& r) {
  // A move to a point follows a path when its table holds one as it starts.
  if (kind == Kind::moveTo || kind == Kind::moveToPath)
    kind = tweenArguments->HasSetting(KnownKey::path) ? Kind::moveToPath : Kind::moveTo;
  // Set first, so a generate step that gives up can clear it again.
  sampling = kind != Kind::none;
  switch (kind) {
    case Kind::none:
      engine::Debug::LogError("  Error: SliderTween cannot tween type '" + type.str() + "' with method '" +
                                  method.str() + "'; the tween is dropped!",
                              context());
      return false;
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
  if (!sampling) return true;
  // A spring or glide moving an object without a rigid body steps from its record and spring data.
  // (Its kind is asked first: the kind's data lies in a line of the slot a start does not touch.)
  if (const SpringData* spring = IsSpringKind(kind) ? Spring() : nullptr;
      spring && spring->target == SpringTarget::position && !physics) {
    r.kind = StepKind::Spring;
    return true;
  }
  if (r.curve == TweenRecord::kNoCurve) return true;
  switch (kind) {
    case Kind::moveTo:
      if (!physics) r.kind = StepKind::MoveTo;
      break;
    case Kind::valueFloat: r.kind = StepKind::ValueFloat; break;
    case Kind::valueVector2: r.kind = StepKind::ValueVector2; break;
    case Kind::valueVector3: r.kind = StepKind::ValueVector3; break;
    default: break;
  }
  return true;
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
