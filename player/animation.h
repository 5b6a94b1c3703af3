// Animated pictures: frames of a run, scaled down, encoded as an animated WebP that browsers and
// repository pages play (full colour, lossless, each frame stored as what changed since the last).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/files.h"

struct WebPAnimEncoder;

namespace player {

class Renderer;

class Animation {
 public:
  // Frames are scaled to `width` pixels across (the height keeps the frame's proportions).
  explicit Animation(int width = 640);
  ~Animation();
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Adds a frame shown from `milliseconds` after the start (at least a millisecond after the last).
  // False, with error(), when the encoder refused it.
  bool Add(const Renderer& frame, int milliseconds);
  // Ends the animation, its last frame shown until `endMilliseconds`, and writes the file (it
  // loops for ever), replacing only a regular file that is none of `kept`. False, with error(),
  // when there is no frame or the file cannot be written.
  bool Write(const std::filesystem::path& file, int endMilliseconds,
             const std::vector<pagewheel::engine::KeptFile>& kept = {});

  int frames() const { return frames_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& error() const { return error_; }

 private:
  int width_;
  int height_ = 0;
  int frames_ = 0;
  int lastMilliseconds_ = -1;
  WebPAnimEncoder* encoder_ = nullptr;
  std::string error_;
};

}  // namespace player
