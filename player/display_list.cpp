// The scene-to-drawing step: which sprites, texts, pictures and UI elements a frame shows, in which
// order, through which transform and in which box. Screen coordinates have their origin at the
// lower left (as the engine's); the display list's at the upper left, so every transform flips y.
#include "player/display_list.h"

#include <algorithm>
#include <cmath>

namespace engine = pagewheel::engine;

namespace player {

namespace {

bool UnderCanvas(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<engine::Canvas>()) return true;
  return false;
}

bool Visible(const engine::Behaviour* b) { return b && b->enabled() && b->gameObject().activeInHierarchy(); }

engine::Color Multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The transform taking an element's local x/y plane to pixels, given where its local origin and
// unit axes land on the screen (origin lower left).
Affine ScreenTransform(engine::Vector3 origin, engine::Vector3 unitX, engine::Vector3 unitY, int height) {
  const engine::Vector3 ex = unitX - origin, ey = unitY - origin;
  return {ex.x, -ex.y, ey.x, -ey.y, origin.x, static_cast<double>(height) - origin.y};
}

// A transform that flattens the plane (or holds no number) shows nothing; cairo would also refuse it.
bool Invertible(const Affine& m) {
  const double determinant = m.xx * m.yy - m.xy * m.yx;
  return std::isfinite(determinant) && std::isfinite(m.x0) && std::isfinite(m.y0) && std::fabs(determinant) > 1e-12;
}

// A box a picture can be scaled to: finite, and neither side squeezed to nothing.
bool Drawable(engine::Rect box) {
  return std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) && std::isfinite(box.height) &&
         std::fabs(box.width) > 1e-6f && std::fabs(box.height) > 1e-6f;
}

DrawBox BoxOf(engine::Rect r) { return {r.x, r.y, r.width, r.height}; }

class Builder {
 public:
  Builder(DisplayList& list, int height) : list_(list), height_(height) {}

  // A sprite or an image: its picture in the box, or the box filled when it has no usable picture.
  void Quad(const Affine& m, const std::shared_ptr<engine::Sprite>& sprite, engine::Color tint, engine::Rect local) {
    const engine::Color color = sprite ? Multiply(tint, sprite->color) : tint;
    if (color.a <= 0) return;
    const bool picture = sprite && DrawablePicture(sprite->texture.get());
    if (!picture) {
      Push(DrawKind::Rectangle, m, BoxOf(local), color);
      return;
    }
    if (!Drawable(local)) return;
    Push(DrawKind::Picture, m, BoxOf(local), color).picture = list_.PictureIndex(sprite->texture);
  }

  void Text(const Affine& m, double scale, const engine::Text& text, engine::Rect local, bool wrap) {
    if (text.text.empty() || text.color.a <= 0 || !(text.fontSize > 0) || !(text.fontSize < 10000)) return;
    if (!std::isfinite(local.x) || !std::isfinite(local.yMax()) || !std::isfinite(local.width) ||
        !std::isfinite(local.height))
      return;
    DrawCommand& command = Push(DrawKind::Text, m, BoxOf(local), text.color);
    command.scale = scale;
    command.text = text.text;
    command.fontSize = text.fontSize;
    command.alignment = text.alignment;
    command.wrap = wrap;
  }

  // The handle of a scrollbar: its share of the track at the scrollbar's value, inset a little.
  void ScrollbarHandle(const Affine& m, const engine::Scrollbar& scrollbar, engine::Rect local) {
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
    const DrawColor color{1, 1, 1, scrollbar.interactable ? 0.9 : 0.5};
    Push(DrawKind::Rectangle, m, {knob.x + inset, knob.y + inset, knob.width - 2 * inset, knob.height - 2 * inset},
         color);
  }

