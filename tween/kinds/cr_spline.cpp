// Catmull-Rom spline math of path tweens: control arrays, curve points and curve length.
#include "tween/kinds/cr_spline.h"

#include <cmath>
#include <utility>

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

std::vector<engine::Vector3> SplineControlPoints(const std::vector<engine::Vector3>& path) {
  const std::size_t n = path.size();
  if (n < 2) return {};
  std::vector<engine::Vector3> c(n + 2);
  for (std::size_t i = 0; i < n; ++i) c[i + 1] = path[i];
  c[0] = c[1] + (c[1] - c[2]);
  c[n + 1] = c[n] + (c[n] - c[n - 1]);
  // Vector3 == is the approximate equality of positions.
  if (c[1] == c[n]) {
    c[0] = c[n - 1];
    c[n + 1] = c[2];
  }
  return c;
}

engine::Vector3 SplinePoint(const std::vector<engine::Vector3>& c, float t) {
  if (c.size() < 4) return c.empty() ? engine::Vector3{} : c[c.size() > 1 ? 1 : 0];
  const int segments = static_cast<int>(c.size()) - 3;
  const float x = static_cast<float>(segments) * t;
  // The segment index stays inside the array for any t, undefined values included.
  int i = 0;
  if (x >= static_cast<float>(segments - 1)) {
    i = segments - 1;
  } else if (x > 0.0f) {
    i = static_cast<int>(std::floor(x));
  }
  const float u = x - static_cast<float>(i);
  const engine::Vector3 a = c[static_cast<std::size_t>(i)];
  const engine::Vector3 b = c[static_cast<std::size_t>(i) + 1];
  const engine::Vector3 d = c[static_cast<std::size_t>(i) + 2];
  const engine::Vector3 e = c[static_cast<std::size_t>(i) + 3];
  return 0.5f * ((-a + 3.0f * b - 3.0f * d + e) * (u * u * u) + (2.0f * a - 5.0f * b + 4.0f * d - e) * (u * u) +
                 (-a + d) * u + 2.0f * b);
}

float SplineLength(const std::vector<engine::Vector3>& path) {
  const std::vector<engine::Vector3> c = SplineControlPoints(path);
  if (c.empty()) return 0.0f;
  const int samples = static_cast<int>(path.size()) * 20;
  float length = 0.0f;
  engine::Vector3 previous = SplinePoint(c, 0.0f);
  for (int i = 1; i <= samples; ++i) {
    const engine::Vector3 current = SplinePoint(c, static_cast<float>(i) / static_cast<float>(samples));
    length += engine::Vector3::Distance(previous, current);
    previous = current;
  }
  return length;
}

CRSpline::CRSpline(std::vector<engine::Vector3> controlPoints) : pts(std::move(controlPoints)) {}

engine::Vector3 CRSpline::Interp(float t) const { return SplinePoint(pts, t); }

}  // namespace pagewheel::tween
