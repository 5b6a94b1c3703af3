// Tests of the immediate follow updates: the value followers' rule, the smoothing times, the
// shorter-way angle step, the object followers' keys, and the look update of running tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;

namespace {

using engine::Quaternion;
using engine::Vector3;
using Table = SliderTween::Table;

// One step from rest of the engine's smoothing with the given smoothing time.
float Smoothed(float current, float goal, float smoothingTime, float frameTime) {
  // Starts at zero and is thrown away afterwards, so each call stands for a first step. The
  // expected values come from the engine's own smoothing; the tests therefore pin the smoothing
  // time and the goal, not the shape of the curve.
  float velocity = 0;
  return engine::Mathf::SmoothDamp(current, goal, velocity, smoothingTime, engine::kInfinity, frameTime);
}

class FollowTest : public TweenTest {
 protected:
  static constexpr float kStep = 0.02f;
  // Most tests call the follow updates directly without running a frame, so the frame time they
  // read from the clock has to be set by hand.
  FollowTest() { world.clock().deltaTime = kStep; }

  engine::GameObject& ObjectAt(Vector3 position, std::string name = "Follower") {
    engine::GameObject& object = Object(std::move(name));
    // Sets the world position. The object has no parent at this point, so its local position is
    // the same.
    object.transform().SetPosition(position);
    return object;
  }
};

// ---------------------------------------------------------------------------------------------
// Value followers

TEST_F(FollowTest, ValueFollowersStepBySpeedTimesFrameTimeWithoutClamping) {
  struct FloatCase {
    float current, target, speed, frameTime, expected;
  };
  // The rule is current + (target - current) * speed * frameTime. From 5 to -5 at speed 1 over 0.5
  // seconds: 5 - 10 * 0.5 = 0. From 0 to 10 at speed 30 over 0.1 seconds the factor is 3, and the
  // result overshoots to 30.
  const std::vector<FloatCase> cases = {
      {0, 10, 2, 0.1f, 2},    {0, 10, 10, 0.1f, 10}, {0, 10, 30, 0.1f, 30},
      {5, -5, 1, 0.5f, 0},    {3, 3, 7, 0.1f, 3},    {0, 10, 2, 0.0f, 0},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " at " << c.speed);
    // Replaces the fixture's step for this case, including a frame time of zero, where the value
    // must stay put.
    world.clock().deltaTime = c.frameTime;
    EXPECT_FLOAT_EQ(SliderTween::FloatUpdate(c.current, c.target, c.speed), c.expected);
  }
}

TEST_F(FollowTest, VectorAndRectFollowersTreatEachComponentAlike) {
  // With speed 2 the factor is 0.25 * 2 = 0.5, so each component lands halfway: 8 to 0 gives 4,
  // and a width going from 10 to 2 gives 6.
  world.clock().deltaTime = 0.25f;
  const engine::Vector2 v2 = SliderTween::Vector2Update({0, 8}, {4, 0}, 2);
  EXPECT_FLOAT_EQ(v2.x, 2);
  EXPECT_FLOAT_EQ(v2.y, 4);
  ExpectNear(SliderTween::Vector3Update({0, 8, -4}, {4, 0, 4}, 2), {2, 4, 0});
  const engine::Rect r = SliderTween::RectUpdate({0, 0, 10, 20}, {4, -4, 2, 0}, 2);
  EXPECT_FLOAT_EQ(r.x, 2);
  EXPECT_FLOAT_EQ(r.y, -2);
  EXPECT_FLOAT_EQ(r.width, 6);
  EXPECT_FLOAT_EQ(r.height, 10);
}

// ---------------------------------------------------------------------------------------------
// Smoothing times

