// Engine objects and the handles that refer to them across frames.
// A handle is a slot index plus the serial of the object that filled the slot: once the object is
// destroyed (at the end of the frame) the serial no longer matches and the handle reports it gone.
#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace pagewheel::engine {

class World;
class GameObject;
class Component;

// Base of everything the engine names and identifies: scene objects, components, assets.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Unique while the object lives. Objects loaded from a scene file get stable ids from their place
  // in the file; objects created at run time get fresh negative ids.
  int GetInstanceID() const { return instanceId_; }

 protected:
  friend class World;
  std::string name_;
  int instanceId_ = 0;
};

// A type's name as written in code, without its namespaces ("SliderTween", "MovementType").
std::string TypeName(const std::type_info& type);

// Refers to a scene object without owning it. Zero-initialised is null.
struct ObjectHandle {
  std::uint32_t index = 0;
  std::uint64_t serial = 0;

  explicit operator bool() const { return serial != 0; }
  bool operator==(const ObjectHandle&) const = default;
  // The object, or null once it has been destroyed (or in another world).
  GameObject* get() const;
  bool alive() const { return get() != nullptr; }
};

struct ComponentHandle {
  std::uint32_t index = 0;
  std::uint64_t serial = 0;

  explicit operator bool() const { return serial != 0; }
  bool operator==(const ComponentHandle&) const = default;
  Component* get() const;
  bool alive() const { return get() != nullptr; }
};

// A typed component handle.
template <class T>
struct Ref {
  ComponentHandle handle;

  Ref() = default;
  explicit Ref(ComponentHandle h) : handle(h) {}
  Ref(std::nullptr_t) {}
  Ref(const T* component);  // defined in scene.h
  // The object's first component of the kind; null when it has none (or for a null pointer).
  Ref(const GameObject& object);  // defined in scene.h
  Ref(const GameObject* object);  // defined in scene.h
  explicit operator bool() const { return static_cast<bool>(handle); }
  bool operator==(const Ref&) const = default;
  T* get() const { return static_cast<T*>(handle.get()); }
  T* operator->() const { return get(); }
  bool alive() const { return handle.alive(); }
};

// A method a component offers to calls by name (GameObject::SendMessage), with one optional boxed
// argument. Each class lists its methods in one table, returned by Component::Messages().
struct MessageMethod {
  std::string_view name;
  void (*invoke)(Component& receiver, const std::any* argument);
  // The same call for a caller that holds the argument unboxed, so a value passed every frame needs
  // no box: `argumentType` is the type the method takes (void's when it takes none and ignores the
  // argument), and `invokeWith` reads a value of exactly that type. Both null for a method that takes
  // the box itself.
  const std::type_info* argumentType = nullptr;
  void (*invokeWith)(Component& receiver, const void* argument) = nullptr;
};

namespace detail {
template <class T>
struct MemberClass;
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
  using type = C;
  static constexpr std::size_t arity = sizeof...(A);
};
template <class F, std::size_t N>
struct MemberArg;
template <class C, class R, class A>
struct MemberArg<R (C::*)(A), 1> {
  using type = std::remove_cvref_t<A>;
};
void ReportMessageArgument(std::string_view expectedType, const std::any* argument);
// The receiver as its own class. A function template, so that its body is compiled where the class
// is complete: the method tables are written inside the classes they describe.
template <class C>
C& Receiver(Component& c) {
  return static_cast<C&>(c);
}
}  // namespace detail

// Binds a member function to a name: `Message<&Slider::OnEnd>("OnEnd")`. A method with no
// parameter ignores the argument; one taking `const std::any&` gets the box (empty when absent);
// one taking a value type gets it unboxed, and a missing or mismatched argument is logged. The
// first and the last can also be called with an unboxed argument (invokeWith).
template <auto Method>
constexpr MessageMethod Message(std::string_view name) {
  using Traits = detail::MemberClass<decltype(Method)>;
  using C = typename Traits::type;
  if constexpr (Traits::arity == 0) {
    return {name, [](Component& c, const std::any*) { (detail::Receiver<C>(c).*Method)(); }, &typeid(void),
            [](Component& c, const void*) { (detail::Receiver<C>(c).*Method)(); }};
  } else {
    using A = typename detail::MemberArg<decltype(Method), 1>::type;
    if constexpr (std::is_same_v<A, std::any>) {
      return {name, [](Component& c, const std::any* arg) {
                static const std::any kEmpty;
                (detail::Receiver<C>(c).*Method)(arg ? *arg : kEmpty);
              }};
    } else {
      return {name, [](Component& c, const std::any* arg) {
                if (arg) {
                  if (const A* value = std::any_cast<A>(arg)) {
                    (detail::Receiver<C>(c).*Method)(*value);
                    return;
                  }
                }
                detail::ReportMessageArgument(typeid(A).name(), arg);
              },
              &typeid(A),
              [](Component& c, const void* arg) { (detail::Receiver<C>(c).*Method)(*static_cast<const A*>(arg)); }};
    }
  }
}

// Names of an enumeration's values, for scene files and text settings:
// a free function `EnumEntries(E)` returns an array of these for each enumeration.
template <class E>
struct EnumEntry {
  std::string_view name;
  E value;
};

// Coordinate space of translations and rotations.
enum class Space : int { World = 0, Self = 1 };
constexpr std::array<EnumEntry<Space>, 2> EnumEntries(Space) {
  return {{{"World", Space::World}, {"Self", Space::Self}}};
}

}  // namespace pagewheel::engine
