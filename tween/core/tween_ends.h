// What the tween system keeps of a tween for the handles that stand for it, also beyond its life:
// the life of the latest tween of each slot, and the waiters (Then, co_await) of a tween that has
// some.
// Internal to the tween unit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tween/core/end_reason.h"

namespace pagewheel::tween {

// The life of the latest tween of a slot, kept densely beside the slots so a handle's questions
// read eight bytes, and kept after the slot is released, until the slot is used again.
struct SlotLife {
  std::uint32_t generation = 0;
  bool ended = false;
  EndReason reason = EndReason::completed;
  // Where its run stood when the slot was released.
  float progress = 0;
};

// Called once, in order, when the tween ends (after its "onend").
struct EndWaiters {
  std::vector<std::function<void(EndReason)>> waiters;
};

}  // namespace pagewheel::tween
