// Drawing a display list with cairo and pango: each command's transform becomes cairo's matrix;
// text is laid out by pango in its box.
#include "player/renderer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "player/png_file.h"

namespace engine = pagewheel::engine;

// Font, text-shaping and windowing libraries keep process-wide caches they never free; under
// LeakSanitizer those are reported as leaks of ours, so they are named here as known.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libcairo.so\n"
         "leak:libSDL2-2.0.so\n"
         "leak:libX11.so\n"
         "leak:libxcb.so\n"
         "leak:libdbus-1.so\n";
}

namespace player {

namespace {

cairo_matrix_t CairoMatrix(const Affine& m) {
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
  return matrix;
}

constexpr const char* kFontFamily = "DejaVu Sans";

// Every text the renderer draws is bold DejaVu Sans of a size in pixels.
void SetBoldFont(PangoLayout* layout, double size) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFontFamily);
  pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
}

}  // namespace

Renderer::Renderer(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  layout_ = pango_cairo_create_layout(cr_);
}

Renderer::~Renderer() {
  for (TextureEntry& entry : textures_) cairo_surface_destroy(entry.surface);
  g_object_unref(layout_);
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

const std::uint32_t* Renderer::pixels() const {
  cairo_surface_flush(surface_);
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_));
}

int Renderer::stride() const { return cairo_image_surface_get_stride(surface_); }

engine::Color Renderer::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color::clear();
  const auto* row = reinterpret_cast<const unsigned char*>(pixels()) + static_cast<std::ptrdiff_t>(height_ - 1 - y) * stride();
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  const float a = static_cast<float>((p >> 24) & 0xFF) / 255.0f;
  auto channel = [&](int shift) {
    const float premultiplied = static_cast<float>((p >> shift) & 0xFF) / 255.0f;
    return a > 0 ? premultiplied / a : 0.0f;
  };
  return {channel(16), channel(8), channel(0), a};
}

bool Renderer::WritePng(const std::filesystem::path& file, std::string* error) const {
  cairo_surface_flush(surface_);
  return WritePngFile(surface_, file, {}, error);
}

cairo_surface_t* Renderer::SurfaceFor(const std::shared_ptr<engine::Texture2D>& texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->pixels.size() < static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height))
    return nullptr;
  for (TextureEntry& entry : textures_) {
    if (entry.texture != texture) continue;
    if (entry.data == texture->pixels.data()) return entry.surface;
    // The picture was replaced in place: wrap its new pixels.
    cairo_surface_destroy(entry.surface);
    entry.surface = nullptr;
    entry.data = texture->pixels.data();
    entry.surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(texture->pixels.data()),
                                                        CAIRO_FORMAT_ARGB32, texture->width, texture->height,
                                                        texture->width * 4);
    return entry.surface;
  }
  TextureEntry entry{texture, texture->pixels.data(), nullptr};
  entry.surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(texture->pixels.data()),
                                                      CAIRO_FORMAT_ARGB32, texture->width, texture->height,
                                                      texture->width * 4);
  textures_.push_back(entry);
  return entry.surface;
}

void Renderer::DrawPicture(const DrawCommand& command, const std::shared_ptr<engine::Texture2D>& texture) {
  cairo_surface_t* picture = SurfaceFor(texture);
  if (!picture) return;
  // The box is the scene's single-precision one; its top and scale are worked out as it does.
  const float x = static_cast<float>(command.box.x), y = static_cast<float>(command.box.y);
  const float width = static_cast<float>(command.box.width), height = static_cast<float>(command.box.height);
  const DrawColor& color = command.color;
  // Pictures are stored from the top row down; the local plane has y up.
  cairo_translate(cr_, x, y + height);
  cairo_scale(cr_, width / texture->width, -height / texture->height);
  cairo_rectangle(cr_, 0, 0, texture->width, texture->height);
  cairo_clip(cr_);
  const bool tinted = color.r < 1 || color.g < 1 || color.b < 1;
  if (tinted) cairo_push_group(cr_);
  cairo_set_source_surface(cr_, picture, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
  if (tinted) {
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_MULTIPLY);
    cairo_set_source_rgb(cr_, color.r, color.g, color.b);
    // Padded like the picture itself, so the tint reaches the very edges.
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(picture);
    cairo_pattern_set_extend(mask, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_BILINEAR);
    cairo_mask(cr_, mask);
    cairo_pattern_destroy(mask);
    cairo_pop_group_to_source(cr_);
  }
  cairo_paint_with_alpha(cr_, color.a);
}

