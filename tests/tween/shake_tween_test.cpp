// Tests of shake tweens: random offsets around the start value whose range shrinks with progress,
// drawn from the shared generator x, then y, then z, ending exactly on the start value.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;

namespace {

using engine::Vector3;
using Peer = SliderTweenTestPeer;

// Launches shakes, steps frames until the object carries no tween, and checks the offsets seen
// after each frame against the range still allowed at that progress. Most tests need only bounds
// and an exact return to the start, which hold for whatever numbers are drawn. Those that predict
// or repeat exact values seed the shared generator after the launch and before the first frame, so
// the shake's first draw is also the seed's first number. Other shakes running at that time would
// take numbers from the same sequence, so such tests let one shake finish before they start
// another.
class ShakeTweenTest : public TweenTest {
 protected:
  // Runs frames until the object carries no tween, giving what `read` reports after each frame.
  template <class Read>
  std::vector<Vector3> Record(engine::GameObject& object, Read read, int limit = 600) {
    // One entry per frame, including the frame in which the tween ends, so back() is the value the
    // shake leaves behind. The default limit is 600 frames, or 10 seconds at 1/60 s; reaching it
    // fails the expectation but still returns what was recorded.
    std::vector<Vector3> values;
    for (int i = 0; i < limit && !TweensOn(object).empty(); ++i) {
      Frame();
      values.push_back(read(object.transform()));
    }
    EXPECT_TRUE(TweensOn(object).empty()) << "the tween did not end";
    return values;
  }
  static Vector3 WorldPosition(const engine::Transform& t) { return t.position(); }
  static Vector3 LocalPosition(const engine::Transform& t) { return t.localPosition(); }
  static Vector3 LocalScale(const engine::Transform& t) { return t.localScale(); }
};

TEST_F(ShakeTweenTest, RangeShrinksWithProgressAndEndsExactlyAtTheStart) {
  engine::GameObject& object = Object();
  const Vector3 start{3, 4, 5};
  object.transform().SetPosition(start);
  SliderTween::ShakePosition(object, SliderTween::Set("amount", Vector3(1, 0, 0), "time", 2.0f));
  const std::vector<Vector3> positions = Record(object, WorldPosition);
  // 2 seconds at 1/60 s take 120 frames. Being fatal, it also keeps the loop's size() - 1 and the
  // final back() off an empty vector.
  ASSERT_GE(positions.size(), 120u);
  bool moved = false;
  // Leaves out the last entry, which is the exact return to the start checked at the end.
  for (std::size_t k = 0; k + 1 < positions.size(); ++k) {
    // Frame k applied at progress k / 120: the offset lies within 1 - progress.
    const float bound = 1.0f - static_cast<float>(k) / 120.0f;
    const Vector3 offset = positions[k] - start;
    EXPECT_LE(std::fabs(offset.x), bound + 1e-5f) << "frame " << k;
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_EQ(offset.z, 0.0f);
    // At frame 60 the bound is 1 - 60/120 = 0.5, so the second half may never use more than half
    // the amplitude.
    if (k >= 60) {
      EXPECT_LE(std::fabs(offset.x), 0.5f + 1e-5f);
    }
    // An object that stood still would meet every bound above, so some visible offset is required
    // too.
    moved = moved || std::fabs(offset.x) > 0.05f;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(positions.back().ExactlyEquals(start));
}

TEST_F(ShakeTweenTest, OnlyAxesWithAnAmplitudeMove) {
  struct Case {
    const char* name;
    SliderTween::Table table;
    // Largest offset allowed on each axis, always positive: a given -1 shakes within 1 to either
    // side.
    Vector3 amplitude;
  };
  const Case cases[] = {
      {"amount y only", SliderTween::Set("amount", Vector3(0, 1, 0)), {0, 1, 0}},
      {"x key alone", SliderTween::Set("x", 0.5f), {0.5f, 0, 0}},
      {"amount wins over keys", SliderTween::Set("amount", Vector3(0, 0, 2), "x", 3.0f), {0, 0, 2}},
      {"negative amplitude", SliderTween::Set("z", -1.0f), {0, 0, 1}},
      {"nothing given", SliderTween::Set(), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& object = Object();
    // Added before the launch. The case is const, but the table is reached through a pointer and
    // can still be changed.
    c.table->Set("time", 0.5f);
    SliderTween::ShakePosition(object, c.table);
    Vector3 largest;
    // The object starts at the origin, so its position is the offset itself.
    for (const Vector3& p : Record(object, WorldPosition)) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_LE(std::fabs(p[i]), c.amplitude[i] + 1e-6f) << "axis " << i;
        largest[i] = std::fmax(largest[i], std::fabs(p[i]));
      }
    }
    for (int i = 0; i < 3; ++i) {
      if (c.amplitude[i] > 0) {
        // This test does not seed the generator, so it asks only that the largest of some 30 draws
        // pass a tenth of the amplitude. Axes with no amplitude are held to 1e-6 by the check
        // above.
        EXPECT_GT(largest[i], 0.1f * c.amplitude[i]) << "axis " << i;
      }
    }
    EXPECT_TRUE(object.transform().position().ExactlyEquals(Vector3{}));
  }
}

TEST_F(ShakeTweenTest, UnusableAmplitudesAreReportedAndHoldStill) {
  struct Case {
    const char* name;
    SliderTween::Table table;
    // Null where the case expects no such message; that kind is then not checked.
    const char* error;
    const char* warning;
  };
  // The two mistakes are reported differently: an "amount" of the wrong kind is an error, an axis
  // key of the wrong kind only a warning. Either way the amplitude is zero and the object holds
  // still.
  const Case cases[] = {
      {"amount of another kind", SliderTween::Set("amount", 2.0f), "'amount' to be a Vector3", nullptr},
      {"axis key of another kind", SliderTween::Set("y", "lots"), nullptr, "Unsupported y supplied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.log().Clear();
    engine::GameObject& object = Object();
    object.transform().SetPosition({1, 1, 1});
    c.table->Set("time", 0.2f);
    SliderTween::ShakePosition(object, c.table);
    // Exact on every frame, not just at the end: a shake without amplitude still runs its full
    // time but must not disturb the position.
    for (const Vector3& p : Record(object, WorldPosition)) EXPECT_TRUE(p.ExactlyEquals(Vector3(1, 1, 1)));
    if (c.error) {
      EXPECT_EQ(Errors(c.error), 1);
    }
    if (c.warning) {
      EXPECT_EQ(Warnings(c.warning), 1);
    }
  }
}

TEST_F(ShakeTweenTest, LocalShakesStayAroundTheLocalStart) {
  struct Case {
    bool isLocal;
    // Where the child ends relative to its moved parent. A local shake returns to (1, 1, 1). A
    // world shake returns to its world start, 10 + 1 = 11 on x, which under a parent at 20 is 11 -
    // 20 = -9.
    Vector3 endLocal;
  };
  // The parent moves by (10, 0, 0) while the child shakes.
  for (const Case c : {Case{true, {1, 1, 1}}, Case{false, {-9, 1, 1}}}) {
    SCOPED_TRACE(c.isLocal);
    engine::GameObject& parent = Object("Parent");
    parent.transform().SetPosition({10, 0, 0});
    engine::GameObject& child = Object("Child");
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({1, 1, 1});
    SliderTween::ShakePosition(
        child, SliderTween::Set("amount", Vector3(0.5f, 0.5f, 0.5f), "time", 0.5f, "islocal", c.isLocal));
    // Lets the shake take its start value while the parent is still at 10; moving the parent
    // earlier would make both cases end at the same local place.
    Frame();
    parent.transform().SetPosition({20, 0, 0});
    // Local positions are recorded for the world shake as well, so both cases can be compared with
    // endLocal.
    const std::vector<Vector3> locals = Record(child, LocalPosition);
    for (std::size_t k = 0; k + 1 < locals.size(); ++k) {
      for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(locals[k][i] - c.endLocal[i]), 0.5f + 1e-4f);
    }
    EXPECT_NEAR(locals.back().x, c.endLocal.x, 1e-4f);
    EXPECT_NEAR(locals.back().y, c.endLocal.y, 1e-4f);
    EXPECT_NEAR(locals.back().z, c.endLocal.z, 1e-4f);
    // Only the local shake writes this value directly; the world one reaches it through the
    // parent's transform, where rounding may creep in.
    if (c.isLocal) {
      EXPECT_TRUE(locals.back().ExactlyEquals(c.endLocal));
    }
  }
}

TEST_F(ShakeTweenTest, OffsetsComeFromTheSharedGeneratorXThenYThenZ) {
  engine::GameObject& object = Object();
  SliderTween::ShakePosition(object, SliderTween::Set("amount", Vector3(1, 2, 3), "time", 1.0f));
  // Seeded after the launch, so nothing drawn earlier can shift the sequence the two frames use.
  engine::Random::InitState(1234);
  Frame();
  const Vector3 first = object.transform().position();
  Frame();
  const Vector3 second = object.transform().position();

  // The same seed again replays the numbers those two frames drew.
  engine::Random::InitState(1234);
  // Progress 0 draws the full range, the next update what is left after one frame.
  const float x0 = engine::Random::Range(-1.0f, 1.0f);
  // Each draw has its own statement to fix the order; C++ leaves the order of arguments inside a
  // parenthesised constructor call open.
  const float y0 = engine::Random::Range(-2.0f, 2.0f);
  const float z0 = engine::Random::Range(-3.0f, 3.0f);
  // With a time of 1 second one frame leaves 1 - 1/60, about 0.983, so the second y is drawn from
  // about -1.967 to 1.967.
  const float r = 1.0f - kFrame;
  const float x1 = engine::Random::Range(-(r * 1.0f), r * 1.0f);
  const float y1 = engine::Random::Range(-(r * 2.0f), r * 2.0f);
  const float z1 = engine::Random::Range(-(r * 3.0f), r * 3.0f);
  EXPECT_TRUE(first.ExactlyEquals(Vector3(x0, y0, z0)));
  // The tween adds up its progress itself, so its second range may differ from r by rounding; the
  // first, at progress 0, has to match exactly.
  EXPECT_NEAR(second.x, x1, 1e-6f);
  EXPECT_NEAR(second.y, y1, 1e-6f);
  EXPECT_NEAR(second.z, z1, 1e-6f);
}

TEST_F(ShakeTweenTest, SeededRunsRepeatExactly) {
  auto run = [this]() {
    engine::GameObject& object = Object();
    SliderTween::ShakeRotation(object, SliderTween::Set("amount", Vector3(5, 10, 15), "time", 0.5f));
    // Each run seeds anew, and Record has finished the first shake before the second begins, so
    // neither takes numbers from the other.
    engine::Random::InitState(99);
    return Record(object, [](const engine::Transform& t) { return t.eulerAngles(); });
  };
  const std::vector<Vector3> first = run();
  const std::vector<Vector3> second = run();
  // Fatal, as the loop uses the first run's size to index both.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t k = 0; k < first.size(); ++k) EXPECT_TRUE(first[k].ExactlyEquals(second[k])) << "frame " << k;
}

TEST_F(ShakeTweenTest, RotationOffsetsTurnAboutTheAxesOfTheSpace) {
  // A quarter turn about y moves the object's own x axis off the world's; with no turn both spaces
  // would give the same result.
  const Vector3 startAngles{0, 90, 0};
  for (const engine::Space space : {engine::Space::Self, engine::Space::World}) {
    SCOPED_TRACE(static_cast<int>(space));
    engine::GameObject& object = Object();
    object.transform().SetEulerAngles(startAngles);
    auto table = SliderTween::Set("amount", Vector3(20, 0, 0), "time", 1.0f);
    // The Self case leaves the key out and so covers the default space.
    if (space == engine::Space::World) table->Set("space", "World");
    SliderTween::ShakeRotation(object, table);
    engine::Random::InitState(5);
    Frame();
    engine::Random::InitState(5);
    // Braces evaluate their values from left to right, so x takes the seed's first number, as in
    // the shake. The empty ranges for y and z yield 0.
    const Vector3 offset{engine::Random::Range(-20.0f, 20.0f), engine::Random::Range(-0.0f, 0.0f),
                         engine::Random::Range(-0.0f, 0.0f)};
    // With a turn near zero both orders of multiplication would nearly agree and the check for the
    // wrong one would mean nothing.
    ASSERT_GT(std::fabs(offset.x), 1.0f);
    const engine::Quaternion start = engine::Quaternion::Euler(startAngles);
    const engine::Quaternion turn = engine::Quaternion::Euler(offset);
    // The right-hand factor turns first: start * turn shakes about the object's own axes, turn *
    // start about the world's.
    const engine::Quaternion expected = space == engine::Space::Self ? start * turn : turn * start;
    EXPECT_TRUE(object.transform().rotation() == expected);
    // About its own x axis the heading stays; about the world x axis it does not.
    const engine::Quaternion other = space == engine::Space::Self ? turn * start : start * turn;
    EXPECT_FALSE(object.transform().rotation() == other);
    // The angles are dropped; the call only runs the shake to its end, for the check below and so
    // that it draws nothing during the next case.
    Record(object, [](const engine::Transform& t) { return t.eulerAngles(); });
    EXPECT_TRUE(object.transform().rotation() == start);
  }
}

TEST_F(ShakeTweenTest, ScaleShakeEndsExactlyAtTheStartScale) {
  engine::GameObject& object = Object();
  const Vector3 start{2, 3, 4};
  object.transform().SetLocalScale(start);
  SliderTween::ShakeScale(object, Vector3(0.5f, 0.5f, 0.5f), 0.5f);
  const std::vector<Vector3> scales = Record(object, LocalScale);
  for (const Vector3& s : scales) {
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(s[i] - start[i]), 0.5f + 1e-5f);
  }
  // The first frame applies progress 0 with the full range, so the scale has already left its
  // start.
  EXPECT_FALSE(scales.front().ExactlyEquals(start));
  EXPECT_TRUE(scales.back().ExactlyEquals(start));
}

