// Clocks: tweens and sequences on a clock follow its pause and time scale on top of the world's;
// the others go on as before, and "ignoretimescale" keeps its meaning.
#include "tween/core/clock.h"

#include <gtest/gtest.h>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
using engine::Vector3;
using EaseType = SliderTween::EaseType;

namespace {

class ClockTest : public TweenAtRates {
 protected:
  // Returns the tween as a builder that has not started, so each test can add a clock, a delay or
  // callbacks before it calls Start.
  static auto Glide(engine::GameObject& object, float time = 1.0f) {
    return SliderTween::Move(object).To({4, 0, 0}).Time(time).Ease(EaseType::linear);
  }
  // Frames until every handle has ended, and the frame each one ended in.
  std::vector<int> EndFrames(const std::vector<SliderTween::Handle>& handles, int limit = 10000) {
    // An entry still at -1 in the result means that the handle had not ended when the frame limit
    // was reached.
    std::vector<int> ends(handles.size(), -1);
    for (int frame = 1; frame < limit; ++frame) {
      bool any = false;
      for (const SliderTween::Handle& handle : handles) any = any || handle.alive();
      if (!any) break;
      Frame(dt());
      // The check for a negative entry keeps the first frame in which a handle was found ended.
      for (std::size_t i = 0; i < handles.size(); ++i)
        if (ends[i] < 0 && !handles[i].alive()) ends[i] = frame;
    }
    return ends;
  }
};

TEST_P(ClockTest, APausedClockHoldsItsTweensStillWhileTheOthersGoOn) {
  SliderTween::Clock game = SliderTween::Clock::Make(world);
  engine::GameObject& enemy = Object("Enemy");
  engine::GameObject& card = Object("Card");
  engine::GameObject& banner = Object("Banner");
  int updates = 0;
  const SliderTween::Handle onClock = Glide(enemy).OnUpdate([&] { ++updates; }).OnClock(game).Start();
  // Two halves of 0.5 s make the sequence as long as the single glide, so both should end in the
  // same frame or close to it.
  const SliderTween::Handle sequence =
      SliderTween::Sequence(card).Append(Glide(card, 0.5f)).Append(Glide(card, 0.5f)).OnClock(game).Start();
  const SliderTween::Handle free = Glide(banner).Start();
  Frames(FramesFor(0.25f), dt());
  game.Pause();
  EXPECT_TRUE(game.paused());
  const Vector3 held = enemy.transform().position();
  const Vector3 cardHeld = card.transform().position();
  const int updatesHeld = updates;
  const float bannerBefore = banner.transform().position().x;
  Frames(FramesFor(0.5f), dt());
  // The comparison is exact, since a held tween must not move its object at all.
  ExpectExact(enemy.transform().position(), held);
  ExpectExact(card.transform().position(), cardHeld);
  EXPECT_EQ(updates, updatesHeld) << "a held tween calls nothing";
  EXPECT_GT(banner.transform().position().x, bannerBefore) << "the world's other tweens go on";
  game.Resume();
  const std::vector<int> ends = EndFrames({onClock, sequence, free});
  // The banner had 0.25 s left; the clock's tweens 0.75 s.
  EXPECT_NEAR(ends[0], FramesFor(0.75f), 2);
  EXPECT_NEAR(ends[1], FramesFor(0.75f), 2);
  EXPECT_NEAR(ends[2], FramesFor(0.25f), 2);
  ExpectExact(enemy.transform().position(), {4, 0, 0});
}

TEST_P(ClockTest, AClocksScaleMultipliesTheWorldsAndATweensOwn) {
  SliderTween::Clock slow = SliderTween::Clock::Make(world);
  slow.SetTimeScale(0.5f);
  EXPECT_EQ(slow.timeScale(), 0.5f);
  world.clock().timeScale = 2.0f;
  const SliderTween::Handle onClock = Glide(Object("A")).OnClock(slow).Start();
  const SliderTween::Handle doubled = Glide(Object("B")).OnClock(slow).Start();
  // Set on the running tween's handle, so this scale applies on top of the clock's 0.5 and the
  // world's 2.
  doubled.SetTimeScale(2.0f);
  const SliderTween::Handle plain = Glide(Object("C")).Start();
  // IgnoreTimeScale takes out the world's factor of 2 but not the clock's, so 1 s of movement
  // lasts 1 / 0.5 = 2 s.
  const SliderTween::Handle realTime = Glide(Object("D")).IgnoreTimeScale().OnClock(slow).Start();
  const std::vector<int> ends = EndFrames({onClock, doubled, plain, realTime});
  EXPECT_NEAR(ends[0], FramesFor(1.0f), 2) << "2 x 0.5";
  EXPECT_NEAR(ends[1], FramesFor(0.5f), 2) << "2 x 0.5 x 2";
  EXPECT_NEAR(ends[2], FramesFor(0.5f), 2) << "the world's scale alone";
  EXPECT_NEAR(ends[3], FramesFor(2.0f), 2) << "real time, then the clock's 0.5";
}

TEST_P(ClockTest, ATweenWithoutAClockIsAsBeforeAndAClockOutlivesItsWorld) {
  // A clock made without a world is empty and tests as false. Passing it to OnClock leaves the
  // tween on the world's time.
  SliderTween::Clock none;
  EXPECT_FALSE(none);
  const SliderTween::Handle plain = Glide(Object("A")).OnClock(none).Start();
  EXPECT_NEAR(EndFrames({plain})[0], FramesFor(1.0f), 2);
  // Declared outside the block so that it is still there after `other` has been destroyed.
  SliderTween::Clock kept;
  {
    engine::World other;
    other.log().SetEcho(false);
    kept = SliderTween::Clock::Make(other);
    Glide(other.CreateGameObject("B")).OnClock(kept).Start();
    other.Step(dt());
  }
  // The clock's world is gone by now, so these calls must work without reaching it, and the scale
  // can still be set and read.
  kept.Pause();
  kept.Resume();
  kept.SetTimeScale(3.0f);
  EXPECT_EQ(kept.timeScale(), 3.0f);
}

TEST_P(ClockTest, ADelayIsWaitedOnTheClocksTime) {
  // Each tween waits 0.5 s, then moves for 0.5 s. The game's clock stops for 0.25 s while its
  // tweens wait; the slow clock runs at half speed; one tween on the game's clock is also paused
  // itself for 0.25 s after that. Only the plain one waits on the world's time alone.
  SliderTween::Clock game = SliderTween::Clock::Make(world);
  SliderTween::Clock slow = SliderTween::Clock::Make(world);
  slow.SetTimeScale(0.5f);
  int frame = 0;
  std::vector<int> starts(4, -1), ends(4, -1);
  // The index is captured by value because the callbacks run long after this call has returned.
  // `frame` and the two vectors are captured by reference and outlive the frames run below.
  const auto delayed = [&](const char* name, std::size_t i) {
    return Glide(Object(name), 0.5f)
        .Delay(0.5f)
        .OnStart([&, i] { starts[i] = frame; })
        .OnComplete([&, i] { ends[i] = frame; });
  };
  delayed("Held", 0).OnClock(game).Start();
  delayed("Halved", 1).OnClock(slow).Start();
  const SliderTween::Handle paused = delayed("Paused", 2).OnClock(game).Start();
  delayed("Plain", 3).Start();
  const auto run = [&](float seconds) {
    // The end is worked out once, before the loop moves `frame` on. The counter goes up before the
    // frame runs, so a callback records the number of the frame it is called in.
    for (const int until = frame + FramesFor(seconds); frame < until;) {
      ++frame;
      Frame(dt());
    }
  };
  run(0.125f);
  game.Pause();
  run(0.25f);
  game.Resume();
  paused.Pause();
  run(0.25f);
  paused.Resume();
  // The four runs add up to 2.125 s, enough for the slowest tween, which ends at about 2 s.
  run(1.5f);
  EXPECT_NEAR(starts[0], FramesFor(0.75f), 2) << "0.5 s of clock time, 0.25 s of it paused";
  EXPECT_NEAR(starts[1], FramesFor(1.0f), 2) << "0.5 s at half speed";
  EXPECT_NEAR(starts[2], FramesFor(1.0f), 2) << "the clock's pause and its own pause each hold it";
  EXPECT_NEAR(starts[3], FramesFor(0.5f), 2) << "the world's time";
  EXPECT_NEAR(ends[0], FramesFor(1.25f), 3);
  // It starts at 1 s, and its 0.5 s of movement takes 0.5 / 0.5 = 1 s more.
  EXPECT_NEAR(ends[1], FramesFor(2.0f), 3) << "the move runs at half speed too";
  EXPECT_NEAR(ends[2], FramesFor(1.5f), 3);
  EXPECT_NEAR(ends[3], FramesFor(1.0f), 3);
}

// At 30 Hz, 0.125 s is 3.75 frames, so not every span is a whole number of frames. The tolerances
// in the tests take up that rounding.
INSTANTIATE_TEST_SUITE_P(Rates, ClockTest, testing::Values(FrameRate{"30 Hz", 30}, FrameRate{"60 Hz", 60}, FrameRate{"144 Hz", 144}),
                         LabelName());

}  // namespace
