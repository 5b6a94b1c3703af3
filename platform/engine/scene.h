// Scene objects, their transforms and components, behaviours with their hooks, and rigid bodies.
// The world (world.h) owns every object and component; these classes are reached through it.
#pragma once

#include <any>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/slab.h"

namespace pagewheel::engine {

class Transform;

// Removes one entry, searching from the back: the entry most often taken out is the one just added
// (an object created at the root and then given a parent), which keeps building long lists linear.
template <class T>
void EraseFromBack(std::vector<T*>& list, const T* item) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (*it == item) {
      list.erase(std::next(it).base());
      return;
    }
  }
}

// Position, rotation and scale of a scene object relative to its parent, and its place among the
// parent's ordered children. Every scene object has exactly one.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  ObjectHandle handle() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Re-parents (null: to the scene root). With worldPositionStays the world position, rotation and
  // (approximately) scale are kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  std::span<Transform* const> children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform& ancestor) const;
  // Finds a descendant by a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform& root();

  // Local values.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  // World values.
  Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
  void SetPosition(Vector3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }
  Quaternion rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // Product of the scales up the hierarchy (exact when no parent is both turned and unevenly scaled).
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  // Moves by v along the object's own axes (Self) or the world axes (World).
  void Translate(Vector3 v, Space space = Space::Self);
  // Self: rotation * Euler(e); World: Euler(e) * rotation.
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  // Turns the object so that +Z points at the world point, +Y towards up.
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // Where the fields a move reads and writes (parent and local position) sit, for passes over many
  // transforms that fetch them ahead of use.
  const void* PrefetchAddress() const { return &localPosition_; }

  // Local point to world point and back; directions ignore position and scale.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_;
  std::vector<Transform*> children_;
  // Next to the local values: a move reads it and writes them.
  Transform* parent_ = nullptr;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

// Base of everything attached to a scene object.
class Component : public Object {
 public:
  // Components of one size made one after another sit together (see slab.h).
  static void* operator new(std::size_t size) { return AllocateComponentStorage(size); }
  static void operator delete(void* block, std::size_t size) { FreeComponentStorage(block, size); }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  ComponentHandle handle() const { return handle_; }
  // True from the destroy request until the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  // Methods this class offers to calls by name (GameObject::SendMessage). Override to list them:
  //   std::span<const pagewheel::engine::MessageMethod> Messages() const override { return kMessages; }
  virtual std::span<const MessageMethod> Messages() const { return {}; }

  template <class T>
  T* GetComponent() const;

 protected:
  // The creation step: runs as soon as the component is attached.
  virtual void Awake() {}
  // Runs when the component is destroyed at the end of the frame.
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  friend class Behaviour;
  GameObject* owner_ = nullptr;
  ComponentHandle handle_;
  bool destroyRequested_ = false;
  bool isBehaviour_ = false;
};

// A component with hooks the frame loop calls, that can be enabled and disabled and run routines.
class Behaviour : public Component {
 public:
  // The per-frame hooks. A class that does not override one leaves that pass after its first
  // call; a behaviour may also say which it needs, so the frame loop never visits it for the rest.
  enum Hook : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAllHooks = 7 };

  Behaviour();
  bool enabled() const { return enabled_; }
  // Enabling runs OnEnable, disabling OnDisable (when the object is active). A disabled behaviour
  // gets no Update, FixedUpdate or LateUpdate; its routines go on.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // Started, enabled and on an active object: whether the frame loop runs its hooks.
  bool runnable() const { return runnable_; }
  // Which of Update, FixedUpdate and LateUpdate the frame loop calls (a mask of Hook values).
  void SetHooks(unsigned hooks);
  unsigned hooks() const { return hooks_; }

  // Starts a routine under a name; its first step runs before this returns.
  RoutineHandle StartRoutine(std::string name, Routine routine);
  // Stops every routine of this behaviour started under the name.
  void StopRoutine(std::string_view name);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

 protected:
  // Runs once, before the first Update, in the first frame the behaviour is active and enabled.
  // To make start-up a resumable routine, start one here.
  virtual void Start() {}
  virtual void Update() { SetHooks(hooks_ & ~kUpdate); }
  // Runs on each fixed physics step (Time::deltaTime() is then the fixed step).
  virtual void FixedUpdate() { SetHooks(hooks_ & ~kFixedUpdate); }
  // Runs after every Update and routine of the frame.
  virtual void LateUpdate() { SetHooks(hooks_ & ~kLateUpdate); }
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Runs whenever runnable() changes, for behaviours whose per-frame work a system does for them.
  virtual void RunnableChanged() {}

 private:
  friend class World;
  friend class GameObject;
  void RefreshRunnable();
  bool enabled_ = true;
  bool started_ = false;
  // Started, enabled and on an active object: the frame loop's one test.
  bool runnable_ = false;
  bool registered_ = false;
  unsigned hooks_ = kAllHooks;
  std::size_t hookIndex_[3] = {0, 0, 0};  // places in the world's per-hook lists
};