TEST_F(ShakeTweenTest, ShortFormsWriteTheirKinds) {
  struct Case {
    SliderTween::Handle (*launch)(engine::GameObject&, Vector3, float);
    const char* method;
  };
  const Case cases[] = {{&SliderTween::ShakePosition, "position"},
                        {&SliderTween::ShakeScale, "scale"},
                        {&SliderTween::ShakeRotation, "rotation"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    engine::GameObject& object = Object();
    c.launch(object, Vector3(1, 1, 1), 0.75f);
    SliderTween* tween = TweenOn(object);
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->type, "shake");
    EXPECT_EQ(tween->method, c.method);
    EXPECT_FLOAT_EQ(tween->time, 0.75f);
    // The short form adds no ease to its table.
    EXPECT_FALSE(Peer::tweenArguments(*tween)->Contains("easetype"));
  }
}

TEST_F(ShakeTweenTest, OverridesAnotherTweenMovingThePosition) {
  engine::GameObject& object = Object();
  SliderTween::MoveTo(object, Vector3(10, 0, 0), 2.0f);
  // Launched second, so it has to displace the move; otherwise the object would head for x = 10.
  SliderTween::ShakePosition(object, Vector3(0.1f, 0.1f, 0.1f), 0.5f);
  for (int k = 0; k < 29; ++k) {
    Frame();
    // All three axes at 0.1 give at most 0.1 * sqrt(3), about 0.173. The 29 frames stay just
    // inside the shake's 30.
    EXPECT_LE(object.transform().position().magnitude(), 0.18f) << "frame " << k;
  }
}

