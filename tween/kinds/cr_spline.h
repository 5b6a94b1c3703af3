// The Catmull-Rom spline of path tweens: building a control array from a path, the point on the
// curve for a parameter from 0 (first point) to 1 (last point), the curve's length, and the record
// that keeps its own copy of a control array for a running path tween.
#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace pagewheel::tween {

// The control array of a path of at least two points: the points with one control point
// extrapolated before the first and after the last; a path that ends where it began borrows them
// from the other end so its two ends join smoothly. Fewer than two points give an empty array.
std::vector<pagewheel::engine::Vector3> SplineControlPoints(const std::vector<pagewheel::engine::Vector3>& path);

// The curve point at t over a control array of length L (L - 3 segments, each an equal share of t).
// t outside 0 ... 1 continues the end segment's cubic. An array too short to hold one segment gives
// its first path point (entry 1), or the origin when it is empty.
pagewheel::engine::Vector3 SplinePoint(const std::vector<pagewheel::engine::Vector3>& controlPoints, float t);

// Length of the curve through the path's points, summed over 20 straight pieces per point;
// 0 for fewer than two points.
float SplineLength(const std::vector<pagewheel::engine::Vector3>& path);

struct CRSpline {
  std::vector<pagewheel::engine::Vector3> pts;

  CRSpline() = default;
  explicit CRSpline(std::vector<pagewheel::engine::Vector3> controlPoints);
  pagewheel::engine::Vector3 Interp(float t) const;
};

}  // namespace pagewheel::tween
