// Decoding a PNG file's bytes into a picture's pixels: premultiplied 0xAARRGGBB, rows from the top
// (as Texture2D keeps them). Natively cairo decodes (png_decode_cairo.cpp); the WebAssembly build,
// which has no cairo, uses stb_image (png_decode_stb.cpp) and premultiplies as cairo does, so a
// picture has the same pixels everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace player {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// False when the bytes are no PNG picture the decoder can read; `detail` may then say why (it is
// empty when the decoder cannot tell damage from a lack of memory).
bool DecodePng(std::string_view bytes, DecodedPicture& picture, std::string& detail);

}  // namespace player
