// User-interface controls, cameras, sprites and textures, GUI styles, data assets and events.
// Nothing here draws: renderers read these components.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/scene.h"

namespace pagewheel::engine {

// A multicast event: listeners are added and removed; Invoke calls each in the order added.
// Listeners added or removed while it is being raised take effect from the next Invoke.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const Entry& e : snapshot) e.listener(args...);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

// The parameterless event listeners subscribe to.
using Action = Event<>;

// Engine objects that are not attached to a scene object: textures, sprites, data assets.
class Asset : public Object {
 public:
  Asset();
};

// Creates a data asset with a fresh instance id.
template <class T, class... Args>
std::shared_ptr<T> CreateAsset(Args&&... args) {
  static_assert(std::is_base_of_v<Asset, T>, "assets derive from pagewheel::engine::Asset");
  return std::make_shared<T>(std::forward<Args>(args)...);
}

// A picture in memory: premultiplied 0xAARRGGBB pixels, row by row from the top.
class Texture2D : public Asset {
 public:
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // Where the picture was loaded from, if it came from a file.
  std::string sourcePath;

  // The engine's shared plain white texture.
  static std::shared_ptr<Texture2D> whiteTexture();
};

// A picture to draw: a texture (or none: a plain rectangle) tinted by a colour.
class Sprite : public Asset {
 public:
  std::shared_ptr<Texture2D> texture;
  Color color = Color::white();
};

// The rectangle of a UI element relative to its parent's rectangle. The anchored position is the
// transform's local position measured from the anchor reference point, so moving the transform
// moves the element.
class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  // The element's rectangle in its own local space (the pivot at the origin).
  Rect rect() const;

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  void SetAnchoredPosition(Vector2 v);
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in world space; under a screen-space canvas world units are screen pixels.
  Rect worldRect() const;

  template <class V>
  void VisitFields(V& visit) {
    Vector2 anchorMin = anchorMin_, anchorMax = anchorMax_, pivot = pivot_, sizeDelta = sizeDelta_;
    Vector2 anchored = anchoredPosition();
    visit("anchorMin", anchorMin);
    visit("anchorMax", anchorMax);
    visit("pivot", pivot);
    visit("sizeDelta", sizeDelta);
    visit("anchoredPosition", anchored);
    anchorMin_ = anchorMin; anchorMax_ = anchorMax; pivot_ = pivot; sizeDelta_ = sizeDelta;
    SetAnchoredPosition(anchored);
  }

 private:
  Rect parentRect() const;
  Vector2 anchorReference() const;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
};

// Marks the root of a screen-space UI: its rectangle is the screen, with its lower-left corner at
// the world origin, one world unit per pixel.
class Canvas : public Component {
 protected:
  void Awake() override;
};

// A UI picture.
class Image : public Behaviour {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  // Whether pointer clicks stop at this picture.
  bool raycastTarget = true;

  template <class V>
  void VisitFields(V& visit) {
    visit("sprite", sprite);
    visit("color", color);
    visit("raycastTarget", raycastTarget);
  }
};

// Clips what is drawn of its UI object's children, and theirs, to the object's rectangle: a viewport
// the pages of a slider pass through. It clips the drawing only, not where pointer presses land.
class ClipRect : public Behaviour {};

// A clickable UI control; the frame loop turns a pointer press and release over it into a click.
class Button : public Behaviour {
 public:
  Action onClick;
  bool interactable = true;

  // Raises onClick when interactable.
  void Click();

  template <class V>
  void VisitFields(V& visit) {
    visit("interactable", interactable);
    visit("onClick", onClick);
  }
};

enum class ScrollbarDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
constexpr std::array<EnumEntry<ScrollbarDirection>, 4> EnumEntries(ScrollbarDirection) {
  return {{{"LeftToRight", ScrollbarDirection::LeftToRight},
           {"RightToLeft", ScrollbarDirection::RightToLeft},
           {"BottomToTop", ScrollbarDirection::BottomToTop},
           {"TopToBottom", ScrollbarDirection::TopToBottom}}};
}

// A UI scrollbar with a value in [0, 1]; dragging the pointer along it changes the value.
class Scrollbar : public Behaviour {
 public:
  Event<float> onValueChanged;
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  // Size of the handle as a fraction of the bar, in [0, 1].
  float size = 0.2f;
  // 0 or 1: continuous; otherwise the value snaps to this many evenly spaced steps.
  int numberOfSteps = 0;
  bool interactable = true;

  float value() const { return value_; }
  // Clamps (and snaps) the value; raises onValueChanged when it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value a pointer at this world point along the bar stands for.
  float ValueAt(Vector2 worldPoint) const;

  template <class V>
  void VisitFields(V& visit) {
    float v = value_;
    visit("direction", direction);
    visit("size", size);
    visit("numberOfSteps", numberOfSteps);
    visit("interactable", interactable);
    visit("value", v);
    visit("onValueChanged", onValueChanged);
    SetValueWithoutNotify(v);
  }

 private:
  float Snap(float value) const;
  float value_ = 0;
};

enum class TextAlignment : int { Left = 0, Center = 1, Right = 2 };
constexpr std::array<EnumEntry<TextAlignment>, 3> EnumEntries(TextAlignment) {
  return {{{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}}};
}

// A UI text label.
class Text : public Behaviour {
 public:
  std::string text;
  float fontSize = 24;
  Color color = Color::black();
  TextAlignment alignment = TextAlignment::Center;

  template <class V>
  void VisitFields(V& visit) {
    visit("text", text);
    visit("fontSize", fontSize);
    visit("color", color);
    visit("alignment", alignment);
  }
};

// A sprite drawn in the world (not in the UI), centred on its object, size in world units.
class SpriteRenderer : public Behaviour {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  Vector2 size{1, 1};
  int sortingOrder = 0;

  template <class V>
  void VisitFields(V& visit) {
    visit("sprite", sprite);
    visit("color", color);
    visit("size", size);
    visit("sortingOrder", sortingOrder);
  }
};

// What the renderer looks through. Looks along its transform's +Z.
class Camera : public Behaviour {
 public:
  bool orthographic = true;
  // Half the view's height in world units, for orthographic cameras.
  float orthographicSize = 5;
  // Vertical field of view in degrees, for perspective cameras.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The first active and enabled camera, or null.
  static Camera* main();

  // World point to screen pixels (origin lower left; z is the distance along the view) and back.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  template <class V>
  void VisitFields(V& visit) {
    visit("orthographic", orthographic);
    visit("orthographicSize", orthographicSize);
    visit("fieldOfView", fieldOfView);
    visit("nearClipPlane", nearClipPlane);
    visit("farClipPlane", farClipPlane);
    visit("backgroundColor", backgroundColor);
  }
};

// Immediate-mode GUI styles.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const RectOffset&) const = default;
};

struct GUIStyleState {
  std::shared_ptr<Texture2D> background;
  Color textColor = Color::black();
};

struct GUIStyle {
  RectOffset margin;
  RectOffset padding;
  GUIStyleState normal;
};

}  // namespace pagewheel::engine
