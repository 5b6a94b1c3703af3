// The consuming game's own engine: its names sit in a namespace `engine` of its own, beside ours.
#pragma once

namespace engine {
class World {
 public:
  const char* Name() const;
};
}  // namespace engine
