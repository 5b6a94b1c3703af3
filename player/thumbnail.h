// A smaller copy of a rendered frame, scaled with cairo's good filter: the pictures of a contact
// sheet and the frames of an animation.
#pragma once

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace player {

class Renderer;

class Thumbnail {
 public:
  // `width` pixels across (at least 1); the height keeps the frame's proportions.
  Thumbnail(const Renderer& frame, int width);
  ~Thumbnail();
  Thumbnail(Thumbnail&& other) noexcept;
  Thumbnail& operator=(Thumbnail&& other) noexcept;
  Thumbnail(const Thumbnail&) = delete;
  Thumbnail& operator=(const Thumbnail&) = delete;

  int width() const;
  int height() const;
  cairo_surface_t* surface() const { return surface_; }
  // Row `y` from the top: premultiplied 0xAARRGGBB pixels.
  const std::uint32_t* Row(int y) const;

 private:
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace player
