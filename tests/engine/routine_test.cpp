// Resumable routines: first step at once, waits in scaled time, stop by name, nesting.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

using namespace pagewheel::engine;

namespace {
// Steps a world by fixed frame times and reads a trace that the routines write before and after
// each wait. The end entries carry the frame number, so a test pins the frame in which a wait
// ended. Starting a routine runs it up to its first wait, and stepping the world resumes it.
class Runner : public Behaviour {
 public:
  std::vector<std::string> trace;

  Routine Wait(float seconds, std::string tag) {
    trace.push_back(tag + ":begin");
    co_await WaitForSeconds{seconds};
    trace.push_back(tag + ":end@" + std::to_string(Time::frameCount()));
  }
  Routine Outer() {
    trace.push_back("outer:begin");
    // The inner routine takes its first step here, before the outer one is suspended. Its own name
    // lets a test stop it separately.
    co_await StartRoutine("inner", Wait(0.05f, "inner"));
    trace.push_back("outer:end@" + std::to_string(Time::frameCount()));
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() : runner(world.CreateGameObject().AddComponent<Runner>()) { world.log().SetEcho(false); }
  // Must stay declared before runner, whose initialiser creates an object in this world.
  World world;
  Runner& runner;
};
}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceAndWaitsCountScaledTime) {
  runner.StartRoutine("w", runner.Wait(0.1f, "w"));
  EXPECT_EQ(runner.trace, (std::vector<std::string>{"w:begin"}));
  world.StepFrames(5, 0.02f);  // 0.1 s
  EXPECT_EQ(runner.trace.back(), "w:end@5");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesAndTwoHalvesTheWait) {
  Time::SetTimeScale(0);
  runner.StartRoutine("w", runner.Wait(0.1f, "w"));
  // Frames are still counted at scale zero, though no scaled time passes.
  world.StepFrames(100, 0.02f);
  EXPECT_EQ(runner.trace.size(), 1u);
  Time::SetTimeScale(2);
  // Each frame now brings 0.04 s, so 0.1 s is passed in the third one, frame 100 + 3.
  world.StepFrames(3, 0.02f);
  EXPECT_EQ(runner.trace.back(), "w:end@103");
}

TEST_F(RoutineTest, StopByNameAndDisabledBehavioursKeepTheirRoutines) {
  runner.StartRoutine("a", runner.Wait(0.04f, "a"));
  runner.StartRoutine("b", runner.Wait(0.04f, "b"));
  runner.StopRoutine("a");
  runner.SetEnabled(false);
  world.StepFrames(3, 0.02f);
  EXPECT_EQ(runner.trace, (std::vector<std::string>{"a:begin", "b:begin", "b:end@2"}));
}

TEST_F(RoutineTest, AWaiterContinuesWhenItsRoutineEndsButNeverWhenItIsStopped) {
  runner.StartRoutine("outer", runner.Outer());
  world.StepFrames(3, 0.025f);
  EXPECT_EQ(runner.trace, (std::vector<std::string>{"outer:begin", "inner:begin", "inner:end@2", "outer:end@2"}));
  runner.trace.clear();
  runner.StartRoutine("outer", runner.Outer());
  // Stopping the inner routine doesn't resume the outer one, so no end entry follows.
  runner.StopRoutine("inner");
  world.StepFrames(10, 0.025f);
  EXPECT_EQ(runner.trace, (std::vector<std::string>{"outer:begin", "inner:begin"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  RoutineHandle h = runner.StartRoutine("w", runner.Wait(1, "w"));
  EXPECT_TRUE(h.running());
  world.Destroy(runner);
  // Destruction takes effect at the end of a frame. The wait of 1 s is far from over after 0.02 s,
  // so only the destruction can have ended it.
  world.Step(0.02f);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(world.routineCount(), 0);
}