TEST_F(FollowTest, MoveAndScaleSmoothingTimesComeFromTime) {
  struct TimeCase {
    const char* label;
    Table table;
    float smoothing;
  };
  // The smoothing time is a twentieth of "time", so 4 gives 0.2. A missing or unreadable time
  // counts as 1 and gives 0.05.
  const std::vector<TimeCase> cases = {
      {"time 1", SliderTween::Set("position", Vector3(10, 0, 0), "time", 1), 0.05f},
      {"no time", SliderTween::Set("position", Vector3(10, 0, 0)), 0.05f},
      {"time 4", SliderTween::Set("position", Vector3(10, 0, 0), "time", 4), 0.2f},
      {"capital keys", SliderTween::Set("Position", Vector3(10, 0, 0), "TIME", 4.0), 0.2f},
      {"text time counts as absent", SliderTween::Set("position", Vector3(10, 0, 0), "time", "slow"), 0.05f},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& mover = ObjectAt({0, 0, 0});
    SliderTween::MoveUpdate(mover, c.table);
    EXPECT_FLOAT_EQ(mover.transform().position().x, Smoothed(0, 10, c.smoothing, kStep));

    engine::GameObject& scaler = ObjectAt({0, 0, 0});
    Table scaleTable = SliderTween::Set("scale", Vector3(3, 3, 3));
    // Copied only if it reads as a float. The text "slow" therefore does not reach ScaleUpdate,
    // which falls back to its default and gives the expected 0.05 as well.
    if (const float* time = c.table->Get<float>("time")) scaleTable->Set("time", *time);
    SliderTween::ScaleUpdate(scaler, scaleTable);
    // When the table has no "time" under this exact name, nothing was copied and the scale step is
    // not compared.
    if (c.table->Contains("time")) {
      EXPECT_FLOAT_EQ(scaler.transform().localScale().y, Smoothed(1, 3, c.smoothing, kStep));
    }
  }
  // One warning for the whole table of cases: MoveUpdate complains about the text time, and the
  // scale table made from that case has no time to complain about.
  EXPECT_EQ(Warnings("'time'"), 1);
}

TEST_F(FollowTest, LookSmoothingTimesComeFromLookTimeThenTime) {
  struct LookTimeCase {
    const char* label;
    Table table;
    float smoothing;
  };
  // The smoothing time is a twentieth of "looktime", and "looktime" wins over "time". With "time"
  // alone the look takes a 0.15 share of it: 1 * 0.15 * 0.05 = 0.0075. With neither key, the look
  // time counts as 1.
  const std::vector<LookTimeCase> cases = {
      {"time 1", SliderTween::Set("looktarget", Vector3(10, 0, 0), "time", 1), 0.0075f},
      {"looktime 1", SliderTween::Set("looktarget", Vector3(10, 0, 0), "looktime", 1, "time", 1), 0.05f},
      {"neither", SliderTween::Set("looktarget", Vector3(10, 0, 0)), 0.05f},
      {"looktime 2", SliderTween::Set("LookTarget", Vector3(10, 0, 0), "LookTime", 2), 0.1f},
  };
  for (const LookTimeCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = ObjectAt({0, 0, 0});
    SliderTween::LookUpdate(object, c.table);
    // From facing +z to facing +x is a heading of 90 degrees.
    const float heading = Smoothed(0, 90, c.smoothing, kStep);
    // Compared as rotations, not as angles, because the same turn can be written with different
    // Euler angles.
    EXPECT_TRUE(object.transform().rotation() == Quaternion::Euler(0, heading, 0))
        << object.transform().eulerAngles().y << " vs " << heading;
  }
}

// ---------------------------------------------------------------------------------------------
// Angles

TEST_F(FollowTest, RotateUpdateTurnsTheShorterWay) {
  struct AngleCase {
    const char* label;
    // expectedGoal is the goal shifted by whole turns until it lies within 180 degrees of the
    // current angle. The smoothing has to run towards that number, not towards the goal as given.
    float current, goal, expectedGoal;
  };
  // From 350 to 10 the plain difference is -340, which becomes +20 and so a goal of 370. From 90
  // to 300 it is +210, which becomes -150 and so -60. From 20 to 750 two whole turns drop out,
  // leaving 30. Exactly 180 is kept as it is and goes up.
  const std::vector<AngleCase> cases = {
      {"350 to 10 goes up through 360", 350, 10, 370},
      {"10 to 350 goes down through 0", 10, 350, -10},
      {"0 to 180 goes up", 0, 180, 180},
      {"90 to 300 goes down", 90, 300, -60},
      {"goal beyond a turn", 20, 750, 30},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = ObjectAt({0, 0, 0});
    object.transform().SetEulerAngles({0, c.current, 0});
    SliderTween::RotateUpdate(object, Vector3(0, c.goal, 0), 1);
    const float expected = Smoothed(c.current, c.expectedGoal, 0.05f, kStep);
    EXPECT_TRUE(object.transform().rotation() == Quaternion::Euler(0, expected, 0))
        << object.transform().eulerAngles().y << " vs " << expected;
  }
}

