// UI layout (rectangle transforms), controls, cameras and textures.
#include <algorithm>
#include <cmath>

#include "platform/engine/exact_math.h"
#include "platform/engine/world.h"

namespace pagewheel::engine {

// Ids start at 1000000 and rise by one per asset constructed; all derived asset types share the
// one counter.
Asset::Asset() {
  static int nextAssetId = 1000000;
  instanceId_ = nextAssetId++;
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
  // Built on the first call and then shared, so a change to its pixels shows for every holder.
  static const std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>();
    t->setName("white");
    t->width = 4;
    t->height = 4;
    t->pixels.assign(16, 0xFFFFFFFFu);
    return t;
  }();
  return white;
}

// ---- RectTransform ----

Rect RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  if (!parent) return {};
  // The parent's rect() asks for its own parent's in turn, so each call climbs until a transform
  // has no parent or that parent has no RectTransform. Nothing is cached.
  if (const auto* rt = parent->gameObject().GetComponent<RectTransform>()) return rt->rect();
  return {};
}

Rect RectTransform::rect() const {
  const Rect parent = parentRect();
  // Anchors apart stretch the element with its parent: a parent 800 wide, anchors 0 and 1 and a
  // sizeDelta of -20 give 780. With equal anchors the size is sizeDelta alone.
  const Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The pivot picks a point between the two anchors. With parent.x -400, width 800, anchors 0 and
// 0.5 and pivot 0.5, the fraction is 0.25 and the reference x is -200.
Vector2 RectTransform::anchorReference() const {
  const Rect parent = parentRect();
  const Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                       anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {parent.x + parent.width * anchor.x, parent.y + parent.height * anchor.y};
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3 local = transform().localPosition();
  const Vector2 reference = anchorReference();
  return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  const Vector2 reference = anchorReference();
  const Vector3 local = transform().localPosition();
  transform().SetLocalPosition({reference.x + v.x, reference.y + v.y, local.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // Read before the anchor changes, because the reference point depends on it. Writing it back
  // moves the transform, so the anchored position stays the same while the local position may not.
  const Vector2 anchored = anchoredPosition();
  anchorMin_ = v;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMax(Vector2 v) {
  const Vector2 anchored = anchoredPosition();
  anchorMax_ = v;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vector2 v) {
  const Vector2 anchored = anchoredPosition();
  // With equal anchors the pivot drops out of the reference point, so the local position stays and
  // the rectangle shifts around it.
  pivot_ = v;
  SetAnchoredPosition(anchored);
}

Vector2 RectTransform::offsetMin() const {
  const Vector2 a = anchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  const Vector2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // Keeps the upper-right corner where it is.
  const Vector2 max = offsetMax();
  // The position below needs the new size. With corners at -50 and 50 and pivot 0.5, a new minimum
  // of -30 gives size 80 and position 10, so the maximum is still 10 + 40 = 50.
  sizeDelta_ = {max.x - v.x, max.y - v.y};
  SetAnchoredPosition({v.x + sizeDelta_.x * pivot_.x, v.y + sizeDelta_.y * pivot_.y});
}

void RectTransform::SetOffsetMax(Vector2 v) {
  // The lower-left corner must be read before sizeDelta_ changes, since it is derived from it; it
  // then stays fixed.
  const Vector2 min = offsetMin();
  sizeDelta_ = {v.x - min.x, v.y - min.y};
  SetAnchoredPosition({min.x + sizeDelta_.x * pivot_.x, min.y + sizeDelta_.y * pivot_.y});
}

Rect RectTransform::worldRect() const {
  const Rect local = rect();
  const Transform& t = transform();
  const Vector3 corners[4] = {t.TransformPoint({local.xMin(), local.yMin(), 0}), t.TransformPoint({local.xMax(), local.yMin(), 0}),
                              t.TransformPoint({local.xMin(), local.yMax(), 0}), t.TransformPoint({local.xMax(), local.yMax(), 0})};
  // The result is the upright box around all four corners, so a rotated element gets a box larger
  // than itself.
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector3& c : corners) {
    minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void Canvas::Awake() {
  // The canvas spans the screen with its lower-left corner at the origin.
  GameObject& object = gameObject();
  auto* rt = object.GetComponent<RectTransform>();
  if (!rt) rt = &object.AddComponent<RectTransform>();
  const World& world = World::Current();
  // Equal anchors make the size independent of any parent. These setters can move the transform to
  // hold the anchored position, so the local position is zeroed last.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({static_cast<float>(world.screenWidth), static_cast<float>(world.screenHeight)});
  object.transform().SetLocalPosition({0, 0, 0});
}

// ---- Controls ----

void Button::Click() {
  if (interactable) onClick.Invoke();
}

float Scrollbar::Snap(float v) const {
  v = Mathf::Clamp01(v);
  // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. A single step would divide by zero, hence the
  // test.
  if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  return v;
}

void Scrollbar::SetValue(float v) {
  v = Snap(v);
  // Compared after snapping, so a drag within one step raises nothing. The value is stored before
  // the event, so listeners read the new one.
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) { value_ = Snap(v); }

float Scrollbar::ValueAt(Vector2 p) const {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return value_;
  const Rect r = rt->worldRect();
  // The handle's centre travels the bar less the handle's own length.
  const bool horizontal = direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
  const float length = horizontal ? r.width : r.height;
  const float handle = length * Mathf::Clamp01(size);
  // A bar 200 long with size 0.2 has a handle of 40 and travel of 160; a point 100 along gives
  // (100 - 20) / 160 = 0.5.
  const float travel = length - handle;
  // A handle that fills the bar, or a bar of no length, leaves no travel to divide by, so the
  // current value stands.
  if (travel <= 0) return value_;
  const float along = (horizontal ? p.x - r.x : p.y - r.y) - handle / 2;
  float v = Mathf::Clamp01(along / travel);
  // Distance was measured from the left or bottom edge, so the opposite directions flip it. The
  // result is not snapped here; SetValue does that.
  if (direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom) v = 1 - v;
  return v;
}

// ---- Camera ----

Camera* Camera::main() {
  for (Camera* c : World::Current().FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const World& w = World::Current();
  const float width = static_cast<float>(w.screenWidth), height = static_cast<float>(w.screenHeight);
  const Vector3 view = transform().InverseTransformDirection(world - transform().position());
  const float aspect = height > 0 ? width / height : 1;
  if (orthographic) {
    const float halfH = orthographicSize, halfW = orthographicSize * aspect;
    // With orthographicSize 5 and height 600, a view.y of 2.5 maps to (0.5 + 1) * 0.5 * 600 = 450.
    return {(view.x / halfW + 1) * 0.5f * width, (view.y / halfH + 1) * 0.5f * height, view.z};
  }
  const float tanHalf = exact::Tan(fieldOfView * 0.5f * kDeg2Rad);
  // At or behind the camera the division by depth would blow up or mirror the point, so it is put
  // far off screen, with its real z kept.
  if (view.z <= 1e-6f) return {-1e9f, -1e9f, view.z};
  const float ndcX = view.x / (view.z * tanHalf * aspect), ndcY = view.y / (view.z * tanHalf);
  return {(ndcX + 1) * 0.5f * width, (ndcY + 1) * 0.5f * height, view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const World& w = World::Current();
  const float width = static_cast<float>(w.screenWidth), height = static_cast<float>(w.screenHeight);
  const float aspect = height > 0 ? width / height : 1;
  // A screen without width or height maps to the centre of the view instead of dividing by zero.
  const float ndcX = width > 0 ? screen.x / width * 2 - 1 : 0, ndcY = height > 0 ? screen.y / height * 2 - 1 : 0;
  Vector3 view;
  if (orthographic) {
    view = {ndcX * orthographicSize * aspect, ndcY * orthographicSize, screen.z};
  } else {
    const float tanHalf = exact::Tan(fieldOfView * 0.5f * kDeg2Rad);
    // Undoes the perspective division, so screen.z must hold the depth wanted; at 0 every pixel
    // gives the camera's own position.
    view = {ndcX * screen.z * tanHalf * aspect, ndcY * screen.z * tanHalf, screen.z};
  }
  return transform().position() + transform().TransformDirection(view);
}

}  // namespace pagewheel::engine
