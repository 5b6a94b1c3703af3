// Tests of the move tweens: end points, "speed", local and world coordinates, own and world axes,
// loops and ping-pong, MoveFrom's jump and path preparation, facing, and rigid-body objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Quaternion;
using engine::Vector3;
using Table = SliderTween::Table;

class MoveTweenTest : public TweenTest {
 protected:
  engine::GameObject& ObjectAt(Vector3 position, std::string name = "Mover") {
    engine::GameObject& object = Object(std::move(name));
    object.transform().SetPosition(position);
    return object;
  }
};

// ---------------------------------------------------------------------------------------------
// Where a MoveTo ends

struct EndCase {
  const char* label;
  Table table;
  Vector3 expected;
  // The exact number of warnings over the whole run, so a value that warned again on every frame
  // would fail its case.
  int warnings;
};

TEST_F(MoveTweenTest, MoveToEndsExactlyOnItsGoal) {
  // Three different coordinates show which axes were left alone: "only y" must end at {1, 10, 3},
  // with x and z taken from here.
  const Vector3 start{1, 2, 3};
  const std::vector<EndCase> cases = {
      // The exponential curves fall short of their end value at 1; the run still lands on the goal.
      {"default ease", SliderTween::Set("position", Vector3(4, -5, 6), "time", 0.5f), {4, -5, 6}, 0},
      {"in-out exponential", SliderTween::Set("position", Vector3(7, 8, 9), "easetype", "easeInOutExpo"),
       {7, 8, 9}, 0},
      {"overshooting ease", SliderTween::Set("position", Vector3(-1, 0, 2), "easetype", "easeOutElastic"), {-1, 0, 2}, 0},
      {"position wins over x", SliderTween::Set("position", Vector3(4, 4, 4), "x", 9), {4, 4, 4}, 0},
      {"only y", SliderTween::Set("y", 10), {1, 10, 3}, 0},
      {"x, y and z", SliderTween::Set("x", 0, "y", 0.5, "z", -3), {0, 0.5f, -3}, 0},
      {"text position stays put", SliderTween::Set("position", "far away"), start, 1},
      {"x of another kind is ignored", SliderTween::Set("x", "left", "z", 5), {1, 2, 5}, 1},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case counts its own warnings, so those of the case before must go first.
    world.log().Clear();
    engine::GameObject& object = ObjectAt(start);
    SliderTween::MoveTo(object, c.table);
    RunOut(object);
    ExpectExact(object.transform().position(), c.expected);
    EXPECT_EQ(Warnings(), c.warnings);
    EXPECT_EQ(Errors(), 0);
  }
  // Every case ran to its end, so no finished tween may leave its table behind in the shared list.
  EXPECT_TRUE(SliderTween::tweens.empty());
}

// A plain move is stepped from the tween system's record; one whose table asks for "onupdate" goes
// through the component. Both must write the same points, and a table edited mid-run must be heard.
TEST_F(MoveTweenTest, APlainMoveStepsLikeOneWithPerFrameCallbacks) {
  CallbackRecorder& receiver = Receiver();
  engine::GameObject& plain = ObjectAt({1, -2, 3}, "Plain");
  engine::GameObject& called = ObjectAt({1, -2, 3}, "Called");
  for (SliderTween::EaseType ease : {SliderTween::EaseType::easeInOutSine, SliderTween::EaseType::easeInOutBack}) {
    SliderTween::MoveTo(plain, SliderTween::Set("position", Vector3(-7, 5.5f, 40), "time", 1.2f, "easetype", ease));
    SliderTween::MoveTo(called, SliderTween::Set("position", Vector3(-7, 5.5f, 40), "time", 1.2f, "easetype", ease,
                                                 "onupdate", "OnUpdate", "onupdatetarget", &receiver.gameObject()));
    // A run of 1.2 seconds takes about 72 frames of 1/60 s. With 80 frames the comparison also
    // covers the end of the run and some frames after it.
    for (int i = 0; i < 80; ++i) {
      Frame();
      ExpectExact(plain.transform().position(), called.transform().position());
      // TweenOn gives null once a tween has ended, and a zero vector then takes its place. If one
      // tween ended before the other, a real point would be compared with zero and the check would
      // fail.
      ExpectExact(TweenOn(plain) ? TweenOn(plain)->preUpdate : Vector3{}, TweenOn(called) ? TweenOn(called)->preUpdate : Vector3{});
    }
    ExpectExact(plain.transform().position(), {-7, 5.5f, 40});
  }
  // Two runs of about 72 frames each give some 144 calls. The lower bound shows that the callback
  // really ran every frame without tying the test to an exact count.
  EXPECT_GT(receiver.CountOf("OnUpdate"), 100);

  // "onupdate" added while the plain move runs reaches its receiver from the next frame on.
  receiver.calls.clear();
  SliderTween::MoveTo(plain, SliderTween::Set("position", Vector3(0, 0, 0), "time", 1.0f));
  // Only seven frames of this one-second run are used in all, so the tween is still running at
  // each of the checks below.
  Frames(3);
  EXPECT_EQ(receiver.CountOf("OnUpdate"), 0);
  // A Table is a shared handle, so this copy refers to the running tween's own arguments. Set and
  // Erase through it change what the tween reads on its next frame.
  SliderTween::Table table = SliderTweenTestPeer::tweenArguments(*TweenOn(plain));
  table->Set("onupdate", "OnUpdate");
  table->Set("onupdatetarget", &receiver.gameObject());
  Frames(2);
  EXPECT_EQ(receiver.CountOf("OnUpdate"), 2);
  // Taken away again, the callback stops.
  table->Erase("onupdate");
  Frames(2);
  EXPECT_EQ(receiver.CountOf("OnUpdate"), 2);
}

