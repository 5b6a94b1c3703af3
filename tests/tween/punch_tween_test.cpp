// Tests of the punch tweens: the punch curve, amplitudes from "amount" or "x"/"y"/"z", swings that
// sum to nothing, own and world axes, facing a look target, loops, ping-pong and rigid bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;

namespace {

using engine::Quaternion;
using engine::Vector3;
using Table = SliderTween::Table;
using TableForm = SliderTween::Handle (*)(engine::GameObject&, const Table&);

void ExpectSameRotation(Quaternion actual, Quaternion expected, float degrees = 0.01f) {
  EXPECT_LT(Quaternion::Angle(actual, expected), degrees);
}

class PunchTweenTest : public TweenTest {
 protected:
  // Three different, non-zero values, so that a punch that ends at the origin or mixes up two axes
  // cannot pass for one that came back to rest.
  static constexpr Vector3 kStart{1, 2, 3};

  engine::GameObject& ObjectAt(Vector3 position, Vector3 angles = {}, std::string name = "Punched") {
    engine::GameObject& object = Object(std::move(name));
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(angles);
    return object;
  }
  // The object's world position after each frame of a position punch, until the punch has ended.
  std::vector<Vector3> PositionsOf(const Table& table, Vector3 angles = {}) {
    engine::GameObject& object = ObjectAt(kStart, angles);
    SliderTween::PunchPosition(object, table);
    std::vector<Vector3> positions;
    // The frame on which the punch ends is recorded too, so the last entry is the resting
    // position. Runs of equal duration give lists of equal length, which lets a test compare two
    // of them frame by frame.
    for (int i = 0; i < 2000 && SliderTween::Count(object) > 0; ++i) {
      Frame();
      positions.push_back(object.transform().position());
    }
    return positions;
  }
};

// ---------------------------------------------------------------------------------------------
// The curve

TEST_F(PunchTweenTest, TheCurveSwingsAndDecaysToNothingAtBothEnds) {
  struct CurveCase {
    float amplitude;
    float value;
    float expected;
  };
  // The values fit amplitude * 2^(-10 * value) * sin(2 * pi * value / 0.3), a decaying sine of
  // period 0.3. At 0.5 that is 0.03125 * sin(600 degrees) = -0.0271. At 1 the formula alone would
  // still leave about 0.0017 for amplitude 2, more than the tolerance, so the curve has to give 0
  // there as a case of its own; a punch depends on that to end at rest.
  const std::vector<CurveCase> cases = {
      {2, 0, 0},
      {2, 1, 0},
      {1, 0.075f, 0.59460356f},     // first crest: 2^-0.75 at a quarter period
      {4, 0.075f, 2.3784142f},
      {-1, 0.075f, -0.59460356f},
      {1, 0.225f, -0.2102241f},     // first trough: 2^-2.25, the other way
      {1, 0.5f, -0.027063293f},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.amplitude) + " at " + std::to_string(c.value));
    EXPECT_NEAR(SliderTweenTestPeer::punch(c.amplitude, c.value), c.expected, 1e-6f);
  }
}

// ---------------------------------------------------------------------------------------------
// Position punches

TEST_F(PunchTweenTest, APositionPunchSwingsBothWaysAndComesBackToRest) {
  const std::vector<Vector3> positions = PositionsOf(SliderTween::Set("amount", Vector3(0, 2, 0), "time", 1));
  ASSERT_GT(positions.size(), 55u);
  float highest = kStart.y, lowest = kStart.y;
  for (const Vector3& p : positions) {
    highest = std::max(highest, p.y);
    lowest = std::min(lowest, p.y);
    EXPECT_EQ(p.x, kStart.x);
    EXPECT_EQ(p.z, kStart.z);
  }
  // With amplitude 2 the first crest is 2 * 0.595 = 1.19 and the first trough -2 * 0.210 = -0.42.
  // Frames can miss the exact peaks, so the bounds of 1.0 and -0.3 leave some room.
  EXPECT_GT(highest - kStart.y, 1.0f);
  EXPECT_LT(lowest - kStart.y, -0.3f);
  ExpectNear(positions.back(), kStart, 1e-5f);
  EXPECT_TRUE(SliderTween::tweens.empty());
}

struct AmplitudeCase {
  const char* label;
  Table table;
  // Each axis's offset as a multiple of the offset of a punch of "y" 1.
  Vector3 weights;
  int warnings;
};

