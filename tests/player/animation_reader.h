// Reads an animated WebP back with libwebp's own decoder, for the tests of what the player writes:
// its size, loop count and frames (each with the time it ends and its pixels).
#pragma once

#include <webp/demux.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace player_test {

struct DecodedAnimation {
  bool ok = false;
  int width = 0;
  int height = 0;
  int loopCount = -1;
  // Milliseconds from the start at which each frame ends.
  std::vector<int> frameEnds;
  // Each frame's pixels, RGBA bytes, rows from the top.
  std::vector<std::vector<std::uint8_t>> frames;

  // The red, green and blue of a frame's pixel, x from the left and y from the top.
  std::vector<int> Rgb(std::size_t frame, int x, int y) const {
    const std::uint8_t* p = frames[frame].data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
};

inline DecodedAnimation DecodeAnimation(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  DecodedAnimation decoded;
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  if (bytes.empty() || !WebPAnimDecoderOptionsInit(&options)) return decoded;
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) return decoded;
  WebPAnimInfo info;
  if (WebPAnimDecoderGetInfo(decoder, &info)) {
    decoded.ok = true;
    decoded.width = static_cast<int>(info.canvas_width);
    decoded.height = static_cast<int>(info.canvas_height);
    decoded.loopCount = static_cast<int>(info.loop_count);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
      std::uint8_t* pixels = nullptr;
      int end = 0;
      if (!WebPAnimDecoderGetNext(decoder, &pixels, &end)) {
        decoded.ok = false;
        break;
      }
      decoded.frameEnds.push_back(end);
      decoded.frames.emplace_back(pixels, pixels + static_cast<std::size_t>(decoded.width) * decoded.height * 4);
    }
  }
  WebPAnimDecoderDelete(decoder);
  return decoded;
}

}  // namespace player_test
