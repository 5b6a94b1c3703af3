// PNG decoding with cairo (and its libpng), for the native player.
#include "player/png_decode.h"

#include <cairo.h>

#include <cstring>

namespace player {

// Cairo pulls the PNG through a callback that hands out the caller's bytes in order, then the
// decoded surface is copied into the picture without row padding. A failed decode sets the detail
// and leaves the picture as it was. Success leaves the detail untouched, so only the return value
// tells the outcome.
bool DecodePng(std::string_view bytes, DecodedPicture& picture, std::string& detail) {
  // Decoded from the bytes read, so the file is opened only once.
  struct Reader {
    std::string_view rest;
    static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
      auto& reader = *static_cast<Reader*>(closure);
      // A request reaching past the end fails whole, so a truncated file ends in an error, not in
      // stale buffer contents.
      if (reader.rest.size() < length) return CAIRO_STATUS_READ_ERROR;
      std::memcpy(data, reader.rest.data(), length);
      reader.rest.remove_prefix(length);
      return CAIRO_STATUS_SUCCESS;
    }
  } reader{bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&Reader::Read, &reader);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // The decoder reports any damage inside a PNG file as a lack of memory.
    const cairo_status_t status = cairo_surface_status(surface);
    detail = status == CAIRO_STATUS_NO_MEMORY ? std::string() : std::string(cairo_status_to_string(status));
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_flush(surface);
  picture.width = cairo_image_surface_get_width(surface);
  picture.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    // The stride counts bytes and may include padding, so the offset is applied before the cast to
    // 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < picture.width; ++x) {
      // RGB24 leaves the top byte undefined; forcing it opaque turns 0x00112233 into 0xFF112233.
      std::uint32_t pixel = format == CAIRO_FORMAT_ARGB32 ? row[x] : (row[x] | 0xFF000000u);
      if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) pixel = 0xFFFF00FFu;
      picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)] = pixel;
    }
  }
  cairo_surface_destroy(surface);
  return true;
}

}  // namespace player
