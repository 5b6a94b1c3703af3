// Drawing with cairo and pango. Screen coordinates have their origin at the lower left (as the
// engine's); cairo's at the upper left, so every element's matrix flips y.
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

bool UnderCanvas(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<engine::Canvas>()) return true;
  return false;
}

bool Visible(const engine::Behaviour* b) { return b && b->enabled() && b->gameObject().activeInHierarchy(); }

engine::Color Multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The matrix taking an element's local x/y plane to cairo's pixels, given where its local origin and
// unit axes land on the screen (origin lower left).
cairo_matrix_t ScreenMatrix(engine::Vector3 origin, engine::Vector3 unitX, engine::Vector3 unitY, int height) {
  cairo_matrix_t m;
  const engine::Vector3 ex = unitX - origin, ey = unitY - origin;
  cairo_matrix_init(&m, ex.x, -ex.y, ey.x, -ey.y, origin.x, static_cast<double>(height) - origin.y);
  return m;
}

// Cairo refuses (and stays refusing, for the whole context) a matrix it cannot invert.
bool Invertible(const cairo_matrix_t& m) {
  const double determinant = m.xx * m.yy - m.xy * m.yx;
  return std::isfinite(determinant) && std::isfinite(m.x0) && std::isfinite(m.y0) && std::fabs(determinant) > 1e-12;
}

// A box cairo can scale to: finite, and neither side squeezed to nothing.
bool Drawable(engine::Rect box) {
  return std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) && std::isfinite(box.height) &&
         std::fabs(box.width) > 1e-6f && std::fabs(box.height) > 1e-6f;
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

void Renderer::DrawQuad(const std::shared_ptr<engine::Sprite>& sprite, engine::Color tint, engine::Rect local) {
  const engine::Color color = sprite ? Multiply(tint, sprite->color) : tint;
  if (color.a <= 0) return;
  cairo_surface_t* picture = sprite ? SurfaceFor(sprite->texture) : nullptr;
  if (!picture) {
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_rectangle(cr_, local.x, local.y, local.width, local.height);
    cairo_fill(cr_);
    return;
  }
  if (!Drawable(local)) return;
  // Pictures are stored from the top row down; the local plane has y up.
  const auto& texture = *sprite->texture;
  cairo_save(cr_);
  cairo_translate(cr_, local.x, local.yMax());
  cairo_scale(cr_, local.width / texture.width, -local.height / texture.height);
  cairo_rectangle(cr_, 0, 0, texture.width, texture.height);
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
  cairo_restore(cr_);
}

void Renderer::DrawText(const engine::Text& text, engine::Rect local, bool wrap) {
  if (text.text.empty() || text.color.a <= 0 || !(text.fontSize > 0) || !(text.fontSize < 10000)) return;
  if (!std::isfinite(local.x) || !std::isfinite(local.yMax()) || !std::isfinite(local.width) ||
      !std::isfinite(local.height))
    return;
  cairo_save(cr_);
  // Text runs downwards: flip to a y-down frame whose origin is the box's upper-left corner.
  cairo_translate(cr_, local.x, local.yMax());
  cairo_scale(cr_, 1, -1);
  SetBoldFont(layout_, text.fontSize);
  pango_layout_set_text(layout_, text.text.c_str(), -1);
  const PangoAlignment alignment = text.alignment == engine::TextAlignment::Left    ? PANGO_ALIGN_LEFT
                                   : text.alignment == engine::TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                                    : PANGO_ALIGN_CENTER;
  pango_layout_set_alignment(layout_, alignment);
  if (wrap && local.width > 0) {
    // Pango widths are ints in 1/1024 pixel: a box wider than that holds is as good as unbounded.
    const double width = std::min(static_cast<double>(local.width) * PANGO_SCALE, 2.0e9);
    pango_layout_set_width(layout_, static_cast<int>(width));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(layout_, -1);
  }
  pango_cairo_update_layout(cr_, layout_);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout_, &w, &h);
  double x = 0;
  if (!wrap || local.width <= 0) {
    // Without a wrapping width the layout is as wide as its text: place it by the alignment.
    if (alignment == PANGO_ALIGN_CENTER) x = (local.width - w) / 2;
    else if (alignment == PANGO_ALIGN_RIGHT) x = local.width - w;
  }
  cairo_move_to(cr_, x, (local.height - h) / 2);
  cairo_set_source_rgba(cr_, text.color.r, text.color.g, text.color.b, text.color.a);
  pango_cairo_show_layout(cr_, layout_);
  cairo_restore(cr_);
}

