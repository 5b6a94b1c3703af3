// Sequences: parts placed on a timeline end on time at any frame rate, loop and ping-pong, nest,
// call back, and the sequence behaves as one tween (handle, pause, time scale, stop by object).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
using engine::Vector3;
using EaseType = SliderTween::EaseType;
using EndReason = SliderTween::EndReason;
using LoopType = SliderTween::LoopType;

namespace {

class SequenceTest : public TweenTest {
 protected:
  // A linear glide, the parts' usual form here.
  static auto Glide(engine::GameObject& object, Vector3 to, float time) {
    return SliderTween::Move(object).To(to).Time(time).Ease(EaseType::linear);
  }
};

struct RateCase {
  const char* label;
  float hertz;
};

class SequenceAtRates : public SequenceTest, public testing::WithParamInterface<RateCase> {};

// Parts of 0.5, 0.25 and 0.5 s end in the frame a single tween of 1.25 s ends, and the object
// stands at each frame where the timeline says: the next part starts with the frame's time left.
TEST_P(SequenceAtRates, PartsEndWhenASingleTweenOfTheirLengthEnds) {
  const float dt = 1.0f / GetParam().hertz;
  engine::GameObject& card = Object("Card");
  engine::GameObject& single = Object("Single");
  const SliderTween::Handle sequence = SliderTween::Sequence(card)
                                           .Append(Glide(card, {1, 0, 0}, 0.5f))
                                           .Append(Glide(card, {1, 1, 0}, 0.25f))
                                           .Append(Glide(card, {0, 1, 0}, 0.5f))
                                           .Start();
  const SliderTween::Handle reference = Glide(single, {5, 0, 0}, 1.25f).Start();
  int sequenceEnd = -1;
  int referenceEnd = -1;
  float time = 0;  // the timeline's time as the step before each frame's advance sees it
  for (int frame = 0; frame < 2000 && (sequence.alive() || reference.alive()); ++frame) {
    Frame(dt);
    if (frame > 0) time += dt;
    if (sequenceEnd < 0 && !sequence.alive()) sequenceEnd = frame;
    if (referenceEnd < 0 && !reference.alive()) referenceEnd = frame;
    if (!sequence.alive()) continue;
    // Where the timeline says the card is at this time.
    Vector3 expected;
    if (time < 0.5f) {
      expected = {time / 0.5f, 0, 0};
    } else if (time < 0.75f) {
      expected = {1, (time - 0.5f) / 0.25f, 0};
    } else {
      expected = {1 - (time - 0.75f) / 0.5f, 1, 0};
    }
    ExpectNear(card.transform().position(), expected, 2e-4f);
  }
  EXPECT_EQ(sequenceEnd, referenceEnd) << GetParam().label;
  EXPECT_EQ(sequence.endReason(), EndReason::completed);
  ExpectExact(card.transform().position(), {0, 1, 0});
}

INSTANTIATE_TEST_SUITE_P(Rates, SequenceAtRates,
                         testing::Values(RateCase{"30 Hz", 30}, RateCase{"60 Hz", 60}, RateCase{"144 Hz", 144}),
                         LabelName());

struct LoopCase {
  const char* label;
  LoopType loop;
  int runs;
  float hertz;
  // Where the card stands at the end.
  Vector3 end;
};

class SequenceLoops : public SequenceTest, public testing::WithParamInterface<LoopCase> {};

// A looping sequence runs its runs back to back, each run's parts at their own times, and ends
// when a single tween of all the runs' length would.
TEST_P(SequenceLoops, RunBackToBackAndEndOnTime) {
  const LoopCase& c = GetParam();
  const float dt = 1.0f / c.hertz;
  engine::GameObject& card = Object("Card");
  engine::GameObject& single = Object("Single");
  int starts = 0;
  int completes = 0;
  auto first = Glide(card, {2, 0, 0}, 0.3f);
  first.OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
  const SliderTween::Handle sequence = SliderTween::Sequence(card)
                                           .Append(first)
                                           .Append(Glide(card, {2, 2, 0}, 0.45f))
                                           .Loop(c.loop, c.runs)
                                           .Start();
  const SliderTween::Handle reference = Glide(single, {1, 0, 0}, 0.75f * static_cast<float>(c.runs)).Start();
  float lowestX = 10;
  int sequenceEnd = -1;
  int referenceEnd = -1;
  for (int frame = 0; frame < 5000 && (sequence.alive() || reference.alive()); ++frame) {
    Frame(dt);
    if (sequenceEnd < 0 && !sequence.alive()) sequenceEnd = frame;
    if (referenceEnd < 0 && !reference.alive()) referenceEnd = frame;
    if (frame > 3 && sequence.alive()) lowestX = std::min(lowestX, card.transform().position().x);
  }
  EXPECT_EQ(sequenceEnd, referenceEnd) << c.label;
  ExpectExact(card.transform().position(), c.end);
  // Every run enters and leaves the first part (a loop jumps back to its start).
  EXPECT_EQ(starts, c.runs) << c.label;
  EXPECT_EQ(completes, c.runs) << c.label;
  EXPECT_LT(lowestX, 0.5f) << c.label << ": later runs come back to the start";
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SequenceLoops,
    testing::Values(LoopCase{"loop three times at 30 Hz", LoopType::loop, 3, 30, {2, 2, 0}},
                    LoopCase{"loop three times at 144 Hz", LoopType::loop, 3, 144, {2, 2, 0}},
                    LoopCase{"ping-pong twice at 60 Hz", LoopType::pingPong, 2, 60, {0, 0, 0}},
                    LoopCase{"ping-pong three times at 144 Hz", LoopType::pingPong, 3, 144, {2, 2, 0}}),
    LabelName());

TEST_F(SequenceTest, NestedSequencesJoinedPartsCallbacksAndIntervalsKeepTheirPlaces) {
  engine::GameObject& card = Object("Card");
  engine::GameObject& lamp = Object("Lamp");
  std::vector<std::string> calls;
  auto note = [&](std::string what) {
    return [&calls, what, this] { calls.push_back(what + "@" + std::to_string(world.clock().frameCount)); };
  };
  // 0-0.5 glide; beside it 0-0.5 a nested pair of lamp scalings; a callback at 0.5; 0.5-0.75 rest;
  // 0.75-1 glide back; a callback inserted at 0.25.
  const SliderTween::Handle sequence =
      SliderTween::Sequence(card)
          .Append(Glide(card, {4, 0, 0}, 0.5f))
          .Join(SliderTween::Sequence(lamp)
                    .Append(SliderTween::Scale(lamp).To({2, 2, 2}).Time(0.25f).Ease(EaseType::linear))
                    .Append(SliderTween::Scale(lamp).To({1, 1, 1}).Time(0.25f).Ease(EaseType::linear)))
          .AppendCallback(note("half"))
          .AppendInterval(0.25f)
          .Append(Glide(card, {0, 0, 0}, 0.25f))
          .InsertCallback(0.25f, note("quarter"))
          .Start();
  const SliderTween::Handle reference = Glide(Object("Single"), {1, 0, 0}, 1.0f).Start();
  // The timeline's time in frame n is (n - 1) / 60: the sequence starts, and shows time 0, in frame 1.
  world.StepFrames(16);  // time 0.25
  EXPECT_NEAR(card.transform().position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(lamp.transform().localScale().x, 2.0f, 1e-4f);
  world.StepFrames(15);  // 0.5
  ExpectNear(card.transform().position(), {4, 0, 0});
  ExpectNear(lamp.transform().localScale(), {1, 1, 1});
  world.StepFrames(15);  // 0.75: resting
  ExpectNear(card.transform().position(), {4, 0, 0});
  while (sequence.alive() && world.clock().frameCount < 200) {
    EXPECT_TRUE(reference.alive()) << "ends with a single tween of its length, not after it";
    Frame();
  }
  EXPECT_FALSE(reference.alive()) << "ends with a single tween of its length, not before it";
  ExpectExact(card.transform().position(), {0, 0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"quarter@16", "half@31"}));
  EXPECT_EQ(SliderTween::Count(), 0);
}

// A part timed by its speed keeps the place its time (here the default) gives it on the timeline;
// if it arrives sooner it waits at its goal, and never runs past it.
TEST_F(SequenceTest, APartTimedBySpeedStopsAtItsGoalUntilItsPlaceOnTheTimelineEnds) {
  engine::GameObject& card = Object("Card");
  ASSERT_GT(SliderTween::Defaults::time, 0.5f);
  // 10 units at 20 units a second: there in half a second.
  const SliderTween::Handle sequence = SliderTween::Sequence(card)
                                           .Append(SliderTween::Move(card).To({10, 0, 0}).Speed(20).Ease(EaseType::linear))
                                           .Append(Glide(card, {0, 0, 0}, 0.25f))
                                           .Start();
  float furthest = 0;
  for (int frame = 0; frame < 600 && sequence.alive(); ++frame) {
    Frame();
    furthest = std::max(furthest, card.transform().position().x);
    if (world.clock().time > 0.55 && world.clock().time < SliderTween::Defaults::time - 0.05) {
      EXPECT_NEAR(card.transform().position().x, 10.0f, 1e-4f) << "waits at its goal at " << world.clock().time;
    }
  }
  EXPECT_FALSE(sequence.alive());
  EXPECT_LE(furthest, 10.0f + 1e-4f);
  ExpectExact(card.transform().position(), {0, 0, 0});
}

TEST_F(SequenceTest, IsATweenItsHandlePausesAndItsObjectStops) {
  engine::GameObject& card = Object("Card");
  engine::GameObject& other = Object("Other");
  std::optional<EndReason> firstEnd, secondEnd;
  const SliderTween::Handle sequence =
      SliderTween::Sequence(card)
          .Append(Glide(card, {1, 0, 0}, 1).OnEnd([&](EndReason reason) { firstEnd = reason; }))
          .Append(Glide(other, {0, 1, 0}, 1).OnEnd([&](EndReason reason) { secondEnd = reason; }))
          .Name("show")
          .Start();
  Frames(31);
  EXPECT_EQ(SliderTween::Count("sequence"), 1);
  EXPECT_EQ(SliderTween::Count(card), 2);  // the sequence and its first part
  EXPECT_NEAR(sequence.progress(), 0.25f, 0.01f);
  sequence.Pause();
  const Vector3 held = card.transform().position();
  Frames(30);
  ExpectExact(card.transform().position(), held);
  sequence.Resume();
  // Half speed: the first part ends a second of game time later, at one and a half real seconds.
  world.clock().timeScale = 0.5f;
  Frames(40);
  EXPECT_LT(card.transform().position().x, 1.0f);
  Frames(25);
  EXPECT_NEAR(card.transform().position().x, 1.0f, 1e-6f);
  world.clock().timeScale = 1.0f;
  Frames(5);
  ASSERT_EQ(SliderTween::Count(other), 1) << "the second part runs";
  SliderTween::Stop(card);
  Frame();
  EXPECT_EQ(sequence.endReason(), EndReason::stoppedByObject);
  EXPECT_EQ(firstEnd, EndReason::stoppedByObject) << "its parts end with it, for its reason";
  EXPECT_EQ(secondEnd, EndReason::stoppedByObject);
  EXPECT_EQ(SliderTween::Count(), 0);
}

// A sequence stopped from a part's own completion (by its handle, or by stopping its owner)
// launches no later part: nothing is left running or registered, and a later tween of that kind
// on the later part's object runs its course.
TEST_F(SequenceTest, StoppedFromAPartsCompletionLaunchesNothingMore) {
  enum class How { handle, owner };
  struct Case {
    const char* label;
    How how;
    bool nested;
  };
  for (const Case& c : {Case{"by its handle", How::handle, false}, Case{"by stopping its owner", How::owner, false},
                        Case{"nested parts, by its handle", How::handle, true},
                        Case{"nested parts, by stopping its owner", How::owner, true}}) {
    engine::GameObject& card = Object("Card");
    engine::GameObject& lamp = Object("Lamp");
    SliderTween::Handle sequence;
    int laterStarts = 0;
    const auto stop = [&] {
      if (c.how == How::handle) {
        sequence.Stop();
      } else {
        SliderTween::Stop(card);
      }
    };
    auto first = Glide(card, {1, 0, 0}, 0.25f);
    first.OnComplete(stop);
    auto later = Glide(lamp, {0, 1, 0}, 0.25f);
    later.OnStart([&] { ++laterStarts; });
    if (c.nested) {
      sequence = SliderTween::Sequence(card)
                     .Append(SliderTween::Sequence(card).Append(first))
                     .Append(SliderTween::Sequence(lamp).Append(later))
                     .Start();
    } else {
      sequence = SliderTween::Sequence(card).Append(first).Append(later).Start();
    }
    Frames(30);
    EXPECT_FALSE(sequence.alive()) << c.label;
    EXPECT_EQ(laterStarts, 0) << c.label;
    EXPECT_EQ(SliderTween::Count(), 0) << c.label;
    EXPECT_EQ(SliderTween::tweens.size(), 0u) << c.label;
    EXPECT_TRUE(TweensOn(lamp).empty()) << c.label;
    ExpectExact(lamp.transform().position(), {0, 0, 0});
    const SliderTween::Handle after = Glide(lamp, {0, 2, 0}, 0.1f).Start();
    Frames(10);
    EXPECT_EQ(after.endReason(), EndReason::completed) << c.label;
    ExpectExact(lamp.transform().position(), {0, 2, 0});
  }
}

TEST_F(SequenceTest, AnEmptySequenceEndsAtOnceAndCallsItsCallbacksOnce) {
  engine::GameObject& card = Object("Card");
  int calls = 0;
  const SliderTween::Handle sequence = SliderTween::Sequence(card).AppendCallback([&] { ++calls; }).Start();
  Frames(3);
  EXPECT_FALSE(sequence.alive());
  EXPECT_EQ(sequence.endReason(), EndReason::completed);
  EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, PausingAndResumingTheOwnerGoesOnAndStartsEachPartOnce) {
  engine::GameObject& card = Object("Card");
  int starts = 0;
  const SliderTween::Handle sequence =
      SliderTween::Sequence(card).Append(Glide(card, {1, 0, 0}, 0.25f).Delay(0.25f).OnStart([&] { ++starts; })).Start();
  Frames(40);
  SliderTween::Pause(card);
  Frames(5);
  SliderTween::Resume(card);
  while (sequence.alive() && world.clock().frameCount < 200) Frame();
  EXPECT_EQ(starts, 1) << "the part's own delay never starts it again";
  ExpectExact(card.transform().position(), {1, 0, 0});
}

// Completed by its handle part-way, a sequence sets every part at its end, as a normal end does,
// and reports completed once.
TEST_F(SequenceTest, CompleteByItsHandleLandsEveryPartAtItsEnd) {
  engine::GameObject& card = Object("Card");
  engine::GameObject& badge = Object("Badge");
  int completions = 0;
  const SliderTween::Handle sequence = SliderTween::Sequence(card)
                                           .Append(Glide(card, {1, 0, 0}, 0.5f))
                                           .Join(Glide(badge, {0, 2, 0}, 1.0f))
                                           .Append(Glide(card, {1, 3, 0}, 0.5f))
                                           .OnComplete([&] { ++completions; })
                                           .Start();
  Frames(10);
  sequence.Complete();
  ExpectExact(card.transform().position(), {1, 3, 0});
  ExpectExact(badge.transform().position(), {0, 2, 0});
  EXPECT_EQ(sequence.endReason(), EndReason::completed);
  Frames(5);
  EXPECT_EQ(completions, 1);
  ExpectExact(card.transform().position(), {1, 3, 0});
}

}  // namespace