TEST_F(PunchTweenTest, AmplitudesComeFromAmountOrFromTheAxesAlone) {
  const std::vector<Vector3> unit = PositionsOf(SliderTween::Set("y", 1, "time", 0.5f));
  const std::vector<AmplitudeCase> cases = {
      {"amount", SliderTween::Set("amount", Vector3(0, 2, 0)), {0, 2, 0}, 0},
      {"negative amplitude mirrors", SliderTween::Set("amount", Vector3(0, -2, 0)), {0, -2, 0}, 0},
      {"zero axis stays while others punch", SliderTween::Set("amount", Vector3(3, 0, -1)), {3, 0, -1}, 0},
      {"x alone", SliderTween::Set("x", 1), {1, 0, 0}, 0},
      {"amount wins over x", SliderTween::Set("amount", Vector3(0, 2, 0), "x", 5), {0, 2, 0}, 0},
      {"an ease type changes nothing", SliderTween::Set("y", 1, "easetype", "linear"), {0, 1, 0}, 0},
      {"speed and islocal change nothing", SliderTween::Set("y", 1, "speed", 9, "islocal", true), {0, 1, 0}, 0},
      {"nothing given", SliderTween::Set(), {0, 0, 0}, 0},
      {"amount of another kind falls back to the axes", SliderTween::Set("amount", "hard", "z", 1), {0, 0, 1}, 1},
      {"an axis of another kind is ignored", SliderTween::Set("x", "left", "y", 1), {0, 1, 0}, 1},
  };
  for (const AmplitudeCase& c : cases) {
    SCOPED_TRACE(c.label);
    world.log().Clear();
    c.table->Set("time", 0.5f);
    const std::vector<Vector3> positions = PositionsOf(c.table);
    // This also covers the row with nothing given: a punch without amplitude still runs for its
    // full time before it ends.
    ASSERT_EQ(positions.size(), unit.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      // The run of amplitude 1 is the yardstick, and a case must show its weights times that swing
      // on the same frame. Weights (3, 0, -1) and a swing of 0.5 give an offset of (1.5, 0, -0.5).
      const float swing = unit[i].y - kStart.y;
      ExpectNear(positions[i], kStart + Vector3::Scale(c.weights, {swing, swing, swing}), 1e-4f);
    }
    ExpectNear(positions.back(), kStart, 1e-5f);
    EXPECT_EQ(Warnings(), c.warnings);
    EXPECT_EQ(Errors(), 0);
  }
}

TEST_F(PunchTweenTest, PunchesAlwaysUseTheirOwnCurve) {
  engine::GameObject& object = ObjectAt(kStart);
  SliderTween::PunchScale(object, SliderTween::Set("y", 1, "easetype", SliderTween::EaseType::easeInQuad));
  // The ease type is replaced in the stored table itself, so the caller's easeInQuad is gone from
  // there as well as from the tween. The front entry is this punch, as the test starts no other
  // tween.
  const Table table = SliderTween::tweens.front();
  EXPECT_EQ(*table->Get<SliderTween::EaseType>("easetype"), SliderTween::EaseType::punch);
  SliderTween& tween = *TweenOn(object);
  EXPECT_EQ(tween.easeType, SliderTween::EaseType::punch);
  EXPECT_EQ(SliderTweenTestPeer::ease(tween), nullptr);
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(PunchTweenTest, ShortFormsBuildTheirTables) {
  struct ShortCase {
    const char* method;
    SliderTween::Handle (*operation)(engine::GameObject&, Vector3, float);
  };
  // These operations also have a form that takes a table. The pointer type of the struct's member
  // is what selects the form with a vector and a duration here.
  const std::vector<ShortCase> cases = {
      {"position", &SliderTween::PunchPosition},
      {"rotation", &SliderTween::PunchRotation},
      {"scale", &SliderTween::PunchScale},
  };
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(c.method);
    engine::GameObject& object = ObjectAt(kStart);
    c.operation(object, Vector3(0, 2, 0), 0.25f);
    const Table table = SliderTween::tweens.front();
    EXPECT_EQ(*table->Get<std::string>("type"), "punch");
    EXPECT_EQ(*table->Get<std::string>("method"), c.method);
    EXPECT_EQ(*table->Get<float>("time"), 0.25f);
    ExpectExact(*table->Get<Vector3>("amount"), {0, 2, 0});
    RunOut(object);
    ExpectNear(object.transform().position(), kStart, 1e-5f);
    ExpectSameRotation(object.transform().rotation(), Quaternion::identity());
    ExpectExact(object.transform().localScale(), {1, 1, 1});
  }
}