TEST_F(MoveTweenTest, ShortFormsBuildTheirTables) {
  engine::GameObject& to = ObjectAt({0, 0, 0}, "To");
  engine::GameObject& by = ObjectAt({1, 1, 1}, "By");
  engine::GameObject& add = ObjectAt({1, 1, 1}, "Add");
  engine::GameObject& from = ObjectAt({2, 0, 0}, "From");
  SliderTween::MoveTo(to, Vector3(3, 0, 0), 0.25f);
  SliderTween::MoveBy(by, Vector3(0, 2, 0), 0.25f);
  SliderTween::MoveAdd(add, Vector3(0, 2, 0), 0.25f);
  SliderTween::MoveFrom(from, Vector3(9, 9, 9), 0.25f);
  // MoveFrom places the object during the call, before any frame has run.
  ExpectExact(from.transform().position(), {9, 9, 9});

  ASSERT_EQ(SliderTween::tweens.size(), 4u);
  // New tables go to the front of the list, so index 0 is the MoveFrom made last, index 1 the
  // MoveAdd and index 2 the MoveBy. MoveFrom is stored as a plain "move" "to", since after its
  // jump only the way back is left.
  const Table newest = SliderTween::tweens.front();
  EXPECT_EQ(*newest->Get<std::string>("type"), "move");
  EXPECT_EQ(*newest->Get<std::string>("method"), "to");
  EXPECT_EQ(*newest->Get<float>("time"), 0.25f);
  EXPECT_EQ(*SliderTween::tweens.at(1)->Get<std::string>("method"), "add");
  EXPECT_EQ(*SliderTween::tweens.at(2)->Get<std::string>("method"), "by");

  // Thirty frames are half a second, twice the 0.25 seconds that each of the four tweens takes.
  Frames(30);
  ExpectExact(to.transform().position(), {3, 0, 0});
  // A by-tween has no final snap: it ends where the default curve's end value puts it.
  const float reached = 1 + tween::easing::easeOutExpo(0, 2, 1);
  ExpectNear(by.transform().position(), {1, reached, 1}, 1e-5f);
  ExpectNear(add.transform().position(), {1, reached, 1}, 1e-5f);
  ExpectExact(from.transform().position(), {2, 0, 0});
}

TEST_F(MoveTweenTest, ATransformGoalIsReadAtCallTime) {
  engine::GameObject& goal = ObjectAt({5, 0, 0}, "Goal");
  goal.transform().SetEulerAngles({0, 90, 0});
  goal.transform().SetLocalScale({2, 2, 2});
  engine::GameObject& mover = ObjectAt({0, 0, 0});
  SliderTween::MoveTo(mover, SliderTween::Set("position", &goal.transform(), "time", 0.2f));

  // A transform given as "position" leaves its position, rotation and scale in the table as plain
  // vectors at the time of the call.
  const Table table = SliderTween::tweens.front();
  ExpectExact(*table->Get<Vector3>("position"), {5, 0, 0});
  ExpectNear(*table->Get<Vector3>("rotation"), {0, 90, 0});
  ExpectExact(*table->Get<Vector3>("scale"), {2, 2, 2});

  // The goal moves away after the call. The mover must still end at (5, 0, 0), the point stored
  // above.
  goal.transform().SetPosition({-5, 0, 0});
  RunOut(mover);
  ExpectExact(mover.transform().position(), {5, 0, 0});
}

