// What the tween system keeps of a tween beyond its life, for the handles that stand for it: the
// end of the last tween each slot held, and the waiters (Then, co_await) of a tween that has some.
// Internal to the tween unit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tween/end_reason.h"

namespace pagewheel::tween {

// How the last tween of a slot ended, kept when the slot is released.
struct EndRecord {
  std::uint32_t generation = 0;
  EndReason reason = EndReason::completed;
  float progress = 0;
};

// Called once, in order, when the tween ends (after its "onend").
struct EndWaiters {
  std::vector<std::function<void(EndReason)>> waiters;
};

}  // namespace pagewheel::tween
