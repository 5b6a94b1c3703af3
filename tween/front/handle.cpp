// SliderTween::Handle: every call resolves the slot first and does nothing (or answers from the
// slot's end record) once the tween is gone.
#include "tween/front/handle.h"

#include <algorithm>
#include <cmath>

#include "tween/slider_tween.h"
#include "tween/tween_system.h"

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

namespace {

float Clamped(float progress) { return std::clamp(progress, 0.0f, 1.0f); }

// Why a tween the handle no longer finds ended, when nothing is known: a launch that started
// nothing was an unusable request; a tween whose record is gone went with its slot.
EndReason ReasonOrFallback(std::optional<EndReason> reason, const TweenHandle& tween) {
  return reason.value_or(tween ? EndReason::destroyed : EndReason::unusable);
}

}  // namespace

TweenSystem* Handle::System() const {
  if (!tween_) return nullptr;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  TweenSystem& system = world->GetSystem<TweenSystem>();
  return system.serial() == system_ ? &system : nullptr;
}

bool Handle::alive() const {
  const TweenSystem* system = System();
  const SlotLife* life = system ? system->LifeOf(tween_) : nullptr;
  return life && !life->ended;
}

float Handle::progress() const {
  TweenSystem* system = System();
  if (!system) return 0.0f;
  if (const TweenState* state = system->Find(tween_)) return Clamped(system->RecordOf(*state).percentage);
  const SlotLife* life = system->LifeOf(tween_);
  return life ? life->progress : 0.0f;
}

std::optional<EndReason> Handle::endReason() const {
  const TweenSystem* system = System();
  const SlotLife* life = system ? system->LifeOf(tween_) : nullptr;
  if (!life || !life->ended) return std::nullopt;
  return life->reason;
}

namespace {
// The tween component of a live, unended tween, or null.
SliderTween* LiveTween(TweenSystem* system, TweenHandle tween) {
  TweenState* state = system ? system->Find(tween) : nullptr;
  if (!state || state->ended) return nullptr;
  return static_cast<SliderTween*>(state->component.get());
}
}  // namespace

void Handle::Pause() const {
  if (SliderTween* tween = LiveTween(System(), tween_)) tween->PauseTween();
}

void Handle::Resume() const {
  if (SliderTween* tween = LiveTween(System(), tween_)) tween->SetEnabled(true);
}

void Handle::Stop() const {
  if (SliderTween* tween = LiveTween(System(), tween_)) tween->Halt();
}

void Handle::Complete() const {
  TweenSystem* system = System();
  SliderTween* tween = LiveTween(system, tween_);
  if (!tween) return;
  // No wait of its own may start it (or a next run) after this.
  tween->StopRoutine("Start");
  tween->StopRoutine("TweenDelay");
  tween->StopRoutine("TweenRestart");
  if (!system->Find(tween_)->sampling) {
    tween->TweenStart();
    // Its own start may have ended it (an identical tween already runs).
    if (!alive()) return;
  }
  TweenState& state = *system->Find(tween_);
  TweenRecord& record = system->RecordOf(state);
  state.loopType = LoopType::none;
  record.reverse = false;
  SetRun(record, record.runningTime, 1.0f);
  tween->TweenComplete();
}

void Handle::Seek(float seconds, Crossing crossing) const {
  if (SliderTween* tween = LiveTween(System(), tween_)) tween->SeekTo(seconds, crossing == Crossing::silent);
}

void Handle::Reverse() const {
  if (SliderTween* tween = LiveTween(System(), tween_)) tween->TurnRound();
}

void Handle::SetTimeScale(float scale) const {
  TweenSystem* system = System();
  TweenState* state = LiveTween(system, tween_) ? system->Find(tween_) : nullptr;
  if (!state) return;
  state->timeScale = scale >= 0.0f && std::isfinite(scale) ? scale : 0.0f;
  TweenRecord& record = system->RecordOf(*state);
  if (state->timeScale != 1.0f || state->clock) {
    record.extras |= kScaled;
  } else {
    record.extras &= static_cast<std::uint8_t>(~kScaled);
  }
}

float Handle::timeScale() const {
  TweenSystem* system = System();
  const TweenState* state = system ? system->Find(tween_) : nullptr;
  return state ? state->timeScale : 1.0f;
}

void Handle::Restart() const {
  if (SliderTween* tween = LiveTween(System(), tween_)) tween->RestartRun();
}

void Handle::AddEndWaiter(std::function<void(EndReason)> waiter) const {
  TweenSystem* system = System();
  TweenState* state = system ? system->Find(tween_) : nullptr;
  if (!state || state->ended) {
    waiter(ReasonOrFallback(endReason(), tween_));
    return;
  }
  if (!state->endWaiters) state->endWaiters = std::make_unique<EndWaiters>();
  state->endWaiters->waiters.push_back(std::move(waiter));
}

bool Handle::Awaiter::await_ready() {
  if (handle.alive()) return false;
  result = ReasonOrFallback(handle.endReason(), handle.tween_);
  return true;
}

void Handle::Awaiter::await_suspend(engine::Routine::Handle routine) {
  engine::RoutineState* self = routine.promise().state;
  // Waits until the tween's end makes it ready for the next routine step.
  self->wait = engine::RoutineState::Wait::Never;
  handle.AddEndWaiter([weak = self->weak_from_this(), awaiter = this](EndReason reason) {
    // A routine still waiting still has its frame, and this awaiter in it.
    const std::shared_ptr<engine::RoutineState> waiting = weak.lock();
    if (!waiting || waiting->status != engine::RoutineState::Status::Running ||
        waiting->wait != engine::RoutineState::Wait::Never || !waiting->coroutine)
      return;
    awaiter->result = reason;
    waiting->wait = engine::RoutineState::Wait::None;
  });
}

}  // namespace pagewheel::tween
