// Handles: what a handle says after each way a tween ends, after its slot serves other tweens and
// after its world is gone; its controls; Then; and co_await in a routine.
#include <gtest/gtest.h>

#include <functional>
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

class HandleTest : public TweenTest {
 protected:
  // Starts the linear move to (4, 0, 0) that the tests in this fixture share. Being linear, its
  // progress can be worked out from the frames run, and the name "glide" is what the "stopped by
  // name" case looks for, so changing either breaks tests further down.
  SliderTween::Handle Glide(engine::GameObject& object, float time = 1.0f) {
    return SliderTween::Move(object).To({4, 0, 0}).Time(time).Ease(EaseType::linear).Name("glide").Start();
  }
};

struct EndCase {
  // Added to the failure messages, so that a failed check tells which way of ending it belongs to.
  const char* label;
  // Ends the tween on the object, whose handle is given.
  std::function<void(engine::World&, engine::GameObject&, const SliderTween::Handle&)> end;
  // What endReason() must still return two frames after the end.
  EndReason reason;
};

class HandleAfterEnd : public HandleTest, public testing::WithParamInterface<EndCase> {};

TEST_P(HandleAfterEnd, IsNotAliveAndKeepsWhyAfterItsSlotIsGone) {
  const EndCase& c = GetParam();
  engine::GameObject& box = Object("Box");
  const SliderTween::Handle handle = Glide(box);
  // Ten frames of a sixty-frame run leave the tween about a sixth of the way along, so every case
  // has a live tween to end. While it runs, endReason() is an empty optional.
  Frames(10);
  ASSERT_TRUE(handle.alive());
  EXPECT_FALSE(handle.endReason());
  // The handle is checked directly after this call with no frame between, so a case that needs a
  // step for its end to take effect has to run that step itself.
  c.end(world, box, handle);
  EXPECT_FALSE(handle.alive()) << c.label << ": from the moment it ends";
  Frames(2);
  EXPECT_FALSE(handle.alive()) << c.label;
  EXPECT_EQ(handle.endReason(), c.reason) << c.label;
  // Many tweens later its slot has served others; it never stands for them.
  engine::GameObject& other = Object("Other");
  // Each of these tweens lasts 0.01 s, less than one frame of 1/60 s (about 0.0167 s), so a single
  // Frame() is enough to finish it and free its slot for the next launch.
  for (int i = 0; i < 50; ++i) {
    const SliderTween::Handle next = Glide(other, 0.01f);
    EXPECT_NE(next, handle);
    Frame();
  }
  EXPECT_FALSE(handle.alive()) << c.label;
}

// Handle::Stop() and Stop(object) share the reason stoppedByObject, and Complete() gives the same
// reason as running out. The first case steps 60 frames on top of the 10 already run, which is
// past the one-second duration.
INSTANTIATE_TEST_SUITE_P(
    Ends, HandleAfterEnd,
    testing::Values(
        EndCase{"completed", [](engine::World& w, engine::GameObject&, const SliderTween::Handle&) { w.StepFrames(60); },
                EndReason::completed},
        EndCase{"stopped by its handle", [](engine::World&, engine::GameObject&, const SliderTween::Handle& h) { h.Stop(); },
                EndReason::stoppedByObject},
        EndCase{"stopped by object", [](engine::World&, engine::GameObject& o, const SliderTween::Handle&) { SliderTween::Stop(o); },
                EndReason::stoppedByObject},
        EndCase{"stopped by name", [](engine::World&, engine::GameObject&, const SliderTween::Handle&) { SliderTween::StopByName("glide"); },
                EndReason::stoppedByName},
        EndCase{"stopped by kind", [](engine::World&, engine::GameObject&, const SliderTween::Handle&) { SliderTween::Stop("move"); },
                EndReason::stoppedByKind},
        EndCase{"replaced", [](engine::World&, engine::GameObject& o, const SliderTween::Handle&) {
                  // A second move on the same object takes the place of the glide; it has no name
                  // and another target.
                  SliderTween::Move(o).To({0, 9, 0}).Start();
                  engine::World::Current().Step(1.0f / 60.0f);
                },
                EndReason::replaced},
        EndCase{"object destroyed", [](engine::World& w, engine::GameObject& o, const SliderTween::Handle&) {
                  // The step after Destroy gives the world a frame to act on it before the test
                  // looks at the handle.
                  engine::Destroy(o);
                  w.Step(1.0f / 60.0f);
                },
                EndReason::destroyed},
        EndCase{"completed by its handle", [](engine::World&, engine::GameObject&, const SliderTween::Handle& h) { h.Complete(); },
                EndReason::completed}),
    LabelName());

