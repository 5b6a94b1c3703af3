// The key trigger raises its event once in a frame in which its character was typed.
#include "player/key_trigger.h"

#include <gtest/gtest.h>

namespace engine = pagewheel::engine;

namespace {

TEST(KeyTrigger, RaisesOncePerFrameForItsCharacterOnly) {
  struct Row {
    std::string key;
    std::string typed;
    int raised;
  };
  const Row rows[] = {{"d", "d", 1}, {"d", "xdd", 1}, {"d", "D", 0}, {"d", "", 0}, {"", "d", 0}, {"ab", "ab", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key + " / " + row.typed);
    engine::World world;
    auto& trigger = world.CreateGameObject("keys").AddComponent<player::KeyTrigger>();
    trigger.key = row.key;
    int raised = 0;
    trigger.onTyped.AddListener([&] { ++raised; });
    world.Step(1.0f / 60.0f);  // starts the component
    world.input().Type(row.typed);
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);  // typed characters last one frame
    EXPECT_EQ(raised, row.raised);
  }
}

}  // namespace
