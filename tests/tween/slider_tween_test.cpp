// Tests of the tween lifecycle: launching and reading settings, delay, running in scaled and
// real time, completion, loops and ping-pong, callbacks by name, conflicts, disposal, and
// objects destroyed while their tween runs.
#include "tween/slider_tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using Peer = SliderTweenTestPeer;
using engine::Vector3;
using tween::TweenCallback;

// Common base of the tests below. Some launch through the public calls such as ValueTo; others
// hand Launch a table whose type and method are set by hand. After a launch, a test steps the
// world frame by frame and compares three records: the calls a receiver noted, the components
// still on the object, and the tables in the static registry. Those last two can disagree for a
// while, so many tests check both.
class LifecycleTest : public TweenTest {
 protected:
  // A float value tween on the receiver's own object whose values reach "OnValue".
  SliderTween::Table ValueTable(float time) {
    // Running from 0 to 1 on the linear curve that value tweens get by default makes each reported
    // value equal to the progress. A 1 second tween stepped by 0.25 s therefore reports 0, 0.25,
    // 0.5, 0.75 and 1, so expected lists can be read as times.
    return SliderTween::Set("from", 0.0f, "to", 1.0f, "time", time, "onupdate", "OnValue", "onstart", "OnStart",
                            "oncomplete", "OnComplete");
  }
  // A table of a kind whose steps leave the object alone when it holds nothing to reach for, used
  // where the conflict check and registry matter rather than the motion.
  SliderTween::Table KindTable(const char* type, const char* method) {
    // Type and method are written by hand because these tables go straight to Launch, without a
    // wrapper such as MoveTo in between. No goal is given, which is enough for tests that count
    // tweens and tables.
    auto table = SliderTween::Set("time", 1.0f, "type", type, "method", method);
    return table;
  }
  // Cleans the table before launching, since Launch is given a finished table. A test may pass the
  // same source table twice: each call has to yield a table of its own, because one cleaned table
  // launched again while its tween runs is refused.
  void LaunchKind(engine::GameObject& target, const SliderTween::Table& table) {
    SliderTween::Launch(target, SliderTween::CleansetValues(table));
  }
};

// The first frame applies the start value instead of a step forward, so a 1 second tween at 0.25 s
// a frame takes five frames, not four. The fifth applies exactly 1, completes the tween and
// removes both table and component.
TEST_F(LifecycleTest, RunAppliesStartFirstCallsUpdateAfterEachApplyAndEndsExactly) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(), ValueTable(1.0f));
  ASSERT_EQ(SliderTween::Count(), 1);
  Frames(5, 0.25f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  const auto names = receiver.Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "OnStart");
  EXPECT_EQ(names.back(), "OnComplete");
  EXPECT_EQ(receiver.CountOf("OnComplete"), 1);
  EXPECT_EQ(SliderTween::Count(), 0);
  EXPECT_EQ(TweenOn(receiver.gameObject()), nullptr) << "destroyed at the end of its last frame";
}

TEST_F(LifecycleTest, DelayWaitsInScaledGameTimeBeforeStart) {
  auto& receiver = Receiver();
  auto table = ValueTable(1.0f);
  table->Set("delay", 2.0f);
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frames(4, 0.5f);  // Started at 0.5 s; the wait ends in the frame at 2.5 s.
  EXPECT_EQ(receiver.CountOf("OnStart"), 0);
  EXPECT_EQ(receiver.CountOf("OnValue"), 0);
  Frame(0.5f);
  EXPECT_EQ(receiver.CountOf("OnStart"), 1);
  // The frame that ends the wait only calls OnStart. The start value is applied one frame later,
  // at 3.0 s, so a delayed tween shows its first value a frame after its start callback, and the
  // list holds a single 0 here.
  Frame(0.5f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f}));
}

// With a 0.5 s tween and 0.25 s frames, the third frame applies 1 and ends the pass. In that same
// frame the next pass is started before OnComplete is called, so the log closes with OnStart and
// then OnComplete.
TEST_F(LifecycleTest, LoopRestartsAtOnceWithNextStartBeforeThisCompletion) {
  auto& receiver = Receiver();
  auto table = ValueTable(0.5f);
  table->Set("looptype", "loop");
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frames(3, 0.25f);
  EXPECT_EQ(receiver.Names(), (std::vector<std::string>{"OnStart", "OnValue", "OnValue", "OnValue", "OnStart",
                                                        "OnComplete"}));
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 0.5f, 1.0f}));
  // The restarted pass applies its own start value in the frame after the restart, so frames four
  // and five add 0 and 0.5. No frame is lost between the passes.
  Frames(2, 0.25f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 0.5f, 1.0f, 0.0f, 0.5f}));
  EXPECT_EQ(SliderTween::Count(), 1) << "a loop never ends by itself";
}

// Each pass applies its own first value, so the turning point shows up twice: frames one to three
// give 0, 0.5, 1 and frames four to six give 1, 0.5, 0.
TEST_F(LifecycleTest, PingPongRunsBackFromOneAndEndsExactlyOnTheStart) {
  auto& receiver = Receiver();
  auto table = ValueTable(0.5f);
  table->Set("looptype", "PingPong");
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frames(6, 0.25f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f, 0.5f, 0.0f}));
  // Three starts against two completions: one at launch, one at the turn in frame three and one in
  // frame six, where the pass back ends and the next forward pass is started at once.
  EXPECT_EQ(receiver.CountOf("OnStart"), 3);
  EXPECT_EQ(receiver.CountOf("OnComplete"), 2);
}

// A delay changes the order seen in a plain loop. The next OnStart has to wait for the delay, so
// it comes after this pass's OnComplete instead of just before it.
TEST_F(LifecycleTest, LoopWithDelayWaitsBeforeEachRestart) {
  auto& receiver = Receiver();
  auto table = ValueTable(0.5f);
  table->Set("looptype", "loop");
  table->Set("delay", 0.5f);
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frames(3, 0.25f);  // start at 0.25, wait ends at 0.75
  EXPECT_EQ(receiver.CountOf("OnStart"), 1);
  Frames(3, 0.25f);  // runs 1.0 and 1.25, completes at 1.5 and waits again
  EXPECT_EQ(receiver.CountOf("OnComplete"), 1);
  EXPECT_EQ(receiver.CountOf("OnStart"), 1);
  // The second wait began at 1.5 s and lasts 0.5 s, so it ends in the frame at 2.0 s, the second
  // of these two. OnStart is called in that frame.
  Frames(2, 0.25f);
  EXPECT_EQ(receiver.CountOf("OnStart"), 2);
}

