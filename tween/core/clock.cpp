// Clocks: their tweens' time scale and pause, kept beside the tweens' state.
#include "tween/core/clock.h"

#include <algorithm>
#include <cmath>

#include "tween/slider_tween.h"
#include "tween/tween_system.h"

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

// The two scales multiply: a tween at 2 on a clock at 0.5 steps by a factor of 1, and a clock at 0
// gives 0 whatever the tween's own scale.
float TweenState::StepScale() const { return clock ? timeScale * clock->timeScale : timeScale; }

bool TweenState::HeldByClock() const { return clock && clock->paused; }

Clock Clock::Make(engine::World& world) {
  auto state = std::make_shared<ClockState>();
  state->world = &world;
  TweenSystem::Of(world).AddClock(state);
  return Clock(std::move(state));
}

template <class F>
void Clock::ForEachTween(F&& f) const {
  if (!state_ || !state_->world) return;
  engine::World& world = *state_->world;
  const engine::World::Scope current(world);
  TweenSystem& system = TweenSystem::Of(world);
  // Moving to another clock leaves the slot in the old clock's list, so a tween that now names a
  // different clock is dropped here along with the ended ones.
  std::erase_if(state_->tweens, [&](TweenHandle slot) {
    TweenState* tween = system.Find(slot);
    return !tween || tween->ended || tween->clock != state_;
  });
  // A copy: what f calls may put tweens on the clock.
  const std::vector<TweenHandle> tweens = state_->tweens;
  // Each slot is looked up again because an earlier f may have ended a later tween in the copy.
  for (TweenHandle slot : tweens)
    if (TweenState* tween = system.Find(slot))
      if (auto* component = static_cast<SliderTween*>(world.component(tween->component))) f(*component);
}

void Clock::Pause() const {
  if (!state_ || state_->paused) return;
  // Set before the walk, so HeldByClock already gives the new answer when each component is told.
  state_->paused = true;
  ForEachTween([](SliderTween& tween) { tween.RunnableChanged(); });
}

void Clock::Resume() const {
  if (!state_ || !state_->paused) return;
  state_->paused = false;
  ForEachTween([](SliderTween& tween) { tween.RunnableChanged(); });
}

void Clock::SetTimeScale(float scale) const {
  if (!state_) return;
  // NaN fails the comparison and infinity fails isfinite, so both become 0, as -2 does.
  state_->timeScale = scale >= 0.0f && std::isfinite(scale) ? scale : 0.0f;
}

void Clock::Join(engine::World& world, const Handle& tween, const std::shared_ptr<ClockState>& clock) {
  // Slots belong to one world's system, so a clock of another world is ignored.
  if (!clock || clock->world != &world) return;
  TweenSystem& system = TweenSystem::Of(world);
  TweenState* state = system.Find(tween.slot());
  if (!state || state->ended) return;
  state->clock = clock;
  clock->tweens.push_back(tween.slot());
  system.RecordOf(*state).extras |= kScaled;
  // The clock may already be paused, so the component is told at once.
  if (auto* component = static_cast<SliderTween*>(world.component(state->component))) component->RunnableChanged();
}

}  // namespace pagewheel::tween
