// Encoding frames with libwebp's animation encoder, which stores each frame as the rectangle that
// changed since the last one and folds a frame that changed nothing into the one before it (its
// time is kept). Frames are lossless: flat colours and text compress well so, and lossy frames
// leave faint ghosts of moving text where a later frame's change fell under the encoder's threshold.
#include "player/animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>

#include "player/renderer.h"
#include "player/thumbnail.h"

namespace player {

namespace {

// Cairo's pixels are premultiplied; WebP's are not.
std::uint32_t Unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 0xFF) return p;
  if (a == 0) return 0;
  auto channel = [&](int shift) { return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

Animation::Animation(int width) : width_(std::max(2, width)) {}

Animation::~Animation() {
  if (encoder_) WebPAnimEncoderDelete(encoder_);
}

bool Animation::Add(const Renderer& frame, int milliseconds) {
  // WebP counts whole milliseconds: frames closer together than that are shown a millisecond each.
  milliseconds = std::max(milliseconds, lastMilliseconds_ + 1);
  const Thumbnail small(frame, width_);
  if (!encoder_) {
    height_ = small.height();
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) {
      error_ = "the WebP library does not match its headers";
      return false;
    }
    options.anim_params.loop_count = 0;
    encoder_ = WebPAnimEncoderNew(width_, height_, &options);
    if (!encoder_) {
      error_ = "cannot start the WebP animation encoder";
      return false;
    }
  }
  if (small.height() != height_) {
    error_ = "animation frames must all be the same size";
    return false;
  }
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
    error_ = "the WebP library does not match its headers";
    return false;
  }
  // The encoder's default effort: its greatest makes these files 1 % smaller in twice the time.
  config.lossless = 1;
  picture.use_argb = 1;
  picture.width = width_;
  picture.height = height_;
  if (!WebPPictureAlloc(&picture)) {
    error_ = "out of memory for an animation frame";
    return false;
  }
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* from = small.Row(y);
    std::uint32_t* to = picture.argb + static_cast<std::ptrdiff_t>(y) * picture.argb_stride;
    std::transform(from, from + width_, to, Unpremultiply);
  }
  const bool added = WebPAnimEncoderAdd(encoder_, &picture, milliseconds, &config) != 0;
  WebPPictureFree(&picture);
  if (!added) {
    error_ = std::string("the WebP encoder refused a frame: ") + WebPAnimEncoderGetError(encoder_);
    return false;
  }
  lastMilliseconds_ = milliseconds;
  ++frames_;
  return true;
}

bool Animation::Write(const std::filesystem::path& file, int endMilliseconds,
                      const std::vector<pagewheel::engine::KeptFile>& kept) {
  if (!encoder_) {
    error_ = "no frames for an animation";
    return false;
  }
  WebPData data;
  WebPDataInit(&data);
  const bool assembled = WebPAnimEncoderAdd(encoder_, nullptr, std::max(endMilliseconds, lastMilliseconds_ + 1), nullptr) &&
                         WebPAnimEncoderAssemble(encoder_, &data);
  if (!assembled) {
    error_ = std::string("the WebP encoder could not finish: ") + WebPAnimEncoderGetError(encoder_);
    WebPDataClear(&data);
    return false;
  }
  std::string problem;
  pagewheel::engine::ReplaceOptions options;
  options.kept = kept;
  options.durable = false;
  const bool written = pagewheel::engine::ReplaceFile(
      file, {reinterpret_cast<const char*>(data.bytes), data.size}, options, problem);
  WebPDataClear(&data);
  if (!written) {
    error_ = "cannot write the animation: " + problem;
    return false;
  }
  return true;
}

}  // namespace player