TEST_F(ShakeTweenTest, LookTargetTurnsTheShakingObject) {
  engine::GameObject& object = Object();
  // The target lies along +x, a heading of 90 degrees about y. The tiny amplitude hardly changes
  // that direction, and after 30 frames the shake is only half done, so the turn happens while it
  // runs.
  SliderTween::ShakePosition(object,
                             SliderTween::Set("amount", Vector3(0.01f, 0, 0), "time", 1.0f, "looktarget", Vector3(5, 0, 0)));
  Frames(30);
  EXPECT_NEAR(object.transform().eulerAngles().y, 90.0f, 2.0f);
}

TEST_F(ShakeTweenTest, RigidBodyFollowsOnPhysicsSteps) {
  engine::GameObject& object = Object();
  auto& body = object.AddComponent<engine::Rigidbody>();
  object.transform().SetPosition({1, 0, 0});
  SliderTween::ShakePosition(object, Vector3(1, 1, 1), 0.3f);
  SliderTween* tween = TweenOn(object);
  ASSERT_TRUE(Peer::physics(*tween));
  Record(object, WorldPosition);
  // Reads the body rather than the transform, so the exact return to the start must have reached
  // the physics side too.
  EXPECT_TRUE(body.position().ExactlyEquals(Vector3(1, 0, 0)));
}

}  // namespace