TEST_F(HandleTest, ProgressPauseResumeAndCopies) {
  engine::GameObject& box = Object("Box");
  const SliderTween::Handle handle = Glide(box);
  // A copy stands for the same tween: below, the pause goes through one handle, the resume through
  // the other, and either reads the progress.
  const SliderTween::Handle copy = handle;
  EXPECT_EQ(handle.progress(), 0.0f);
  // Thirty frames of a second's run: its progress has advanced thirty sixtieths.
  Frames(30);
  EXPECT_NEAR(copy.progress(), 0.5f, 1e-5f);
  handle.Pause();
  // Paused frames add nothing: after these twenty the progress is still 0.5, not 50/60.
  Frames(20);
  EXPECT_NEAR(copy.progress(), 0.5f, 1e-5f);
  EXPECT_TRUE(TweenOn(box)->isPaused);
  copy.Resume();
  // Only thirty frames of the run remain, so sixty take it past its end. The handle still answers
  // afterwards, with a progress of exactly 1.
  Frames(60);
  EXPECT_EQ(handle.progress(), 1.0f);
  EXPECT_EQ(handle.endReason(), EndReason::completed);
  ExpectExact(box.transform().position(), {4, 0, 0});
}

TEST_F(HandleTest, CompleteJumpsToTheEndWithTheCallsOfAnEndEvenForALoopWaitingItsDelay) {
  engine::GameObject& box = Object("Box");
  std::string calls;
  const SliderTween::Handle handle = SliderTween::Move(box)
                                         .To({0, 3, 0})
                                         .Time(1)
                                         .Delay(2)
                                         .Loop(LoopType::pingPong)
                                         .OnStart([&] { calls += "start "; })
                                         .OnComplete([&] { calls += "complete "; })
                                         .OnEnd([&](EndReason reason) { calls += std::string(pagewheel::tween::EndReasonName(reason)); })
                                         .Start();
  // Five frames are about 0.08 s of the 2 s delay, so OnStart has not run yet. Complete()
  // therefore has to make that call itself, before OnComplete and OnEnd.
  Frames(5);
  handle.Complete();
  EXPECT_EQ(calls, "start complete completed");
  ExpectExact(box.transform().position(), {0, 3, 0});
  // 200 frames are about 3.3 s, longer than the delay and one run together (3 s), so a tween left
  // behind would show up as further calls.
  Frames(200);
  EXPECT_EQ(calls, "start complete completed") << "nothing runs again";
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(HandleTest, ThenRunsInTheFrameItEndsOrAtOnce) {
  engine::GameObject& box = Object("Box");
  std::vector<std::string> calls;
  const SliderTween::Handle handle = Glide(box, 0.1f);
  // Then can be chained and takes a callback with or without the reason; the callbacks run in the
  // order they were added.
  handle.Then([&] { calls.push_back("then@" + std::to_string(world.clock().frameCount)); })
      .Then([&](EndReason reason) { calls.push_back(std::string(pagewheel::tween::EndReasonName(reason))); });
  while (handle.alive()) Frame();
  // The loop leaves right after the frame that ended the tween, so this is the frame number the
  // callback should have seen.
  const int ended = world.clock().frameCount;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "then@" + std::to_string(ended));
  EXPECT_EQ(calls[1], "completed");
  // On a handle whose tween has ended, the callback runs inside Then itself, so no frame is needed
  // before the check.
  handle.Then([&] { calls.push_back("late"); });
  EXPECT_EQ(calls.back(), "late");
  // Starts empty so that a callback that never ran can be told from one given a reason.
  std::optional<EndReason> none;
  SliderTween::Handle().Then([&](EndReason reason) { none = reason; });
  EXPECT_EQ(none, EndReason::unusable) << "the null handle stands for a launch that started nothing";
}

TEST_F(HandleTest, AHandleFromAWorldThatIsGoneStandsForNothing) {
  // Declared outside the block so that it outlives the world its tween ran in.
  SliderTween::Handle old;
  {
    engine::World other;
    other.log().SetEcho(false);
    engine::GameObject& box = other.CreateGameObject("Box");
    old = Glide(box);
    other.Step(1.0f / 60.0f);
    EXPECT_TRUE(old.alive());
  }
  // Empties the static tween list so that the next launch gets the same slot as the old one.
  // Without this the slots could differ and the test would prove nothing.
  SliderTween::tweens.clear();
  engine::GameObject& box = Object("Box");
  const SliderTween::Handle fresh = Glide(box);
  EXPECT_EQ(fresh.slot(), old.slot()) << "the same slot and generation in another world";
  EXPECT_FALSE(old.alive());
  // Must do nothing, although a live tween of the new world now sits in that slot.
  old.Stop();
  EXPECT_TRUE(fresh.alive());
}

// A behaviour whose routine launches tweens and awaits them.
class Awaiting : public engine::Behaviour {
 public:
  std::vector<std::string> log;
  // Has to be set before the routine starts, since Run dereferences it.
  engine::GameObject* box = nullptr;