// A rigid body of the 3D physics: its presence makes tweens advance in physics steps. Moves are
// applied to the transform at once.
class Rigidbody : public Component {
 public:
  bool isKinematic = true;
  bool useGravity = false;

  Vector3 position() const;
  Quaternion rotation() const;
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  template <class V>
  void VisitFields(V& visit) {
    visit("isKinematic", isKinematic);
    visit("useGravity", useGravity);
  }
};

// A named node of the scene: a transform, an ordered list of components, an active flag.
class GameObject final : public Object {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  ObjectHandle handle() const { return handle_; }
  // The world that owns the object.
  World& world() const { return *world_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating runs OnDisable on enabled behaviours of this object and its children;
  // an inactive object gets no hooks and its routines wait.
  void SetActive(bool active);
  bool destroyRequested() const { return destroyRequested_; }
  // Kept when the scene is unloaded.
  bool persistent() const { return persistent_; }

  // Attaches a new component; its creation step (Awake) runs before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // The first component of the kind, in attach order, or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  std::span<Component* const> components() const { return components_; }
  // Changes whenever a component is attached or destroyed (for caches keyed on the component list);
  // kept by the world beside the object's slot, so passes over many handles check it there
  // (World::ComponentsAsOf).
  std::uint32_t componentsVersion() const;

  // Calls the named method on every component of this object that offers it, with the optional
  // argument. Returns how many were called; none is no error.
  int SendMessage(std::string_view method, const std::any* argument = nullptr);
  int SendMessage(std::string_view method, const std::any& argument) { return SendMessage(method, &argument); }

 private:
  friend class World;
  friend class Transform;
  friend class Behaviour;
  explicit GameObject(World& world);
  void AttachComponent(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool notify);

  World* world_;
  Transform transform_;
  ObjectHandle handle_;
  // In attach order; the object owns them (the world destroys them, or the object's destructor).
  std::vector<Component*> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool persistent_ = false;
};

template <class T>
Ref<T>::Ref(const T* component) : handle(component ? component->handle() : ComponentHandle{}) {}
template <class T>
Ref<T>::Ref(const GameObject& object) : Ref(object.GetComponent<T>()) {}
template <class T>
Ref<T>::Ref(const GameObject* object) : Ref(object ? object->GetComponent<T>() : nullptr) {}

// A transform named across frames. Every scene object has exactly one transform, so the handle of
// the object stands for it; it reports gone once the object is destroyed. Made from a transform or
// a scene object, by reference or pointer (a null pointer makes an empty handle).
struct TransformHandle {
  ObjectHandle object;

  TransformHandle() = default;
  TransformHandle(std::nullptr_t) {}
  explicit TransformHandle(ObjectHandle o) : object(o) {}
  TransformHandle(const Transform& t) : object(t.handle()) {}
  TransformHandle(const Transform* t) : object(t ? t->handle() : ObjectHandle{}) {}
  TransformHandle(const GameObject& o) : object(o.handle()) {}
  TransformHandle(const GameObject* o) : object(o ? o->handle() : ObjectHandle{}) {}
  explicit operator bool() const { return static_cast<bool>(object); }
  bool operator==(const TransformHandle&) const = default;
  // The transform, or null once its object is gone.
  Transform* get() const {
    GameObject* o = object.get();
    return o ? &o->transform() : nullptr;
  }
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from pagewheel::engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  AttachComponent(std::move(component));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  // Components waiting for end-of-frame destruction still answer, like their objects.
  for (Component* c : components_) {
    if (T* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (Component* c : components_) {
    if (T* t = dynamic_cast<T*>(c)) found.push_back(t);
  }
  return found;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

inline Transform& Component::transform() const { return owner_->transform(); }

}  // namespace pagewheel::engine
