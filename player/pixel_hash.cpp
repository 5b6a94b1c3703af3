// The hash of a frame's pixels, and of a drawn frame (its pixels and its transforms).
#include "player/fnv.h"
#include "player/frame_hash.h"
#include "player/renderer.h"

namespace player {

std::uint64_t HashPixels(const Renderer& renderer) {
  Fnv fnv;
  const std::uint32_t* pixels = renderer.pixels();
  const std::size_t rowWords = static_cast<std::size_t>(renderer.stride()) / sizeof(std::uint32_t);
  for (int y = 0; y < renderer.height(); ++y)
    for (int x = 0; x < renderer.width(); ++x) fnv.Word(pixels[static_cast<std::size_t>(y) * rowWords + x]);
  return fnv.hash;
}

std::uint64_t HashFrame(const Renderer& renderer, const pagewheel::engine::World& world) {
  return HashFrameOf(HashPixels(renderer), HashTransforms(world));
}

}  // namespace player
