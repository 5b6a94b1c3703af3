// What a move by or add keeps while it runs (move_tween.cpp): a move to a point keeps nothing
// beside its record. Internal to the tween unit.
#pragma once

#include <cstdint>

#include "platform/engine/math.h"

namespace pagewheel::tween {

// Whether the table holds "looktarget", as last read, and the table version it was read at: the
// kinds that keep their axes while the look update turns them (moves by or add, position punches)
// read the key again only when the table changed.
struct LookTargetCache {
  std::uint64_t version = ~std::uint64_t{0};
  bool faces = false;
};

// A move by an amount or to an amount added (MoveBy, MoveAdd): world positions.
struct MoveByData {
  LookTargetCache look;
  pagewheel::engine::Vector3 from;
  pagewheel::engine::Vector3 to;
  // The eased point of this step, and of the step before (each step places by the difference).
  pagewheel::engine::Vector3 now;
  pagewheel::engine::Vector3 previous;
  // The world angles at the start: the axes the move keeps while it turns to a look target.
  pagewheel::engine::Vector3 startAngles;
};

}  // namespace pagewheel::tween
