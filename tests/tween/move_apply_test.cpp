// Tests of placing an object: a move by a step placed through the one placing function lands
// exactly where a translate in the same space does, on objects turned, scaled and parented.
#include <gtest/gtest.h>

#include <vector>

#include "tests/tween/tween_fixture.h"
#include "tween/kinds/move_apply.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Quaternion;
using engine::Vector3;

class MoveApplyTest : public TweenTest {};

struct StepCase {
  const char* label;
  engine::Space space;
  Vector3 ownAngles;
  bool parented;
};

TEST_F(MoveApplyTest, PlacingByAStepLandsWhereATranslateDoesToTheLastBit) {
  const std::vector<StepCase> cases = {
      {"own axes, unturned", engine::Space::Self, {0, 0, 0}, false},
      {"own axes, turned", engine::Space::Self, {10, 35, -70}, false},
      {"own axes, under a turned and scaled parent", engine::Space::Self, {0, 0, 33}, true},
      {"world axes, turned", engine::Space::World, {10, 35, -70}, false},
      {"world axes, under a turned and scaled parent", engine::Space::World, {5, 0, 90}, true},
  };
  // Uneven steps, so that rounding differs from step to step.
  const std::vector<Vector3> steps = {{0.1f, 0.2f, 0.3f}, {-1.7f, 0.003f, 2.9f}, {1e-4f, -3.3f, 0.77f}, {5, 5, -5}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& parent = Object("Parent");
    parent.transform().SetPosition({3, -2, 7});
    parent.transform().SetEulerAngles({0, 40, 15});
    parent.transform().SetLocalScale({2, 0.5f, 1.5f});
    engine::GameObject& placed = Object("Placed");
    engine::GameObject& translated = Object("Translated");
    for (engine::GameObject* object : {&placed, &translated}) {
      if (c.parented) object->transform().SetParent(&parent.transform(), false);
      object->transform().SetLocalPosition({1.25f, -0.5f, 4});
      object->transform().SetEulerAngles(c.ownAngles);
    }
    for (const Vector3& step : steps) {
      tween::PlaceBy(placed.transform(), step, c.space);
      translated.transform().Translate(step, c.space);
      ExpectExact(placed.transform().position(), translated.transform().position());
      ExpectExact(placed.transform().localPosition(), translated.transform().localPosition());
    }
  }
}

}  // namespace
