// The handle a tween is reached by: a slot of the world's tween system and the generation of the
// tween that filled it, so a handle to a tween that has ended (and whose slot was reused) resolves
// to nothing instead of to another tween. Zero is null.
#pragma once

#include <cstdint>

namespace pagewheel::tween {

struct TweenHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  bool operator==(const TweenHandle&) const = default;
};

}  // namespace pagewheel::tween
