// Tests of spline paths: the path tween started by MoveTo with a "path", and the static
// operations that measure a path and place an object on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Vector3;
using Points = std::vector<Vector3>;
using EaseType = SliderTween::EaseType;
using Peer = SliderTweenTestPeer;

// With the points 10 apart, the controls added beyond the two ends fall at x = -10 and x = 20.
// Even spacing keeps the curve on the line and its pace constant, so x can be predicted as 10
// times the progress.
const Points kStraight = {{0, 0, 0}, {10, 0, 0}};
const Points kBent = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};

// The helpers split a tween's life in two: StartPath stops after the first frame, when the control
// points exist and can be inspected, and RunToEnd plays the rest. Tests read the controls between
// the two calls, because RunToEnd finishes with no tween left on the object.
class PathTweenTest : public TweenTest {
 protected:
  // Runs frames until the object carries no tween (at most `limit` frames), recording its world
  // position after each frame.
  Points RunToEnd(engine::GameObject& object, int limit = 600) {
    Points positions;
    // The limit stops a tween that does not end from hanging the test. With frames of 1/60 s, 600
    // of them cover 10 s, so a longer tween needs a larger limit. An object without a tween yields
    // an empty list.
    for (int i = 0; i < limit && !TweensOn(object).empty(); ++i) {
      Frame();
      positions.push_back(object.transform().position());
    }
    EXPECT_TRUE(TweensOn(object).empty()) << "the tween did not end";
    return positions;
  }
  // Starts a path tween and runs its first frame, which generates its targets.
  SliderTween& StartPath(engine::GameObject& object, SliderTween::Table table) {
    SliderTween::MoveTo(object, table);
    SliderTween* tween = TweenOn(object);
    EXPECT_NE(tween, nullptr);
    Frame();
    return *tween;
  }
};

// The first frame shows progress 0, so entry i of the recorded positions lies i steps of 1/60 s
// into the run. Entry 29 is therefore expected at 10 * 29 / 60, about 4.83, and not at 5.
TEST_F(PathTweenTest, TwoPointPathIsAStraightLine) {
  engine::GameObject& object = Object();
  SliderTween::MoveTo(object, SliderTween::Set("path", kStraight, "time", 1.0f, "easetype", EaseType::linear));
  const Points positions = RunToEnd(object);
  ASSERT_GT(positions.size(), 30u);
  float previousX = -1.0f;
  for (const Vector3& p : positions) {
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_GE(p.x, previousX);
    EXPECT_LE(p.x, 10.0f);
    previousX = p.x;
  }
  EXPECT_TRUE(positions.back().ExactlyEquals(Vector3(10, 0, 0)));
  // Linear easing along evenly paced controls: halfway in time is halfway along.
  ExpectNear(positions[29], {10.0f * 29 / 60, 0, 0}, 1e-3f);
}

TEST_F(PathTweenTest, DefaultEasingStillEndsExactlyOnTheLastPoint) {
  engine::GameObject& object = Object();
  SliderTween::MoveTo(object, SliderTween::Set("path", kBent, "time", 0.5f));
  const Points positions = RunToEnd(object);
  EXPECT_TRUE(positions.back().ExactlyEquals(Vector3(10, 10, 0)));
}