struct ZeroTimeCase {
  const char* label;
  float timeScale;
  // Every value handed to OnValue, in order: first the start value, then the one the tween ends
  // on.
  std::vector<float> values;
};

class ZeroTime : public LifecycleTest, public testing::WithParamInterface<ZeroTimeCase> {};

// A tween of no time still takes two frames, one to apply the start and one to finish. With a
// scale of 1, time has passed by the second frame and the value goes to 1. With a scale of 0, no
// time has passed out of a length of 0, which gives no usable progress, and the tween completes on
// 0.
TEST_P(ZeroTime, AppliesStartThenCompletes) {
  const ZeroTimeCase& c = GetParam();
  world.clock().timeScale = c.timeScale;
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(), ValueTable(0.0f));
  Frames(2, 0.25f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), c.values) << c.label;
  EXPECT_EQ(receiver.CountOf("OnComplete"), 1) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroTime,
                         testing::Values(ZeroTimeCase{"time passes: snaps to the end", 1.0f, {0.0f, 1.0f}},
                                         ZeroTimeCase{"no time passes: undefined progress ends on the start",
                                                      0.0f,
                                                      {0.0f, 0.0f}}),
                         LabelName());

TEST_F(LifecycleTest, NegativeTimeCountsAsNoTime) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(), ValueTable(-3.0f));
  // Read before any frame has run, so the negative time is already replaced by 0 when the launch
  // returns. From there the tween behaves like the zero time case: the start value, then the end
  // value.
  EXPECT_EQ(TweenOn(receiver.gameObject())->time, 0.0f);
  Frames(2, 0.25f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 1.0f}));
}

// A time of -0 is a time of 0 however it is given: the move snaps to its goal in the next frame
// and ends completed, never heading off to an infinite distance.
TEST_F(LifecycleTest, MinusZeroTimeIsNoTime) {
  struct Case {
    const char* label;
    // Every way of giving the time is wrapped in the same signature, so one loop can check them
    // all through the handle. The handle also answers after the tween has ended, which the
    // component could not do once destroyed.
    std::function<SliderTween::Handle(engine::GameObject&)> launch;
  };
  const Case cases[] = {
      {"typed Time(-0.0f)",
       [](engine::GameObject& o) { return SliderTween::Move(o).To({2, 0, 0}).Time(-0.0f).Start(); }},
      {"table float -0", [](engine::GameObject& o) {
         return SliderTween::MoveTo(o, SliderTween::Set("position", Vector3(2, 0, 0), "time", -0.0f));
       }},
      {"table double -0", [](engine::GameObject& o) {
         return SliderTween::MoveTo(o, SliderTween::Set("position", Vector3(2, 0, 0), "time", -0.0));
       }},
      {"value tween", [](engine::GameObject& o) {
         return SliderTween::ValueTo(o, SliderTween::Set("from", 0.0f, "to", 1.0f, "time", -0.0f, "onupdate", "OnValue"));
       }},
  };
  for (const Case& c : cases) {
    CallbackRecorder& receiver = Receiver(c.label);
    const SliderTween::Handle handle = c.launch(receiver.gameObject());
    ASSERT_TRUE(handle.alive()) << c.label;
    Frames(3);
    // The sign matters because a positive elapsed time divided by -0 is minus infinity, and a
    // progress of minus infinity would not count as having reached 1. Finishing within three
    // frames as completed shows that the sign was dropped.
    EXPECT_FALSE(handle.alive()) << c.label;
    EXPECT_EQ(handle.endReason(), SliderTween::EndReason::completed) << c.label;
    // The move cases name no callback, so an empty log marks them and the object's position is
    // checked. The value tween moves nothing, and its recorded values are checked instead.
    if (receiver.calls.empty()) {
      ExpectExact(receiver.transform().position(), {2, 0, 0});
    } else {
      EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 1.0f})) << c.label;
    }
  }
}

// Two clocks are at work. Progress follows real time once ignoretimescale is set, but the delay is
// still counted in scaled time, which stands still at a scale of 0. The first tween therefore
// completes while the second keeps waiting.
TEST_F(LifecycleTest, RealTimeRunsWhileTheTimeScaleIsZeroButItsDelayNeverEnds) {
  world.clock().timeScale = 0.0f;
  auto& receiver = Receiver();
  auto table = ValueTable(1.0f);
  table->Set("ignoretimescale", true);
  SliderTween::ValueTo(receiver.gameObject(), table);
  auto& delayed = Receiver("Delayed");
  auto waiting = ValueTable(1.0f);
  waiting->Set("ignoretimescale", true);
  waiting->Set("delay", 0.5f);
  SliderTween::ValueTo(delayed.gameObject(), waiting);
  // Six frames of 0.25 s are 1.5 s of real time, enough for the 1 second tween to finish and also
  // well past the other tween's 0.5 s delay, had that been counted in real time.
  Frames(6, 0.25f);
  EXPECT_EQ(receiver.CountOf("OnComplete"), 1);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue").back(), 1.0f);
  EXPECT_EQ(delayed.CountOf("OnStart"), 0);
}

// In real time the elapsed time is measured from the creation of the tween, so the wait and the
// frames before it count as well. After a single update the running time is already 1.0 s, not one
// frame's 0.25 s.
TEST_F(LifecycleTest, RealTimeProgressCountsFromCreation) {
  auto& receiver = Receiver();
  // Four seconds leave the tween a quarter of the way at the last check, so it is still alive and
  // the pointer taken below stays valid.
  auto table = ValueTable(4.0f);
  table->Set("ignoretimescale", true);
  table->Set("delay", 0.5f);
  SliderTween::ValueTo(receiver.gameObject(), table);
  SliderTween* tween = TweenOn(receiver.gameObject());
  Frames(4, 0.25f);  // created at 0 s; the delay ends at 0.75 s; first update at 1 s
  ASSERT_EQ(receiver.CountOf("OnValue"), 1);
  EXPECT_FLOAT_EQ(Peer::runningTime(*tween), 1.0f);
}

