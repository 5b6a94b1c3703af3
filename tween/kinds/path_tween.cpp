// Spline paths: the path tween (a move "to" whose table holds "path"), and measuring a path and
// placing an object on it without a tween. The curve math lives in tween/kinds/cr_spline.*.
#include <cmath>
#include <string>

#include "tween/slider_tween.h"
#include "tween/kinds/move_apply.h"
#include "tween/core/tween_state.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Vector3;

// The world positions of the transforms; false (with an error line naming the operation) when
// one of them is missing.
bool PositionsOf(const std::vector<engine::Transform*>& transforms, std::vector<Vector3>& points,
                 const char* operation) {
  points.clear();
  points.reserve(transforms.size());
  for (std::size_t i = 0; i < transforms.size(); ++i) {
    if (!transforms[i]) {
      engine::Debug::LogError(std::string("  Error: ") + operation + " was given a path whose point " +
                              std::to_string(i) + " has no transform!");
      return false;
    }
    points.push_back(transforms[i]->position());
  }
  return true;
}

// Whether the static path operations can work on the path and percent; otherwise one error line
// that ends with what the caller gets instead.
bool UsablePath(const std::vector<Vector3>& path, float percent, const char* operation, const char* outcome) {
  if (path.size() < 2) {
    engine::Debug::LogError(std::string("  Error: ") + operation + " needs a path of at least 2 points, it was given " +
                            std::to_string(path.size()) + "; " + outcome + "!");
    return false;
  }
  if (!(percent >= 0.0f) || std::isinf(percent)) {
    engine::Debug::LogError(std::string("  Error: ") + operation + " needs a finite percent of 0 or more, it was given " +
                            std::to_string(percent) + "; " + outcome + "!");
    return false;
  }
  return true;
}

