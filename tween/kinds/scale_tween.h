// What a scale tween keeps while it runs (scale_tween.cpp). Internal to the tween unit.
#pragma once

#include "platform/engine/math.h"

namespace pagewheel::tween {

// ScaleTo, ScaleBy and ScaleAdd: local scales.
struct ScaleData {
  pagewheel::engine::Vector3 from;
  pagewheel::engine::Vector3 to;
  // The eased scale of this step.
  pagewheel::engine::Vector3 now;
};

}  // namespace pagewheel::tween