  engine::Routine Run() {
    const SliderTween::Handle glide = SliderTween::Move(*box).To({2, 0, 0}).Time(0.25f).Start();
    const EndReason first = co_await glide;
    log.push_back(std::string(pagewheel::tween::EndReasonName(first)) + "@" +
                  std::to_string(engine::World::Current().clock().frameCount));
    // Five seconds is long enough that this tween ends only by being stopped from the test.
    const SliderTween::Handle second = SliderTween::Scale(*box).To({2, 2, 2}).Time(5).Start();
    const EndReason stopped = co_await second;
    log.push_back(std::string(pagewheel::tween::EndReasonName(stopped)) + "@" +
                  std::to_string(engine::World::Current().clock().frameCount));
    // A tween that has ended already resumes at once.
    log.push_back(std::string(pagewheel::tween::EndReasonName(co_await glide)));
  }
};

TEST_F(HandleTest, ARoutineAwaitingAHandleResumesInTheFrameItEndsWithWhy) {
  engine::GameObject& box = Object("Box");
  Awaiting& awaiting = Object("Director").AddComponent<Awaiting>();
  awaiting.box = &box;
  // A twin of the routine's first tween, launched with no frame between them, so its end gives the
  // frame in which the routine should resume.
  const SliderTween::Handle reference = SliderTween::Move(Object("Other")).To({2, 0, 0}).Time(0.25f).Start();
  awaiting.StartRoutine("Run", awaiting.Run());
  int referenceEnd = 0;
  // The move takes about 15 frames; the limit of 100 keeps a routine that never resumes from
  // hanging the test.
  while (awaiting.log.empty() && world.clock().frameCount < 100) {
    Frame();
    if (!referenceEnd && !reference.alive()) referenceEnd = world.clock().frameCount;
  }
  ASSERT_EQ(awaiting.log.size(), 1u);
  EXPECT_EQ(awaiting.log[0], "completed@" + std::to_string(referenceEnd));
  Frames(10);
  SliderTween::Stop(box);
  const int stoppedAt = world.clock().frameCount;
  Frame();
  // One frame adds two entries: the routine resumes from the stopped scale, then awaits the
  // finished glide without waiting another frame.
  ASSERT_EQ(awaiting.log.size(), 3u);
  // Stopped between frames, after that frame's routine step: resumed in the next one.
  EXPECT_EQ(awaiting.log[1], "stopped by object@" + std::to_string(stoppedAt + 1));
  EXPECT_EQ(awaiting.log[2], "completed");
}

TEST_F(HandleTest, ARoutineStoppedWhileAwaitingIsNeverResumed) {
  engine::GameObject& box = Object("Box");
  Awaiting& awaiting = Object("Director").AddComponent<Awaiting>();
  awaiting.box = &box;
  awaiting.StartRoutine("Run", awaiting.Run());
  // Three of about fifteen frames, so the routine is still suspended on its first co_await when it
  // is stopped.
  Frames(3);
  awaiting.StopRoutine("Run");
  // Well past the 0.25 s run, so the awaited tween's end would have resumed the routine if it
  // still could.
  Frames(60);
  EXPECT_TRUE(awaiting.log.empty());
  EXPECT_EQ(SliderTween::Count(), 0);
}

// A routine that awaits launches and decides on their reasons, kept first (comparing the result
// of the co_await in its own expression is refused at compile time, see await_refused.cpp).
class AwaitingThenDeciding : public engine::Behaviour {
 public:
  std::vector<std::string> log;
  engine::GameObject* box = nullptr;

  engine::Routine Run() {
    // The reason goes into a local first and is compared in a statement of its own.
    const EndReason moved = co_await SliderTween::Move(*box).To({2, 0, 0}).Time(0.25f).Start();
    if (moved == EndReason::completed) log.push_back("moved");
    const auto grown = co_await SliderTween::Scale(*box).To({2, 2, 2}).Time(0.25f).Name("grow").Start();
    if (grown != EndReason::completed) log.push_back("not grown");
    log.push_back(std::string(pagewheel::tween::EndReasonName(grown)));
  }
};

TEST_F(HandleTest, AwaitedReasonsKeptFirstDecideWhatFollows) {
  engine::GameObject& box = Object("Box");
  AwaitingThenDeciding& awaiting = Object("Director").AddComponent<AwaitingThenDeciding>();
  awaiting.box = &box;
  awaiting.StartRoutine("Run", awaiting.Run());
  // The stop has to land after the move's end and before the scale's, each lasting 0.25 s. Waiting
  // longer here would let the scale complete, and "not grown" would not be logged.
  Frames(30);
  SliderTween::Stop(box);
  // Gives the routine frames in which to resume and log the reason for the stop.
  Frames(3);
  EXPECT_EQ(awaiting.log, (std::vector<std::string>{"moved", "not grown", "stopped by object"}));
}

}  // namespace
