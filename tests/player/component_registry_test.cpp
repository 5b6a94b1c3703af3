// The component registry: every listed type attaches its own component and accepts no fields.
#include "player/component_registry.h"

#include <gtest/gtest.h>

#include <set>

#include "player/field_reader.h"
#include "player/key_trigger.h"
#include "hooks/hooks.h"
#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;
namespace hooks = pagewheel::hooks;

namespace {

// Looking each name up must give back the address of the very entry being visited, not an equal
// copy, so both functions have to work on the same stored table.
TEST(ComponentRegistry, NamesAreUniqueAndFound) {
  std::set<std::string_view> names;
  for (const player::ComponentType& type : player::ComponentTypes()) {
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // shows up.
    EXPECT_TRUE(names.insert(type.name).second) << type.name;
    EXPECT_EQ(player::FindComponentType(type.name), &type);
  }
  // Lookup is by exact case: "Image" is registered, "image" is not. An unknown or empty name gives
  // a null pointer.
  EXPECT_EQ(player::FindComponentType("image"), nullptr);
  EXPECT_EQ(player::FindComponentType(""), nullptr);
}

TEST(ComponentRegistry, LibraryComponentsCanBePlaced) {
  struct Row {
    std::string_view name;
    // The lambdas below capture nothing, so they convert to this plain function pointer. Each
    // casts a pointer, so a component of the wrong type gives null, not an exception.
    bool (*isThatType)(engine::Component&);
  };
  const Row rows[] = {
      {"SliderManager", [](engine::Component& c) { return dynamic_cast<Pagewheel::SliderManager*>(&c) != nullptr; }},
      {"AdsStartup", [](engine::Component& c) { return dynamic_cast<hooks::AdsStartup*>(&c) != nullptr; }},
      {"HashTableSortKeysfromValues", [](engine::Component& c) { return dynamic_cast<hooks::HashTableSortKeysfromValues*>(&c) != nullptr; }},
      {"Image", [](engine::Component& c) { return dynamic_cast<engine::Image*>(&c) != nullptr; }},
      {"Button", [](engine::Component& c) { return dynamic_cast<engine::Button*>(&c) != nullptr; }},
      {"Scrollbar", [](engine::Component& c) { return dynamic_cast<engine::Scrollbar*>(&c) != nullptr; }},
      {"Text", [](engine::Component& c) { return dynamic_cast<engine::Text*>(&c) != nullptr; }},
      {"Rigidbody", [](engine::Component& c) { return dynamic_cast<engine::Rigidbody*>(&c) != nullptr; }},
      {"Camera", [](engine::Component& c) { return dynamic_cast<engine::Camera*>(&c) != nullptr; }},
      {"KeyTrigger", [](engine::Component& c) { return dynamic_cast<player::KeyTrigger*>(&c) != nullptr; }},
  };
  engine::World world;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const player::ComponentType* type = player::FindComponentType(row.name);
    // Fatal, because type is dereferenced below; a missing name therefore also ends the test for
    // the rows after it.
    ASSERT_NE(type, nullptr);
    engine::GameObject& object = world.CreateGameObject(std::string(row.name));
    engine::Component& component = type->attach(object);
    EXPECT_TRUE(row.isThatType(component));
    // The entry's behaviour flag is compared with the real base class of what attach made, so
    // changing a component's base without its entry fails here.
    EXPECT_EQ(type->behaviour, dynamic_cast<engine::Behaviour*>(&component) != nullptr);
    // An empty set of fields reads cleanly and keeps the defaults.
    const nlohmann::json none = nlohmann::json::object();
    // The outcome of reading is asked of the scene context, not of the reader or a return value.
    // Each row gets its own context, so one row's error cannot carry over to the next.
    player::detail::SceneContext scene(world, "test.json", ".");
    player::detail::FieldReader reader(scene, none, "here");
    type->readFields(component, reader);
    EXPECT_FALSE(scene.failed()) << scene.error();
  }
}

}  // namespace
