// Resumable routines: C++20 coroutines stepped by the world once per frame.
// A routine belongs to a behaviour, has a name (so it can be stopped by name), runs its first step
// at once when started, and waits for seconds of scaled game time, the next frame, or another routine.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/compat/coroutine.h"
#include "platform/engine/object.h"

namespace pagewheel::engine {

struct RoutineState;

// What a routine is: the return type of a coroutine function, e.g.
//   pagewheel::engine::Routine Blink() { for (;;) { Toggle(); co_await pagewheel::engine::WaitForSeconds{0.5f}; } }
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) { Reset(); handle_ = std::exchange(other.handle_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() { if (handle_) handle_.destroy(); handle_ = {}; }
  Handle handle_;
};

// A started routine, as seen from outside: whether it still runs, and something to co_await.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  // True until the routine finishes or is stopped.
  bool running() const;
  // True once the routine has run to its end (not when it was stopped).
  bool finished() const;

  // Waits until the routine finishes. If it is stopped instead, the waiter never resumes.
  struct Awaiter {
    std::shared_ptr<RoutineState> awaited;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle waiter) const noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{state_.lock()}; }
  // The scheduler's record (for the world's own use).
  std::shared_ptr<RoutineState> state() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

// co_await WaitForSeconds{s}: resumes in the first frame whose scaled game time is at least s
// seconds after the wait began; never while the time scale is 0.
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Scheduler bookkeeping for one routine; owned by the world.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
  enum class Status { Running, Finished, Stopped };
  enum class Wait { None, Seconds, NextFrame, Routine, Never };

  Routine::Handle coroutine;
  ComponentHandle owner;
  std::string name;
  Status status = Status::Running;
  Wait wait = Wait::None;
  double resumeAt = 0;
  bool executing = false;
  // The routine waiting for this one to finish, if any.
  std::weak_ptr<RoutineState> waiter;
};

}  // namespace pagewheel::engine
