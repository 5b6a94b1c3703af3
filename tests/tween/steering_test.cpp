// Steering a tween's time through its handle: seek (with the calls of what it crosses, or none),
// reverse, its own time scale and restart, for tweens and sequences, at several frame rates.
#include <gtest/gtest.h>

#include <algorithm>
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

class Steering : public TweenAtRates {
 protected:
  // A linear move from 0 to 4 on x, its calls noted in order.
  auto Glide(engine::GameObject& object, float time, std::vector<std::string>& calls) {
    return SliderTween::Move(object)
        .To({4, 0, 0})
        .Time(time)
        .Ease(EaseType::linear)
        .OnStart([&calls] { calls.push_back("start"); })
        .OnUpdate([&calls] { calls.push_back("update"); })
        .OnComplete([&calls] { calls.push_back("complete"); });
  }
};

TEST_P(Steering, SeekPlacesAtOnceAndTheRestTakesTheTimeLeft) {
  engine::GameObject& box = Object("Box");
  std::vector<std::string> calls;
  const SliderTween::Handle glide = Glide(box, 1.0f, calls).Start();
  Frame(dt());
  calls.clear();
  glide.Seek(0.5f);
  EXPECT_NEAR(box.transform().position().x, 2.0f, 1e-5f) << "placed at once, before any frame";
  EXPECT_EQ(calls, (std::vector<std::string>{"update"})) << "onupdate once where it lands";
  EXPECT_NEAR(glide.progress(), 0.5f, 1e-6f);
  // It ends when a tween of the half second left, launched now, ends.
  std::vector<std::string> unused;
  const SliderTween::Handle reference = Glide(Object("Reference"), 0.5f, unused).Start();
  int glideEnd = -1, referenceEnd = -1;
  for (int frame = 1; frame < 1000 && (glide.alive() || reference.alive()); ++frame) {
    Frame(dt());
    if (glideEnd < 0 && !glide.alive()) glideEnd = frame;
    if (referenceEnd < 0 && !reference.alive()) referenceEnd = frame;
  }
  EXPECT_NEAR(glideEnd, referenceEnd, 1);
  EXPECT_EQ(glide.endReason(), EndReason::completed);
  ExpectExact(box.transform().position(), {4, 0, 0});
}

TEST_P(Steering, SeekingALoopCallsEachRunEndCrossedForwardsOnlyAndSilentCallsNothing) {
  for (const LoopType loop : {LoopType::loop, LoopType::pingPong}) {
    engine::GameObject& box = Object("Box");
    std::vector<std::string> calls;
    const SliderTween::Handle glide = Glide(box, 0.5f, calls).Loop(loop).Start();
    Frame(dt());
    calls.clear();
    // Into the third run, 0.25 s in: two run ends crossed.
    glide.Seek(1.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "start", "complete", "start", "update"}));
    EXPECT_NEAR(box.transform().position().x, 2.0f, 1e-5f);
    calls.clear();
    // Back into the second run, 0.4 s in: no run's calls going back.
    glide.Seek(0.9f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update"}));
    // A ping-pong's second run goes back from the end.
    EXPECT_NEAR(box.transform().position().x, loop == LoopType::loop ? 3.2f : 0.8f, 1e-4f);
    calls.clear();
    glide.Seek(2.6f, SliderTween::Crossing::silent);
    EXPECT_TRUE(calls.empty());
    // The sixth run, 0.1 s in; a ping-pong's goes back.
    EXPECT_NEAR(box.transform().position().x, loop == LoopType::loop ? 0.8f : 3.2f, 1e-4f);
    // It runs on from there: 0.4 s left in that run.
    Frames(FramesFor(0.4f) + 3, dt());
    EXPECT_GE(std::count(calls.begin(), calls.end(), "complete"), 1);
    EXPECT_TRUE(glide.alive());
    glide.Stop();
  }
}

