// Tests of pausing, resuming, stopping and counting tweens by object, descendants, type text,
// name and through the registry.
#include <gtest/gtest.h>

#include "tests/tween/tween_fixture.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace {

using Peer = SliderTweenTestPeer;

// Launches tweens on plain objects and on receivers, steps the world by fixed frame times, and
// checks counts, pause flags, remaining delays and recorded callbacks around each control call.
// One helper makes a tween of a chosen type and method that reports nothing; the other makes a
// float tween that reports its start, values and completion to a receiver by name. A tween is
// counted from its launch, but its delay and steps need frames, so the number of frames before a
// control call decides which phase it hits.
class ControlTest : public TweenTest {
 protected:
  // A tween of the given kind that holds nothing to reach for, so its steps leave the object alone.
  void LaunchKind(engine::GameObject& target, const char* type, const char* method, float time = 10.0f,
                  const char* name = nullptr) {
    // Launch is called directly, so the type and method that select the tween are written by hand
    // and the table is cleansed here.
    auto table = SliderTween::Set("time", time, "type", type, "method", method);
    // Without a name the key stays absent, which is not the same as an empty name when stopping by
    // name.
    if (name) table->Set("name", name);
    SliderTween::Launch(target, SliderTween::CleansetValues(table));
  }
  void Value(CallbackRecorder& receiver, float time, float delay = 0.0f, bool realTime = false) {
    SliderTween::ValueTo(receiver.gameObject(),
                         SliderTween::Set("from", 0.0f, "to", 1.0f, "time", time, "delay", delay, "ignoretimescale",
                                          realTime, "onupdate", "OnValue", "onstart", "OnStart", "oncomplete",
                                          "OnComplete"));
  }
};

struct CountCase {
  const char* type;
  int expected;
};

TEST_F(ControlTest, CountOnAnObjectMatchesTheBeginningOfTypeAndMethod) {
  auto& object = Object();
  LaunchKind(object, "move", "to");
  LaunchKind(object, "move", "by");
  Frame();
  EXPECT_EQ(SliderTween::Count(object), 2);
  // The filter is compared, ignoring case, with the start of type plus method, here "moveto" and
  // "moveby". So "mo" matches both and "" matches everything, while "movebyx" is longer than
  // either text and matches none.
  const CountCase cases[] = {{"move", 2}, {"moveto", 1}, {"MoveBy", 1}, {"MOVE", 2},    {"movetopath", 0},
                             {"", 2},     {"mo", 2},     {"scale", 0},  {"movebyx", 0}, {"moveadd", 0}};
  for (const CountCase& c : cases) {
    EXPECT_EQ(SliderTween::Count(object, c.type), c.expected) << c.type;
    // No other object has tweens, so the registry-wide count must equal the count on the object.
    EXPECT_EQ(SliderTween::Count(c.type), c.expected) << "registry: " << c.type;
  }
}

TEST_F(ControlTest, CountByTypeOverTheRegistry) {
  auto& a = Receiver("A");
  auto& b = Receiver("B");
  Value(a, 5.0f);
  Value(b, 5.0f);
  LaunchKind(b.gameObject(), "scale", "add");
  EXPECT_EQ(SliderTween::Count("value"), 2);
  // The method of a value tween is the type of its ends: floats give "valuefloat".
  EXPECT_EQ(SliderTween::Count("valuefloat"), 2);
  EXPECT_EQ(SliderTween::Count("valuevector2"), 0);
  EXPECT_EQ(SliderTween::Count("scale"), 1);
  // No frame has run yet, so these counts rest on the launches alone.
  EXPECT_EQ(SliderTween::Count(""), SliderTween::Count());
  EXPECT_EQ(SliderTween::Count(), 3);
}