TEST_F(MoveTweenTest, ARectangleTransformIsNotATransform) {
  engine::GameObject& panel = ObjectAt({5, 5, 0}, "Panel");
  engine::RectTransform& rect = panel.AddComponent<engine::RectTransform>();
  engine::GameObject& mover = ObjectAt({1, 1, 1});
  // The panel stands at (5, 5, 0), so taking the rectangle for a goal would carry the mover away
  // from (1, 1, 1). The value is warned about once and then counts as no position at all.
  SliderTween::MoveTo(mover, SliderTween::Set("position", &rect, "time", 0.1f));
  RunOut(mover);
  ExpectExact(mover.transform().position(), {1, 1, 1});
  EXPECT_EQ(Warnings("'position'"), 1);
}

// ---------------------------------------------------------------------------------------------
// Timing by speed

struct SpeedCase {
  const char* label;
  // Chooses the call: true runs the table through MoveBy, false through MoveTo.
  bool relative;
  Table table;
  // Distance divided by speed where the speed is usable: 10 units at 2 take 5 seconds, and (3, 4,
  // 0) is 5 units long, so at 5 it takes 1. Otherwise it is the table's own "time".
  float expectedTime;
  int warnings;
};

TEST_F(MoveTweenTest, SpeedSetsTheDurationFromTheDistance) {
  const std::vector<SpeedCase> cases = {
      {"to, 10 units at 2", false, SliderTween::Set("position", Vector3(10, 0, 0), "speed", 2, "time", 1), 5.0f, 0},
      {"by, 3-4-5 at 5", true, SliderTween::Set("amount", Vector3(3, 4, 0), "speed", 5.0, "time", 9), 1.0f, 0},
      {"by along y alone", true, SliderTween::Set("y", 8, "speed", 4), 2.0f, 0},
      {"no distance", false, SliderTween::Set("position", Vector3(0, 0, 0), "speed", 3, "time", 2), 0.0f, 0},
      {"zero speed keeps time", false, SliderTween::Set("position", Vector3(1, 0, 0), "speed", 0, "time", 2), 2.0f, 1},
      {"text speed keeps time", true, SliderTween::Set("amount", Vector3(1, 0, 0), "speed", "fast", "time", 3), 3.0f, 1},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.label);
    world.log().Clear();
    engine::GameObject& object = ObjectAt({0, 0, 0});
    if (c.relative) {
      SliderTween::MoveBy(object, c.table);
    } else {
      SliderTween::MoveTo(object, c.table);
    }
    // The duration is read after one frame, when the tween has started. Even the run with no
    // distance, whose time becomes 0, must still exist at that point.
    Frame();
    SliderTween* tween = TweenOn(object);
    ASSERT_NE(tween, nullptr);
    EXPECT_FLOAT_EQ(tween->time, c.expectedTime);
    EXPECT_EQ(Warnings("'speed'"), c.warnings);
    SliderTween::Stop(object);
  }
}

TEST_F(MoveTweenTest, ASpeedTweenRunsForTheDistanceOverTheSpeed) {
  engine::GameObject& object = ObjectAt({0, 0, 0});
  SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(10, 0, 0), "speed", 20, "time", 3,
                                               "easetype", "linear"));
  Frames(15);  // a quarter of a second of the half second the move takes
  // Half of the move would be x = 5. The first frame starts the tween, so somewhat less may have
  // been covered, and the bounds of 3 and 6 leave room for that.
  EXPECT_GT(object.transform().position().x, 3.0f);
  EXPECT_LT(object.transform().position().x, 6.0f);
  Frames(20);
  ExpectExact(object.transform().position(), {10, 0, 0});
  EXPECT_EQ(SliderTween::Count(object), 0);
}

// ---------------------------------------------------------------------------------------------
// Local and world coordinates, own and world axes

class MoveSpaceTest : public MoveTweenTest {
 protected:
  // A parent at (10, 0, 0), turned 90 degrees about the vertical and scaled by 2, with one child.
  engine::GameObject& Child() {
    engine::GameObject& parent = ObjectAt({10, 0, 0}, "Parent");
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    engine::GameObject& child = Object("Child");
    child.transform().SetParent(&parent.transform(), false);
    return child;
  }
};

