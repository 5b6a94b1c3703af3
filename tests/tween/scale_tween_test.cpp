// Tests of the scale tweens: end scales of every method, "x"/"y"/"z" and "amount" rules, "speed",
// ScaleFrom at call time, transform and rectangle-transform goals, loops, ping-pong, rigid bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;

namespace {

using engine::Vector3;
using Table = SliderTween::Table;
using TableForm = SliderTween::Handle (*)(engine::GameObject&, const Table&);

// Launches scale tweens through their table and short forms on objects whose scale was set just
// before, steps the fixture's world, and compares the resulting local scale exactly. The cases of
// one test share a world, its log and the static tween list, so the loops use a fresh object or
// reset the scale, clear the log where they count warnings, and stop tweens that would outlive
// their case. Some checks are made before the first frame on purpose, because they concern what
// the launch itself does to the object or to its table.
class ScaleTweenTest : public TweenTest {
 protected:
  // Sets the scale before the caller launches anything: goals of "by" and "add", and axes a table
  // leaves out, are counted from the scale the object has then.
  engine::GameObject& ObjectScaled(Vector3 scale, std::string name = "Scaled") {
    engine::GameObject& object = Object(std::move(name));
    object.transform().SetLocalScale(scale);
    return object;
  }
};

// ---------------------------------------------------------------------------------------------
// Where each method ends

struct EndCase {
  const char* label;
  TableForm operation;
  Table table;
  // Compared exactly, with no tolerance, so a tween that merely gets close to its goal fails.
  Vector3 expected;
  // Warnings from the launch and the run together; the log is cleared before each case.
  int warnings;
};

TEST_F(ScaleTweenTest, EveryMethodEndsExactlyOnItsScale) {
  // The y of 3 tells the methods apart: with an amount of 2, "by" gives 3 * 2 = 6 and "add" gives
  // 3 + 2 = 5. It also shows whether an axis missing from the table keeps its own value instead of
  // falling to 0 or 1.
  const Vector3 start{1, 3, 1};
  const std::vector<EndCase> cases = {
      {"to, default ease", &SliderTween::ScaleTo, SliderTween::Set("scale", Vector3(2, 0.5f, 4), "time", 0.3f),
       {2, 0.5f, 4}, 0},
      {"to, exponential ease misses at 1", &SliderTween::ScaleTo,
       SliderTween::Set("scale", Vector3(5, 5, 5), "easetype", "easeInExpo", "time", 0.3f), {5, 5, 5}, 0},
      {"to, scale wins over x", &SliderTween::ScaleTo, SliderTween::Set("scale", Vector3(2, 2, 2), "x", 9), {2, 2, 2}, 0},
      {"to, only y", &SliderTween::ScaleTo, SliderTween::Set("y", 7, "time", 0.2f), {1, 7, 1}, 0},
      {"to, text scale stays put", &SliderTween::ScaleTo, SliderTween::Set("scale", "huge", "time", 0.2f), start, 1},
      {"by, amount", &SliderTween::ScaleBy, SliderTween::Set("amount", Vector3(2, 2, 2), "time", 0.3f), {2, 6, 2}, 0},
      {"by, only y halves", &SliderTween::ScaleBy, SliderTween::Set("y", 0.5, "time", 0.3f), {1, 1.5f, 1}, 0},
      {"by, amount of another kind falls back to y", &SliderTween::ScaleBy,
       SliderTween::Set("amount", 2, "y", 2, "time", 0.2f), {1, 6, 1}, 1},
      {"add, amount", &SliderTween::ScaleAdd, SliderTween::Set("amount", Vector3(2, 2, 2), "time", 0.3f), {3, 5, 3}, 0},
      {"add, x and z", &SliderTween::ScaleAdd, SliderTween::Set("x", 1, "z", -0.5, "time", 0.3f), {2, 3, 0.5f}, 0},
      {"add, x of another kind is ignored", &SliderTween::ScaleAdd,
       SliderTween::Set("x", "wide", "y", 1, "time", 0.2f), {1, 4, 1}, 1},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.label);
    world.log().Clear();
    // A new object for every case; a reused one would start from the scale the previous case ended
    // on, and the "by" and "add" results would pile up.
    engine::GameObject& object = ObjectScaled(start);
    c.operation(object, c.table);
    RunOut(object);
    // For the exponential case this holds only if the end of the run writes the goal itself, since
    // the curve's own value at 1 is not quite the goal.
    ExpectExact(object.transform().localScale(), c.expected);
    EXPECT_EQ(Warnings(), c.warnings);
    EXPECT_EQ(Errors(), 0);
  }
  // Finished tweens must also take their tables out of the static list, or later launches would
  // find stale entries there.
  EXPECT_TRUE(SliderTween::tweens.empty());
}