TEST_F(LifecycleTest, IsChildSilencesEveryCallback) {
  auto& receiver = Receiver();
  auto table = ValueTable(0.25f);
  // The value is false on purpose: the presence of the key is what silences the callbacks, not
  // what it holds. The empty registry at the end shows that the tween ran to its end all the same.
  table->Set("ischild", false);
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frames(3, 0.25f);
  EXPECT_TRUE(receiver.calls.empty());
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(LifecycleTest, CallbacksGoToTheNamedReceiverWithTheirParameters) {
  auto& own = Receiver("Own");
  auto& other = Receiver("Other");
  // Each callback has its own target and parameter keys. OnStart and OnComplete are sent to the
  // other object, while OnValue has no target key and so goes to the object that carries the
  // tween.
  auto table = SliderTween::Set("from", 0.0f, "to", 1.0f, "time", 0.25f, "onupdate", "OnValue", "onstart", "OnStart",
                                "onstarttarget", other.gameObject(), "onstartparams", "hello", "oncomplete",
                                "OnComplete", "oncompletetarget", other.gameObject());
  SliderTween::ValueTo(own.gameObject(), table);
  Frames(3, 0.25f);
  EXPECT_EQ(other.ArgumentsOf<std::string>("OnStart"), (std::vector<std::string>{"hello"}));
  EXPECT_EQ(other.CountOf("OnComplete"), 1);
  // OnComplete is the last call the other receiver gets, because the updates go elsewhere, so the
  // last entry is the one without parameters.
  EXPECT_FALSE(other.calls.back().argument.has_value()) << "no params: no argument";
  EXPECT_EQ(own.CountOf("OnStart"), 0);
  EXPECT_EQ(own.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(LifecycleTest, CallbackThatIsNotTextLogsAndDestroysTheTweenButLeavesItsTable) {
  auto& receiver = Receiver();
  auto table = ValueTable(1.0f);
  table->Set("onstart", 5);
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frame(0.25f);
  EXPECT_EQ(Errors("  Error: Callback method references must be passed as a String!"), 1);
  // The component and the table are looked up separately: TweenOn searches the object, Count the
  // registry. Here the first is gone while the second remains.
  EXPECT_EQ(TweenOn(receiver.gameObject()), nullptr);
  EXPECT_EQ(SliderTween::Count(), 1) << "destroyed without disposing: the table stays";
  // Stop without an object also clears a table that no longer has a component behind it.
  SliderTween::Stop();
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(LifecycleTest, CallbackChangesMadeWhileRunningAreNoticed) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(), ValueTable(1.0f));
  Frame(0.25f);
  // This is a reference to the tween's own table pointer, not a copy of the table, so the edit
  // below reaches the running tween. It is valid only while the tween lives; three frames of 0.25
  // s stay within its 1 second.
  auto& table = Peer::tweenArguments(*TweenOn(receiver.gameObject()));
  table->Set("onupdate", "Ping");
  Frame(0.25f);
  EXPECT_EQ(receiver.CountOf("OnValue"), 1);
  EXPECT_EQ(receiver.CountOf("Ping"), 1);
  // A receiver component attached later is found too.
  auto& second = receiver.gameObject().AddComponent<CallbackRecorder>();
  Frame(0.25f);
  EXPECT_EQ(second.CountOf("Ping"), 1);
}

// One pass steps tweens of every kind and curve in the order they were attached, and a change an
// earlier tween's callback makes to a later tween (here to the next one, of the same kind and
// curve) holds for the later one's step in the same pass.
TEST_F(LifecycleTest, APassStepsEveryKindInAttachOrderAndHonoursChangesFromEarlierCallbacks) {
  std::vector<std::string> steps;
  // Makes an update callback that notes which tween has stepped. The list is captured by
  // reference, so it has to outlive every frame in which these tweens are stepped.
  const auto noting = [&steps](std::string name) { return TweenCallback([&steps, name] { steps.push_back(name); }); };
  // The objects are made, and their tweens attached below, in the order b, c, a, d, e. As that is
  // not alphabetical, an order that came from the names would show up in the expected lists.
  engine::GameObject& b = Object("B");
  engine::GameObject& c = Object("C");
  engine::GameObject& a = Object("A");
  engine::GameObject& d = Object("D");
  engine::GameObject& e = Object("E");
  // a's callback: first nothing more, then it stops d, then it starts d again.
  int change = 0;
  const TweenCallback stopper([&] {
    steps.push_back("a");
    // With change at 0 nothing is touched, at 1 d is stopped and at -1 it is set running again.
    // The flag is written in the middle of the pass, before d has had its turn.
    if (change != 0) TweenOn(d)->isRunning = change < 0;
  });
  const auto move = [](engine::GameObject& target, const char* ease, const TweenCallback& callback) {
    SliderTween::MoveTo(target, SliderTween::Set("position", Vector3{1, 2, 3}, "time", 1.0f, "easetype", ease,
                                                 "onupdate", callback));
  };
  // The list mixes kinds and curves: a value tween, a linear move, then three moves sharing one
  // curve. Stepping in groups by kind or curve must still keep this attach order and must still
  // look at d again after a's callback.
  SliderTween::ValueTo(b, SliderTween::Set("from", 0.0f, "to", 1.0f, "time", 1.0f, "easetype", "easeInOutSine",
                                           "onupdate", noting("b")));
  move(c, "linear", noting("c"));
  move(a, "easeInOutSine", stopper);
  move(d, "easeInOutSine", noting("d"));
  move(e, "easeInOutSine", noting("e"));
  Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"b", "c", "a", "d", "e"}));

  steps.clear();
  change = 1;
  // Both positions are taken after the first frame. An unchanged d and a changed e then show that
  // the stop took effect within the pass and held for that one tween alone.
  const Vector3 held = d.transform().position();
  const Vector3 before = e.transform().position();
  Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"b", "c", "a", "e"})) << "d stopped by a's callback";
  ExpectExact(d.transform().position(), held);
  EXPECT_NE(e.transform().position().x, before.x) << "the tween after it still steps";

  steps.clear();
  change = -1;
  // As a steps before d, setting the flag again lets d step in this very frame, without waiting
  // for the next one.
  Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"b", "c", "a", "d", "e"})) << "d running again";
  EXPECT_NE(d.transform().position().x, held.x);
}