void Renderer::DrawScrollbarHandle(const engine::Scrollbar& scrollbar, engine::Rect local) {
  const bool horizontal = scrollbar.direction == engine::ScrollbarDirection::LeftToRight ||
                          scrollbar.direction == engine::ScrollbarDirection::RightToLeft;
  const bool reversed = scrollbar.direction == engine::ScrollbarDirection::RightToLeft ||
                        scrollbar.direction == engine::ScrollbarDirection::TopToBottom;
  const float length = horizontal ? local.width : local.height;
  const float handle = length * engine::Mathf::Clamp01(scrollbar.size);
  float along = (length - handle) * engine::Mathf::Clamp01(scrollbar.value());
  if (reversed) along = length - handle - along;
  const engine::Rect knob = horizontal ? engine::Rect{local.x + along, local.y, handle, local.height}
                                       : engine::Rect{local.x, local.y + along, local.width, handle};
  const double inset = std::min(knob.width, knob.height) * 0.15;
  cairo_set_source_rgba(cr_, 1, 1, 1, scrollbar.interactable ? 0.9 : 0.5);
  cairo_rectangle(cr_, knob.x + inset, knob.y + inset, knob.width - 2 * inset, knob.height - 2 * inset);
  cairo_fill(cr_);
}

void Renderer::DrawWorld(engine::World& world, const engine::Camera& camera) {
  struct Item {
    const engine::Behaviour* behaviour;
    int order;
    float depth;
    std::size_t index;
  };
  std::vector<Item> items;
  std::size_t index = 0;
  for (engine::SpriteRenderer* sprite : world.FindObjectsOfType<engine::SpriteRenderer>()) {
    if (!Visible(sprite) || UnderCanvas(sprite->gameObject())) continue;
    const float depth = camera.WorldToScreenPoint(sprite->transform().position()).z;
    items.push_back({sprite, sprite->sortingOrder, depth, index++});
  }
  for (engine::Text* text : world.FindObjectsOfType<engine::Text>()) {
    if (!Visible(text) || UnderCanvas(text->gameObject())) continue;
    const auto* sprite = text->gameObject().GetComponent<engine::SpriteRenderer>();
    const float depth = camera.WorldToScreenPoint(text->transform().position()).z;
    // Text on a sprite's object draws over that sprite.
    items.push_back({text, sprite ? sprite->sortingOrder : 0, depth - 1e-4f, index++});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.index < b.index;
  });
  for (const Item& item : items) {
    if (item.depth <= camera.nearClipPlane || item.depth > camera.farClipPlane) continue;
    const engine::Transform& t = item.behaviour->transform();
    const engine::Vector3 origin = camera.WorldToScreenPoint(t.TransformPoint({0, 0, 0}));
    const engine::Vector3 unitX = camera.WorldToScreenPoint(t.TransformPoint({1, 0, 0}));
    const engine::Vector3 unitY = camera.WorldToScreenPoint(t.TransformPoint({0, 1, 0}));
    const cairo_matrix_t m = ScreenMatrix(origin, unitX, unitY, height_);
    if (!Invertible(m)) continue;
    cairo_save(cr_);
    cairo_transform(cr_, &m);
    if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(item.behaviour)) {
      DrawQuad(sprite->sprite, sprite->color, {-sprite->size.x / 2, -sprite->size.y / 2, sprite->size.x, sprite->size.y});
    } else if (const auto* text = dynamic_cast<const engine::Text*>(item.behaviour)) {
      // World-space text: font sizes are hundredths of a world unit; a sprite on the object gives the box.
      const auto* box = text->gameObject().GetComponent<engine::SpriteRenderer>();
      const engine::Vector2 size = box ? box->size : engine::Vector2{0, 0};
      cairo_scale(cr_, 0.01, 0.01);
      DrawText(*text, {-size.x * 50, -size.y * 50, size.x * 100, size.y * 100}, box != nullptr);
    }
    cairo_restore(cr_);
  }
}

void Renderer::DrawCanvas(engine::GameObject& object) {
  if (!object.activeInHierarchy()) return;
  if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
    const engine::Transform& t = object.transform();
    const cairo_matrix_t m = ScreenMatrix(t.TransformPoint({0, 0, 0}), t.TransformPoint({1, 0, 0}), t.TransformPoint({0, 1, 0}), height_);
    if (Invertible(m)) {
      const engine::Rect local = rect->rect();
      cairo_save(cr_);
      cairo_transform(cr_, &m);
      for (engine::Component* component : object.components()) {
        if (const auto* image = dynamic_cast<const engine::Image*>(component); image && Visible(image)) {
          DrawQuad(image->sprite, image->color, local);
        } else if (const auto* text = dynamic_cast<const engine::Text*>(component); text && Visible(text)) {
          DrawText(*text, local, true);
        } else if (const auto* bar = dynamic_cast<const engine::Scrollbar*>(component); bar && Visible(bar)) {
          DrawScrollbarHandle(*bar, local);
        }
      }
      cairo_restore(cr_);
    }
  }
  for (engine::Transform* child : object.transform().children()) DrawCanvas(child->gameObject());
}

