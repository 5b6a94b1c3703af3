// What a look tween keeps while it runs (look_tween.cpp). Internal to the tween unit.
#pragma once

#include "platform/engine/math.h"

namespace pagewheel::tween {

// LookTo: Euler angles (local ones when "islocal" is set), the end facing the target.
struct LookData {
  pagewheel::engine::Vector3 from;
  pagewheel::engine::Vector3 to;
  // The eased angles of this step.
  pagewheel::engine::Vector3 now;
};

}  // namespace pagewheel::tween