TEST_F(LifecycleTest, CallbackTargetThatIsNotAnObjectIsReportedAndSkipped) {
  auto& receiver = Receiver();
  auto table = ValueTable(0.25f);
  // Text cannot stand for a scene object here. The call is reported once and dropped, not sent to
  // the tween's own object in its place, and the tween goes on to call OnComplete as usual.
  table->Set("onstarttarget", "nobody");
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frames(3, 0.25f);
  EXPECT_EQ(Errors("'onstarttarget' must name a scene object"), 1);
  EXPECT_EQ(receiver.CountOf("OnStart"), 0);
  EXPECT_EQ(receiver.CountOf("OnComplete"), 1);
}

TEST_F(LifecycleTest, DestroyedObjectEndsItsTweenQuietlyAndItsTableLeaves) {
  auto& watcher = Receiver("Watcher");
  auto& moving = Object("Moving");
  auto table = ValueTable(1.0f);
  table->Set("onupdatetarget", watcher.gameObject());
  table->Set("oncompletetarget", watcher.gameObject());
  SliderTween::ValueTo(moving, table);
  auto& waiting = Object("Waiting");
  auto delayed = ValueTable(1.0f);
  delayed->Set("delay", 5.0f);
  delayed->Set("onstarttarget", watcher.gameObject());
  SliderTween::ValueTo(waiting, delayed);
  Frames(2, 0.25f);
  ASSERT_EQ(SliderTween::Count(), 2);
  world.Destroy(moving);
  world.Destroy(waiting);
  Frame(0.25f);
  // The count is taken after the frame in which both tables leave, so it serves as a baseline:
  // whatever the watcher had received by then, nothing may be added later.
  const auto seen = watcher.calls.size();
  EXPECT_EQ(SliderTween::Count(), 0);
  // Thirty frames of 0.25 s are 7.5 s, longer than the 5 s delay. A wait that outlived its object
  // would run out in this span and call OnStart on the watcher.
  Frames(30, 0.25f);
  EXPECT_EQ(watcher.calls.size(), seen);
  EXPECT_EQ(watcher.CountOf("OnComplete"), 0);
  EXPECT_EQ(watcher.CountOf("OnStart"), 0);
}

TEST_F(LifecycleTest, DestroyedReceiverGetsNothingAndTheTweenGoesOn) {
  auto& watcher = Receiver("Watcher");
  auto& moving = Receiver("Moving");
  auto table = ValueTable(0.5f);
  table->Set("onupdatetarget", watcher.gameObject());
  SliderTween::ValueTo(moving.gameObject(), table);
  Frame(0.25f);
  world.Destroy(watcher.gameObject());
  // The remaining updates have no receiver any more. OnComplete has no target key, so it still
  // goes to the moving object, which shows that the tween itself ran on to its end.
  Frames(4, 0.25f);
  EXPECT_EQ(moving.CountOf("OnComplete"), 1);
}

