// What a tween along a spline path keeps while it runs (path_tween.cpp). Internal to the tween unit.
#pragma once

#include <cstdint>

#include "tween/kinds/cr_spline.h"

namespace pagewheel::tween {

// Settings a path tween re-reads only when its table changes.
struct PathSettings {
  std::uint64_t tableVersion = ~std::uint64_t{0};
  bool orientToPath = false;
  float lookAhead = 0;
  int lookTargetIndex = -1;
  std::uint64_t lookTargetVersion = ~std::uint64_t{0};
};

// A move to a point along "path": the spline over its control points (the path's points with the
// object's start before them unless "movetopath" is false, and the extrapolated ends).
struct PathData {
  CRSpline spline;
  PathSettings settings;
};

}  // namespace pagewheel::tween
