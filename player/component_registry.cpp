// The table of component types scene files may place: the engine's UI controls, camera, sprites and
// rigid bodies, the start-up hooks and the slider, and the player's own key trigger.
#include "player/component_registry.h"

#include "player/field_describer.h"
#include "player/field_reader.h"
#include "player/key_trigger.h"

#include "hooks/hooks.h"
#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;
namespace hooks = pagewheel::hooks;

namespace player {

namespace {

// A component's scene fields: its VisitFields, then its opt-in VisitOptionFields when it has them.
template <class T, class Visitor>
void VisitSceneFields(T& component, Visitor& visitor) {
  component.VisitFields(visitor);
  if constexpr (requires { component.VisitOptionFields(visitor); }) component.VisitOptionFields(visitor);
}

template <class T>
ComponentType Entry(std::string_view name) {
  return ComponentType{
      name,
      [](engine::GameObject& object) -> engine::Component& { return object.AddComponent<T>(); },
      [](engine::Component& component, detail::FieldReader& reader) {
        if constexpr (detail::FieldRecord<T>) VisitSceneFields(static_cast<T&>(component), reader);
        else (void)component, (void)reader;
      },
      [](engine::Component& component, detail::FieldDescriber& describer) {
        if constexpr (detail::FieldRecord<T>) VisitSceneFields(static_cast<T&>(component), describer);
        else (void)component, (void)describer;
      },
      std::is_base_of_v<engine::Behaviour, T>};
}

const ComponentType kTypes[] = {
    Entry<engine::Camera>("Camera"),
    Entry<engine::Canvas>("Canvas"),
    Entry<engine::Image>("Image"),
    Entry<engine::ClipRect>("ClipRect"),
    Entry<engine::Button>("Button"),
    Entry<engine::Scrollbar>("Scrollbar"),
    Entry<engine::Text>("Text"),
    Entry<engine::SpriteRenderer>("SpriteRenderer"),
    Entry<engine::Rigidbody>("Rigidbody"),
    Entry<KeyTrigger>("KeyTrigger"),
    Entry<hooks::AdsStartup>("AdsStartup"),
    Entry<hooks::HashTableSortKeysfromValues>("HashTableSortKeysfromValues"),
    Entry<Pagewheel::SliderManager>("SliderManager"),
};

}  // namespace

std::span<const ComponentType> ComponentTypes() { return kTypes; }

// Names match exactly, case included, so "camera" finds nothing. The result points into the static
// table and is never to be freed.
const ComponentType* FindComponentType(std::string_view name) {
  for (const ComponentType& type : kTypes)
    if (type.name == name) return &type;
  return nullptr;
}

}  // namespace player