TEST_F(PathTweenTest, StartAwayFromThePathTravelsToItFirstUnlessTold) {
  struct Case {
    const char* name;
    bool giveMoveToPath;
    bool moveToPath;
    std::size_t controlCount;
    Vector3 afterFirstFrame;
  };
  // The 2 path points gain one control at each end, giving 4. An object off the path's start has
  // its own position inserted before the first point, giving 5. Entry 1 is therefore where the
  // first frame puts the object: its own (0, 5, 0) with the detour, the path's start without it.
  const Case cases[] = {
      {"detour by default", false, false, 5, {0, 5, 0}},
      {"movetopath true", true, true, 5, {0, 5, 0}},
      {"movetopath false jumps", true, false, 4, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& object = Object();
    object.transform().SetPosition({0, 5, 0});
    auto table = SliderTween::Set("path", kStraight, "time", 1.0f, "easetype", EaseType::linear);
    if (c.giveMoveToPath) table->Set("movetopath", c.moveToPath);
    SliderTween& tween = StartPath(object, table);
    const Points& controls = Peer::path(tween).pts;
    ASSERT_EQ(controls.size(), c.controlCount);
    EXPECT_TRUE(controls[1].ExactlyEquals(c.afterFirstFrame));
    ExpectNear(object.transform().position(), c.afterFirstFrame);
    const Points positions = RunToEnd(object);
    EXPECT_TRUE(positions.back().ExactlyEquals(Vector3(10, 0, 0)));
  }
}

TEST_F(PathTweenTest, DetourPassesThroughThePathStartHalfwayAlongTheCurve) {
  engine::GameObject& object = Object();
  object.transform().SetPosition({0, 5, 0});
  SliderTween& tween = StartPath(object, SliderTween::Set("path", kStraight, "time", 1.0f));
  // The detour leg is 5 long and the path leg 10, yet 0.5 falls on the joint between them:
  // progress is divided by segment, not by distance.
  ExpectNear(Peer::path(tween).Interp(0.5f), {0, 0, 0});
  // The detour is a curve, not two straight pieces: it bends before reaching the path's start.
  const Vector3 quarter = Peer::path(tween).Interp(0.25f);
  EXPECT_GT(std::fabs(quarter.x), 1e-3f);
}

// The child's local position equals the path's start, while its world position is (5, 5, 5). Four
// controls show that the comparison was made in local space; in world space it would have found a
// gap and inserted a fifth. At the end, local (10, 0, 0) plus the parent's offset gives (15, 5,
// 5).
TEST_F(PathTweenTest, LocalPathsCompareAndMoveInLocalSpace) {
  engine::GameObject& parent = Object("Parent");
  parent.transform().SetPosition({5, 5, 5});
  engine::GameObject& child = Object("Child");
  child.transform().SetParent(&parent.transform());
  child.transform().SetLocalPosition({0, 0, 0});
  SliderTween& tween = StartPath(
      child, SliderTween::Set("path", kStraight, "time", 0.5f, "islocal", true, "easetype", EaseType::linear));
  EXPECT_EQ(Peer::path(tween).pts.size(), 4u);
  RunToEnd(child);
  ExpectNear(child.transform().localPosition(), {10, 0, 0});
  ExpectNear(child.transform().position(), {15, 5, 5});
}

TEST_F(PathTweenTest, ClosedPathBuildsItsControlsFromTheOtherEnd) {
  engine::GameObject& object = Object();
  // The first and last points coincide, which makes the path closed. The added controls are then
  // borrowed across the seam instead of extended outwards: (10, 10, 0), the last point before the
  // seam, goes in front, and (10, 0, 0), the first point after it, goes at the back.
  const Points loop = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}};
  SliderTween& tween = StartPath(object, SliderTween::Set("path", loop, "time", 1.0f));
  const Points& controls = Peer::path(tween).pts;
  ASSERT_EQ(controls.size(), 6u);
  EXPECT_TRUE(controls.front().ExactlyEquals(Vector3(10, 10, 0)));
  EXPECT_TRUE(controls.back().ExactlyEquals(Vector3(10, 0, 0)));
  RunToEnd(object);
  ExpectNear(object.transform().position(), {0, 0, 0});
}

TEST_F(PathTweenTest, TransformsAsPathPointsAreReadWhenTheTweenStarts) {
  engine::GameObject& object = Object();
  engine::GameObject& a = Object("A");
  engine::GameObject& b = Object("B");
  b.transform().SetPosition({3, 0, 0});
  const std::vector<engine::Transform*> points = {&a.transform(), &b.transform()};
  SliderTween::MoveTo(object, SliderTween::Set("path", points, "time", 0.5f, "delay", 0.1f));
  // Moves B after MoveTo has returned but within the 0.1 s delay. Ending at (0, 4, 0) and not at
  // (3, 0, 0) shows that the tween keeps the transforms and takes their positions later.
  b.transform().SetPosition({0, 4, 0});
  RunToEnd(object);
  ExpectNear(object.transform().position(), {0, 4, 0});
}

TEST_F(PathTweenTest, SpeedMeasuresTheControlArray) {
  engine::GameObject& object = Object();
  SliderTween& tween = StartPath(object, SliderTween::Set("path", kStraight, "speed", 1.0f, "time", 2.0f));
  // Duration is length divided by speed, and the length is taken over the four controls from x =
  // -10 to x = 20, not over the 10 units between the given points: 30 / 1 = 30 s. A usable speed
  // also overrides the time of 2.
  EXPECT_NEAR(tween.time, 30.0f, 1e-2f);
}