TEST_F(LifecycleTest, ObjectWithRigidBodyAdvancesInPhysicsStepsOnly) {
  auto& receiver = Receiver();
  receiver.gameObject().AddComponent<engine::Rigidbody>();
  SliderTween::ValueTo(receiver.gameObject(), ValueTable(1.0f));
  SliderTween* tween = TweenOn(receiver.gameObject());
  EXPECT_TRUE(Peer::physics(*tween));
  // A step taken in the ordinary frame as well would make six calls instead of five. The running
  // time is a sum of five float steps, hence the comparison with a tolerance below.
  Frame(0.1f);  // five fixed steps of 0.02 s
  EXPECT_EQ(receiver.CountOf("OnValue"), 5);
  EXPECT_NEAR(Peer::runningTime(*tween), 0.1f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Reading the settings

struct SettingCase {
  const char* label;
  const char* key;
  // The box keeps the type of what is put in it, so a case can supply a number where a name is
  // expected, such as 1 for looptype.
  tween::BoxedValue value;
  const char* warning;  // null: no warning
};

class Settings : public LifecycleTest, public testing::WithParamInterface<SettingCase> {};

// Puts one setting over those of the standard table and launches it. An unusable value does not
// prevent the launch: the tween must exist in every case. Cases with a warning want that text
// exactly once, and the others want no warning of any kind.
TEST_P(Settings, ReadOrFallBackWithTheirWarning) {
  const SettingCase& c = GetParam();
  auto& receiver = Receiver();
  auto table = ValueTable(1.0f);
  table->Set(c.key, c.value);
  SliderTween::ValueTo(receiver.gameObject(), table);
  ASSERT_NE(TweenOn(receiver.gameObject()), nullptr) << c.label;
  if (c.warning) {
    EXPECT_EQ(Warnings(c.warning), 1) << c.label;
  } else {
    EXPECT_EQ(Warnings(), 0) << c.label;
  }
}

// Names are matched without regard to case, so PINGPONG is accepted. The punch entry is a real
// enum value and is still refused, because a value tween is not a punch tween and cannot run on
// it.
INSTANTIATE_TEST_SUITE_P(
    Keys, Settings,
    testing::Values(SettingCase{"loop as number", "looptype", 1, " : Unsupported loopType supplied! Default will be used."},
                    SettingCase{"loop unknown", "looptype", std::string("forever"),
                                " : Unsupported loopType supplied! Default will be used."},
                    SettingCase{"loop name", "looptype", std::string("PINGPONG"), nullptr},
                    SettingCase{"ease unknown", "easetype", std::string("wobble"),
                                " : Unsupported easeType supplied! Default will be used."},
                    SettingCase{"ease as number", "easetype", 3.0f,
                                " : Unsupported easeType supplied! Default will be used."},
                    SettingCase{"punch without punching", "easetype", SliderTween::EaseType::punch,
                                " : Unsupported easeType supplied! Default will be used."},
                    SettingCase{"space unknown", "space", std::string("inner"),
                                " : Unsupported space supplied! Default will be used."},
                    SettingCase{"space name", "space", std::string("world"), nullptr},
                    SettingCase{"time as text", "time", std::string("long"),
                                " : Unsupported time supplied! Default will be used."}),
    LabelName());

struct ReadCase {
  const char* label;
  SliderTween::Table table;
  SliderTween::EaseType ease;
  SliderTween::LoopType loop;
  engine::Space space;
  float time;
};

// Checks what a launched tween holds after reading its table. A missing ease and an unknown one
// end differently: a value tween without the key is linear, while one with a name that matches
// nothing gets the general default, easeOutExpo.
TEST_F(LifecycleTest, SettingsReadFromTheTable) {
  const ReadCase cases[] = {
      {"all defaults but value linear", SliderTween::Set(), SliderTween::EaseType::linear, SliderTween::LoopType::none,
       engine::Space::Self, 1.0f},
      {"names in any case",
       SliderTween::Set("EaseType", "EASEOUTBOUNCE", "LoopType", "PingPong", "Space", "WORLD", "Time", 2),
       SliderTween::EaseType::easeOutBounce, SliderTween::LoopType::pingPong, engine::Space::World, 2.0f},
      {"values", SliderTween::Set("easetype", SliderTween::EaseType::spring, "looptype", SliderTween::LoopType::loop,
                                  "space", engine::Space::World),
       SliderTween::EaseType::spring, SliderTween::LoopType::loop, engine::Space::World, 1.0f},
      {"unknown ease falls back to the default", SliderTween::Set("easetype", "nope"),
       SliderTween::EaseType::easeOutExpo, SliderTween::LoopType::none, engine::Space::Self, 1.0f},
  };
  for (const ReadCase& c : cases) {
    auto& receiver = Receiver(c.label);
    // The case is const, but it holds its table through a pointer, so the keys that a value tween
    // needs can still be added to the table itself.
    c.table->Set("from", 0.0f);
    c.table->Set("to", 1.0f);
    c.table->Set("onupdate", "OnValue");
    SliderTween::ValueTo(receiver.gameObject(), c.table);
    SliderTween* tween = TweenOn(receiver.gameObject());
    ASSERT_NE(tween, nullptr) << c.label;
    EXPECT_EQ(tween->easeType, c.ease) << c.label;
    EXPECT_EQ(Peer::ease(*tween), tween::EasingCurve(c.ease)) << c.label;
    EXPECT_EQ(tween->loopType, c.loop) << c.label;
    EXPECT_EQ(Peer::space(*tween), c.space) << c.label;
    EXPECT_EQ(tween->time, c.time) << c.label;
    EXPECT_EQ(tween->delay, 0.0f) << c.label;
  }
}

TEST_F(LifecycleTest, DefaultsApplyToTweensCreatedAfterTheChange) {
  auto& before = Receiver("Before");
  SliderTween::ValueTo(before.gameObject(), SliderTween::Set("from", 0.0f, "to", 1.0f, "onupdate", "OnValue"));
  // A tween takes its default when it is launched and keeps it. The first one therefore stays at 1
  // second although the static default changes while it is alive, and only the second gets 2.
  SliderTween::Defaults::time = 2.0f;
  auto& after = Receiver("After");
  SliderTween::ValueTo(after.gameObject(), SliderTween::Set("from", 0.0f, "to", 1.0f, "onupdate", "OnValue"));
  EXPECT_EQ(TweenOn(before.gameObject())->time, 1.0f);
  EXPECT_EQ(TweenOn(after.gameObject())->time, 2.0f);
}

TEST_F(LifecycleTest, LaunchAddsIdAndTargetButKeepsTheCallersId) {
  auto& receiver = Receiver();
  auto mine = ValueTable(1.0f);
  mine->Set("id", "my-id");
  SliderTween::ValueTo(receiver.gameObject(), mine);
  SliderTween::ValueTo(receiver.gameObject(), ValueTable(1.0f));
  // The object's tweens come in attach order and the registry has the newest first, so the indexes
  // cross below: tween 0 belongs to table 1 and tween 1 to table 0.
  const auto tweensOn = TweensOn(receiver.gameObject());
  ASSERT_EQ(tweensOn.size(), 2u);
  EXPECT_EQ(tweensOn[0]->id, "my-id");
  EXPECT_EQ(tweensOn[1]->id.size(), 36u);
  // Each finds its own table; the registry holds both, newest first.
  ASSERT_EQ(SliderTween::tweens.size(), 2u);
  EXPECT_EQ(SliderTween::tweens.at(0), Peer::tweenArguments(*tweensOn[1]));
  EXPECT_EQ(SliderTween::tweens.at(1), Peer::tweenArguments(*tweensOn[0]));
  EXPECT_EQ(*SliderTween::tweens.at(1)->Get<engine::ObjectHandle>("target"), receiver.gameObject().handle());
}

TEST_F(LifecycleTest, GeneratedIdsAreDistinctGuids) {
  const std::string a = SliderTween::GenerateID();
  const std::string b = SliderTween::GenerateID();
  EXPECT_NE(a, b);
  ASSERT_EQ(a.size(), 36u);
  // The groups have 8, 4, 4, 4 and 12 characters, which puts the dashes at 8, 8 + 1 + 4 = 13, then
  // 18 and 23.
  for (std::size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(a[dash], '-');
}

// A generated id: 36 lower-case characters, 8-4-4-4-12, version 4 and variant 1.
void ExpectGuidText(const std::string& id) {
  // A wrong length ends this helper before any fixed index is read, but not the test that called
  // it.
  ASSERT_EQ(id.size(), 36u) << id;
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(id[i], '-') << id;
    } else {
      EXPECT_TRUE((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f')) << id;
    }
  }
  EXPECT_EQ(id[14], '4') << id;
  // Character 19 opens the fourth group and carries the variant in its top bits. Those are 1 and
  // 0, which leaves 1000 to 1011, so only 8, 9, a or b can stand there.
  EXPECT_NE(std::string_view("89ab").find(id[19]), std::string_view::npos) << id;
}

TEST_F(LifecycleTest, GeneratedIdReadsTheSameEverywhereWhoeverReadsItFirst) {
  // Whoever reads first, the table, its walk, a copy made before any read, the component and the
  // end listeners all see one text, at every read.
  struct FirstReader {
    const char* label;
    // A plain function pointer is enough, as none of the readers captures anything. Each gets both
    // the component and its table and uses the one its label names.
    std::string (*read)(const SliderTween& tween, const SliderTween::Table& table);
  };
  const FirstReader readers[] = {
      {"the component", [](const SliderTween& tween, const SliderTween::Table&) { return std::string(tween.id); }},
      {"the table", [](const SliderTween&, const SliderTween::Table& table) { return *table->Get<std::string>("id"); }},
      {"a walk over the table",
       [](const SliderTween&, const SliderTween::Table& table) {
         for (const tween::ArgumentTable::Entry& entry : *table)
           if (entry.key == "id") return std::get<std::string>(entry.value);
         return std::string();
       }},
      {"a copy of the table",
       [](const SliderTween&, const SliderTween::Table& table) {
         // The copy is made while the id is still unread, so copy and original have to agree on
         // one text although neither holds it yet.
         const tween::ArgumentTable copy(*table);
         return *copy.Get<std::string>("id");
       }},
  };
  std::vector<std::string> ended;
  const auto subscription = SliderTween::tweens.AddEndListener(
      [&](engine::ObjectHandle, const std::string& id, SliderTween::EndReason) { ended.push_back(id); });
  std::vector<std::string> seen;
  for (const FirstReader& reader : readers) {
    SCOPED_TRACE(reader.label);
    auto& object = Object(reader.label);
    SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(1, 0, 0), "time", 1.0f));
    SliderTween* tween = TweenOn(object);
    ASSERT_NE(tween, nullptr);
    const SliderTween::Table table = Peer::tweenArguments(*tween);
    // This check has to come before the first read. Reading the id settles its text, and a read by
    // anything earlier would mean that the reader under test was no longer the first.
    EXPECT_NE(table->deferredId(), nullptr) << "no one has read the id yet";
    const std::string first = reader.read(*tween, table);
    ExpectGuidText(first);
    EXPECT_EQ(*table->Get<std::string>("id"), first);
    EXPECT_EQ(tween->id, first);
    EXPECT_EQ(reader.read(*tween, table), first);
    Frame();
    EXPECT_EQ(tween->id, first);
    // The listener is called during Stop, so the id it was given can be compared straight away.
    // The table pointer held above keeps the table alive after the tween has gone.
    SliderTween::Stop(object);
    ASSERT_FALSE(ended.empty());
    EXPECT_EQ(ended.back(), first);
    seen.push_back(first);
  }
  // std::unique drops only neighbouring duplicates, so the ids are sorted first to bring equal
  // ones together.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "every launch has an id of its own";
}

TEST_F(LifecycleTest, ComponentIdServesWhereverTextIsExpected) {
  auto& object = Object("Texted");
  SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(1, 0, 0), "time", 1.0f));
  SliderTween* tween = TweenOn(object);
  ASSERT_NE(tween, nullptr);
  const SliderTween& component = *tween;
  // Read first as a view, then in the ways code written against a string reads it.
  const std::string_view view = component.id;
  // Copied into a string of its own at once. The view and the reference below look into the
  // component's id, so neither is used after the id is assigned at the end.
  const std::string text(view);
  ExpectGuidText(text);
  const std::string& reference = component.id;
  EXPECT_EQ(reference, text);
  EXPECT_EQ("id " + component.id, "id " + text);
  EXPECT_EQ(component.id + "!", text + "!");
  EXPECT_EQ(component.id + component.id, text + text);
  EXPECT_EQ(component.id.find('-'), 8u);
  EXPECT_EQ(component.id.substr(0, 8), text.substr(0, 8));
  EXPECT_EQ(component.id[8], '-');
  EXPECT_EQ(std::string(component.id.begin(), component.id.end()), text);
  EXPECT_TRUE(text == component.id);
  EXPECT_FALSE(component.id < text);
  // An id may also be assigned like a string, and the new text then takes the place of the
  // generated one.
  tween->id = "mine";
  EXPECT_EQ(tween->id, "mine");
}