TEST_F(ScaleTweenTest, ShortFormsBuildTheirTables) {
  struct ShortCase {
    const char* method;
    // The pointer's type picks the overload that takes a vector and a time over the one that takes
    // a table.
    SliderTween::Handle (*operation)(engine::GameObject&, Vector3, float);
    const char* key;
  };
  const std::vector<ShortCase> cases = {
      {"to", &SliderTween::ScaleTo, "scale"},
      {"add", &SliderTween::ScaleAdd, "amount"},
      {"by", &SliderTween::ScaleBy, "amount"},
  };
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(c.method);
    engine::GameObject& object = ObjectScaled({1, 1, 1});
    c.operation(object, Vector3(2, 2, 2), 0.25f);
    // No frame runs between the cases, so tables of earlier cases may still be listed; the newest
    // has to stand at the front for the method check below to hold.
    const Table table = SliderTween::tweens.front();
    EXPECT_EQ(*table->Get<std::string>("type"), "scale");
    EXPECT_EQ(*table->Get<std::string>("method"), c.method);
    EXPECT_EQ(*table->Get<float>("time"), 0.25f);
    ExpectExact(*table->Get<Vector3>(c.key), {2, 2, 2});
  }
}

TEST_F(ScaleTweenTest, ATransformGoalIsReadAtCallTime) {
  engine::GameObject& goal = ObjectScaled({2, 4, 6}, "Goal");
  goal.transform().SetPosition({5, 0, 0});
  engine::GameObject& object = ObjectScaled({1, 1, 1});
  SliderTween::ScaleTo(object, SliderTween::Set("scale", &goal.transform(), "time", 0.2f));

  const Table table = SliderTween::tweens.front();
  ExpectExact(*table->Get<Vector3>("scale"), {2, 4, 6});
  // The launch copies the goal's position and rotation into the table too, though only the scale
  // is tweened.
  ExpectExact(*table->Get<Vector3>("position"), {5, 0, 0});
  ASSERT_NE(table->Get<Vector3>("rotation"), nullptr);

  // Changed after the launch but before the first frame: the tween must still end on (2, 4, 6), so
  // it may not look at the goal again when it starts.
  goal.transform().SetLocalScale({9, 9, 9});
  RunOut(object);
  ExpectExact(object.transform().localScale(), {2, 4, 6});
}

TEST_F(ScaleTweenTest, ARectangleTransformIsNotATransform) {
  // A scale of 3 differs from the objects' 1, so reading it by mistake would show.
  engine::GameObject& panel = ObjectScaled({3, 3, 3}, "Panel");
  engine::RectTransform& rect = panel.AddComponent<engine::RectTransform>();
  engine::GameObject& to = ObjectScaled({1, 1, 1}, "To");
  engine::GameObject& from = ObjectScaled({1, 1, 1}, "From");
  SliderTween::ScaleTo(to, SliderTween::Set("scale", &rect, "time", 0.1f));
  SliderTween::ScaleFrom(from, SliderTween::Set("scale", &rect, "time", 0.1f));
  // Checked before any frame, because ScaleFrom changes the scale during the call.
  ExpectExact(from.transform().localScale(), {1, 1, 1});
  RunOut(to);
  RunOut(from);
  ExpectExact(to.transform().localScale(), {1, 1, 1});
  ExpectExact(from.transform().localScale(), {1, 1, 1});
  // One warning from each of the two launches.
  EXPECT_EQ(Warnings("'scale'"), 2);
}