TEST_F(PunchTweenTest, SpaceChoosesOwnOrWorldAxesForThePositionPunch) {
  struct SpaceCase {
    const char* label;
    Table table;
    bool ownAxes;
  };
  const Vector3 turned{0, 90, 0};
  const std::vector<SpaceCase> cases = {
      {"default space", SliderTween::Set("x", 1), true},
      {"self", SliderTween::Set("x", 1, "space", engine::Space::Self), true},
      {"world", SliderTween::Set("x", 1, "space", "World"), false},
  };
  // A yaw of 90 degrees turns the object's own right to world -z, so a swing along the wrong axes
  // is at right angles to the expected one and cannot be mistaken for it.
  const Vector3 ownRight = Quaternion::Euler(turned) * Vector3::right();
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(c.label);
    const Vector3 axis = c.ownAxes ? ownRight : Vector3::right();
    float farthest = 0;
    for (const Vector3& p : PositionsOf(c.table, turned)) {
      const Vector3 offset = p - kStart;
      // The cross product is zero when the offset is parallel to the axis, whichever way the punch
      // swings. It is also zero for an object that stays put, hence the check on the farthest
      // offset after the loop: a first crest of about 0.59 clears the bound of 0.3.
      ExpectNear(Vector3::Cross(offset, axis), {0, 0, 0}, 1e-4f);
      farthest = std::max(farthest, offset.magnitude());
    }
    EXPECT_GT(farthest, 0.3f);
  }
}