TEST_F(FollowTest, RotateUpdateGoalsAndSpaces) {
  engine::GameObject& parent = ObjectAt({0, 0, 0}, "Parent");
  // The turned parent makes local and world angles differ: a child at 20 degrees locally faces 110
  // in the world, so reading the wrong space would change the result.
  parent.transform().SetEulerAngles({0, 90, 0});
  engine::GameObject& reference = ObjectAt({0, 0, 0}, "Reference");
  reference.transform().SetEulerAngles({30, 0, 0});

  struct RotateCase {
    const char* label;
    Table table;
    bool child;
    Vector3 goal;  // in the space the table names
  };
  const std::vector<RotateCase> cases = {
      {"no rotation turns back to zero", SliderTween::Set("time", 1), false, {0, 0, 0}},
      {"text rotation turns back to zero", SliderTween::Set("rotation", "up"), false, {0, 0, 0}},
      {"a transform gives its world angles", SliderTween::Set("rotation", &reference.transform()), false, {30, 0, 0}},
      {"local angles on a child", SliderTween::Set("rotation", Vector3(0, 40, 0), "islocal", true), true, {0, 40, 0}},
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = Object("Turner");
    // The false keeps the local values instead of the world pose. The test sets the local angles
    // right afterwards in either case.
    if (c.child) object.transform().SetParent(&parent.transform(), false);
    object.transform().SetLocalEulerAngles({0, 20, 0});
    // Start, goal and result have to be taken in the same space: local for the child, world for
    // the others.
    const Vector3 start = c.child ? object.transform().localEulerAngles() : object.transform().eulerAngles();
    SliderTween::RotateUpdate(object, c.table);
    Vector3 expected;
    for (int axis = 0; axis < 3; ++axis) {
      // In these cases the differences are small, such as 40 - 20 = 20. The wrap below matters
      // when an angle of about zero is read back as just under 360, which would otherwise look
      // like nearly a full turn.
      float difference = c.goal[axis] - start[axis];
      if (difference > 180) difference -= 360;
      if (difference < -180) difference += 360;
      expected[axis] = Smoothed(start[axis], start[axis] + difference, 0.05f, kStep);
    }
    const Quaternion actual = c.child ? object.transform().localRotation() : object.transform().rotation();
    EXPECT_TRUE(actual == Quaternion::Euler(expected));
  }
}