void Renderer::DrawText(const DrawCommand& command) {
  const float x = static_cast<float>(command.box.x), y = static_cast<float>(command.box.y);
  const float width = static_cast<float>(command.box.width), height = static_cast<float>(command.box.height);
  // Text runs downwards: flip to a y-down frame whose origin is the box's upper-left corner.
  cairo_translate(cr_, x, y + height);
  cairo_scale(cr_, 1, -1);
  SetBoldFont(layout_, command.fontSize);
  pango_layout_set_text(layout_, command.text.c_str(), -1);
  const PangoAlignment alignment = command.alignment == engine::TextAlignment::Left    ? PANGO_ALIGN_LEFT
                                   : command.alignment == engine::TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                                       : PANGO_ALIGN_CENTER;
  pango_layout_set_alignment(layout_, alignment);
  if (command.wrap && width > 0) {
    // Pango widths are ints in 1/1024 pixel: a box wider than that holds is as good as unbounded.
    const double wrapWidth = std::min(static_cast<double>(width) * PANGO_SCALE, 2.0e9);
    pango_layout_set_width(layout_, static_cast<int>(wrapWidth));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(layout_, -1);
  }
  pango_cairo_update_layout(cr_, layout_);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout_, &w, &h);
  double left = 0;
  if (!command.wrap || width <= 0) {
    // Without a wrapping width the layout is as wide as its text: place it by the alignment.
    if (alignment == PANGO_ALIGN_CENTER) left = (width - w) / 2;
    else if (alignment == PANGO_ALIGN_RIGHT) left = width - w;
  }
  cairo_move_to(cr_, left, (height - h) / 2);
  cairo_set_source_rgba(cr_, command.color.r, command.color.g, command.color.b, command.color.a);
  pango_cairo_show_layout(cr_, layout_);
}

void Renderer::DrawRing(const DrawCommand& command) {
  // White on a dark edge, so it shows on light pages and dark backgrounds alike.
  cairo_new_path(cr_);
  cairo_arc(cr_, command.box.x, command.box.y, command.box.width, 0, 2 * engine::kPi);
  cairo_set_source_rgba(cr_, 0, 0, 0, 0.55);
  cairo_set_line_width(cr_, 8);
  cairo_stroke_preserve(cr_);
  cairo_set_source_rgba(cr_, 1, 1, 1, 0.95);
  cairo_set_line_width(cr_, 4);
  cairo_stroke(cr_);
}

void Renderer::BeginClip(const DrawCommand& command) {
  const cairo_matrix_t m = CairoMatrix(command.transform);
  cairo_save(cr_);
  cairo_transform(cr_, &m);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, command.box.x, command.box.y, command.box.width, command.box.height);
  // The path is kept in pixels: later commands start from the screen's matrix, inside the clip.
  cairo_identity_matrix(cr_);
  cairo_clip(cr_);
  ++openClips_;
}

void Renderer::DrawKeyCap(const DrawCommand& command) {
  SetBoldFont(layout_, command.fontSize);
  pango_layout_set_width(layout_, -1);
  pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout_, command.text.c_str(), -1);
  int textWidth = 0, textHeight = 0;
  pango_layout_get_pixel_size(layout_, &textWidth, &textHeight);
  const double h = command.box.height, w = std::max(h, textWidth + 48.0), x = command.box.x, y = command.box.y;
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_set_source_rgba(cr_, 1, 1, 1, 0.9);
  cairo_fill_preserve(cr_);
  cairo_set_source_rgba(cr_, 0, 0, 0, 0.6);
  cairo_set_line_width(cr_, 2);
  cairo_stroke(cr_);
  cairo_set_source_rgba(cr_, 0.1, 0.1, 0.1, 1);
  cairo_move_to(cr_, x + (w - textWidth) / 2, y + (h - textHeight) / 2);
  pango_cairo_show_layout(cr_, layout_);
}

void Renderer::Apply(const DrawCommand& command, const DisplayList& list) {
  switch (command.kind) {
    case DrawKind::Fill:
      cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgba(cr_, command.color.r, command.color.g, command.color.b, 1);
      cairo_paint(cr_);
      cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
      return;
    case DrawKind::Ring: DrawRing(command); return;
    case DrawKind::KeyCap: DrawKeyCap(command); return;
    case DrawKind::Clip: BeginClip(command); return;
    case DrawKind::Unclip:
      if (openClips_ > 0) {
        cairo_restore(cr_);
        --openClips_;
      }
      return;
    case DrawKind::Rectangle:
    case DrawKind::Picture:
    case DrawKind::Text: break;
  }
  const cairo_matrix_t m = CairoMatrix(command.transform);
  cairo_save(cr_);
  cairo_transform(cr_, &m);
  if (command.scale != 1) cairo_scale(cr_, command.scale, command.scale);
  if (command.kind == DrawKind::Rectangle) {
    cairo_set_source_rgba(cr_, command.color.r, command.color.g, command.color.b, command.color.a);
    cairo_rectangle(cr_, command.box.x, command.box.y, command.box.width, command.box.height);
    cairo_fill(cr_);
  } else if (command.kind == DrawKind::Picture) {
    if (command.picture >= 0 && static_cast<std::size_t>(command.picture) < list.pictures.size())
      DrawPicture(command, list.pictures[static_cast<std::size_t>(command.picture)]);
  } else {
    DrawText(command);
  }
  cairo_restore(cr_);
}

void Renderer::Render(engine::World& world) {
  BuildDisplayList(world, width_, height_, {showPointer, typedKeys}, list_);
  Draw(list_);
}

void Renderer::Draw(const DisplayList& list) {
  cairo_identity_matrix(cr_);
  for (const DrawCommand& command : list.commands) Apply(command, list);
  // A list that leaves clips open does not clip the next frame.
  for (; openClips_ > 0; --openClips_) cairo_restore(cr_);
  cairo_surface_flush(surface_);
  // A cairo context that met an error ignores every later call; start the next frame afresh.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    g_object_unref(layout_);
    cairo_destroy(cr_);
    cr_ = cairo_create(surface_);
    layout_ = pango_cairo_create_layout(cr_);
  }
}

}  // namespace player
