// The apply step of a move to a point, from its record alone: the one place a move to a point
// places its object, inline for the pass that steps many of them. Internal to the tween unit.
#pragma once

#include "platform/engine/scene.h"
#include "tween/easing.h"
#include "tween/easing_fractions.h"
#include "tween/tween_state.h"

namespace pagewheel::tween {

// Where a move stands and where it puts its object: in its parent's coordinates for a local move,
// else in the world's.
inline pagewheel::engine::Vector3 CurrentPosition(const pagewheel::engine::Transform& transform, bool local) {
  return local ? transform.localPosition() : transform.position();
}
inline void PlaceAt(pagewheel::engine::Transform& transform, pagewheel::engine::Vector3 point, bool local) {
  if (local) {
    transform.SetLocalPosition(point);
  } else {
    transform.SetPosition(point);
  }
}

// Sets preUpdate, then places the object at the eased point of the record's progress (exactly on
// the end point at progress 1, whatever the curve returns there; a reversed half starts there).
inline void ApplyMoveTo(TweenRecord& r, pagewheel::engine::Transform& transform) {
  r.preUpdate = transform.position();
  const float p = r.percentage;
  if (p == 1.0f) {
    PlaceAt(transform, r.to, r.isLocal);
    return;
  }
  fractions::Dispatch(
      static_cast<EaseType>(r.curve),
      [&]<class Fraction>(Fraction fraction) {
        const float k = fraction(p);
        PlaceAt(transform,
                {(r.to.x - r.from.x) * k + r.from.x, (r.to.y - r.from.y) * k + r.from.y,
                 (r.to.z - r.from.z) * k + r.from.z},
                r.isLocal);
      },
      [&] {
        const EasingFunction ease = EasingCurve(static_cast<EaseType>(r.curve));
        PlaceAt(transform, {ease(r.from.x, r.to.x, p), ease(r.from.y, r.to.y, p), ease(r.from.z, r.to.z, p)},
                r.isLocal);
      });
}

}  // namespace pagewheel::tween
