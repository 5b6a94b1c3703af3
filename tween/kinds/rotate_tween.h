// What a rotate tween keeps while it runs (rotate_tween.cpp). Internal to the tween unit.
#pragma once

#include "platform/engine/math.h"

namespace pagewheel::tween {

// RotateTo, RotateAdd and RotateBy: Euler angles (local ones for a local RotateTo).
struct RotateData {
  pagewheel::engine::Vector3 from;
  pagewheel::engine::Vector3 to;
  // The eased angles of this step, and (RotateAdd, RotateBy) of the step before: those turn by
  // the difference.
  pagewheel::engine::Vector3 now;
  pagewheel::engine::Vector3 previous;
};

}  // namespace pagewheel::tween
