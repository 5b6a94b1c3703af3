// Tests of look tweens: LookTo turning over time to face a target, LookFrom facing it at once and
// turning back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Vector3;
using EaseType = SliderTween::EaseType;
using Peer = SliderTweenTestPeer;

// Euler angles compared on the circle.
void ExpectAngles(Vector3 actual, Vector3 expected, float tolerance = 0.05f) {
  // DeltaAngle gives the shortest way between two angles, so 359.98 against an expected 0 counts
  // as 0.02 off and passes, where a plain subtraction would fail by almost a full turn.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(engine::Mathf::DeltaAngle(actual[i], expected[i]), 0.0f, tolerance) << "axis " << i;
  }
}

// A point at a heading (degrees about y) from the origin, on the horizontal plane.
Vector3 AtHeading(float degrees) {
  // Heading 0 is +z and heading 90 is +x, hence the sine in x and the cosine in z: 10 degrees
  // gives about (0.17, 0, 0.98).
  const float r = degrees * engine::kDeg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}

class LookTweenTest : public TweenTest {
 protected:
  // Runs frames until the object carries no tween (at most `limit` frames).
  int RunToEnd(engine::GameObject& object, int limit = 600) {
    int frames = 0;
    // The limit turns a tween that never ends into a failed expectation below instead of a test
    // that hangs. Frames the caller ran beforehand are not in the returned count.
    while (frames < limit && !TweensOn(object).empty()) {
      Frame();
      ++frames;
    }
    EXPECT_TRUE(TweensOn(object).empty()) << "the tween did not end";
    return frames;
  }
};

TEST_F(LookTweenTest, AxisRestrictsTheTurnToOneAngle) {
  // From a tilt of 10 degrees, face a point up and to the right: pitch 315 (45 up), heading 90.
  struct Case {
    const char* axis;
    Vector3 expected;
  };
  // A named axis takes only its own angle from the full turn, and the other two stay at the
  // starting {10, 0, 0}. "z" changes nothing because the full turn has roll 0 as well. "w" names
  // no axis and gives the same full turn as leaving the key out.
  const Case cases[] = {
      {nullptr, {315, 90, 0}},
      {"y", {10, 90, 0}},
      {"x", {315, 0, 0}},
      {"z", {10, 0, 0}},
      {"w", {315, 90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis ? c.axis : "none");
    engine::GameObject& object = Object();
    object.transform().SetEulerAngles({10, 0, 0});
    auto table = SliderTween::Set("looktarget", Vector3(10, 10, 0), "time", 0.5f);
    if (c.axis) table->Set("axis", c.axis);
    SliderTween::LookTo(object, table);
    RunToEnd(object);
    ExpectAngles(object.transform().eulerAngles(), c.expected, 0.1f);
  }
}

TEST_F(LookTweenTest, TurnsTheShortWayAcrossZero) {
  engine::GameObject& object = Object();
  object.transform().SetEulerAngles({0, 350, 0});
  SliderTween::LookTo(object, SliderTween::Set("looktarget", AtHeading(10) * 5.0f, "time", 1.0f, "easetype",
                                               EaseType::linear));
  // A twin placed a quarter of the way stands 5 degrees up from 350, on the way to 370.
  engine::GameObject& twin = Object("Twin");
  twin.transform().SetEulerAngles({0, 350, 0});
  const SliderTween::Handle placed = SliderTween::LookTo(
      twin, SliderTween::Set("looktarget", AtHeading(10) * 5.0f, "time", 1.0f, "easetype", EaseType::linear));
  Frame();
  placed.Seek(0.25f);
  ExpectAngles(twin.transform().eulerAngles(), {0, 355, 0});
  SliderTween* tween = TweenOn(object);
  ASSERT_NE(tween, nullptr);
  // Every heading on the way lies within the 20-degree arc through 0, never round by 180.
  for (int i = 0; i < 70 && !TweensOn(object).empty(); ++i) {
    Frame();
    const float heading = object.transform().eulerAngles().y;
    // A turn the long way would pass headings such as 180 and fail here. The extra 0.1 at each end
    // allows for rounding when angles are read back from the rotation.
    EXPECT_TRUE(heading >= 349.9f || heading <= 10.1f) << heading;
  }
  // The loop above stops early once the tween is gone. These frames make sure the one-second run
  // is over before the final heading is read.
  Frames(30);
  ExpectAngles(object.transform().eulerAngles(), {0, 10, 0});
}

TEST_F(LookTweenTest, SpeedSetsTheTimeFromTheTurn) {
  engine::GameObject& object = Object();
  // The object faces heading 0 and the target lies at heading 90, so 90 degrees at 90 degrees a
  // second take 1 second. The given "time" of 5 must lose to that.
  SliderTween::LookTo(object, SliderTween::Set("looktarget", Vector3(4, 0, 0), "speed", 90.0f, "time", 5.0f));
  Frame();
  SliderTween* tween = TweenOn(object);
  ASSERT_NE(tween, nullptr);
  EXPECT_NEAR(tween->time, 1.0f, 1e-3f);
  // About 60 frames of 1/60 s, give or take the frame that completes the run.
  const int frames = RunToEnd(object) + 1;
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 63);
}