TEST_F(MoveSpaceTest, IsLocalMovesInTheParentsCoordinates) {
  engine::GameObject& local = Child();
  SliderTween::MoveTo(local, SliderTween::Set("position", Vector3(1, 0, 0), "islocal", true, "time", 0.2f));
  Frames(3);
  SliderTween* tween = TweenOn(local);
  ASSERT_NE(tween, nullptr);
  // preUpdate stays a world position even for a local move.
  const Vector3 before = local.transform().position();
  // preUpdate holds where the object stood before the latest update, so the world position read
  // just before this frame must turn up in it afterwards.
  Frame();
  ExpectNear(tween->preUpdate, before);
  // On the way along the parent's own x axis: a step in world terms would leave it.
  EXPECT_GT(local.transform().localPosition().x, 0.0f);
  // These are exact comparisons: a local move along x must not leave even a rounding error on the
  // other two axes.
  EXPECT_EQ(local.transform().localPosition().y, 0.0f);
  EXPECT_EQ(local.transform().localPosition().z, 0.0f);
  RunOut(local);
  ExpectExact(local.transform().localPosition(), {1, 0, 0});
  // Turned 90 degrees and doubled: local +x is world -z, two units long.
  ExpectNear(local.transform().position(), {10, 0, -2});

  engine::GameObject& worldly = Child();
  // Without "islocal" the same vector is a point in the world, so this child must leave its
  // parent's origin at (10, 0, 0) and end at world (1, 0, 0).
  SliderTween::MoveTo(worldly, SliderTween::Set("position", Vector3(1, 0, 0), "time", 0.2f));
  RunOut(worldly);
  ExpectNear(worldly.transform().position(), {1, 0, 0});
}

TEST_F(MoveSpaceTest, DisplacementsFollowOwnOrWorldAxes) {
  struct AxisCase {
    const char* label;
    Table table;
    Vector3 expected;
  };
  // Turned 90 degrees about the vertical axis, the object's own x axis points along world -z.
  const std::vector<AxisCase> cases = {
      {"default space is the object's own", SliderTween::Set("amount", Vector3(1, 0, 0), "time", 0.1f), {0, 0, -1}},
      {"Self by name", SliderTween::Set("amount", Vector3(1, 0, 0), "space", "self", "time", 0.1f), {0, 0, -1}},
      {"World", SliderTween::Set("amount", Vector3(1, 0, 0), "space", engine::Space::World, "time", 0.1f), {1, 0, 0}},
      {"islocal has no effect", SliderTween::Set("amount", Vector3(1, 0, 0), "islocal", true, "time", 0.1f), {0, 0, -1}},
      {"axis keys add to the start", SliderTween::Set("z", 2, "time", 0.1f, "space", "World"), {0, 0, 2}},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = ObjectAt({0, 0, 0});
    object.transform().SetEulerAngles({0, 90, 0});
    // A relative move has no final snap to its goal, so the end depends on the curve. Linear
    // easing reaches its full value, while the default curve would stop a little short of the
    // expected point.
    c.table->Set("easetype", std::string("linear"));
    SliderTween::MoveBy(object, c.table);
    RunOut(object);
    ExpectNear(object.transform().position(), c.expected);
  }
}

TEST_F(MoveSpaceTest, MoveByAndMoveAddGiveTheSameMotion) {
  engine::GameObject& by = Child();
  engine::GameObject& add = Child();
  // Each call builds a table of its own. Passing one table to both tweens would make them share
  // their arguments, because a Table is a handle.
  const auto table = [] {
    return SliderTween::Set("amount", Vector3(1, 2, 3), "time", 0.3f, "easetype", "easeInOutQuad");
  };
  SliderTween::MoveBy(by, table());
  SliderTween::MoveAdd(add, table());
  // The move takes about 18 frames, so 25 frames compare the way, the end and some frames at rest.
  // Both children hang under parents placed alike, which makes their world positions comparable.
  for (int frame = 0; frame < 25; ++frame) {
    Frame();
    ExpectExact(by.transform().position(), add.transform().position());
  }
}

// ---------------------------------------------------------------------------------------------
// Loops and ping-pong

TEST_F(MoveTweenTest, ALoopJumpsBackToTheStartAtTheEndOfEachRun) {
  engine::GameObject& object = ObjectAt({1, 0, 0});
  CallbackRecorder& recorder = object.AddComponent<CallbackRecorder>();
  SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(5, 0, 0), "time", 0.25f, "looptype", "loop",
                                               "oncomplete", "OnComplete"));
  // By the time the completion is seen the object is back at its start, so the highest x along the
  // way is the only sign that the run got near its end.
  float furthest = 0;
  while (recorder.CountOf("OnComplete") < 2) {
    Frame();
    furthest = std::max(furthest, object.transform().position().x);
    if (recorder.CountOf("OnComplete") == 1) {
      // The end is applied and then the start, within the update that ends the run.
      ExpectExact(object.transform().position(), {1, 0, 0});
      break;
    }
  }
  EXPECT_GT(furthest, 4.0f);
  // A looping tween outlives the end of a run, so exactly one tween is still on the object.
  EXPECT_EQ(SliderTween::Count(object), 1);
}

