// Hashes for comparing runs line by line: a frame's hash covers what it shows (its rendered pixels,
// or the display list both the player and the web page draw) and every object's transform; a run's
// hash covers every frame's transforms and what every frame it drew showed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/engine.h"

namespace player {

class Renderer;
struct DisplayList;

// 64-bit FNV-1a over every object's name, active flag, local position, rotation and scale, depth
// first from the scene roots in order.
std::uint64_t HashTransforms(const pagewheel::engine::World& world);
// 64-bit FNV-1a over the pixel buffer.
std::uint64_t HashPixels(const Renderer& renderer);
// 64-bit FNV-1a over a display list: its size, every command's fields (numbers by their bit
// patterns) and each picture's size. Natively and in WebAssembly the same frame gives the same
// list, where the pixels of its text differ from one drawing library to another.
std::uint64_t HashDisplayList(const DisplayList& list);
// A frame's hash from the hash of what it shows and the hash of its transforms.
std::uint64_t HashFrameOf(std::uint64_t shown, std::uint64_t transforms);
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
