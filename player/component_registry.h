// The components a scene file can place, by their type name: how to attach each to an object and
// how to fill its fields.
#pragma once

#include <span>
#include <string_view>

#include "platform/engine/engine.h"

namespace player {

namespace detail {
class FieldReader;
class FieldDescriber;
}

struct ComponentType {
  std::string_view name;
  // Attaches a new component of the type (its creation step runs at once).
  pagewheel::engine::Component& (*attach)(pagewheel::engine::GameObject& object);
  // Fills the component's fields through its VisitFields; types without fields visit nothing.
  void (*readFields)(pagewheel::engine::Component& component, detail::FieldReader& reader);
  // Writes down each field's type and current value, for the scene-file reference.
  void (*describeFields)(pagewheel::engine::Component& component, detail::FieldDescriber& describer);
  // Whether it is a behaviour, which takes the "enabled" key.
  bool behaviour;
};

// Every component type a scene file may name, in a fixed order.
std::span<const ComponentType> ComponentTypes();
// The type of the name, or null.
const ComponentType* FindComponentType(std::string_view name);

}  // namespace player