TEST_F(MoveTweenTest, PingPongEndsEachBackwardRunOnTheStart) {
  struct PingPongCase {
    const char* label;
    bool relative;
  };
  for (const PingPongCase c : {PingPongCase{"to", false}, PingPongCase{"by", true}}) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = ObjectAt({1, 2, 0});
    CallbackRecorder& recorder = object.AddComponent<CallbackRecorder>();
    // The same vector serves as a goal or as a step. Starting at {1, 2, 0}, the goal case turns
    // round at (4, 0, 0) and the step case at (5, 2, 0).
    const Table table = SliderTween::Set(c.relative ? "amount" : "position", Vector3(4, 0, 0), "time", 0.2f,
                                         "looptype", SliderTween::LoopType::pingPong, "easetype", "linear",
                                         "oncomplete", "OnComplete");
    if (c.relative) {
      SliderTween::MoveBy(object, table);
    } else {
      SliderTween::MoveTo(object, table);
    }
    // A run takes about 12 frames. The bound of 200 only keeps the test from hanging if the
    // completion never comes, and the check after the loop then fails.
    for (int i = 0; i < 200 && recorder.CountOf("OnComplete") < 1; ++i) Frame();
    ExpectNear(object.transform().position(), c.relative ? Vector3(5, 2, 0) : Vector3(4, 0, 0));
    // The second completion marks the end of the backward run, which must bring either kind of
    // move back to its start.
    for (int i = 0; i < 200 && recorder.CountOf("OnComplete") < 2; ++i) Frame();
    ExpectNear(object.transform().position(), {1, 2, 0}, 1e-5f);
    // A ping-pong would go on by itself, so it is stopped before the next case begins.
    SliderTween::Stop(object);
  }
}

// ---------------------------------------------------------------------------------------------
// MoveFrom

TEST_F(MoveTweenTest, MoveFromJumpsAtTheCallAndGlidesBackAfterTheDelay) {
  struct FromCase {
    const char* label;
    Table table;
    // Where the object stands right after the call. Axes the table does not name keep their start
    // values: x = 9 alone gives {9, 3, 4}.
    Vector3 jump;
  };
  const Vector3 start{2, 3, 4};
  const std::vector<FromCase> cases = {
      {"position", SliderTween::Set("position", Vector3(-6, 0, 1), "delay", 2, "time", 0.5f), {-6, 0, 1}},
      {"x alone", SliderTween::Set("x", 9, "delay", 2, "time", 0.5f), {9, 3, 4}},
      {"text position: no jump", SliderTween::Set("position", "nowhere", "delay", 2, "time", 0.5f), start},
  };
  for (const FromCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = ObjectAt(start);
    SliderTween::MoveFrom(object, c.table);
    ExpectExact(object.transform().position(), c.jump);
    // The stored "position" is now the place to glide back to and no longer the one the caller
    // passed. This also holds for the text value, which causes no jump.
    ExpectExact(*SliderTween::tweens.front()->Get<Vector3>("position"), start);
    // 110 frames are about 1.83 seconds, still inside the delay of 2, so the object must wait at
    // the point it jumped to.
    Frames(110);  // not yet two seconds
    ExpectExact(object.transform().position(), c.jump);
    RunOut(object);
    ExpectExact(object.transform().position(), start);
  }
}

TEST_F(MoveSpaceTest, MoveFromWithIsLocalJumpsInLocalCoordinates) {
  engine::GameObject& child = Child();
  child.transform().SetLocalPosition({1, 0, 0});
  // The vector is read in the parent's coordinates, both for the jump and for the way back to
  // local (1, 0, 0). As a world point it would give another local position, since the parent is
  // moved, turned and doubled in size.
  SliderTween::MoveFrom(child, SliderTween::Set("position", Vector3(0, 3, 0), "islocal", true, "time", 0.2f));
  ExpectExact(child.transform().localPosition(), {0, 3, 0});
  RunOut(child);
  ExpectExact(child.transform().localPosition(), {1, 0, 0});
}

