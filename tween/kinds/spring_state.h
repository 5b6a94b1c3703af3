// What a spring or a glide keeps while it runs: its solved motion, where it started, its goal and
// its speed at the start, and what it sets. Internal to the tween unit (TweenState holds one for
// the tweens of these kinds).
#pragma once

#include <cstdint>

#include "platform/engine/math.h"
#include "tween/kinds/spring_solver.h"
#include "tween/kinds/value_tween.h"

namespace pagewheel::tween {

// What a spring or glide sets each step.
enum class SpringTarget : std::uint8_t { position, scale, rotation, valueFloat, valueVector2, valueVector3 };

struct SpringData {
  // What a step reads comes first, side by side. The step's factors: the same closed form, from
  // the last step's factors (spring_solver.h).
  spring::Stepper stepper;
  spring::Motion motion;
  // The spring's goal, or the glide's resting point.
  pagewheel::engine::Vector3 goal;
  pagewheel::engine::Vector3 displacement;
  // Its speed at the start, units per second.
  pagewheel::engine::Vector3 velocity;
  // Where it started.
  pagewheel::engine::Vector3 start;
  spring::Glide friction;
  float restDistance = 0.001f;
  float restSpeed = 0.01f;
  SpringTarget target = SpringTarget::position;
  // A friction glide (no goal: it comes to rest where its speed runs out) instead of a spring.
  bool glide = false;
  // How many axes move (1 for a float, 2 for a Vector2, else 3).
  std::uint8_t axes = 3;
  // Where a spring of a value leaves it under "onupdateparams".
  UpdateParamsCache params;

  // Where it is at time t of its own run, as its step sets it.
  pagewheel::engine::Vector3 StepTo(float t) {
    if (glide) return PositionAt(t);
    const spring::Basis b = stepper.At(motion, t);
    return {goal.x + b.Position(displacement.x, velocity.x), goal.y + b.Position(displacement.y, velocity.y),
            goal.z + b.Position(displacement.z, velocity.z)};
  }

  // Where it is at time t of its own run, and how fast it goes there.
  pagewheel::engine::Vector3 PositionAt(float t) const {
    if (glide) {
      return {friction.Position(start.x, velocity.x, t), friction.Position(start.y, velocity.y, t),
              friction.Position(start.z, velocity.z, t)};
    }
    const spring::Basis b = motion.At(t);
    return {goal.x + b.Position(displacement.x, velocity.x), goal.y + b.Position(displacement.y, velocity.y),
            goal.z + b.Position(displacement.z, velocity.z)};
  }
  pagewheel::engine::Vector3 VelocityAt(float t) const {
    if (glide) return {friction.Velocity(velocity.x, t), friction.Velocity(velocity.y, t), friction.Velocity(velocity.z, t)};
    const spring::Basis b = motion.At(t);
    return {b.Velocity(displacement.x, velocity.x), b.Velocity(displacement.y, velocity.y),
            b.Velocity(displacement.z, velocity.z)};
  }
  // The time from which it stays at rest: within restDistance of its goal (or resting point) and
  // below restSpeed, as a whole (each axis gets its share of both).
  float SettleTime() const {
    const double share = 1.0 / std::sqrt(static_cast<double>(axes));
    double longest = 0.0;
    for (int axis = 0; axis < axes; ++axis) {
      const double t = glide ? friction.SettleTime(velocity[axis], restDistance * share, restSpeed * share)
                             : motion.SettleTime(displacement[axis], velocity[axis], restDistance * share,
                                                 restSpeed * share);
      if (t > longest) longest = t;
    }
    return static_cast<float>(longest);
  }
};

}  // namespace pagewheel::tween