TEST_P(Steering, SeekingALoopWithADelayCountsTheWaitBeforeEachRun) {
  // Runs of 0.5 s, each after the first waiting 0.25 s: a period of 0.75 s.
  for (const LoopType loop : {LoopType::loop, LoopType::pingPong}) {
    engine::GameObject& box = Object("Box");
    std::vector<std::string> calls;
    const SliderTween::Handle glide = Glide(box, 0.5f, calls).Delay(0.25f).Loop(loop).Start();
    Frames(FramesFor(0.25f) + 2, dt());
    calls.clear();
    // 0.35 s into the second run.
    glide.Seek(1.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "start", "update"}));
    EXPECT_NEAR(box.transform().position().x, loop == LoopType::loop ? 2.8f : 1.2f, 1e-4f);
    calls.clear();
    // Back into the wait after the first run: it stands where that run's end left it, calling
    // nothing but "onupdate", and the second run starts when the rest of the wait is over.
    glide.Seek(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update"}));
    EXPECT_NEAR(box.transform().position().x, loop == LoopType::loop ? 0.0f : 4.0f, 1e-5f);
    calls.clear();
    Frames(FramesFor(0.15f) - 2, dt());
    EXPECT_TRUE(calls.empty()) << "still waiting";
    Frames(4, dt());
    EXPECT_EQ(calls.front(), "start");
    glide.Stop();
    // Forwards into a wait: the run's end is crossed.
    calls.clear();
    const SliderTween::Handle again = Glide(Object("Again"), 0.5f, calls).Delay(0.25f).Loop(loop).Start();
    again.Seek(1.35f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "start", "update", "complete"}));
    again.Stop();
  }
}

TEST_P(Steering, SeekingPastTheEndCompletesAsAtANormalEnd) {
  engine::GameObject& box = Object("Box");
  std::vector<std::string> calls;
  std::vector<EndReason> ends;
  const SliderTween::Handle glide =
      Glide(box, 1.0f, calls).OnEnd([&](EndReason reason) { ends.push_back(reason); }).Start();
  glide.Seek(5.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "complete"}));
  EXPECT_EQ(ends, (std::vector<EndReason>{EndReason::completed}));
  ExpectExact(box.transform().position(), {4, 0, 0});
  Frames(3, dt());
  EXPECT_EQ(calls.size(), 3u) << "nothing more";
}

TEST_P(Steering, ReversePlaysBackAndEndsOnTheStartCompleted) {
  engine::GameObject& box = Object("Box");
  std::vector<std::string> calls;
  const SliderTween::Handle glide = Glide(box, 1.0f, calls).Start();
  Frames(FramesFor(0.5f), dt());
  const float turnedAt = glide.progress();
  glide.Reverse();
  EXPECT_NEAR(glide.progress(), turnedAt, 1e-6f) << "from where it stands";
  Frame(dt());
  const float first = box.transform().position().x;
  Frame(dt());
  EXPECT_LT(box.transform().position().x, first) << "going back";
  const int frames = FramesUntilEnded(glide, dt()) + 2;
  EXPECT_NEAR(frames, FramesFor(turnedAt), 2.0f);
  EXPECT_EQ(glide.endReason(), EndReason::completed);
  ExpectExact(box.transform().position(), {0, 0, 0});
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete"), 1);
}