TEST_F(MoveTweenTest, MoveFromStartsAPathAtItsFirstPointAndEndsItWhereTheObjectStands) {
  struct PathCase {
    const char* label;
    std::vector<Vector3> path;
    std::vector<Vector3> expected;
  };
  const Vector3 start{1, 1, 0};
  // The object's own position is added as the last point unless the path already ends there. A gap
  // of 0.000005 in y counts as being there, so the first path keeps its three points, while the
  // single point grows to two.
  const std::vector<PathCase> cases = {
      {"ends at the object already", {{5, 0, 0}, {3, 0, 0}, {1, 1.000005f, 0}}, {{5, 0, 0}, {3, 0, 0}, {1, 1.000005f, 0}}},
      {"ends elsewhere", {{5, 0, 0}, {3, 0, 0}}, {{5, 0, 0}, {3, 0, 0}, start}},
      {"a single point", {{7, 7, 7}}, {{7, 7, 7}, start}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = ObjectAt(start);
    SliderTween::MoveFrom(object, SliderTween::Set("path", c.path, "time", 1, "delay", 5));
    ExpectExact(object.transform().position(), c.path.front());
    const auto* stored = SliderTween::tweens.front()->Get<std::vector<Vector3>>("path");
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->size(), c.expected.size());
    // The comparison is exact, so a last point that is only nearly the object's position must be
    // kept as given and not replaced by it.
    for (std::size_t i = 0; i < stored->size(); ++i) ExpectExact((*stored)[i], c.expected[i]);
    SliderTween::Stop(object);
  }
}

TEST_F(MoveTweenTest, MoveFromReadsAPathOfTransformsAtCallTime) {
  engine::GameObject& a = ObjectAt({4, 0, 0}, "A");
  engine::GameObject& b = ObjectAt({0, 4, 0}, "B");
  engine::GameObject& object = ObjectAt({0, 0, 0});
  SliderTween::MoveFrom(object, SliderTween::Set("path", std::vector<engine::Transform*>{&a.transform(), &b.transform()},
                                                 "time", 1, "delay", 5));
  // Moving A after the call must not reach the stored path, whose first point stays at {4, 0, 0}.
  a.transform().SetPosition({100, 0, 0});
  const auto* stored = SliderTween::tweens.front()->Get<std::vector<Vector3>>("path");
  ASSERT_NE(stored, nullptr);
  // Two points come from the transforms and the third is the object's own position, because B does
  // not stand where the object does.
  ASSERT_EQ(stored->size(), 3u);
  ExpectExact((*stored)[0], {4, 0, 0});
  ExpectExact((*stored)[2], {0, 0, 0});
  ExpectExact(object.transform().position(), {4, 0, 0});
}

TEST_F(MoveTweenTest, MoveFromRefusesAnUnusablePath) {
  struct BadPathCase {
    const char* label;
    Table table;
  };
  engine::GameObject& gone = ObjectAt({3, 3, 3}, "Gone");
  // The table is built while the transform still exists. Its object is then destroyed and a frame
  // is run, so MoveFrom meets a path entry that has gone.
  const Table withGoneTransform =
      SliderTween::Set("path", std::vector<engine::Transform*>{&gone.transform()}, "time", 1);
  world.Destroy(gone);
  Frame();
  const std::vector<BadPathCase> cases = {
      {"empty", SliderTween::Set("path", std::vector<Vector3>{})},
      {"not a list", SliderTween::Set("path", Vector3(1, 1, 1))},
      {"a transform that is gone", withGoneTransform},
  };
  for (const BadPathCase& c : cases) {
    SCOPED_TRACE(c.label);
    world.log().Clear();
    engine::GameObject& object = ObjectAt({1, 2, 3});
    SliderTween::MoveFrom(object, c.table);
    // An unusable path gives one error and nothing else: no tween is left on the object, and it
    // has not jumped.
    EXPECT_EQ(Errors("'path'"), 1);
    EXPECT_EQ(SliderTween::Count(object), 0);
    ExpectExact(object.transform().position(), {1, 2, 3});
  }
}

// ---------------------------------------------------------------------------------------------
// Facing while moving