TEST_F(FollowTest, RotateUpdateTurnsARigidBodyAlong) {
  engine::GameObject& object = ObjectAt({0, 0, 0});
  engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
  SliderTween::RotateUpdate(object, Vector3(0, 90, 0), 1);
  EXPECT_TRUE(body.rotation() == object.transform().rotation());
  // Without this check the equality above would also hold if neither the body nor the transform
  // had turned.
  EXPECT_GT(object.transform().eulerAngles().y, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Scale and move keys

TEST_F(FollowTest, ScaleAndMoveReadTheirGoals) {
  engine::GameObject& reference = ObjectAt({4, 0, 0}, "Reference");
  reference.transform().SetLocalScale({3, 3, 3});
  engine::GameObject& rectObject = ObjectAt({9, 9, 9}, "Panel");
  // The table entry made from this holds a pointer to a rectangle transform, which must not be
  // taken for a plain transform even though both describe a place.
  engine::RectTransform& rect = rectObject.AddComponent<engine::RectTransform>();

  struct GoalCase {
    const char* label;
    bool scale;
    Table table;
    Vector3 goal;
    int warnings;
  };
  // Objects start at position (1, 1, 1) with scale (1, 1, 1).
  const std::vector<GoalCase> cases = {
      {"scale: only y", true, SliderTween::Set("y", 2), {1, 2, 1}, 0},
      {"scale: text keeps the scale", true, SliderTween::Set("scale", "big"), {1, 1, 1}, 0},
      {"scale: a transform's local scale", true, SliderTween::Set("scale", &reference.transform()), {3, 3, 3}, 0},
      {"scale: x of another kind", true, SliderTween::Set("x", "wide", "z", 5), {1, 1, 5}, 1},
      {"move: x and z", false, SliderTween::Set("x", 3, "z", -1), {3, 1, -1}, 0},
      {"move: position wins over x", false, SliderTween::Set("position", Vector3(0, 0, 0), "x", 5), {0, 0, 0}, 0},
      {"move: a transform's position", false, SliderTween::Set("position", &reference.transform()), {4, 0, 0}, 0},
      {"move: a rectangle transform is no transform", false, SliderTween::Set("position", &rect), {1, 1, 1}, 0},
      {"move: y of another kind", false, SliderTween::Set("y", true), {1, 1, 1}, 1},
  };
  for (const GoalCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The warnings are counted per case, so those of the previous case have to go first.
    world.log().Clear();
    engine::GameObject& object = ObjectAt({1, 1, 1});
    Vector3 expected;
    if (c.scale) {
      SliderTween::ScaleUpdate(object, c.table);
      // For an axis whose goal equals the starting 1 the smoothing stays at 1, so this loop also
      // checks that untouched axes do not drift.
      for (int axis = 0; axis < 3; ++axis) expected[axis] = Smoothed(1, c.goal[axis], 0.05f, kStep);
      ExpectNear(object.transform().localScale(), expected, 1e-6f);
      // Tolerance zero: scaling must leave the position exactly as it was.
      ExpectNear(object.transform().position(), {1, 1, 1}, 0);
    } else {
      SliderTween::MoveUpdate(object, c.table);
      for (int axis = 0; axis < 3; ++axis) expected[axis] = Smoothed(1, c.goal[axis], 0.05f, kStep);
      ExpectNear(object.transform().position(), expected, 1e-6f);
    }
    EXPECT_EQ(Warnings(), c.warnings);
  }
}

TEST_F(FollowTest, MoveUpdateInLocalCoordinatesAndWithARigidBody) {
  engine::GameObject& parent = ObjectAt({10, 0, 0}, "Parent");
  // Position and scale of the parent both separate local from world coordinates: the child starts
  // at local 0, which is world 10, and local 1 is world 12. Only a step made in local space gives
  // the expected value.
  parent.transform().SetLocalScale({2, 2, 2});
  engine::GameObject& child = Object("Child");
  child.transform().SetParent(&parent.transform(), false);
  SliderTween::MoveUpdate(child, SliderTween::Set("position", Vector3(1, 0, 0), "islocal", true));
  EXPECT_FLOAT_EQ(child.transform().localPosition().x, Smoothed(0, 1, 0.05f, kStep));

  engine::GameObject& object = ObjectAt({0, 0, 0});
  engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
  SliderTween::MoveUpdate(object, Vector3(0, 5, 0), 1);
  // The body must have been moved along in the same call, with no frame in between to bring the
  // two together.
  ExpectNear(body.position(), object.transform().position(), 0);
  EXPECT_GT(object.transform().position().y, 0.0f);
}

TEST_F(FollowTest, MoveUpdateWithOrientToPathFacesWhereItGoes) {
  engine::GameObject& object = ObjectAt({0, 0, 0});
  // The table is kept in a variable so that it can be examined after the call. It names neither
  // "time" nor "looktime", so both the move and the turn use the default smoothing of 0.05.
  Table table = SliderTween::Set("position", Vector3(10, 0, 0), "orienttopath", true);
  SliderTween::MoveUpdate(object, table);
  // Facing +x is a heading of 90 degrees; the turn is one smoothing step towards it.
  EXPECT_TRUE(object.transform().rotation() == Quaternion::Euler(0, Smoothed(0, 90, 0.05f, kStep), 0));
  // The caller's table is left as it was; the look target went into the cleaned copy.
  EXPECT_FALSE(table->Contains("looktarget"));
}

// ---------------------------------------------------------------------------------------------
// LookUpdate

TEST_F(FollowTest, LookUpdateAxisRestrictsTheTurn) {
  struct AxisCase {
    const char* axis;
    bool headingChanges, pitchChanges;
  };
  // "w" names neither axis that can be singled out, so it restricts nothing and both angles
  // change.
  for (const AxisCase c : {AxisCase{"y", true, false}, AxisCase{"x", false, true}, AxisCase{"w", true, true}}) {
    SCOPED_TRACE(c.axis);
    engine::GameObject& object = ObjectAt({0, 0, 0});
    // Starting with a pitch of 10 shows that a held axis keeps its own value; from zero, holding
    // it and resetting it would look the same.
    object.transform().SetEulerAngles({10, 0, 0});
    // Up and to the right: both the heading and the pitch would change.
    SliderTween::LookUpdate(object, SliderTween::Set("looktarget", Vector3(10, 10, 0), "axis", c.axis));
    const Vector3 angles = object.transform().eulerAngles();
    EXPECT_EQ(std::abs(angles.y) > 1e-3f, c.headingChanges) << angles.y;
    EXPECT_EQ(std::abs(angles.x - 10) > 1e-3f, c.pitchChanges) << angles.x;
    EXPECT_NEAR(angles.z, 0, 1e-3f);
  }
}

TEST_F(FollowTest, LookUpdateFacesTransformsAndIgnoresAnythingElse) {
  engine::GameObject& goal = ObjectAt({-10, 0, 0}, "Goal");
  // Stands in the same place as the goal, so the kind of the pointer is the only thing that can
  // make the two cases differ.
  engine::GameObject& rectObject = ObjectAt({-10, 0, 0}, "Panel");
  engine::RectTransform& rect = rectObject.AddComponent<engine::RectTransform>();
  struct LookCase {
    const char* label;
    Table table;
    bool turns;
    int errors;
  };
  // Only a missing key is an error. A value of the wrong kind is ignored without a message and
  // without a turn.
  const std::vector<LookCase> cases = {
      {"a transform", SliderTween::Set("looktarget", &goal.transform()), true, 0},
      {"a rectangle transform", SliderTween::Set("looktarget", &rect), false, 0},
      {"a text", SliderTween::Set("looktarget", "there"), false, 0},
      {"no look target", SliderTween::Set("time", 1), false, 1},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.label);
    world.log().Clear();
    engine::GameObject& object = ObjectAt({0, 0, 0});
    SliderTween::LookUpdate(object, c.table);
    // A new object starts unrotated, so any difference from the identity means that it turned.
    EXPECT_EQ(!(object.transform().rotation() == Quaternion::identity()), c.turns);
    EXPECT_EQ(Errors("  Error: LookUpdate needs a 'looktarget' property!"), c.errors);
  }
}

TEST_F(FollowTest, LookUpdateUsesTheGivenUp) {
  engine::GameObject& object = ObjectAt({0, 0, 0});
  // Looking straight along +z with +x as up rolls the object by 270 degrees about z.
  SliderTween::LookUpdate(object, SliderTween::Set("looktarget", Vector3(0, 0, 10), "up", Vector3(1, 0, 0)));
  // A roll of 270 degrees is reached the shorter way, by going down to -90, so the step starts at
  // 0 and heads for -90.
  EXPECT_TRUE(object.transform().rotation() == Quaternion::Euler(0, 0, Smoothed(0, -90, 0.05f, kStep)));
}

// The look update of the lifecycle: a running move with a look target turns every frame.
TEST_F(FollowTest, RunningMovesWithALookTargetTurnAfterEachFrame) {
  engine::GameObject& goal = ObjectAt({10, 0, 0}, "Goal");
  engine::GameObject& object = ObjectAt({0, 0, 0});
  // The move runs along +z while the target lies out on +x, so the turn can only come from the
  // look target and not from the direction of travel.
  SliderTween::MoveBy(object, SliderTween::Set("amount", Vector3(0, 0, 1), "looktarget", &goal.transform(),
                                               "looktime", 2, "time", 1));
  float heading = 0;
  for (int frame = 0; frame < 20; ++frame) {
    Frame();
    const float now = object.transform().eulerAngles().y;
    // Strictly greater on each pass, the first included: a single frame in which the look update
    // was left out would repeat the old heading and fail.
    EXPECT_GT(now, heading);
    heading = now;
  }
  // The heading closes in on the target gradually; jumping straight to it would already have
  // reached about 90 degrees.
  EXPECT_LT(heading, 90.0f);
}

}  // namespace