TEST_F(PathTweenTest, UnusableSpeedFallsBackToTimeWithAWarning) {
  for (float speed : {0.0f, -3.0f}) {
    SCOPED_TRACE(speed);
    world.log().Clear();
    engine::GameObject& object = Object();
    SliderTween& tween = StartPath(object, SliderTween::Set("path", kStraight, "speed", speed, "time", 2.0f));
    EXPECT_FLOAT_EQ(tween.time, 2.0f);
    EXPECT_EQ(Warnings("Unsupported speed"), 1);
  }
}

TEST_F(PathTweenTest, OvershootingEasesWaitAtThePathEnds) {
  struct Case {
    EaseType ease;
    const char* name;
  };
  for (const Case c : {Case{EaseType::easeOutBack, "easeOutBack"}, Case{EaseType::easeInBack, "easeInBack"}}) {
    SCOPED_TRACE(c.name);
    engine::GameObject& object = Object();
    SliderTween::MoveTo(object, SliderTween::Set("path", kStraight, "time", 1.0f, "easetype", c.ease));
    const Points positions = RunToEnd(object);
    int atFirst = 0;
    int atLast = 0;
    for (const Vector3& p : positions) {
      EXPECT_GE(p.x, 0.0f);
      EXPECT_LE(p.x, 10.0f);
      // Exact comparison works because the tween holds the object at the path's end point itself.
      // easeInBack dips below 0 near the start and easeOutBack passes 1 near the end. A run
      // touches its ends briefly anyway, so more than 3 such frames are needed to show a wait.
      atFirst += p.x == 0.0f ? 1 : 0;
      atLast += p.x == 10.0f ? 1 : 0;
    }
    // The curve leaves the path for several frames; the object waits at that end instead.
    if (c.ease == EaseType::easeOutBack) {
      EXPECT_GT(atLast, 3);
    } else {
      EXPECT_GT(atFirst, 3);
    }
  }
}

TEST_F(PathTweenTest, OrientToPathLooksAheadAlongTheCurve) {
  engine::GameObject& object = Object();
  SliderTween& tween = StartPath(object, SliderTween::Set("path", kBent, "time", 2.0f, "orienttopath", true,
                                                          "easetype", EaseType::linear));
  const SliderTween::Table& table = Peer::tweenArguments(tween);
  const Vector3* ahead = table->Get<Vector3>("looktarget");
  ASSERT_NE(ahead, nullptr);
  // The first update ran at progress 0, so it looks at the curve point at 0.05.
  ExpectNear(*ahead, Peer::path(tween).Interp(0.05f));

  const auto lookahead = SliderTween::Set("path", kBent, "time", 2.0f, "orienttopath", true, "lookahead", 0.5f,
                                          "easetype", EaseType::linear);
  engine::GameObject& other = Object("Other");
  SliderTween& far = StartPath(other, lookahead);
  ExpectNear(*Peer::tweenArguments(far)->Get<Vector3>("looktarget"), {10, 0, 0});

  // Along the first leg the object comes to face +x, the way the curve goes.
  Frames(20);
  // A yaw of 90 degrees faces +x. By now less than a fifth of the 2 s has passed, well inside the
  // first leg, and the wide tolerance allows for the bend of the curve.
  EXPECT_NEAR(object.transform().eulerAngles().y, 90.0f, 15.0f);
}

TEST_F(PathTweenTest, LookAheadIsLimitedToTheEndOfTheRun) {
  engine::GameObject& object = Object();
  // Progress plus 3.0 lies far beyond the path, where the curve would carry on past its last
  // point. The look position has to be held at 1, which is (10, 10, 0).
  SliderTween::MoveTo(object, SliderTween::Set("path", kBent, "time", 0.25f, "orienttopath", true, "lookahead", 3.0f,
                                               "easetype", EaseType::easeOutBack));
  SliderTween* tween = TweenOn(object);
  Frames(3);
  ExpectNear(*Peer::tweenArguments(*tween)->Get<Vector3>("looktarget"), {10, 10, 0});
}