TEST_F(MoveSpaceTest, OrientToPathStoresTheEndPointAsLookTarget) {
  engine::GameObject& object = ObjectAt({0, 0, 0});
  SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(3, 0, 0), "orienttopath", true, "delay", 1));
  EXPECT_FALSE(SliderTween::tweens.front()->Contains("looktarget"));  // written when the tween starts
  // The delay of 1 second is 60 frames. Two more make sure that the tween has started and written
  // its look target.
  Frames(62);
  ExpectExact(*SliderTween::tweens.front()->Get<Vector3>("looktarget"), {3, 0, 0});

  // A local end point is handed to the look update in world terms.
  engine::GameObject& child = Child();
  SliderTween::MoveTo(child, SliderTween::Set("position", Vector3(1, 0, 0), "islocal", true, "orienttopath", true));
  Frame();
  ExpectNear(*SliderTween::tweens.front()->Get<Vector3>("looktarget"), {10, 0, -2});
}

TEST_F(MoveTweenTest, MoveByFacesItsEndWhileKeepingTheStartingAxes) {
  struct FacingCase {
    const char* label;
    float startHeading;
    const char* space;
    Vector3 end;
    float endHeading;
  };
  const std::vector<FacingCase> cases = {
      {"unturned", 0, "Self", {5, 0, 0}, 90},
      // Turned to face +x, its own x axis points along world -z.
      {"turned, own axes", 90, "Self", {0, 0, -5}, 180},
      {"turned, world axes", 90, "World", {5, 0, 0}, 90},
  };
  for (const FacingCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = ObjectAt({0, 0, 0});
    object.transform().SetEulerAngles({0, c.startHeading, 0});
    SliderTween::MoveBy(object, SliderTween::Set("amount", Vector3(5, 0, 0), "orienttopath", true, "time", 0.5f,
                                                 "easetype", "linear", "space", c.space));
    // Ten frames are about a third of the half-second move: the turn must already be complete
    // while most of the way is still ahead.
    Frames(10);
    ExpectNear(*SliderTween::tweens.front()->Get<Vector3>("looktarget"), c.end);
    // The object has turned to face its end, yet it still moves along the axes it started with.
    EXPECT_TRUE(object.transform().rotation() == Quaternion::Euler(0, c.endHeading, 0))
        << object.transform().eulerAngles().y;
    const Vector3 travelled = object.transform().position();
    // Scales the end point down to the distance covered so far and compares the two. After 1.5 of
    // 5 units the object must be at 0.3 of its end point, so any drift off the straight line shows
    // up as a distance.
    EXPECT_NEAR(Vector3::Distance(travelled, c.end * (travelled.magnitude() / 5)), 0, 1e-4f);
    RunOut(object);
    ExpectNear(object.transform().position(), c.end);
  }
}

TEST_F(MoveTweenTest, ALookTargetTurnsTheObjectOnlyWhileTheMoveRuns) {
  engine::GameObject& goal = ObjectAt({0, 0, -10}, "Goal");
  engine::GameObject& object = ObjectAt({0, 0, 0});
  SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(0, 1, 0), "looktarget", &goal.transform(),
                                               "time", 0.5f, "easetype", "linear"));
  Frames(10);
  const float heading = object.transform().eulerAngles().y;
  // The object starts at heading 0 and the goal lies at heading 180, so being past 90 means that
  // more than half of the turn is done.
  EXPECT_GT(heading, 90.0f);  // turning round towards -z
  RunOut(object);
  const Quaternion settled = object.transform().rotation();
  // The goal moves only after the tween has ended. A look that was still active would turn the
  // object towards +x during the next five frames.
  goal.transform().SetPosition({10, 0, 0});
  Frames(5);
  EXPECT_TRUE(object.transform().rotation() == settled);
}

TEST_F(MoveTweenTest, ALookTargetThatIsDestroyedLeavesTheObjectAsItIs) {
  engine::GameObject& goal = ObjectAt({10, 0, 0}, "Goal");
  engine::GameObject& object = ObjectAt({0, 0, 0});
  // The long "looktime" keeps the turn unfinished when the goal is destroyed. Had it already been
  // complete, an object standing still afterwards would prove nothing.
  SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(0, 5, 0), "looktarget", &goal.transform(),
                                               "looktime", 4, "time", 1));
  Frames(5);
  world.Destroy(goal);
  Frame();
  const Quaternion turned = object.transform().rotation();
  // The turn had really begun before the goal went away, so the unchanged rotation ten frames
  // later shows that it stopped there.
  EXPECT_FALSE(turned == Quaternion::identity());
  Frames(10);
  EXPECT_TRUE(object.transform().rotation() == turned);
  // Losing the look target ends only the turning. The move itself is still running and no error is
  // logged.
  EXPECT_EQ(SliderTween::Count(object), 1);
  EXPECT_EQ(Errors(), 0);
}

// ---------------------------------------------------------------------------------------------
// Unusable values

