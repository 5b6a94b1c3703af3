// SliderTween::Clock: a time of its own for a group of tweens and sequences, inside one world.
//   SliderTween::Clock game = SliderTween::Clock::Make(world);
//   SliderTween::Move(enemy).To({4, 0, 0}).Time(1).OnClock(game).Start();
//   game.Pause();          // its tweens hold still; the world's other tweens go on
//   game.SetTimeScale(0.5f);
// A tween on a clock advances by the world's step (its real step with "ignoretimescale") times
// the clock's scale times its own (Handle::SetTimeScale); while the clock is paused it holds still
// and calls nothing. Its delay is waited on the clock's time: held while the clock is paused, at
// the clock's scale.
#pragma once

#include <memory>
#include <vector>

#include "tween/core/tween_handle.h"

namespace pagewheel::engine {
class World;
}

namespace pagewheel::tween {

class Handle;

// What a clock is, shared by the clock and its tweens. Its world forgets it when it ends.
struct ClockState {
  float timeScale = 1.0f;
  bool paused = false;
  // The clock's own time: scaled game time at its scale, held while it is paused (the delays of
  // its tweens are waited on it). Advanced at the start of each frame's tween pass.
  float time = 0;
  pagewheel::engine::World* world = nullptr;
  // Its tweens, by slot; those that ended are dropped as it goes.
  std::vector<TweenHandle> tweens;
};

class Clock {
 public:
  // No clock: a tween put on it runs on the world's time alone.
  Clock() = default;
  // A new clock in the world, running at scale 1.
  static Clock Make(pagewheel::engine::World& world);

  void Pause() const;
  void Resume() const;
  // A negative or undefined scale counts as 0.
  void SetTimeScale(float scale) const;
  float timeScale() const { return state_ ? state_->timeScale : 1.0f; }
  bool paused() const { return state_ && state_->paused; }
  explicit operator bool() const { return static_cast<bool>(state_); }

  // For the launches that put a tween on it.
  const std::shared_ptr<ClockState>& state() const { return state_; }
  // Puts the launched tween (or sequence) in the world on the clock.
  static void Join(pagewheel::engine::World& world, const Handle& tween, const std::shared_ptr<ClockState>& clock);

 private:
  explicit Clock(std::shared_ptr<ClockState> state) : state_(std::move(state)) {}
  // Each live tween of the clock, as f(state, component), in its world.
  template <class F>
  void ForEachTween(F&& f) const;
  std::shared_ptr<ClockState> state_;
};

}  // namespace pagewheel::tween
