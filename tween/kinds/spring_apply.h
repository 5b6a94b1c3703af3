// The step of a spring or glide that moves an object: the one place it places its object, inline
// for the pass that steps many of them. Internal to the tween unit.
#pragma once

#include "tween/kinds/move_apply.h"
#include "tween/kinds/spring_state.h"
#include "tween/core/tween_state.h"

namespace pagewheel::tween {

// Sets preUpdate, then places the object where the motion is at the record's running time
// (exactly on its goal, or resting point, once it is at rest).
inline void SampleSpringPosition(TweenRecord& r, SpringData& data, pagewheel::engine::Transform& transform) {
  r.preUpdate = transform.position();
  PlaceAt(transform, r.percentage >= 1.0f ? data.goal : data.StepTo(r.runningTime), r.isLocal);
}

}  // namespace pagewheel::tween