TEST_F(LifecycleTest, TableHandedOverBecomesTheTweensOwnButOneTheCallerHoldsIsCopied) {
  struct HandOverCase {
    const char* label;
    // Whether the caller still holds the table after the launch, and whether it was moved in.
    bool callerHolds;
    bool movedIn;
  };
  const HandOverCase cases[] = {
      {"named table", true, false},
      {"moved in while another reference is kept", true, true},
      {"moved in by its only holder", false, true},
  };
  for (const HandOverCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto& object = Object(c.label);
    SliderTween::Table table = SliderTween::Set("position", Vector3(4, 0, 0), "Time", 1, "easetype", "linear");
    // A second reference makes the caller a holder even when the table is moved in. The launch
    // must then work on a copy, because cleaning the shared table in place would change the
    // caller's keys.
    const SliderTween::Table kept = c.callerHolds ? table : nullptr;
    // Only the address is kept, for comparison. In the cases that expect a copy, the reference
    // above keeps the original alive, so the copy cannot happen to be given the same address.
    const tween::ArgumentTable* given = table.get();
    if (c.movedIn) {
      SliderTween::MoveTo(object, std::move(table));
    } else {
      SliderTween::MoveTo(object, table);
    }
    SliderTween* tween = TweenOn(object);
    ASSERT_NE(tween, nullptr);
    const SliderTween::Table& running = Peer::tweenArguments(*tween);
    EXPECT_EQ(running.get() == given, !c.callerHolds);
    EXPECT_EQ(SliderTween::tweens.front(), running);
    ASSERT_NE(running->Get<float>("time"), nullptr) << "cleaned either way";
    EXPECT_FALSE(running->Contains("Time"));
    if (kept) {
      EXPECT_TRUE(kept->Contains("Time")) << "the caller's keys stay as written";
      EXPECT_FALSE(kept->Contains("id"));
      // Edits of the caller's table after the launch never reach the running tween.
      kept->Set("position", Vector3(-4, 0, 0));
      kept->Set("Time", 3.0f);
    }
    Frames(70);
    // The caller's table now asks for -4 over 3 seconds. Ending at 4 shows that the tween went on
    // reading its own table.
    ExpectExact(object.transform().position(), Vector3(4, 0, 0));
  }
  // A handed-over table whose keys meet in lower case starts nothing, as a copied one does.
  auto& clash = Object("Clash");
  // Time and time become one key once lower-cased, and there is no rule for which of the two
  // should win, so the launch is refused with an error instead.
  SliderTween::MoveTo(clash, SliderTween::Set("Time", 1, "time", 2, "position", Vector3(1, 0, 0)));
  EXPECT_EQ(Errors("'time' is given more than once"), 1);
  EXPECT_EQ(TweenOn(clash), nullptr);
}

TEST_F(LifecycleTest, ComponentWithoutATableReportsItsObjectAndDropsItself) {
  auto& stray = Object("Stray");
  // Attaching the component by hand skips the launch that would have put a table into the
  // registry. The lookup happens during the attach, so the error is there before any frame has
  // run, while the component goes with the next frame.
  stray.AddComponent<SliderTween>();
  EXPECT_EQ(Errors("'Stray' found no argument table"), 1);
  Frame();
  EXPECT_EQ(TweenOn(stray), nullptr);
}

