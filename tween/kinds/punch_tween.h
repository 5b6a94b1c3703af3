// What a punch keeps while it runs (punch_tween.cpp). Internal to the tween unit.
#pragma once

#include "platform/engine/math.h"
#include "tween/kinds/move_tween.h"

namespace pagewheel::tween {

// PunchPosition, PunchRotation and PunchScale.
struct PunchData {
  // Whether a position punch keeps its axes for a look target (see LookTargetCache).
  LookTargetCache look;
  // The world angles (position) or local scale (scale) at the start; zero for rotation.
  pagewheel::engine::Vector3 start;
  pagewheel::engine::Vector3 amplitude;
  // This step's offset, and the step before's (position and rotation add the difference).
  pagewheel::engine::Vector3 offset;
  pagewheel::engine::Vector3 previous;
};

}  // namespace pagewheel::tween
