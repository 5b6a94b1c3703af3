// Transform hierarchy and the local/world conversions.
#include <algorithm>

#include "platform/engine/world.h"

namespace pagewheel::engine {

// Keeps the tree of transforms and converts between local and world space. A transform stores its
// pose relative to its parent, and the world values computed here come from walking up the parent
// chain on each call. A transform without a parent is listed among its world's roots instead of in
// a child list, and SetParent keeps those lists and parent_ in step.
ObjectHandle Transform::handle() const { return owner_->handle(); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    const auto& roots = owner_->world_->roots_;
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == owner_) return static_cast<int>(i);
    // Reached only if the owner is not in the root list.
    return 0;
  }
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  // Only children can be reordered here; the call does nothing for a root.
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // The index counts positions after removal, so it is clamped to the shortened list. With A, B,
  // C, moving A to 1 gives B, A, C, and 5 becomes 2, the end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// A transform counts as a child of itself, which is how SetParent also refuses to make it its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Follows names one level at a time, so "Panel/Title" looks for Title among the direct children of
// Panel. Of children with equal names only the first is followed, without turning back if the rest
// of the path fails there. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->owner_->name() == part) { next = child; break; }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose has to be read before the links change, since it depends on the old parents.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  World& world = *owner_->world_;
  if (parent_) {
    EraseFromBack(parent_->children_, this);
  } else {
    world.RemoveRoot(*owner_);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else world.AddRoot(*owner_);
  // Without this step the local values stay as they are, so the object takes up the same pose
  // relative to its new parent.
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 becomes local 3. A parent scale of 0 cannot be
    // divided out, so the world value is kept.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  // Runs after the lists and parent_ are updated, so it sees the new place in the tree.
  owner_->RefreshActiveInHierarchy(true);
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is the parent's times the local one, so the parent's inverse goes on the left.
  // Normalizing keeps rounding errors from building up.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
}

// Multiplies scales axis by axis and ignores rotations, so under a rotated parent with uneven
// scale it is only an approximation.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::Translate(Vector3 v, Space space) {
  if (space == Space::Self) v = TransformDirection(v);
  SetPosition(position() + v);
}

void Transform::Rotate(Vector3 e, Space space) {
  const Quaternion turn = Quaternion::Euler(e);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world branch multiplies on
    // the left.
    localRotation_ = (localRotation_ * turn).normalized();
  } else {
    const Quaternion world = rotation();
    SetRotation(turn * world);
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 direction = worldPoint - position();
  // A point within about 1e-6 units gives no usable direction, so the rotation stays.
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Each level scales, then rotates, then moves. With scale 2, no rotation and position x = 5, a
  // point at x = 1 comes out at 7.
  for (const Transform* t = this; t; t = t->parent_)
    p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Undo the parent's levels first, then this one.
  if (parent_) p = parent_->InverseTransformPoint(p);
  // An axis scaled to 0 has no inverse and gives 0, unlike in SetParent, where the undivided value
  // is kept.
  auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  const Vector3 local = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  return {divide(local.x, localScale_.x), divide(local.y, localScale_.y), divide(local.z, localScale_.z)};
}

}  // namespace pagewheel::engine