// The curve's parameter for an eased progress: the path's ends hold curves that overshoot.
float PathParameter(tween::EasingFunction ease, float progress) {
  const float t = ease(0.0f, 1.0f, progress);
  if (!(t > 0.0f)) return 0.0f;
  return t < 1.0f ? t : 1.0f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Measuring and placing

float SliderTween::PathLength(const std::vector<engine::Transform*>& path) {
  std::vector<Vector3> points;
  if (!PositionsOf(path, points, "PathLength")) return 0.0f;
  return PathLength(points);
}

float SliderTween::PathLength(const std::vector<Vector3>& path) {
  if (!UsablePath(path, 0.0f, "PathLength", "the length is 0")) return 0.0f;
  return tween::SplineLength(path);
}

void SliderTween::PutOnPath(engine::GameObject& target, const std::vector<Vector3>& path, float percent) {
  PutOnPath(target.transform(), path, percent);
}

void SliderTween::PutOnPath(engine::Transform& target, const std::vector<Vector3>& path, float percent) {
  if (!UsablePath(path, percent, "PutOnPath", "the object stays where it is")) return;
  tween::PlaceAt(target, Interp(PathControlPointGenerator(path), percent), false);
}

void SliderTween::PutOnPath(engine::GameObject& target, const std::vector<engine::Transform*>& path, float percent) {
  PutOnPath(target.transform(), path, percent);
}

void SliderTween::PutOnPath(engine::Transform& target, const std::vector<engine::Transform*>& path, float percent) {
  std::vector<Vector3> points;
  if (!PositionsOf(path, points, "PutOnPath")) return;
  PutOnPath(target, points, percent);
}

Vector3 SliderTween::PointOnPath(const std::vector<engine::Transform*>& path, float percent) {
  std::vector<Vector3> points;
  if (!PositionsOf(path, points, "PointOnPath")) return Vector3{};
  return PointOnPath(points, percent);
}

Vector3 SliderTween::PointOnPath(const std::vector<Vector3>& path, float percent) {
  const char* outcome = path.empty() ? "the origin is returned" : "the first point is returned";
  if (!UsablePath(path, percent, "PointOnPath", outcome)) return path.empty() ? Vector3{} : path.front();
  return Interp(PathControlPointGenerator(path), percent);
}

std::vector<Vector3> SliderTween::PathControlPointGenerator(const std::vector<Vector3>& path) {
  return tween::SplineControlPoints(path);
}

Vector3 SliderTween::Interp(const std::vector<Vector3>& pts, float t) { return tween::SplinePoint(pts, t); }

// ---------------------------------------------------------------------------------------------
// The path tween

void tween::TweenState::GenerateMoveToPathTargets(TweenRecord& r) {
  const ArgumentTable& table = *tweenArguments;
  engine::Transform& self = transform();
  const BoxedValue* value = table.Find("path");
  // A path the tween cannot follow ends it before it moves anything.
  auto giveUp = [this](const std::string& message) {
    engine::Debug::LogError(message, context());
    sampling = false;
    owner().Dispose(EndReason::unusable);
  };

  std::vector<Vector3> points;
  if (const auto* list = std::get_if<std::vector<Vector3>>(value)) {
    points = *list;
  } else if (const auto* transforms = std::get_if<std::vector<TransformHandle>>(value)) {
    points.reserve(transforms->size());
    for (std::size_t i = 0; i < transforms->size(); ++i) {
      const engine::Transform* point = (*transforms)[i].get();
      if (!point) {
        giveUp("  Error: The path movement of '" + gameObject().name() + "' names a transform at point " +
               std::to_string(i) + " that is gone; the tween is dropped!");
        return;
      }
      points.push_back(point->position());
    }
  } else {
    giveUp("  Error: The path movement of '" + gameObject().name() +
           "' needs a 'path' that is a list of Vector3 values or of transforms; the tween is dropped!");
    return;
  }
  if (points.size() < 2) {
    giveUp("  Error: Attempting a path movement with MoveTo requires an array of more than 1 entry!");
    return;
  }

  // An object away from the path's start first travels to it along the curve, unless told not to.
  const Vector3 current = r.isLocal ? self.localPosition() : self.position();
  if (!(current == points.front())) {
    bool moveToPath = true;
    if (const BoxedValue* flag = table.Find("movetopath")) {
      if (const auto* b = std::get_if<bool>(flag)) {
        moveToPath = *b;
      } else {
        engine::Debug::LogWarning(" : Unsupported movetopath supplied! Default will be used.", context());
      }
    }
    if (moveToPath) points.insert(points.begin(), current);
  }

  const CRSpline& spline = data.emplace<PathData>(PathData{CRSpline(SliderTween::PathControlPointGenerator(points)), {}}).spline;

  if (const BoxedValue* speed = table.Find("speed")) {
    const auto* number = std::get_if<float>(speed);
    if (number && *number > 0.0f) {
      // Measured over the control array itself, so the extrapolated end segments count too.
      r.time = tween::SplineLength(spline.pts) / *number;
    } else {
      engine::Debug::LogWarning(" : Unsupported speed supplied! The time will be used.", context());
    }
  }
}

void tween::TweenState::RefreshPathSettings(PathSettings& settings) {
  const ArgumentTable& table = *tweenArguments;
  if (settings.tableVersion == TableVersion()) return;
  settings.tableVersion = TableVersion();
  settings.orientToPath = false;
  if (const BoxedValue* flag = table.Find("orienttopath")) {
    if (const auto* b = std::get_if<bool>(flag)) {
      settings.orientToPath = *b;
    } else {
      engine::Debug::LogWarning(" : Unsupported orienttopath supplied! Default will be used.", context());
    }
  }
  settings.lookAhead = DefaultsOf(gameObject()).lookAhead;
  if (const BoxedValue* ahead = table.Find("lookahead")) {
    if (const auto* number = std::get_if<float>(ahead)) {
      settings.lookAhead = *number;
    } else {
      engine::Debug::LogWarning(" : Unsupported lookahead supplied! Default will be used.", context());
    }
  }
}

void tween::TweenState::StoreLookAheadPoint(PathSettings& settings, Vector3 point) {
  ArgumentTable& table = *tweenArguments;
  if (settings.lookTargetIndex >= 0 && settings.lookTargetVersion == TableVersion()) {
    table.OverwriteAt(static_cast<std::size_t>(settings.lookTargetIndex), point);
    return;
  }
  table.Set("looktarget", point);
  settings.lookTargetIndex = table.IndexOf("looktarget");
  settings.lookTargetVersion = TableVersion();
  // Writing the key changed the table; the settings read from it are still the same.
  settings.tableVersion = TableVersion();
}

void tween::TweenState::ApplyMoveToPathTargets(TweenRecord& r) {
  PathData* path = DataOf<PathData>();
  if (!path || path->spline.pts.size() < 4 || !tweenArguments) return;
  engine::Transform& self = transform();
  const EasingFunction curve = ease ? ease : tween::easing::linear;
  r.preUpdate = self.position();

  // The ends of a run land exactly on the path's ends, whatever the curve gives there.
  float t = PathParameter(curve, r.percentage);
  if (r.percentage == 1.0f) t = 1.0f;
  if (r.percentage == 0.0f) t = 0.0f;
  const Vector3 point = path->spline.Interp(t);
  PlaceAt(self, point, r.isLocal);

  RefreshPathSettings(path->settings);
  if (path->settings.orientToPath) {
    const float ahead = std::fmin(r.percentage + path->settings.lookAhead, 1.0f);
    StoreLookAheadPoint(path->settings, path->spline.Interp(PathParameter(curve, ahead)));
  }

  if (physics) {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->MovePosition(self.position());
  }
}