TEST_F(ControlTest, PauseDuringDelayWaitsTheRemainderAfterResume) {
  auto& receiver = Receiver();
  Value(receiver, 1.0f, 3.0f);
  Frames(3, 0.5f);  // the delay began at 0.5 s; now 1.5 s
  SliderTween::Pause(receiver.gameObject());
  SliderTween* tween = TweenOn(receiver.gameObject());
  EXPECT_TRUE(tween->isPaused);
  EXPECT_FALSE(tween->enabled());
  // One second of the delay has passed, from 0.5 s to 1.5 s, so 3 - 1 = 2 s remain.
  EXPECT_FLOAT_EQ(tween->delay, 2.0f);
  // These frames bring the clock to 3.5 s, where the original delay would have ended. A wait that
  // outlived the pause would show up as an early OnStart.
  Frames(4, 0.5f);
  SliderTween::Resume(receiver.gameObject());
  EXPECT_FALSE(tween->isPaused);
  Frames(3, 0.5f);
  EXPECT_EQ(receiver.CountOf("OnStart"), 0);
  Frame(0.5f);  // 2 s after the resume
  EXPECT_EQ(receiver.CountOf("OnStart"), 1);
  Frames(4, 0.5f);
  EXPECT_EQ(receiver.CountOf("OnStart"), 1) << "the stopped start routine never starts it again";
  EXPECT_EQ(receiver.CountOf("OnComplete"), 1);
}

TEST_F(ControlTest, PauseBeforeTheFirstStartKeepsTheWholeDelay) {
  auto& receiver = Receiver();
  // Puts the clock at 2 s before the launch. A pause that measured elapsed time from zero would
  // use up the whole 1 s delay.
  Frames(4, 0.5f);
  Value(receiver, 1.0f, 1.0f);
  // No frame has run since the launch, so the delay has not begun and nothing may be taken off it.
  SliderTween::Pause(receiver.gameObject());
  Frames(4, 0.5f);
  SliderTween::Resume(receiver.gameObject());
  Frame(0.5f);  // starts now; the delay runs from here
  EXPECT_EQ(receiver.CountOf("OnStart"), 0);
  Frame(0.5f);
  EXPECT_EQ(receiver.CountOf("OnStart"), 0);
  Frame(0.5f);
  EXPECT_EQ(receiver.CountOf("OnStart"), 1);
}

TEST_F(ControlTest, PausedRunningTweenHoldsAndGoesOnFromTheSameProgress) {
  auto& receiver = Receiver();
  Value(receiver, 1.0f);
  Frames(2, 0.25f);
  SliderTween::Pause(receiver.gameObject());
  // Five frames are 1.25 s, longer than the whole 1 s run, so a tween that kept its clock going
  // would be past its end.
  Frames(5, 0.25f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 0.25f}));
  SliderTween::Resume(receiver.gameObject());
  Frames(2, 0.25f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
}

TEST_F(ControlTest, PausedRealTimeTweenJumpsByTheRealTimeSpentPaused) {
  auto& receiver = Receiver();
  Value(receiver, 4.0f, 0.0f, true);
  Frames(2, 0.25f);
  SliderTween::Pause(receiver.gameObject());
  Frames(4, 0.25f);
  SliderTween::Resume(receiver.gameObject());
  Frames(2, 0.25f);
  SliderTween* tween = TweenOn(receiver.gameObject());
  // Eight frames of 0.25 s make 2 s. A real-time tween measures against the real clock, so the 1 s
  // spent paused counts as running time, unlike in the scaled tween above.
  EXPECT_FLOAT_EQ(Peer::runningTime(*tween), 2.0f) << "four frames run, four paused";
}

TEST_F(ControlTest, ResumeOfATweenNeverPausedChangesNothing) {
  auto& receiver = Receiver();
  Value(receiver, 1.0f, 0.5f);
  Frame(0.25f);
  // Falls inside the 0.5 s delay, where a resume that began a second wait would give a second
  // OnStart.
  SliderTween::Resume(receiver.gameObject());
  SliderTween::Resume();
  Frames(6, 0.25f);
  EXPECT_EQ(receiver.CountOf("OnStart"), 1);
}

