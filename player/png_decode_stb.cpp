// PNG decoding with stb_image, for the WebAssembly build. Colours are premultiplied with cairo's
// rounding, so pictures have the pixels the native player gives them.
#include "player/png_decode.h"

#include <climits>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

namespace player {

namespace {

// cairo's (and pixman's) product of two 8-bit fractions, rounded.
std::uint32_t MultiplyAlpha(std::uint32_t alpha, std::uint32_t channel) {
  const std::uint32_t t = alpha * channel + 0x80;
  return ((t >> 8) + t) >> 8;
}

}  // namespace

bool DecodePng(std::string_view bytes, DecodedPicture& picture, std::string& detail) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    detail = "too large";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &width, &height, &channels, 4);
  if (!rgba) {
    detail = stbi_failure_reason() ? stbi_failure_reason() : "";
    return false;
  }
  picture.width = width;
  picture.height = height;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  picture.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const stbi_uc* p = rgba + 4 * i;
    const std::uint32_t a = p[3];
    picture.pixels[i] = a << 24 | MultiplyAlpha(a, p[0]) << 16 | MultiplyAlpha(a, p[1]) << 8 | MultiplyAlpha(a, p[2]);
  }
  stbi_image_free(rgba);
  return true;
}

}  // namespace player