TEST_F(LookTweenTest, UnusableSpeedFallsBackToTime) {
  engine::GameObject& object = Object();
  SliderTween::LookTo(object, SliderTween::Set("looktarget", Vector3(4, 0, 0), "speed", 0.0f, "time", 2.0f));
  // A speed of 0 gives no usable duration, so the table's "time" of 2 stays in force, with a
  // single warning.
  Frame();
  EXPECT_FLOAT_EQ(TweenOn(object)->time, 2.0f);
  EXPECT_EQ(Warnings("Unsupported speed"), 1);
}

TEST_F(LookTweenTest, DefaultEasingEndsExactlyFacingTheTarget) {
  engine::GameObject& object = Object();
  SliderTween::LookTo(object, Vector3(4, 0, 0), 0.5f);
  RunToEnd(object);
  // This comparison allows only a few float steps, not the 0.05 degrees of ExpectAngles, so an
  // easing curve that stops slightly short of its end value would show.
  EXPECT_FLOAT_EQ(object.transform().eulerAngles().y, 90.0f);
}

TEST_F(LookTweenTest, UpDirectionChoosesTheRoll) {
  engine::GameObject& object = Object();
  // The target lies straight ahead, so the forward direction has nothing to change. Only the roll
  // can bring the object's own up direction round to +x.
  SliderTween::LookTo(object, SliderTween::Set("looktarget", Vector3(0, 0, 5), "up", Vector3(1, 0, 0), "time", 0.2f));
  RunToEnd(object);
  const engine::Transform& t = object.transform();
  EXPECT_NEAR(t.up().x, 1.0f, 1e-3f);
  EXPECT_NEAR(t.forward().z, 1.0f, 1e-3f);
}

TEST_F(LookTweenTest, TransformTargetIsReadWhenTheTweenStarts) {
  engine::GameObject& object = Object();
  engine::GameObject& target = Object("Target");
  target.transform().SetPosition({0, 0, 5});
  auto table = SliderTween::Set("looktarget", &target.transform(), "time", 0.3f, "delay", 0.2f);
  SliderTween::LookTo(object, table);
  // No frame has run yet: the target's position and rotation are copied into the tween's table
  // during the LookTo call itself.
  const SliderTween::Table& stored = Peer::tweenArguments(*TweenOn(object));
  ASSERT_NE(stored->Get<Vector3>("position"), nullptr);
  EXPECT_TRUE(stored->Get<Vector3>("position")->ExactlyEquals(Vector3(0, 0, 5)));
  EXPECT_NE(stored->Get<Vector3>("rotation"), nullptr);
  // Moved during the delay: the turn goes to where it is at the start.
  target.transform().SetPosition({-5, 0, 0});
  RunToEnd(object);
  // Heading 270 belongs to the moved target at (-5, 0, 0). Aiming by the stored position (0, 0, 5)
  // would have left the object at heading 0.
  ExpectAngles(object.transform().eulerAngles(), {0, 270, 0});
}

TEST_F(LookTweenTest, LocalTurnOnATurnedParentEndsFacingTheTarget) {
  engine::GameObject& parent = Object("Parent");
  parent.transform().SetEulerAngles({0, 90, 0});
  engine::GameObject& child = Object("Child");
  child.transform().SetParent(&parent.transform(), false);
  // The look target is a world point even with "islocal". Seen from the origin it lies at world
  // heading 180, which under a parent turned by 90 is a local heading of 90; the end of the test
  // checks both.
  SliderTween::LookTo(child, SliderTween::Set("looktarget", Vector3(0, 0, -5), "time", 0.3f, "islocal", true));
  Frame();
  // The first update starts from where the child already faces.
  ExpectAngles(child.transform().eulerAngles(), {0, 90, 0}, 1.0f);
  RunToEnd(child);
  ExpectAngles(child.transform().eulerAngles(), {0, 180, 0});
  ExpectAngles(child.transform().localEulerAngles(), {0, 90, 0});
}