TEST_F(MoveTweenTest, AnAmountOfAnotherKindCountsAsAbsent) {
  engine::GameObject& object = ObjectAt({0, 0, 0});
  // "amount" needs a vector, so the number 4 is warned about and passed over, and the step comes
  // from "y" alone. World axes and linear easing make the end plainly (0, 2, 0).
  SliderTween::MoveBy(object, SliderTween::Set("amount", 4, "y", 2, "time", 0.1f, "space", "World",
                                               "easetype", "linear"));
  RunOut(object);
  ExpectNear(object.transform().position(), {0, 2, 0});
  EXPECT_EQ(Warnings("'amount'"), 1);
  EXPECT_EQ(Errors(), 0);
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

TEST_F(MoveTweenTest, ARigidBodyObjectAdvancesOnlyInPhysicsSteps) {
  // Physics steps of 0.25 s against frames of 0.1 s put the first step in the third frame, at 0.3
  // s, and the second in the fifth, at 0.5 s. The checks below rely on these numbers.
  world.clock().fixedDeltaTime = 0.25f;
  engine::GameObject& body = ObjectAt({0, 0, 0}, "Body");
  engine::Rigidbody& rigidbody = body.AddComponent<engine::Rigidbody>();
  engine::GameObject& plain = ObjectAt({0, 0, 0}, "Plain");
  // Both objects get the same move, so the rigid body is the only difference between them.
  for (engine::GameObject* object : {&body, &plain})
    SliderTween::MoveTo(*object, SliderTween::Set("position", Vector3(10, 0, 0), "time", 1, "easetype", "linear"));

  Frame(0.1f);
  Frame(0.1f);
  // No physics step has come yet: the body's tween has not moved while the plain one has.
  EXPECT_EQ(SliderTweenTestPeer::runningTime(*TweenOn(body)), 0.0f);
  EXPECT_GT(plain.transform().position().x, 0.0f);

  Frame(0.1f);  // 0.3 s: the first physics step applies progress 0 and advances by one fixed step
  EXPECT_FLOAT_EQ(SliderTweenTestPeer::runningTime(*TweenOn(body)), 0.25f);
  Frame(0.1f);
  Frame(0.1f);  // 0.5 s: the second applies progress 0.25
  EXPECT_FLOAT_EQ(SliderTweenTestPeer::runningTime(*TweenOn(body)), 0.5f);
  // Each step applies the progress reached so far and then advances. The running time is therefore
  // already 0.5 while the body stands at 10 * 0.25 = 2.5.
  ExpectNear(body.transform().position(), {2.5f, 0, 0});
  ExpectNear(rigidbody.position(), body.transform().position());
  ExpectNear(rigidbody.position(), {2.5f, 0, 0});

  // Two more seconds bring eight further physics steps, more than the move needs to apply full
  // progress and snap to its goal.
  for (int i = 0; i < 20; ++i) Frame(0.1f);
  ExpectExact(body.transform().position(), {10, 0, 0});
}

// The example the README shows: a two-second ping-pong glide to (5, 0, 0) with integers and ease
// and loop names as text, as a game developer would first write it.
TEST(MoveTweenExample, ThePingPongGlideOfTheReadme) {
  // This test does not use the fixture, so it empties the shared tween list itself, both here and
  // at the end.
  SliderTween::tweens.clear();
  engine::World world;
  world.log().SetEcho(false);
  engine::GameObject& box = world.CreateGameObject("box");
  SliderTween::MoveTo(box, SliderTween::Set("position", engine::Vector3{5, 0, 0}, "time", 2, "easetype",
                                            "easeInOutSine", "looptype", "pingPong"));
  // Halfway through a two-second run the in-out sine curve is at half its range, which puts the
  // box at x = 2.5.
  world.StepFrames(61);  // the first frame starts the tween; then one second
  EXPECT_NEAR(box.transform().position().x, 2.5f, 0.1f);
  world.StepFrames(60);
  EXPECT_NEAR(box.transform().position().x, 5.0f, 0.01f);
  // 120 frames are the two seconds of the backward run, which brings the box back to x = 0.
  world.StepFrames(120);
  EXPECT_NEAR(box.transform().position().x, 0.0f, 0.01f);
  // Nothing may be logged at all: the integer time and the ease and loop names given as text have
  // to be accepted without a warning.
  EXPECT_TRUE(world.log().entries().empty());
  // The ping-pong is still running, so its table is still in the shared list, which outlives this
  // test's own world.
  SliderTween::tweens.clear();
}

}  // namespace