TEST_F(ControlTest, PauseAllPausesAnObjectOncePerTable) {
  auto& receiver = Receiver();
  Value(receiver, 1.0f, 3.0f);
  Value(receiver, 1.0f, 3.0f);
  Frames(3, 0.5f);
  // Both tables belong to one object, and the pause made for each table reaches every tween on it.
  // Each tween is thus paused twice, with 1 s elapsed: 3 - 1 - 1 = 1 s left.
  SliderTween::Pause();
  for (SliderTween* tween : TweensOn(receiver.gameObject())) {
    EXPECT_TRUE(tween->isPaused);
    EXPECT_FLOAT_EQ(tween->delay, 1.0f) << "each pause takes the elapsed second off";
  }
  SliderTween::Resume();
  for (SliderTween* tween : TweensOn(receiver.gameObject())) EXPECT_TRUE(tween->enabled());
}

TEST_F(ControlTest, PauseAndResumeByTypeTouchOnlyMatchingTweens) {
  auto& object = Object();
  LaunchKind(object, "scale", "to");
  LaunchKind(object, "rotate", "add");
  Frame();
  SliderTween::Pause(object, "scale");
  // The index follows attach order: 0 is the scale tween, 1 the rotate tween.
  EXPECT_TRUE(TweenOn(object, 0)->isPaused);
  EXPECT_FALSE(TweenOn(object, 1)->isPaused);
  SliderTween::Pause("rotateadd");
  EXPECT_TRUE(TweenOn(object, 1)->isPaused);
  SliderTween::Resume(object, "SCALE");
  EXPECT_FALSE(TweenOn(object, 0)->isPaused);
  EXPECT_TRUE(TweenOn(object, 1)->isPaused);
  SliderTween::Resume("rotate");
  EXPECT_FALSE(TweenOn(object, 1)->isPaused);
}

TEST_F(ControlTest, StopAllEndsEveryTweenWithoutCompletion) {
  auto& a = Receiver("A");
  auto& b = Receiver("B");
  Value(a, 1.0f);
  Value(a, 2.0f);
  Value(b, 1.0f, 2.0f);
  LaunchKind(b.gameObject(), "scale", "to");
  Frame(0.25f);
  SliderTween::Stop();
  EXPECT_EQ(SliderTween::Count(), 0);
  EXPECT_EQ(SliderTween::Count(a.gameObject()), 0);
  // Three more seconds bring the clock to 3.25 s, past the end of the 2 s tween and the start of
  // the delayed one, so a survivor would have called back. The frames also let the stopped
  // components be destroyed, since they can stay on the object for a while after leaving the
  // count.
  Frames(12, 0.25f);
  EXPECT_TRUE(TweensOn(a.gameObject()).empty());
  EXPECT_TRUE(TweensOn(b.gameObject()).empty());
  EXPECT_EQ(a.CountOf("OnComplete") + b.CountOf("OnComplete"), 0);
  EXPECT_EQ(b.CountOf("OnStart"), 0);
}

TEST_F(ControlTest, StopByTypeAndByNameOnAnObjectAndEverywhere) {
  auto& a = Object("A");
  auto& b = Object("B");
  LaunchKind(a, "scale", "to", 10.0f, "Grow");
  LaunchKind(a, "rotate", "to", 10.0f, "spin");
  LaunchKind(b, "scale", "add", 10.0f, "grow");
  Frame();
  SliderTween::StopByName("grow");
  EXPECT_EQ(SliderTween::Count(a), 2) << "names compare exactly, letter case included";
  EXPECT_EQ(SliderTween::Count(b), 0);
  SliderTween::StopByName(a, "Grow");
  EXPECT_EQ(SliderTween::Count(a, "scale"), 0);
  EXPECT_EQ(SliderTween::Count(a, "rotate"), 1);
  // Type filters match by beginning, so "rot" is enough here, whereas names must match in full.
  SliderTween::Stop("rot");
  EXPECT_EQ(SliderTween::Count(), 0);
  LaunchKind(a, "scale", "to");
  LaunchKind(a, "move", "by");
  Frame();
  SliderTween::Stop(a, "move");
  EXPECT_EQ(SliderTween::Count(a), 1);
  EXPECT_EQ(SliderTween::Count(), 1);
}