TEST_F(LifecycleTest, TableNamingAnotherObjectIsNotLeftInTheRegistry) {
  auto& launched = Object("Launched");
  auto& named = Object("Named");
  auto table = SliderTween::CleansetValues(ValueTable(1.0f));
  table->Set("type", "value");
  table->Set("method", "float");
  // A new component looks for a table whose target is its own object. Naming another object makes
  // that lookup find nothing, and the launch then has to take the table out again, as no tween
  // would ever do so.
  table->Set("target", named.handle());
  SliderTween::Launch(launched, table);
  EXPECT_EQ(Errors("'Launched' found no argument table"), 1);
  EXPECT_EQ(SliderTween::Count(), 0);
  Frame();
  EXPECT_EQ(TweenOn(launched), nullptr);
}

TEST_F(LifecycleTest, TableLaunchedAgainWhileItsTweenRunsStaysWithThatTween) {
  auto& object = Object("Twice");
  const auto table = SliderTween::CleansetValues(KindTable("scale", "to"));
  SliderTween::Launch(object, table);
  Frame();
  // The same table object is handed over a second time while the first tween owns it. The new
  // component must not claim it, and its own removal in the next frame must not take the table
  // from the first tween.
  SliderTween::Launch(object, table);
  EXPECT_EQ(Errors("'Twice' found no argument table"), 1);
  EXPECT_EQ(SliderTween::Count(), 1);
  EXPECT_TRUE(SliderTween::tweens.Holds(table.get()));
  Frame();
  const auto left = TweensOn(object);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(Peer::tweenArguments(*left[0]), table);
  SliderTween::Stop(object);
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(LifecycleTest, UnknownTypeAndMethodIsReportedAndDropped) {
  auto& object = Object("Odd");
  LaunchKind(object, KindTable("wiggle", "to"));
  LaunchKind(object, KindTable("move", "sideways"));
  // Launch does not check the type and method, so both tables are registered at first. The error
  // comes when the tweens start in the next frame, and their tables leave in that same frame.
  ASSERT_EQ(SliderTween::Count(), 2);
  Frame();
  EXPECT_EQ(Errors("cannot tween type 'wiggle' with method 'to'"), 1);
  EXPECT_EQ(Errors("cannot tween type 'move' with method 'sideways'"), 1);
  EXPECT_EQ(SliderTween::Count(), 0);
  Frame();
  EXPECT_EQ(TweenOn(object), nullptr);
}

TEST_F(LifecycleTest, DefaultEaseWithoutACurveGivesCurveDrivenTweensTheStartingDefault) {
  const char* warning = " : Unsupported easeType supplied! Default will be used.";
  // Two ways to have no curve: punch is a valid name without a curve that a move can follow, and
  // 99 lies outside the named values.
  const SliderTween::EaseType unusable[] = {SliderTween::EaseType::punch, static_cast<SliderTween::EaseType>(99)};
  for (const SliderTween::EaseType bad : unusable) {
    SliderTween::Defaults::easeType = bad;
    // Clearing the log in each round lets the warning be counted per default, not as a running
    // total.
    world.log().Clear();
    auto& object = Object();
    SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(1, 0, 0), "time", 0.5f));
    SliderTween* tween = TweenOn(object);
    ASSERT_NE(tween, nullptr) << static_cast<int>(bad);
    EXPECT_EQ(tween->easeType, SliderTween::EaseType::easeOutExpo) << static_cast<int>(bad);
    EXPECT_NE(Peer::ease(*tween), nullptr) << static_cast<int>(bad);
    EXPECT_EQ(Warnings(warning), 1) << static_cast<int>(bad);
    Frames(4, 0.25f);
    EXPECT_EQ(object.transform().position(), Vector3(1, 0, 0)) << static_cast<int>(bad);
  }
  // A supplied `punch` on top of an unusable default is reported once, not twice.
  world.log().Clear();
  // The static default is still 99 from the last round, so both the supplied ease and the default
  // behind it are unusable here.
  auto& object = Object();
  SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(1, 0, 0), "easetype", "punch"));
  ASSERT_NE(TweenOn(object), nullptr);
  EXPECT_EQ(TweenOn(object)->easeType, SliderTween::EaseType::easeOutExpo);
  EXPECT_EQ(Warnings(warning), 1);
}

// A move by nothing in no time goes through the whole life of a tween, from table to removal, yet
// must give back exactly the position it found. That is why the comparison allows no rounding.
TEST_F(LifecycleTest, InitStartsAMoveByOfNothingInNoTime) {
  auto& object = Object();
  object.transform().SetPosition(Vector3(2, 3, 4));
  SliderTween::Init(object);
  SliderTween* tween = TweenOn(object);
  ASSERT_NE(tween, nullptr);
  EXPECT_EQ(tween->type, "move");
  EXPECT_EQ(tween->method, "by");
  EXPECT_EQ(tween->time, 0.0f);
  EXPECT_EQ(SliderTween::Count(), 1);
  Frames(3);
  EXPECT_TRUE(object.transform().position().ExactlyEquals(Vector3(2, 3, 4)));
  EXPECT_EQ(SliderTween::Count(), 0);
  EXPECT_EQ(TweenOn(object), nullptr);
}

