// SliderTween::Handle: a value that stands for one launched tween or sequence. Cheap to copy (a
// slot, a generation and the tween system's serial), safe to keep after the tween ended and after
// its object was destroyed (every call checks the generation first), and awaitable in a routine:
//   SliderTween::Handle glide = SliderTween::Move(box).To({5, 0, 0}).Time(2).Start();
//   SliderTween::EndReason why = co_await glide;
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "tween/core/end_reason.h"
#include "tween/core/tween_handle.h"

namespace pagewheel::tween {

class TweenSystem;

// Whether a seek makes the calls of what it crosses (Handle::Seek).
enum class Crossing { calls, silent };

class Handle {
 public:
  // The null handle: stands for no tween (a launch that started nothing gives it).
  Handle() = default;
  Handle(TweenHandle tween, std::uint32_t system) : tween_(tween), system_(system) {}

  // True from the launch until the tween ends: it completed, was stopped, replaced or destroyed.
  bool alive() const;
  // The progress of the current run, 0 to 1 (0 while it waits its delay); once it ended, the
  // progress it ended at.
  float progress() const;
  // Why it ended; empty while it runs, for the null handle, and once its slot has served a later
  // tween that ended too (slots are reused oldest first, so that takes a while).
  std::optional<EndReason> endReason() const;

  // How fast what it animates changes now, units (or degrees) per second; a number value's speed
  // is in x. Zero for the null handle and once it ended (spring_tween.cpp).
  pagewheel::engine::Vector3 velocity() const;
  // Moves a running spring's goal (a glide that snaps: its snap point) without a jump in its
  // position or speed: it goes on from where it stands, at the speed it has. False, changing
  // nothing, for any other tween and once it ended (spring_tween.cpp).
  bool Retarget(pagewheel::engine::Vector3 goal) const;
  bool Retarget(pagewheel::engine::Vector2 goal) const;
  bool Retarget(float goal) const;

  // As Pause/Resume on its object, for this tween alone.
  void Pause() const;
  void Resume() const;
  // Ends it where it stands, without "oncomplete" (its end reason: stopped by object).
  void Stop() const;
  // Jumps to the end: starts it first if it has not started, sets the exact end, and calls as at
  // a normal end ("onupdate" for value tweens, "oncomplete", then "onend" and the end's waiters),
  // ending it as completed whatever its loop type.
  void Complete() const;

  // Steering its time (a sequence's too; a tween not started yet starts first, without its delay):
  // Seek places it at once where it stands that many seconds after its start (past the end of a
  // run for a looping tween; along the way back after Reverse). Crossing forwards, each run end
  // crossed calls its "oncomplete" and the next run's "onstart", once each in time order; past
  // the end of a tween that does not loop it completes, as at a normal end. Crossing backwards
  // calls neither. Then "onupdate" once where it lands. A sequence's parts and callbacks are
  // entered and left as its walk crosses them, in either direction. Crossing::silent calls nothing.
  void Seek(float seconds, Crossing crossing = Crossing::calls) const;
  // Plays back toward its start from where it stands (again: forwards); a tween that does not
  // loop then ends on its start, completed.
  void Reverse() const;
  // Its own time scale, multiplied by its clock's and the world's (a sequence's parts follow it);
  // 1 to begin with. A negative or undefined scale counts as 0.
  void SetTimeScale(float scale) const;
  float timeScale() const;
  // Back to its start, forwards, running, and its "onstart" called as at a start.
  void Restart() const;

  // Calls fn() or fn(EndReason) in the frame the tween ends, after its "onend"; at once when it
  // has ended already (for the null handle too). Returns this handle, so calls chain.
  template <class F>
  const Handle& Then(F&& fn) const {
    static_assert(std::is_invocable_v<F&> || std::is_invocable_v<F&, EndReason>,
                  "Then takes a callable of no arguments or of one EndReason");
    if constexpr (std::is_invocable_v<F&, EndReason>) {
      AddEndWaiter(std::function<void(EndReason)>(std::forward<F>(fn)));
    } else {
      AddEndWaiter([f = std::forward<F>(fn)](EndReason) mutable { f(); });
    }
    return *this;
  }

  // co_await handle, inside a routine: resumes in the frame the tween ends (in the routine step of
  // that frame, or of the next one when it ended after it) and gives its end reason; at once when
  // it has ended already. A routine stopped meanwhile is never resumed.
  struct Awaiter;
  Awaiter operator co_await() const;

  explicit operator bool() const { return static_cast<bool>(tween_); }
  bool operator==(const Handle&) const = default;
  // The slot and generation, for the tween unit.
  TweenHandle slot() const { return tween_; }

 private:
  // The tween system of the current world when this handle was made there, else null.
  TweenSystem* System() const;
  void AddEndWaiter(std::function<void(EndReason)> waiter) const;

  TweenHandle tween_;
  std::uint32_t system_ = 0;
};

// What co_await on a handle gives: the end reason, to keep (const EndReason why = co_await h;) or
// to pass on (EndReasonName(co_await h)). Compared in the expression that awaits it, it is refused
// at compile time: GCC 12 miscompiles a co_await in a condition whose operand makes a temporary
// (a launch, or any call), and the routine crashes when it resumes, at every optimisation level.
class AwaitedEnd {
 public:
  constexpr explicit AwaitedEnd(EndReason reason) : reason_(reason) {}
  constexpr operator EndReason() const { return reason_; }
  constexpr EndReason reason() const { return reason_; }
  // A kept result compares as its reason.
  constexpr bool operator==(EndReason other) const& { return reason_ == other; }
  // The result of the co_await itself: refused, with how to write it.
  template <class Other>
  constexpr bool operator==(const Other&) && {
    static_assert(sizeof(Other) == 0,
                  "compare a tween's end reason after awaiting it, not in the same expression (GCC 12 "
                  "crashes on `if (co_await launch == reason)`): write `const SliderTween::EndReason why = "
                  "co_await launch;` then `if (why == SliderTween::EndReason::completed)`");
    return false;
  }

 private:
  EndReason reason_;
};

// Plain values only, so that it can live in any coroutine frame: the tween's end writes the reason
// into it while its routine waits (and only then; a stopped routine is not written to).
struct Handle::Awaiter {
  Handle handle;
  EndReason result = EndReason::destroyed;
  bool await_ready();
  void await_suspend(pagewheel::engine::Routine::Handle routine);
  AwaitedEnd await_resume() const { return AwaitedEnd(result); }
};

inline Handle::Awaiter Handle::operator co_await() const { return Awaiter{*this}; }

}  // namespace pagewheel::tween
