// Each world has its own tweens: its registry and its defaults. Two worlds never count, stop or
// see each other's tweens, and a world destroyed with tweens running ends each of them once.
#include "tween/tables/world_tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
using engine::Vector3;
using EndReason = SliderTween::EndReason;

namespace {

class WorldTweensTest : public TweenTest {
 protected:
  // A second world, made after the fixture's: the newest alive, so current outside its steps.
  std::unique_ptr<engine::World> MakeOther() {
    auto other = std::make_unique<engine::World>();
    other->log().SetEcho(false);
    return other;
  }
  static SliderTween::Handle Glide(engine::GameObject& object, Vector3 to, float time = 1.0f) {
    return SliderTween::Move(object).To(to).Time(time).Ease(SliderTween::EaseType::linear).Start();
  }
};

TEST_F(WorldTweensTest, TwoWorldsNeverCountStopOrSeeEachOthersTweens) {
  engine::GameObject& a = Object("A");
  std::unique_ptr<engine::World> other = MakeOther();
  engine::GameObject& b = other->CreateGameObject("B");
  engine::GameObject& c = other->CreateGameObject("C");
  // Launched while the other world is current: each on its object's world.
  int countSeenInA = -1;
  SliderTween::Move(a).To({1, 0, 0}).Time(1).OnUpdate([&] { countSeenInA = SliderTween::Count(); }).Start();
  Glide(b, {0, 1, 0});
  Glide(c, {0, 0, 1});
  EXPECT_EQ(SliderTween::Count(), 2) << "the current world's own";
  EXPECT_EQ(SliderTween::tweens.size(), 2u);
  EXPECT_EQ(SliderTween::Count(a), 1) << "an object's tweens are counted in its world";
  EXPECT_EQ(SliderTween::Count(b), 1);
  world.Step(kFrame);
  EXPECT_EQ(countSeenInA, 1) << "calls without an object in a step act on the world being stepped";
  other->Step(kFrame);

  SliderTween::Stop();
  EXPECT_EQ(SliderTween::Count(), 0);
  EXPECT_EQ(SliderTween::Count(a), 1) << "stopping all in one world leaves the other's";
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  EXPECT_GT(a.transform().position().x, 0.4f) << "and they run on";

  // Stopping an object stops it in its own world, whichever is current.
  SliderTween::Stop(a);
  world.Step(kFrame);
  EXPECT_EQ(SliderTween::Count(a), 0);
  EXPECT_EQ(countSeenInA, 1);
}

TEST_F(WorldTweensTest, DefaultsAreEachWorldsOwn) {
  std::unique_ptr<engine::World> other = MakeOther();
  SliderTween::Defaults::time = 3.0f;
  EXPECT_EQ(SliderTween::Defaults::time, 3.0f);
  engine::GameObject& a = Object("A");
  engine::GameObject& b = other->CreateGameObject("B");
  SliderTween::Move(a).To({1, 0, 0}).Start();
  SliderTween::Move(b).To({1, 0, 0}).Start();
  EXPECT_EQ(TweenOn(a)->time, 1.0f) << "the fixture's world keeps its own default";
  EXPECT_EQ(TweenOn(b)->time, 3.0f);
  other.reset();
  EXPECT_EQ(SliderTween::Defaults::time, 1.0f) << "back to the fixture's world";
}

TEST_F(WorldTweensTest, DestroyingAWorldEndsEachRunningTweenOnceAsDestroyed) {
  std::vector<std::string> ends;
  std::optional<EndReason> thenReason;
  int listened = 0;
  {
    // Kept past the world's end.
    pagewheel::tween::EndSubscription subscription;
    std::unique_ptr<engine::World> other = MakeOther();
    engine::GameObject& b = other->CreateGameObject("B");
    engine::GameObject& c = other->CreateGameObject("C");
    engine::GameObject& d = other->CreateGameObject("D");
    subscription = SliderTween::tweens.AddEndListener(
        [&](engine::ObjectHandle, const std::string&, EndReason reason) {
          if (reason == EndReason::destroyed) ++listened;
        });
    SliderTween::Move(b).To({1, 0, 0}).OnEnd([&](EndReason reason) {
      ends.push_back("move " + std::string(pagewheel::tween::EndReasonName(reason)));
    }).Start();
    SliderTween::ScaleTo(c, SliderTween::Set("scale", Vector3(2, 2, 2), "onend", [&] { ends.push_back("scale onend"); }));
    SliderTween::Sequence(d)
        .Append(SliderTween::Move(d).To({1, 0, 0}).Time(0.5f).OnEnd([&] { ends.push_back("part"); }))
        .Start()
        .Then([&](EndReason reason) { thenReason = reason; });
    other->Step(kFrame);
    other->Step(kFrame);
    EXPECT_TRUE(ends.empty());
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"move destroyed", "scale onend", "part"}));
  EXPECT_EQ(thenReason, EndReason::destroyed);
  EXPECT_EQ(listened, 4) << "the move, the scale, the sequence and its part";
  // The fixture's world, current again, sees only its own tables.
  EXPECT_EQ(SliderTween::Count(), 0);
  Glide(Object("A"), {1, 0, 0});
  EXPECT_EQ(SliderTween::Count(), 1);
  EXPECT_EQ(SliderTween::tweens.size(), 1u);
}

}  // namespace
