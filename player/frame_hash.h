// Hashes for comparing runs line by line: a frame's hash covers its rendered pixels and every
// object's transform; a run's hash covers every frame's transforms and the pixels of every frame
// it drew.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/engine.h"

namespace player {

class Renderer;

// 64-bit FNV-1a over every object's name, active flag, local position, rotation and scale, depth
// first from the scene roots in order.
std::uint64_t HashTransforms(const pagewheel::engine::World& world);
// 64-bit FNV-1a over the pixel buffer.
std::uint64_t HashPixels(const Renderer& renderer);
// The hash of a drawn frame: its pixels and its transforms together.
std::uint64_t HashFrame(const Renderer& renderer, const pagewheel::engine::World& world);

// Sixteen lower-case hex digits.
std::string FormatHash(std::uint64_t hash);

// Folds the frames of a run into one hash, in order.
class RunHash {
 public:
  void Add(std::uint64_t value);
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace player
