// The state-machine scripting package's records that the script layer refers to: the variable
// types its graphs declare, and the event-target record saying where a graph event is sent.
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/object.h"

namespace pagewheel::graph {

// The kinds of value a graph variable can hold.
enum class VariableType : int {
  Unknown = 0,
  Float,
  Int,
  Bool,
  GameObject,
  String,
  Vector2,
  Vector3,
  Color,
  Rect,
  Material,
  Texture,
  Quaternion,
  Object,
  Array,
  Enum,
};

constexpr std::array<pagewheel::engine::EnumEntry<VariableType>, 16> EnumEntries(VariableType) {
  return {{{"Unknown", VariableType::Unknown},
           {"Float", VariableType::Float},
           {"Int", VariableType::Int},
           {"Bool", VariableType::Bool},
           {"GameObject", VariableType::GameObject},
           {"String", VariableType::String},
           {"Vector2", VariableType::Vector2},
           {"Vector3", VariableType::Vector3},
           {"Color", VariableType::Color},
           {"Rect", VariableType::Rect},
           {"Material", VariableType::Material},
           {"Texture", VariableType::Texture},
           {"Quaternion", VariableType::Quaternion},
           {"Object", VariableType::Object},
           {"Array", VariableType::Array},
           {"Enum", VariableType::Enum}}};
}

// The name of a variable type as scene files write it; "Unknown" for values off the list.
std::string_view NameOf(VariableType type);

// Who receives an event a graph sends.
enum class EventTargetKind : int {
  // The graph's own object.
  Self = 0,
  // The object named in EventTarget::gameObject.
  GameObject = 1,
  // Every graph in the scene.
  Broadcast = 2,
};

constexpr std::array<pagewheel::engine::EnumEntry<EventTargetKind>, 3> EnumEntries(EventTargetKind) {
  return {{{"Self", EventTargetKind::Self},
           {"GameObject", EventTargetKind::GameObject},
           {"Broadcast", EventTargetKind::Broadcast}}};
}

// Where a graph event goes. A new record sends to the graph's own object.
struct EventTarget {
  EventTargetKind target = EventTargetKind::Self;
  // The receiving object when target is GameObject; null otherwise.
  pagewheel::engine::ObjectHandle gameObject;
  // Whether the receiving object's children get the event too.
  bool sendToChildren = false;

  bool operator==(const EventTarget&) const = default;

  template <class V>
  void VisitFields(V& visit) {
    visit("target", target);
    visit("gameObject", gameObject);
    visit("sendToChildren", sendToChildren);
  }
};

}  // namespace pagewheel::graph