TEST_F(ControlTest, TheEmptyNameStopsOnlyTweensNamedSo) {
  auto& object = Object();
  LaunchKind(object, "scale", "to");
  LaunchKind(object, "rotate", "to", 10.0f, "");
  Frame();
  SliderTween::StopByName(object, "");
  EXPECT_EQ(SliderTween::Count(object), 1);
  EXPECT_EQ(SliderTween::Count(object, "scale"), 1) << "an unnamed tween has no name to match";
  // The registry-wide form keeps the same rule and leaves the unnamed tween running.
  SliderTween::StopByName("");
  EXPECT_EQ(SliderTween::Count(), 1);
}

TEST_F(ControlTest, PauseDuringARestartWaitLetsTheWaitStartTheNextRunAndTheResumeStartItAgain) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", 0.0f, "to", 1.0f, "time", 0.5f, "delay", 1.0f, "looptype", "loop",
                                        "onupdate", "OnValue", "onstart", "OnStart", "oncomplete", "OnComplete"));
  // The delay runs from 0.25 s to 1.25 s, the run ends at 2 s and the restart wait begins.
  Frames(9, 0.25f);  // now 2.25 s
  ASSERT_EQ(receiver.CountOf("OnComplete"), 1);
  SliderTween::Pause(receiver.gameObject());
  SliderTween* tween = TweenOn(receiver.gameObject());
  // The restart wait began at 2 s and 0.25 s of it has passed, leaving 1 - 0.25 = 0.75 s.
  EXPECT_FLOAT_EQ(tween->delay, 0.75f);
  // Pausing stops the first delay but not this wait, so the next run starts although the component
  // is disabled.
  Frames(3, 0.25f);  // the restart wait ends at 3 s, paused or not
  EXPECT_EQ(receiver.CountOf("OnStart"), 2);
  Frames(2, 0.25f);
  EXPECT_EQ(receiver.CountOf("OnValue"), 3) << "no steps while paused";
  SliderTween::Resume(receiver.gameObject());  // at 3.5 s, with 0.75 s of delay left
  Frames(2, 0.25f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 0.5f, 1.0f, 0.0f, 0.5f}))
      << "the run that started during the pause goes on at once";
  EXPECT_EQ(receiver.CountOf("OnStart"), 2);
  // The resume waits out the remaining delay even though a run is already under way, hence a third
  // OnStart for two runs.
  Frame(0.25f);  // 4.25 s: the new delay routine starts the tween once more
  EXPECT_EQ(receiver.CountOf("OnStart"), 3);
}

