// Tests of the tween system's pass: a run of many records, whose curve the pass takes for a batch
// of them at once, places each object exactly where a pass over that tween alone places it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;

namespace {

using engine::Vector3;

class TweenPassTest : public TweenTest {};

// Tween i of the set: its own start, end and time (so that the lanes of a batch are at different
// progresses, in different quadrants of the cosine), some playing back and forth, some on another
// curve (which splits the run), enough of them to fill more than one batch.
constexpr int kTweens = 150;
Vector3 StartOf(int i) { return {0.37f * i - 20.0f, 3.1f - 0.21f * i, 0.013f * i * i}; }
Vector3 EndOf(int i) { return {17.0f - 0.5f * i, 0.11f * i, -40.0f + 0.7f * i}; }
void Launch(engine::GameObject& object, int i) {
  object.transform().SetPosition(StartOf(i));
  SliderTween::MoveTo(object, SliderTween::Set("position", EndOf(i), "time", 0.4f + 0.023f * static_cast<float>(i),
                                               "easetype", i % 11 == 0 ? "easeOutCubic" : "easeInOutSine",
                                               "looptype", i % 5 == 0 ? "pingPong" : "none"));
}
constexpr int kFrames = 150;

TEST_F(TweenPassTest, ARunOfManyMovesPlacesEachWhereItsPassAloneDoes) {
  // Each tween alone in a world of its own, frame by frame.
  std::vector<std::vector<Vector3>> alone(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    auto single = std::make_unique<engine::World>();
    single->log().SetEcho(false);
    engine::GameObject& object = single->CreateGameObject("Alone");
    Launch(object, i);
    for (int frame = 0; frame < kFrames; ++frame) {
      single->Step(kFrame);
      alone[static_cast<std::size_t>(i)].push_back(object.transform().position());
    }
  }
  // All of them in one world, one after another in the pass.
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < kTweens; ++i) {
    objects.push_back(&Object("Together"));
    Launch(*objects.back(), i);
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    Frame();
    for (int i = 0; i < kTweens; ++i) {
      const Vector3 together = objects[static_cast<std::size_t>(i)]->transform().position();
      const Vector3& expected = alone[static_cast<std::size_t>(i)][static_cast<std::size_t>(frame)];
      if (together.x != expected.x || together.y != expected.y || together.z != expected.z) {
        ADD_FAILURE() << "tween " << i << " at frame " << frame;
        return;
      }
    }
  }
}

}  // namespace
