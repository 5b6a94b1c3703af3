// What a shake keeps while it runs (shake_tween.cpp). Internal to the tween unit.
#pragma once

#include "platform/engine/math.h"

namespace pagewheel::tween {

// ShakePosition, ShakeScale and ShakeRotation.
struct ShakeData {
  // The position (local when "islocal" is set), local scale or world angles at the start.
  pagewheel::engine::Vector3 start;
  pagewheel::engine::Vector3 amplitude;
  // The offset drawn for this step.
  pagewheel::engine::Vector3 offset;
};

}  // namespace pagewheel::tween