void Renderer::DrawPointer(const engine::InputState& input) {
  if (!input.pointerHeld && !input.pointerDown && !input.pointerUp) return;
  const double x = input.pointerPosition.x, y = height_ - input.pointerPosition.y;
  cairo_new_path(cr_);
  cairo_arc(cr_, x, y, 14, 0, 2 * engine::kPi);
  cairo_set_source_rgba(cr_, 1, 1, 1, 0.85);
  cairo_set_line_width(cr_, 4);
  cairo_stroke_preserve(cr_);
  cairo_set_source_rgba(cr_, 0, 0, 0, 0.6);
  cairo_set_line_width(cr_, 1.5);
  cairo_stroke(cr_);
}

void Renderer::DrawTypedKeys() {
  if (typedKeys.empty()) return;
  SetBoldFont(layout_, 60);
  pango_layout_set_width(layout_, -1);
  pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout_, typedKeys.c_str(), -1);
  int textWidth = 0, textHeight = 0;
  pango_layout_get_pixel_size(layout_, &textWidth, &textHeight);
  const double w = std::max(104, textWidth + 48), h = 104, x = 24, y = height_ - 24 - h;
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

void Renderer::Render(engine::World& world) {
  cairo_identity_matrix(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  const engine::Camera* camera = engine::Camera::main();
  const engine::Color background = camera ? camera->backgroundColor : engine::Color{0.1f, 0.1f, 0.12f, 1};
  cairo_set_source_rgba(cr_, background.r, background.g, background.b, 1);
  cairo_paint(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  if (camera) DrawWorld(world, *camera);
  for (engine::GameObject* root : world.rootObjects()) {
    // Screen-space UI: every canvas root, in scene order, each element before its children.
    if (root->GetComponent<engine::Canvas>()) DrawCanvas(*root);
  }
  if (showPointer) {
    DrawPointer(world.input());
    DrawTypedKeys();
  }
  cairo_surface_flush(surface_);
  // A cairo context that met an error ignores every later call; start the next frame afresh.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    g_object_unref(layout_);
    cairo_destroy(cr_);
    cr_ = cairo_create(surface_);
    layout_ = pango_cairo_create_layout(cr_);
  }
}

ContactSheet::ContactSheet(int thumbnailWidth, int columns)
    : thumbnailWidth_(std::max(16, thumbnailWidth)), columns_(std::max(1, columns)) {}

ContactSheet::~ContactSheet() {
  for (Thumbnail& t : thumbnails_) cairo_surface_destroy(t.surface);
}

void ContactSheet::Add(const Renderer& frame, const std::string& caption) {
  const double scale = static_cast<double>(thumbnailWidth_) / frame.width();
  const int h = std::max(1, static_cast<int>(std::lround(frame.height() * scale)));
  cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, thumbnailWidth_, h);
  cairo_t* cr = cairo_create(thumb);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, frame.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  thumbnails_.push_back({thumb, caption});
}

bool ContactSheet::WritePng(const std::filesystem::path& file, std::string* error) const {
  if (thumbnails_.empty()) {
    if (error) *error = "a contact sheet of no frames";
    return false;
  }
  constexpr int kGap = 8, kCaption = 22;
  const int thumbHeight = cairo_image_surface_get_height(thumbnails_.front().surface);
  const int count = static_cast<int>(thumbnails_.size());
  const int columns = std::min(columns_, count);
  const int rows = (count + columns - 1) / columns;
  const int width = kGap + columns * (thumbnailWidth_ + kGap);
  const int height = kGap + rows * (thumbHeight + kCaption + kGap);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.13, 0.13, 0.15);
  cairo_paint(cr);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 10");
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  for (int i = 0; i < count; ++i) {
    const int x = kGap + (i % columns) * (thumbnailWidth_ + kGap);
    const int y = kGap + (i / columns) * (thumbHeight + kCaption + kGap);
    cairo_set_source_surface(cr, thumbnails_[static_cast<std::size_t>(i)].surface, x, y);
    cairo_paint(cr);
    pango_layout_set_text(layout, thumbnails_[static_cast<std::size_t>(i)].caption.c_str(), -1);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.88);
    cairo_move_to(cr, x + 2, y + thumbHeight + 3);
    pango_cairo_show_layout(cr, layout);
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  const bool ok = WritePngFile(sheet, file, {}, error);
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace player