// ---------------------------------------------------------------------------------------------
// Timing by speed

struct SpeedCase {
  const char* label;
  TableForm operation;
  Table table;
  // Length of the change in scale divided by the speed, or the table's "time" where the speed is
  // unusable.
  float expectedTime;
  int warnings;
};

// The change is measured from the start scale, not from the raw amount: multiplying (1, 1, 1) by
// (4, 5, 1) changes it by (3, 4, 0), whose length is 5, so a speed of 5 takes 1 second. A usable
// speed wins over "time", as 2 units at 1 give 2 seconds and not 9.
TEST_F(ScaleTweenTest, SpeedSetsTheDurationFromTheChange) {
  const std::vector<SpeedCase> cases = {
      {"to, 2 units at 1", &SliderTween::ScaleTo, SliderTween::Set("scale", Vector3(1, 1, 3), "speed", 1, "time", 9),
       2.0f, 0},
      {"by, 3-4-0 at 5", &SliderTween::ScaleBy, SliderTween::Set("amount", Vector3(4, 5, 1), "speed", 5), 1.0f, 0},
      {"add, y alone", &SliderTween::ScaleAdd, SliderTween::Set("y", 6, "speed", 4), 1.5f, 0},
      {"zero speed keeps time", &SliderTween::ScaleTo,
       SliderTween::Set("scale", Vector3(2, 1, 1), "speed", 0, "time", 2), 2.0f, 1},
      {"text speed keeps time", &SliderTween::ScaleAdd,
       SliderTween::Set("amount", Vector3(1, 0, 0), "speed", "fast", "time", 3), 3.0f, 1},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.label);
    world.log().Clear();
    engine::GameObject& object = ObjectScaled({1, 1, 1});
    c.operation(object, c.table);
    // The duration is read after one frame; even the shortest case lasts 1 second, so the tween is
    // still there.
    Frame();
    SliderTween* tween = TweenOn(object);
    ASSERT_NE(tween, nullptr);
    EXPECT_FLOAT_EQ(tween->time, c.expectedTime);
    EXPECT_EQ(Warnings("'speed'"), c.warnings);
    // Otherwise the unfinished tween would go on running during the frames of later cases.
    SliderTween::Stop(object);
  }
}

// ---------------------------------------------------------------------------------------------
// ScaleFrom

TEST_F(ScaleTweenTest, ScaleFromSetsTheScaleAtTheCallAndGrowsBackAfterTheDelay) {
  engine::GameObject& object = ObjectScaled({1, 2, 3});
  SliderTween::ScaleFrom(object, SliderTween::Set("scale", Vector3(0, 0, 0), "delay", 1, "time", 0.5f));
  ExpectExact(object.transform().localScale(), {0, 0, 0});
  // The table's goal is swapped for the scale the object had before the call, which is how the
  // tween finds its way back.
  ExpectExact(*SliderTween::tweens.front()->Get<Vector3>("scale"), {1, 2, 3});

  // 50 frames of 1/60 s make about 0.83 s, short of the 1 s delay.
  Frames(50);  // still waiting
  ExpectExact(object.transform().localScale(), {0, 0, 0});
  RunOut(object);
  ExpectExact(object.transform().localScale(), {1, 2, 3});
}