  void World(engine::World& world, const engine::Camera& camera) {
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
      const Affine m = ScreenTransform(origin, unitX, unitY, height_);
      if (!Invertible(m)) continue;
      if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(item.behaviour)) {
        Quad(m, sprite->sprite, sprite->color, {-sprite->size.x / 2, -sprite->size.y / 2, sprite->size.x, sprite->size.y});
      } else if (const auto* text = dynamic_cast<const engine::Text*>(item.behaviour)) {
        // World-space text: font sizes are hundredths of a world unit; a sprite on the object gives the box.
        const auto* box = text->gameObject().GetComponent<engine::SpriteRenderer>();
        const engine::Vector2 size = box ? box->size : engine::Vector2{0, 0};
        Text(m, 0.01, *text, {-size.x * 50, -size.y * 50, size.x * 100, size.y * 100}, box != nullptr);
      }
    }
  }

  // A canvas element and its children: each element's image, text and scrollbar handle in its
  // rectangle, before its children; a ClipRect clips the element and everything under it.
  void Canvas(engine::GameObject& object) {
    if (!object.activeInHierarchy()) return;
    bool clipped = false;
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
      const engine::Transform& t = object.transform();
      const Affine m = ScreenTransform(t.TransformPoint({0, 0, 0}), t.TransformPoint({1, 0, 0}),
                                       t.TransformPoint({0, 1, 0}), height_);
      if (Invertible(m)) {
        const engine::Rect local = rect->rect();
        if (Visible(object.GetComponent<engine::ClipRect>())) {
          Push(DrawKind::Clip, m, BoxOf(local), {});
          clipped = true;
        }
        for (engine::Component* component : object.components()) {
          if (const auto* image = dynamic_cast<const engine::Image*>(component); image && Visible(image)) {
            Quad(m, image->sprite, image->color, local);
          } else if (const auto* text = dynamic_cast<const engine::Text*>(component); text && Visible(text)) {
            Text(m, 1, *text, local, true);
          } else if (const auto* bar = dynamic_cast<const engine::Scrollbar*>(component); bar && Visible(bar)) {
            ScrollbarHandle(m, *bar, local);
          }
        }
      }
    }
    for (engine::Transform* child : object.transform().children()) Canvas(child->gameObject());
    if (clipped) Push(DrawKind::Unclip, {}, {}, {});
  }

  void Overlay(const engine::InputState& input, const PointerOverlay& overlay) {
    if (input.pointerHeld || input.pointerDown || input.pointerUp)
      // Wider than the scenes' buttons and arrows, so the control pressed shows inside the ring.
      Push(DrawKind::Ring, {}, {input.pointerPosition.x, height_ - input.pointerPosition.y, 60, 60}, {});
    if (!overlay.typedKeys.empty()) {
      constexpr double kCapHeight = 104, kMargin = 24;
      DrawCommand& cap = Push(DrawKind::KeyCap, {}, {kMargin, height_ - kMargin - kCapHeight, 0, kCapHeight}, {});
      cap.text = overlay.typedKeys;
      cap.fontSize = 60;
    }
  }

  DrawCommand& Push(DrawKind kind, const Affine& m, DrawBox box, DrawColor color) {
    DrawCommand& command = list_.commands.emplace_back();
    command.kind = kind;
    command.transform = m;
    command.box = box;
    command.color = color;
    return command;
  }

 private:
  DisplayList& list_;
  int height_;
};

}  // namespace

void DisplayList::Clear() {
  commands.clear();
  pictures.clear();
}

int DisplayList::PictureIndex(const std::shared_ptr<engine::Texture2D>& texture) {
  const auto found = std::find(pictures.begin(), pictures.end(), texture);
  if (found != pictures.end()) return static_cast<int>(found - pictures.begin());
  pictures.push_back(texture);
  return static_cast<int>(pictures.size()) - 1;
}

bool DrawablePicture(const engine::Texture2D* texture) {
  return texture && texture->width > 0 && texture->height > 0 &&
         texture->pixels.size() >= static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height);
}

void BuildDisplayList(engine::World& world, int width, int height, const PointerOverlay& overlay, DisplayList& list) {
  list.Clear();
  list.width = width;
  list.height = height;
  Builder builder(list, height);
  const engine::Camera* camera = engine::Camera::main();
  const engine::Color background = camera ? camera->backgroundColor : engine::Color{0.1f, 0.1f, 0.12f, 1};
  builder.Push(DrawKind::Fill, {}, {0, 0, static_cast<double>(width), static_cast<double>(height)}, background);
  if (camera) builder.World(world, *camera);
  // Screen-space UI: every canvas root, in scene order.
  for (engine::GameObject* root : world.rootObjects())
    if (root->GetComponent<engine::Canvas>()) builder.Canvas(*root);
  if (overlay.show) builder.Overlay(world.input(), overlay);
}

}  // namespace player