TEST_P(Steering, ItsOwnTimeScaleMultipliesTheWorldsForTweensAndSequences) {
  engine::GameObject& box = Object("Box");
  engine::GameObject& card = Object("Card");
  engine::GameObject& single = Object("Single");
  std::vector<std::string> calls;
  const SliderTween::Handle glide = Glide(box, 1.0f, calls).Start();
  const SliderTween::Handle sequence =
      SliderTween::Sequence(card)
          .Append(SliderTween::Move(card).To({1, 0, 0}).Time(0.25f).Ease(EaseType::linear))
          .Append(SliderTween::Move(card).To({1, 1, 0}).Time(0.25f).Ease(EaseType::linear))
          .Start();
  const SliderTween::Handle reference = Glide(single, 1.0f, calls).Start();
  EXPECT_EQ(glide.timeScale(), 1.0f);
  glide.SetTimeScale(2.0f);
  sequence.SetTimeScale(0.5f);
  EXPECT_EQ(glide.timeScale(), 2.0f);
  world.clock().timeScale = 0.5f;
  int glideEnd = -1, sequenceEnd = -1, referenceEnd = -1;
  for (int frame = 1; frame < 5000 && (glide.alive() || sequence.alive() || reference.alive()); ++frame) {
    Frame(dt());
    if (glideEnd < 0 && !glide.alive()) glideEnd = frame;
    if (sequenceEnd < 0 && !sequence.alive()) sequenceEnd = frame;
    if (referenceEnd < 0 && !reference.alive()) referenceEnd = frame;
  }
  // At the world's half speed: the reference takes 2 s, the doubled glide 1 s, the halved
  // sequence of 0.5 s takes 2 s.
  EXPECT_NEAR(referenceEnd, FramesFor(2.0f), 2);
  EXPECT_NEAR(glideEnd, FramesFor(1.0f), 2);
  EXPECT_NEAR(sequenceEnd, FramesFor(2.0f), 2);
  ExpectExact(card.transform().position(), {1, 1, 0});
}

TEST_P(Steering, RestartGoesBackToTheStartAndStartsAgain) {
  engine::GameObject& box = Object("Box");
  std::vector<std::string> calls;
  const SliderTween::Handle glide = Glide(box, 1.0f, calls).Start();
  Frames(FramesFor(0.5f), dt());
  calls.clear();
  glide.Restart();
  ExpectExact(box.transform().position(), {0, 0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
  EXPECT_NEAR(FramesUntilEnded(glide, dt()), FramesFor(1.0f), 2);
  ExpectExact(box.transform().position(), {4, 0, 0});
}

TEST_P(Steering, SeekingASequenceEntersAndLeavesItsPartsBothWays) {
  engine::GameObject& card = Object("Card");
  std::vector<std::string> calls;
  const auto part = [&](Vector3 to, std::string name) {
    return SliderTween::Move(card)
        .To(to)
        .Time(0.5f)
        .Ease(EaseType::linear)
        .OnStart([&calls, name] { calls.push_back(name + " start"); })
        .OnComplete([&calls, name] { calls.push_back(name + " complete"); });
  };
  const SliderTween::Handle sequence = SliderTween::Sequence(card)
                                           .Append(part({2, 0, 0}, "first"))
                                           .AppendCallback([&] { calls.push_back("half"); })
                                           .Append(part({2, 2, 0}, "second"))
                                           .Start();
  Frame(dt());
  calls.clear();
  sequence.Seek(0.75f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first complete", "half", "second start"}));
  ExpectNear(card.transform().position(), {2, 1, 0}, 1e-4f);
  calls.clear();
  sequence.Seek(0.25f);
  ExpectNear(card.transform().position(), {1, 0, 0}, 1e-4f);
  EXPECT_EQ(calls, (std::vector<std::string>{"second complete", "half", "first start"}))
      << "the walk goes back through them";
  calls.clear();
  sequence.Seek(0.9f, SliderTween::Crossing::silent);
  EXPECT_TRUE(calls.empty());
  ExpectNear(card.transform().position(), {2, 1.6f, 0}, 1e-4f);
  EXPECT_NEAR(FramesUntilEnded(sequence, dt()), FramesFor(0.1f), 2);
  ExpectExact(card.transform().position(), {2, 2, 0});
}

INSTANTIATE_TEST_SUITE_P(Rates, Steering,
                         testing::Values(FrameRate{"30 Hz", 30}, FrameRate{"60 Hz", 60}, FrameRate{"144 Hz", 144}), LabelName());

}  // namespace