TEST_F(ScaleTweenTest, ScaleFromWithAxesReplacesThoseComponentsOnly) {
  // Each table comes with the scale expected straight after the call. A given 0 counts as a value,
  // while text leaves that axis alone.
  const std::vector<std::pair<Table, Vector3>> cases = {
      {SliderTween::Set("x", 5), {5, 2, 3}},
      {SliderTween::Set("y", 0, "z", 9), {1, 0, 9}},
      {SliderTween::Set("x", "wide", "z", 4), {1, 2, 4}},
  };
  for (const auto& [table, shown] : cases) {
    engine::GameObject& object = ObjectScaled({1, 2, 3});
    SliderTween::ScaleFrom(object, table);
    ExpectExact(object.transform().localScale(), shown);
    RunOut(object);
    ExpectExact(object.transform().localScale(), {1, 2, 3});
  }
  // The log is not cleared between these cases, so this counts over all of them; only the "wide"
  // row may add to it.
  EXPECT_EQ(Warnings("'x'"), 1);
}

// ---------------------------------------------------------------------------------------------
// Loops and ping-pong

TEST_F(ScaleTweenTest, ALoopJumpsBackToTheStartAndPingPongEndsOnIt) {
  struct LoopCase {
    const char* looptype;
    // Scale right after the first and the second completed run.
    Vector3 afterFirst;
    Vector3 afterSecond;
  };
  const Vector3 start{1, 1, 1};
  const Vector3 end{3, 2, 1};
  const std::vector<LoopCase> cases = {{"loop", start, start}, {"pingPong", end, start}};
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.looptype);
    CallbackRecorder& recorder = Receiver();
    engine::GameObject& object = recorder.gameObject();
    object.transform().SetLocalScale(start);
    SliderTween::ScaleTo(object, SliderTween::Set("scale", end, "time", 0.25f, "looptype", c.looptype, "easetype",
                                                  "easeInOutSine", "oncomplete", "OnComplete"));
    std::vector<Vector3> afterRuns;
    for (int i = 0; i < 200 && afterRuns.size() < 2; ++i) {
      // A rise in the count marks the frame in which a run completed. The scale is read once that
      // frame is over, so "loop" already shows the jump back to the start, while "pingPong" still
      // shows the end after its first run.
      const int before = recorder.CountOf("OnComplete");
      Frame();
      if (recorder.CountOf("OnComplete") > before) afterRuns.push_back(object.transform().localScale());
    }
    // Fatal, because the lines below index both entries. Two runs need about 30 frames, well
    // within the limit of 200.
    ASSERT_EQ(afterRuns.size(), 2u);
    ExpectExact(afterRuns[0], c.afterFirst);
    ExpectExact(afterRuns[1], c.afterSecond);
    // A looping tween does not end by itself here and would run on into the next case.
    SliderTween::Stop(object);
  }
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

TEST_F(ScaleTweenTest, ARigidBodyObjectAdvancesOnlyInPhysicsStepsAndKeepsItsPlace) {
  engine::GameObject& object = ObjectScaled({1, 1, 1});
  object.AddComponent<engine::Rigidbody>();
  object.transform().SetPosition({1, 2, 3});
  SliderTween::ScaleTo(object, SliderTween::Set("scale", Vector3(3, 3, 3), "time", 1, "easetype", "linear"));
  SliderTween& tween = *TweenOn(object);
  // True before any frame has run, so the choice of physics steps is made at launch.
  EXPECT_TRUE(SliderTweenTestPeer::physics(tween));

  const float fixed = world.clock().fixedDeltaTime;
  Frame(fixed * 0.5f);  // owes no physics step yet
  EXPECT_EQ(SliderTweenTestPeer::percentage(tween), 0.0f);
  Frame(fixed * 0.5f);  // owes one
  // The tween lasts 1 second, so one step's length and the progress it brings are the same number.
  EXPECT_FLOAT_EQ(SliderTweenTestPeer::percentage(tween), fixed);

  RunOut(object);
  ExpectExact(object.transform().localScale(), {3, 3, 3});
  ExpectExact(object.transform().position(), {1, 2, 3});
}

}  // namespace