// Pausing after the delay has passed leaves a remainder of (almost) nothing, which float rounding
// can leave just above zero: the resumed tween must neither wait nor start again, and must not
// take itself for a conflicting tween.
TEST_F(ControlTest, TweenPausedAfterItsDelayStartsOnceAndCompletes) {
  // Sweeps 120 timings in one world whose clock keeps advancing, so the remainder is computed from
  // many different float values.
  for (int delayFrames = 1; delayFrames <= 40; ++delayFrames) {
    for (int pauseAfter = 0; pauseAfter < 3; ++pauseAfter) {
      auto& receiver = Receiver();
      engine::GameObject& object = receiver.gameObject();
      SliderTween::Launch(object, SliderTween::CleansetValues(SliderTween::Set(
                                      "time", 0.25f, "delay", delayFrames * kFrame, "type", "scale", "method", "to",
                                      "onstart", "OnStart", "oncomplete", "OnComplete")));
      // The limit keeps a tween that never starts from hanging the test; the OnStart count below
      // then fails.
      for (int i = 0; i < 400 && receiver.CountOf("OnStart") == 0; ++i) Frame();
      // With zero frames the pause comes right after the frame in which the tween started.
      Frames(pauseAfter);
      SliderTween::Pause(object);
      Frame();
      SliderTween::Resume(object);
      RunOut(object);
      const std::string timing = "delay of " + std::to_string(delayFrames) + " frames, paused " +
                                 std::to_string(pauseAfter) + " frames after the start";
      EXPECT_EQ(receiver.CountOf("OnStart"), 1) << timing;
      EXPECT_EQ(receiver.CountOf("OnComplete"), 1) << timing;
      EXPECT_EQ(SliderTween::Count(), 0) << timing;
      world.Destroy(object);
      Frame();
    }
  }
}

TEST_F(ControlTest, IncludeChildrenReachesEveryDescendant) {
  auto& root = Object("Root");
  auto& child = Object("Child");
  auto& grandchild = Object("Grandchild");
  child.transform().SetParent(&root.transform());
  grandchild.transform().SetParent(&child.transform());
  for (engine::GameObject* object : {&root, &child, &grandchild}) LaunchKind(*object, "scale", "to", 10.0f, "n");
  Frame();

  SliderTween::Pause(root, true);
  EXPECT_TRUE(TweenOn(grandchild)->isPaused);
  SliderTween::Resume(root, "scale", true);
  EXPECT_FALSE(TweenOn(grandchild)->isPaused);
  // With false the pause stays on the root, although the children have matching tweens.
  SliderTween::Pause(root, "scale", false);
  EXPECT_TRUE(TweenOn(root)->isPaused);
  EXPECT_FALSE(TweenOn(child)->isPaused);
  SliderTween::Resume(root, true);

  SliderTween::Stop(root);
  EXPECT_EQ(SliderTween::Count(root), 0);
  EXPECT_EQ(SliderTween::Count(child), 1);
  // Starts from the child, so it reaches the child and grandchild; the root's tween was already
  // stopped.
  SliderTween::StopByName(child, "n", true);
  EXPECT_EQ(SliderTween::Count(), 0);

  for (engine::GameObject* object : {&root, &child, &grandchild}) LaunchKind(*object, "rotate", "by");
  Frame();
  SliderTween::Stop(root, "rotate", true);
  EXPECT_EQ(SliderTween::Count(), 0);
  // Launched again so that the form without a type filter has tweens to stop on all three levels.
  for (engine::GameObject* object : {&root, &child, &grandchild}) LaunchKind(*object, "rotate", "by");
  Frame();
  SliderTween::Stop(root, true);
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(ControlTest, RegistryWideOperationsSkipTablesWhoseObjectIsGone) {
  auto& receiver = Receiver();
  // A tween destroyed without disposing (its callback is not text) leaves its table behind.
  SliderTween::ValueTo(receiver.gameObject(), SliderTween::Set("from", 0.0f, "to", 1.0f, "onupdate", 3));
  Frame();
  world.Destroy(receiver.gameObject());
  Frame();
  // The rest of the test needs the leftover table, so it ends here if there is none.
  ASSERT_EQ(SliderTween::Count(), 1);
  // Counting by type reads the table, so it still finds the entry although the object is gone.
  EXPECT_EQ(SliderTween::Count("value"), 1);
  SliderTween::Pause();
  SliderTween::Resume("value");
  SliderTween::Stop("value");
  SliderTween::StopByName("x");
  EXPECT_EQ(SliderTween::Count(), 1);
  // Stop without a filter empties the registry, including the entry that the filtered calls had to
  // skip.
  SliderTween::Stop();
  EXPECT_EQ(SliderTween::Count(), 0);
}

}  // namespace
