// Scaling a rendered frame down with cairo.
#include "player/thumbnail.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "player/renderer.h"

namespace player {

// Paints a rendered frame into a smaller cairo image that the object owns and callers read row by
// row. One scale serves both directions: a 1920 by 1080 frame at width 320 gets height 180.
Thumbnail::Thumbnail(const Renderer& frame, int width) {
  width = std::max(1, width);
  const double scale = static_cast<double>(width) / frame.width();
  const int height = std::max(1, static_cast<int>(std::lround(frame.height() * scale)));
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface_);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, frame.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
}

Thumbnail::~Thumbnail() {
  if (surface_) cairo_surface_destroy(surface_);
}

Thumbnail::Thumbnail(Thumbnail&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Thumbnail& Thumbnail::operator=(Thumbnail&& other) noexcept {
  // The old surface goes to the other object, whose destructor releases it.
  std::swap(surface_, other.surface_);
  return *this;
}

int Thumbnail::width() const { return cairo_image_surface_get_width(surface_); }

int Thumbnail::height() const { return cairo_image_surface_get_height(surface_); }

const std::uint32_t* Thumbnail::Row(int y) const {
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // The stride counts bytes and may be more than four times the width, so the offset is added
  // before the cast to pixels.
  return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
}

}  // namespace player
