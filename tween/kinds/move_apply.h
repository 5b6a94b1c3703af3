// Placing an object at a point, the one function every kind and follow update that sets a position
// goes through (PlaceAt), and the sample of a move to a point from its record alone, inline for
// the pass that steps many of them. Internal to the tween unit.
#pragma once

#include "platform/engine/scene.h"
#include "tween/core/tween_state.h"

namespace pagewheel::tween {

// Where an object stands, and where it is placed: in its parent's coordinates when local, else in
// the world's. Every kind that places an object goes through PlaceAt: moves to and from a point,
// paths, shakes, springs and glides, MoveUpdate and PutOnPath directly, moves by an amount and
// position punches through PlaceBy, so that a change to how an object is placed reaches them all.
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

// Moves an object by a step, along its own axes in Self space, else along the world's, placing it
// in world terms through PlaceAt (the position Transform::Translate gives, to the last bit).
inline void PlaceBy(pagewheel::engine::Transform& transform, pagewheel::engine::Vector3 step,
                    pagewheel::engine::Space space) {
  if (space == pagewheel::engine::Space::Self) step = transform.TransformDirection(step);
  PlaceAt(transform, transform.position() + step, false);
}

// Sets preUpdate, then places the object at the eased point of the record's progress (exactly on
// the end point at progress 1, whatever the curve returns there; a reversed half starts there).
// The curve is the record's (see WithEasedPoint), given where the caller knows it.
template <class Curve = RecordCurve>
inline void ApplyMoveTo(TweenRecord& r, pagewheel::engine::Transform& transform, Curve curve = {}) {
  if (!transform.parent()) {
    // At the root the local position is the world one, whichever the tween names: one test of the
    // parent instead of three, the same values.
    r.preUpdate = transform.localPosition();
    transform.SetLocalPosition(
        r.percentage == 1.0f ? r.to : WithEasedPoint(r, [](const pagewheel::engine::Vector3& point) { return point; }, curve));
    return;
  }
  r.preUpdate = transform.position();
  if (r.percentage == 1.0f) {
    PlaceAt(transform, r.to, r.isLocal);
    return;
  }
  WithEasedPoint(r, [&](const pagewheel::engine::Vector3& point) { PlaceAt(transform, point, r.isLocal); }, curve);
}

}  // namespace pagewheel::tween