TEST_F(LookTweenTest, MissingOrUnusableLookTargetTurnsNothing) {
  struct Case {
    const char* name;
    // When false, "looktarget" is left out of the table altogether, which is a different case from
    // a key holding an unusable value.
    bool give;
    tween::BoxedValue value;
    const char* message;
    bool isError;
    bool tweenEnds;
  };
  engine::GameObject& gone = Object("Gone");
  // The handle is boxed while the transform still exists. The object is then destroyed and a frame
  // is run, so LookTo receives a value whose transform has gone.
  const tween::BoxedValue goneHandle = tween::Box(&gone.transform());
  engine::Destroy(gone);
  Frame();
  const Case cases[] = {
      {"missing", false, {}, "  Error: LookTo needs a 'looktarget' property!", true, true},
      {"gone", true, goneHandle, "'looktarget' that is gone", true, true},
      {"text", true, std::string("there"), "Unsupported looktarget", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.log().Clear();
    engine::GameObject& object = Object();
    object.transform().SetEulerAngles({0, 30, 0});
    auto table = SliderTween::Set("time", 0.2f);
    if (c.give) table->Set("looktarget", c.value);
    SliderTween::LookTo(object, table);
    Frame();
    if (c.isError) {
      EXPECT_EQ(Errors(c.message), 1);
    } else {
      EXPECT_EQ(Warnings(c.message), 1);
    }
    // A missing or vanished target ends the tween by the first frame. An unsupported kind of value
    // only warns, and that tween runs out its 0.2 seconds without turning anything.
    EXPECT_EQ(TweensOn(object).empty(), c.tweenEnds);
    RunToEnd(object);
    ExpectAngles(object.transform().eulerAngles(), {0, 30, 0}, 1e-3f);
    EXPECT_TRUE(SliderTween::tweens.empty());
  }
}

TEST_F(LookTweenTest, LookFromFacesAtOnceThenTurnsBack) {
  engine::GameObject& object = Object();
  object.transform().SetEulerAngles({0, 20, 0});
  SliderTween::LookFrom(object, SliderTween::Set("looktarget", Vector3(5, 0, 0), "time", 2.0f, "delay", 0.5f));
  // No frame has run since the call, so the jump to heading 90 happens inside LookFrom and does
  // not wait for the delay.
  ExpectAngles(object.transform().eulerAngles(), {0, 90, 0});
  SliderTween* tween = TweenOn(object);
  ASSERT_NE(tween, nullptr);
  // What remains after the jump is an ordinary rotation back to the former angles, so the tween is
  // stored as a "rotate" "to" and not as a look.
  EXPECT_EQ(tween->type, "rotate");
  EXPECT_EQ(tween->method, "to");
  // Still facing the target through the delay, back to the former heading after the time.
  Frames(20);
  ExpectAngles(object.transform().eulerAngles(), {0, 90, 0});
  // With the 20 frames before, 110 frames have run, about 1.83 seconds. Delay and time add up to
  // 2.5 seconds, so the tween must still be there.
  Frames(30 + 60);
  EXPECT_FALSE(TweensOn(object).empty());
  RunToEnd(object);
  ExpectAngles(object.transform().eulerAngles(), {0, 20, 0});
}

TEST_F(LookTweenTest, LookFromAxisChangesOnlyThatAngleAtTheCall) {
  struct Case {
    const char* axis;
    Vector3 atCall;
  };
  // The target is 45 degrees up at heading 90, and the object starts at heading 20. "x" takes only
  // the pitch of 315, "y" only the heading, and a name that is no axis takes both.
  const Case cases[] = {{"x", {315, 20, 0}}, {"y", {0, 90, 0}}, {"z", {0, 20, 0}}, {"other", {315, 90, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    engine::GameObject& object = Object();
    object.transform().SetEulerAngles({0, 20, 0});
    SliderTween::LookFrom(object, SliderTween::Set("looktarget", Vector3(5, 5, 0), "axis", c.axis, "time", 0.2f));
    ExpectAngles(object.transform().eulerAngles(), c.atCall, 0.1f);
    RunToEnd(object);
    ExpectAngles(object.transform().eulerAngles(), {0, 20, 0}, 0.1f);
  }
}

TEST_F(LookTweenTest, LocalLookFromOnATurnedParentReturnsToTheFormerOrientation) {
  engine::GameObject& parent = Object("Parent");
  parent.transform().SetEulerAngles({0, 90, 0});
  engine::GameObject& child = Object("Child");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalEulerAngles({0, 10, 0});
  SliderTween::LookFrom(child, SliderTween::Set("looktarget", Vector3(0, 0, 5), "time", 0.2f, "islocal", true));
  // A local heading of 10 under a parent turned by 90 is world heading 100. The jump faces world
  // +z, heading 0, and the run must bring the child back to 100.
  ExpectAngles(child.transform().eulerAngles(), {0, 0, 0});
  RunToEnd(child);
  ExpectAngles(child.transform().eulerAngles(), {0, 100, 0});
}

TEST_F(LookTweenTest, ShortFormsBuildTheirTables) {
  engine::GameObject& a = Object("A");
  SliderTween::LookTo(a, Vector3(0, 0, -3), 0.4f);
  SliderTween* to = TweenOn(a);
  ASSERT_NE(to, nullptr);
  EXPECT_EQ(to->type, "look");
  EXPECT_FLOAT_EQ(to->time, 0.4f);
  engine::GameObject& b = Object("B");
  SliderTween::LookFrom(b, Vector3(0, 0, -3), 0.4f);
  ExpectAngles(b.transform().eulerAngles(), {0, 180, 0});
  // Frames advance the whole world, so b is turning back while a is being run to its end.
  RunToEnd(a);
  RunToEnd(b);
  ExpectAngles(a.transform().eulerAngles(), {0, 180, 0});
  ExpectAngles(b.transform().eulerAngles(), {0, 0, 0});
}

}  // namespace