TEST_F(PathTweenTest, UnusablePathsEndTheTweenAndLeaveTheObject) {
  engine::GameObject& gone = Object("Gone");
  // Filled while the object still exists. The list is also boxed into the cases before Destroy, so
  // MoveTo later receives entries whose object has gone in the meantime.
  const std::vector<engine::Transform*> withGone = {&gone.transform(), &gone.transform()};
  struct Case {
    const char* name;
    tween::BoxedValue path;
    const char* error;
  };
  const Case cases[] = {
      {"one point", Points{{5, 5, 5}},
       "  Error: Attempting a path movement with MoveTo requires an array of more than 1 entry!"},
      {"empty", Points{}, "  Error: Attempting a path movement with MoveTo requires an array of more than 1 entry!"},
      {"not a list", Vector3(1, 1, 1), "needs a 'path' that is a list"},
      {"gone transform", tween::Box(withGone), "that is gone"},
  };
  engine::Destroy(gone);
  Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.log().Clear();
    engine::GameObject& object = Object();
    object.transform().SetPosition({1, 2, 3});
    SliderTween::MoveTo(object, SliderTween::Set("path", c.path, "time", 0.5f));
    Frames(5);
    EXPECT_EQ(Errors(c.error), 1);
    // Counting the total as well as the matching text shows that one bad path gives one message,
    // not one per frame over the five frames run.
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(TweensOn(object).empty());
    EXPECT_TRUE(SliderTween::tweens.empty());
    EXPECT_TRUE(object.transform().position().ExactlyEquals(Vector3(1, 2, 3)));
  }
}

TEST_F(PathTweenTest, ObjectDestroyedMidRunEndsTheTweenQuietly) {
  engine::GameObject& object = Object();
  SliderTween::MoveTo(object, SliderTween::Set("path", kBent, "time", 1.0f, "orienttopath", true));
  Frames(10);
  engine::Destroy(object);
  Frames(10);
  EXPECT_EQ(Errors(), 0);
  EXPECT_TRUE(SliderTween::tweens.empty());
}

TEST_F(PathTweenTest, RigidBodyFollowsOnPhysicsSteps) {
  engine::GameObject& object = Object();
  auto& body = object.AddComponent<engine::Rigidbody>();
  SliderTween::MoveTo(object, SliderTween::Set("path", kStraight, "time", 0.5f));
  RunToEnd(object);
  // Reads the body and not the transform, since an object with a rigid body is moved in physics
  // steps. Frame() runs those steps as they fall due, so RunToEnd serves here too.
  ExpectNear(body.position(), {10, 0, 0});
}

// ---------------------------------------------------------------------------------------------
// Measuring and placing without a tween

class PathPlacingTest : public TweenTest {};

TEST_F(PathPlacingTest, PointOnPathAtTheEndsAndTheMiddle) {
  struct Case {
    float percent;
    Vector3 expected;
  };
  const Case cases[] = {{0.0f, {0, 0, 0}}, {0.5f, {10, 0, 0}}, {1.0f, {10, 10, 0}}};
  engine::GameObject& a = Object("A");
  engine::GameObject& b = Object("B");
  engine::GameObject& c = Object("C");
  b.transform().SetPosition(kBent[1]);
  c.transform().SetPosition(kBent[2]);
  const std::vector<engine::Transform*> transforms = {&a.transform(), &b.transform(), &c.transform()};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.percent);
    ExpectNear(SliderTween::PointOnPath(kBent, row.percent), row.expected);
    ExpectNear(SliderTween::PointOnPath(transforms, row.percent), row.expected);
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PathPlacingTest, PutOnPathSetsTheWorldPositionInEveryForm) {
  engine::GameObject& parent = Object("Parent");
  // The parent's offset tells world from local: writing (3, 0, 0) as a local position would leave
  // the object at x = 103.
  parent.transform().SetPosition({100, 0, 0});
  engine::GameObject& a = Object("A");
  engine::GameObject& b = Object("B");
  b.transform().SetPosition({10, 0, 0});
  const std::vector<engine::Transform*> transforms = {&a.transform(), &b.transform()};
  const Vector3 expected = SliderTween::PointOnPath(kStraight, 0.3f);
  for (int form = 0; form < 4; ++form) {
    SCOPED_TRACE(form);
    engine::GameObject& object = Object();
    object.transform().SetParent(&parent.transform());
    switch (form) {
      case 0: SliderTween::PutOnPath(object, kStraight, 0.3f); break;
      case 1: SliderTween::PutOnPath(object.transform(), kStraight, 0.3f); break;
      case 2: SliderTween::PutOnPath(object, transforms, 0.3f); break;
      default: SliderTween::PutOnPath(object.transform(), transforms, 0.3f); break;
    }
    ExpectNear(object.transform().position(), expected);
  }
  ExpectNear(expected, {3, 0, 0});
}