TEST_F(LifecycleTest, TweensSharingACallersIdEachTakeOnlyTheirOwnTableAway) {
  auto& a = Object("A");
  auto& b = Object("B");
  auto first = KindTable("scale", "to");
  first->Set("id", "shared");
  LaunchKind(a, first);
  auto second = KindTable("rotate", "to");
  second->Set("id", "shared");
  LaunchKind(b, second);
  Frame();
  // With one id on two tables, removal has to go by the table itself. Removing by id could take
  // away the table of the rotation, which is still running on b.
  SliderTween::Stop(a);
  ASSERT_EQ(SliderTween::Count(), 1);
  EXPECT_EQ(*SliderTween::tweens.front()->Get<std::string>("type"), "rotate") << "the running tween keeps its table";
  EXPECT_EQ(SliderTween::Count("rotate"), 1);
  SliderTween::Stop(b);
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(LifecycleTest, HaltedTweenEndsWithoutCompletionAndTakesOnlyItsOwnTable) {
  auto& receiver = Receiver();
  auto& other = Object("Other");
  auto first = KindTable("scale", "to");
  first->Set("id", "shared");
  first->Set("oncomplete", "OnComplete");
  LaunchKind(receiver.gameObject(), first);
  auto second = KindTable("rotate", "to");
  second->Set("id", "shared");
  LaunchKind(other, second);
  Frame();
  // Halt removes the table at once, before another frame, so the registry is already down to one.
  // The component is checked only after the later frames, which also give a wrongly kept tween
  // time to complete.
  TweenOn(receiver.gameObject())->Halt();
  ASSERT_EQ(SliderTween::Count(), 1);
  EXPECT_EQ(SliderTween::Count("rotate"), 1);
  Frames(90);
  EXPECT_EQ(receiver.CountOf("OnComplete"), 0);
  EXPECT_EQ(TweenOn(receiver.gameObject()), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Conflicts between tweens of one kind on one object

TEST_F(LifecycleTest, IdenticalRequestIsDroppedAfterItsStartCallback) {
  auto& receiver = Receiver();
  auto table = KindTable("scale", "to");
  table->Set("onstart", "OnStart");
  LaunchKind(receiver.gameObject(), table);
  Frame();
  SliderTween* first = TweenOn(receiver.gameObject());
  // The frame in between lets the first tween start, since the conflict check is made when a tween
  // starts. Each launch gets a new generated id, so the id cannot count as a difference when the
  // two requests are compared.
  LaunchKind(receiver.gameObject(), table);
  Frame();
  // OnStart is called before the conflict check, so the second request still reports a start
  // although it is then dropped. The older tween is the one that survives.
  EXPECT_EQ(receiver.CountOf("OnStart"), 2);
  EXPECT_EQ(SliderTween::Count(), 1);
  const auto left = TweensOn(receiver.gameObject());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], first);
  EXPECT_TRUE(first->isRunning);
}

TEST_F(LifecycleTest, RequestDifferingInAnySettingReplacesTheRunningOne) {
  auto& object = Object();
  LaunchKind(object, KindTable("scale", "to"));
  Frame();
  auto differing = KindTable("scale", "to");
  differing->Set("time", 2.0f);
  LaunchKind(object, differing);
  Frame();
  const auto left = TweensOn(object);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->time, 2.0f);
  EXPECT_EQ(SliderTween::Count(), 1);

  auto longer = KindTable("scale", "to");
  longer->Set("time", 2.0f);
  // The time now matches the running tween and the only difference is one key more. That is enough
  // to count as a different request, so the newer tween takes over.
  longer->Set("name", "extra");
  LaunchKind(object, longer);
  Frame();
  ASSERT_EQ(TweensOn(object).size(), 1u);
  EXPECT_EQ(TweensOn(object)[0]->_name, "extra");
}

TEST_F(LifecycleTest, OtherMethodOfTheSameTypeRunsSideBySide) {
  auto& object = Object();
  LaunchKind(object, KindTable("scale", "to"));
  Frame();
  LaunchKind(object, KindTable("scale", "add"));
  Frame();
  EXPECT_EQ(TweensOn(object).size(), 2u);
  EXPECT_EQ(SliderTween::Count(), 2);
}

// Type and method as the conflict rule sees them: a move to a point is one with or without a path;
// moves by and add, and punches and shakes of a position, are not.
TEST_F(LifecycleTest, TheConflictRuleTellsTypesAndMethodsApartAsTheirNamesDo) {
  struct Case {
    const char* label;
    SliderTween::Table first;
    SliderTween::Table second;
    // How many tweens remain after both launches: 1 if the second conflicts with the first and
    // replaces it, 2 if they run side by side.
    std::size_t left;
  };
  const std::vector<Vector3> path = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  const std::vector<Case> cases = {
      {"to a point, then along a path", SliderTween::Set("type", "move", "method", "to", "position", Vector3(5, 0, 0)),
       SliderTween::Set("type", "move", "method", "to", "path", path), 1},
      {"along a path, then to a point", SliderTween::Set("type", "move", "method", "to", "path", path),
       SliderTween::Set("type", "move", "method", "to", "position", Vector3(5, 0, 0)), 1},
      {"by, then add", SliderTween::Set("type", "move", "method", "by", "amount", Vector3(1, 0, 0)),
       SliderTween::Set("type", "move", "method", "add", "amount", Vector3(1, 0, 0)), 2},
      {"punch, then shake", SliderTween::Set("type", "punch", "method", "position", "amount", Vector3(1, 0, 0)),
       SliderTween::Set("type", "shake", "method", "position", "amount", Vector3(1, 0, 0)), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto& object = Object();
    LaunchKind(object, c.first);
    Frame();
    LaunchKind(object, c.second);
    Frame();
    EXPECT_EQ(SliderTween::Count(object), static_cast<int>(c.left));
    // Ends whatever is left, so that no tween of one case is still running during the next.
    SliderTween::Stop(object);
  }
}

// The check goes through the object's tweens in attach order and ends at a value tween. With one
// in front, the older scale tween is not reached, so all three stay, where the two scale tweens
// alone would have been cut to one.
TEST_F(LifecycleTest, ValueTweenAttachedFirstStopsTheConflictCheck) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(), ValueTable(5.0f));
  LaunchKind(receiver.gameObject(), KindTable("scale", "to"));
  Frame();
  auto differing = KindTable("scale", "to");
  differing->Set("time", 2.0f);
  LaunchKind(receiver.gameObject(), differing);
  Frame();
  EXPECT_EQ(TweensOn(receiver.gameObject()).size(), 3u);
  // Two value tweens never conflict either.
  SliderTween::ValueTo(receiver.gameObject(), ValueTable(5.0f));
  Frame();
  EXPECT_EQ(SliderTween::Count(receiver.gameObject(), "value"), 2);
}

TEST_F(LifecycleTest, StoppedTweenDoesNotBlockARequestInTheSameFrame) {
  auto& object = Object();
  auto table = KindTable("scale", "to");
  LaunchKind(object, table);
  Frame();
  // The new request has the same settings as the stopped tween and comes before another frame has
  // run. It must not be taken for a repeat of a running tween, or the object would be left with
  // none.
  SliderTween::Stop(object);
  LaunchKind(object, table);
  Frame();
  EXPECT_EQ(SliderTween::Count(), 1);
  ASSERT_EQ(TweensOn(object).size(), 1u);
  EXPECT_TRUE(TweensOn(object)[0]->isRunning);
}

}  // namespace
