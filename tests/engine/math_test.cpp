// Euler conversion, look rotation and the smoothing step.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

using namespace pagewheel::engine;

namespace {
// Checks the rotations by what they do to axis vectors and by the angles they read back as, then
// the smoothing by running it over many frames. Vectors are compared per component within a
// tolerance, because the trigonometry rounds.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Euler, RoundTripsAndReadsBackInZeroTo360) {
  struct Case { Vector3 in, out; };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},   {{0, 360, 0}, {0, 0, 0}},       {{45, 200, 350}, {45, 200, 350}},
      {{0, 0, -180}, {0, 0, 180}},  {{80, 10, 5}, {80, 10, 5}},
  };
  for (const Case& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    ExpectNear(e, c.out);
    // Catches what the tolerance above lets through: -0.0001 is near enough to 0 but lies outside
    // the range.
    EXPECT_GE(e.x, 0); EXPECT_LT(e.x, 360);
    EXPECT_GE(e.y, 0); EXPECT_LT(e.y, 360);
    EXPECT_GE(e.z, 0); EXPECT_LT(e.z, 360);
  }
}

TEST(Euler, AppliesZThenXThenY) {
  // Forward turned 90 about Y points right; a Z turn first leaves forward alone.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  // Rz(90) then Rx(90): right -> up -> forward.
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward());
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  // The right-hand factor of a product acts first, so this reads as Z, then X, then Y.
  const Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
  EXPECT_TRUE(q == composed);
}

TEST(Quaternion, LookRotationPointsForwardAtTarget) {
  const Vector3 direction = Vector3{1, 2, 3}.normalized();
  ExpectNear(Quaternion::LookRotation(direction) * Vector3::forward(), direction);
  ExpectNear(Quaternion::LookRotation(Vector3::right()).eulerAngles(), {0, 90, 0});
  // Parallel to up still gives a valid rotation.
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Vector3, EqualityIsApproximate) {
  EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1, 2, 3.000005f}));
  EXPECT_FALSE((Vector3{1, 2, 3} == Vector3{1, 2, 3.0001f}));
}

TEST(SmoothDamp, ApproachesWithoutOvershoot) {
  float velocity = 0;
  float value = 0;
  // The velocity is carried from call to call by reference. 200 frames of 1/60 s make 3.3 s, some
  // 33 times the smoothing time.
  for (int i = 0; i < 200; ++i) value = Mathf::SmoothDamp(value, 10, velocity, 0.1f, kInfinity, 1.0f / 60);
  EXPECT_NEAR(value, 10, 1e-3f);
  // Without this reset, speed left from the loop would feed into the single step.
  velocity = 0;
  const float oneStep = Mathf::SmoothDamp(0, 10, velocity, 0.05f, kInfinity, 1.0f / 60);
  EXPECT_GT(oneStep, 0);
  EXPECT_LT(oneStep, 10);
  // The shorter way wins: from 350 up through 0 to 10 is +20, not -340.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
}