TEST_F(PathPlacingTest, PathLengthOfPointsAndTransforms) {
  engine::GameObject& a = Object("A");
  engine::GameObject& b = Object("B");
  b.transform().SetPosition({0, 0, 7});
  EXPECT_NEAR(SliderTween::PathLength(kStraight), 10.0f, 1e-3f);
  EXPECT_NEAR(SliderTween::PathLength(std::vector<engine::Transform*>{&a.transform(), &b.transform()}), 7.0f, 1e-3f);
  // The curve passes through the corner, and two straight legs of 10 are the shortest way to do
  // that, so the bent path has to measure more than 20.
  EXPECT_GT(SliderTween::PathLength(kBent), 20.0f);
}

TEST_F(PathPlacingTest, UnusablePathsAndPercentsGiveOneErrorAndASafeResult) {
  const Vector3 start{1, 2, 3};
  struct Case {
    const char* name;
    Points path;
    float percent;
    Vector3 point;  // what PointOnPath returns
  };
  // A failed PointOnPath returns the origin, except that a path of one point returns that point.
  // PutOnPath must not apply such a fallback: in each row the object stays at (1, 2, 3).
  const Case cases[] = {
      {"empty", {}, 0.5f, {0, 0, 0}},
      {"one point", {{4, 4, 4}}, 0.5f, {4, 4, 4}},
      {"below zero", kBent, -0.1f, {0, 0, 0}},
      {"undefined", kBent, std::nanf(""), {0, 0, 0}},
      {"infinite", kBent, INFINITY, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.log().Clear();
    EXPECT_TRUE(SliderTween::PointOnPath(c.path, c.percent).ExactlyEquals(c.point));
    EXPECT_EQ(Errors("PointOnPath"), 1);
    engine::GameObject& object = Object();
    object.transform().SetPosition(start);
    SliderTween::PutOnPath(object, c.path, c.percent);
    EXPECT_EQ(Errors("PutOnPath"), 1);
    EXPECT_TRUE(object.transform().position().ExactlyEquals(start));
  }
  world.log().Clear();
  EXPECT_EQ(SliderTween::PathLength(Points{{4, 4, 4}}), 0.0f);
  EXPECT_EQ(SliderTween::PathLength(Points{}), 0.0f);
  EXPECT_EQ(SliderTween::PathLength(std::vector<engine::Transform*>{nullptr, nullptr}), 0.0f);
  EXPECT_EQ(Errors("PathLength"), 3);
  engine::GameObject& object = Object();
  object.transform().SetPosition(start);
  SliderTween::PutOnPath(object, std::vector<engine::Transform*>{&object.transform(), nullptr}, 0.5f);
  EXPECT_TRUE(object.transform().position().ExactlyEquals(start));
  EXPECT_TRUE(SliderTween::PointOnPath(std::vector<engine::Transform*>{nullptr}, 0.5f).ExactlyEquals(Vector3{}));
  // Since the log was cleared, PathLength has failed three times and PutOnPath and PointOnPath
  // once each. A list with two null transforms still counts as one error.
  EXPECT_EQ(Errors(), 5);
}

TEST_F(PathPlacingTest, PercentAboveOneContinuesTheLastSegment) {
  // A percent above 1 is accepted, unlike a negative or undefined one, and extends the curve: 1.5
  // times the 10 units gives x = 15. Callers that want to stop at the last point must limit the
  // percent themselves.
  ExpectNear(SliderTween::PointOnPath(kStraight, 1.5f), {15, 0, 0});
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PathPlacingTest, PrivateBuilderAndInterpMatchTheStaticOperations) {
  // Three points plus one control at each end make 5. Interp works on this padded array, while
  // PointOnPath takes the bare points, so the builder has to run before Interp for the two to
  // agree.
  const Points controls = Peer::PathControlPointGenerator(kBent);
  ASSERT_EQ(controls.size(), 5u);
  for (float t : {0.0f, 0.3f, 0.7f, 1.0f}) {
    ExpectNear(Peer::Interp(controls, t), SliderTween::PointOnPath(kBent, t));
  }
}

}  // namespace