TEST_F(PunchTweenTest, WithALookTargetThePunchKeepsItsStartingAxesWhileTheObjectTurns) {
  engine::GameObject& object = ObjectAt({0, 0, 0});
  // The target lies at a yaw of 45 degrees, so the object's right leaves world x as it turns. If
  // the punch followed the current axes, part of the swing would show up in z. The 70 frames leave
  // a margin over the 60 or so of a 1 s punch.
  SliderTween::PunchPosition(object, SliderTween::Set("x", 1, "looktarget", Vector3(5, 0, 5), "time", 1));
  for (int i = 0; i < 70 && SliderTween::Count(object) > 0; ++i) {
    Frame();
    EXPECT_NEAR(object.transform().position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(object.transform().position().z, 0.0f, 1e-5f);
  }
  EXPECT_EQ(SliderTween::Count(object), 0);
  // It did turn towards the target meanwhile.
  EXPECT_GT(Quaternion::Angle(object.transform().rotation(), Quaternion::identity()), 5.0f);
  ExpectNear(object.transform().position(), {0, 0, 0}, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Rotation and scale punches

TEST_F(PunchTweenTest, ARotationPunchTurnsAboutOwnOrWorldAxesAndComesBack) {
  struct SpaceCase {
    const char* label;
    Table table;
    bool ownAxes;
  };
  // On an upright object the own and world vertical axes coincide. The tilt of 30 degrees
  // separates them, so the order of the product below matters: start * turn turns about the own
  // axes, turn * start about the world axes.
  const Vector3 tilt{30, 0, 0};
  const std::vector<SpaceCase> cases = {
      {"default space", SliderTween::Set("amount", Vector3(0, 40, 0)), true},
      {"world", SliderTween::Set("amount", Vector3(0, 40, 0), "space", engine::Space::World), false},
  };
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = ObjectAt(kStart, tilt);
    const Quaternion start = object.transform().rotation();
    const SliderTween::Handle punch = SliderTween::PunchRotation(object, c.table);
    // Several turns have been applied before the Seek, so the check fails if the offset at 0.1 is
    // added to them instead of replacing them. That offset is 40 * 2^-1 * sin(120 degrees), about
    // 17.3 degrees.
    Frames(6);
    // The turns made so far add up to the swing's offset where it stands, about the chosen
    // vertical axis.
    punch.Seek(0.1f);
    const Vector3 offset{0, SliderTweenTestPeer::punch(40, 0.1f), 0};
    ASSERT_GT(offset.y, 10.0f);
    const Quaternion turn = Quaternion::Euler(offset);
    ExpectSameRotation(object.transform().rotation(), c.ownAxes ? start * turn : turn * start);
    RunOut(object);
    ExpectSameRotation(object.transform().rotation(), start);
    ExpectExact(object.transform().position(), kStart);
  }
}

TEST_F(PunchTweenTest, AScalePunchRestoresTheStartScaleAndLoopsFromTheFirstStart) {
  CallbackRecorder& recorder = Receiver();
  engine::GameObject& object = recorder.gameObject();
  object.transform().SetLocalScale({1, 2, 1});
  SliderTween::PunchScale(object, SliderTween::Set("amount", Vector3(0.5f, -1, 0), "time", 0.25f, "looptype", "loop",
                                                   "oncomplete", "OnComplete"));
  float widest = 1;
  int completed = 0;
  for (int i = 0; i < 200 && completed < 2; ++i) {
    Frame();
    const Vector3 scale = object.transform().localScale();
    widest = std::max(widest, scale.x);
    EXPECT_EQ(scale.z, 1.0f);
    if (recorder.CountOf("OnComplete") > completed) {
      completed = recorder.CountOf("OnComplete");
      ExpectExact(scale, {1, 2, 1});
      // A change between runs is overwritten: every run swings about the first start's scale.
      object.transform().SetLocalScale({5, 5, 5});
    } else {
      // Swinging about (1, 2, 1) with 0.5 on x, the scale peaks near 1.30. A run that took (5, 5,
      // 5) as its start would exceed 1.5, and its z would no longer be 1.
      EXPECT_LT(scale.x, 1.5f);
    }
  }
  EXPECT_EQ(completed, 2);
  EXPECT_GT(widest, 1.2f);
}

// ---------------------------------------------------------------------------------------------
// Loops and ping-pong

TEST_F(PunchTweenTest, LoopAndPingPongRunsEndAtRest) {
  struct LoopCase {
    const char* label;
    TableForm operation;
    const char* looptype;
  };
  const std::vector<LoopCase> cases = {
      {"position, loop", &SliderTween::PunchPosition, "loop"},
      {"position, ping-pong", &SliderTween::PunchPosition, "pingPong"},
      {"rotation, ping-pong", &SliderTween::PunchRotation, "pingPong"},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.label);
    CallbackRecorder& recorder = Receiver();
    engine::GameObject& object = recorder.gameObject();
    object.transform().SetPosition(kStart);
    // The curve is 0 at value 0 as well as at value 1, so a ping-pong run played backwards ends at
    // rest just as a forward one does.
    c.operation(object, SliderTween::Set("amount", Vector3(0, 30, 0), "time", 0.25f, "looptype", c.looptype,
                                         "oncomplete", "OnComplete"));
    int completed = 0;
    bool moved = false;
    for (int i = 0; i < 200 && completed < 3; ++i) {
      Frame();
      // Keeps a punch that does nothing from passing. One condition serves both kinds, as a
      // position punch shows in the first half and a rotation punch in the second.
      moved = moved || !(object.transform().position() == kStart) ||
              Quaternion::Angle(object.transform().rotation(), Quaternion::identity()) > 1.0f;
      if (recorder.CountOf("OnComplete") > completed) {
        completed = recorder.CountOf("OnComplete");
        ExpectNear(object.transform().position(), kStart, 1e-4f);
        ExpectSameRotation(object.transform().rotation(), Quaternion::identity());
      }
    }
    EXPECT_EQ(completed, 3);
    EXPECT_TRUE(moved);
    // A looping punch does not end by itself, so it is stopped before the next case starts its
    // own.
    SliderTween::Stop(object);
  }
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

TEST_F(PunchTweenTest, ARigidBodyObjectIsPunchedOnlyInPhysicsSteps) {
  const std::vector<std::pair<const char*, TableForm>> cases = {
      {"position", &SliderTween::PunchPosition},
      {"rotation", &SliderTween::PunchRotation},
      {"scale", &SliderTween::PunchScale},
  };
  for (const auto& [label, operation] : cases) {
    SCOPED_TRACE(label);
    engine::GameObject& object = ObjectAt(kStart);
    object.AddComponent<engine::Rigidbody>();
    operation(object, SliderTween::Set("y", 5, "time", 0.5f));
    SliderTween& tween = *TweenOn(object);
    EXPECT_TRUE(SliderTweenTestPeer::physics(tween));

    const float fixed = world.clock().fixedDeltaTime;
    // The two half steps show that frames alone do not advance this punch: progress stays at 0
    // until a whole physics step is due and then becomes fixed / 0.5, for example 0.04 for a step
    // of 0.02 s.
    Frame(fixed * 0.5f);  // owes no physics step yet
    EXPECT_EQ(SliderTweenTestPeer::percentage(tween), 0.0f);
    Frame(fixed * 0.5f);  // owes one
    EXPECT_FLOAT_EQ(SliderTweenTestPeer::percentage(tween), fixed / 0.5f);
    // A step applies the curve at the progress reached so far and then advances it, so the first
    // step swung by punch(5, 0), which is 0. At a progress of 0.04 the swing would be about 2.8,
    // in units or degrees, far above the thresholds below.
    Frame(fixed);  // the first step with a swing
    const bool changed = !(object.transform().position() == kStart) ||
                         Quaternion::Angle(object.transform().rotation(), Quaternion::identity()) > 0.1f ||
                         !(object.transform().localScale() == Vector3::one());
    EXPECT_TRUE(changed);
    RunOut(object);
    ExpectNear(object.transform().position(), kStart, 1e-4f);
    ExpectSameRotation(object.transform().rotation(), Quaternion::identity());
    ExpectExact(object.transform().localScale(), {1, 1, 1});
  }
}

}  // namespace
