// Tests of the Catmull-Rom spline math: control arrays, curve points, curve length, the record.
#include "tween/kinds/cr_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Vector3;
using Points = std::vector<Vector3>;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectExactly(const Points& actual, const Points& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_TRUE(actual[i].ExactlyEquals(expected[i])) << "entry " << i;
  }
}

TEST(SplineControlPoints, ExtrapolatesOpenEndsAndBorrowsClosedOnes) {
  struct Case {
    const char* name;
    Points path;
    Points expected;
  };
  const Case cases[] = {
      {"straight two points", {{0, 0, 0}, {10, 0, 0}}, {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}}},
      {"bent three points",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
       {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 20, 0}}},
      {"closed square",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}},
       {{10, 10, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}, {10, 0, 0}}},
      // Ends closer than the position tolerance count as one point.
      {"closed within tolerance",
       {{0, 0, 0}, {5, 5, 0}, {0, 0, 0.000005f}},
       {{5, 5, 0}, {0, 0, 0}, {5, 5, 0}, {0, 0, 0.000005f}, {5, 5, 0}}},
      {"one point", {{1, 2, 3}}, {}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectExactly(tween::SplineControlPoints(c.path), c.expected);
  }
}

TEST(SplinePoint, PassesThroughEveryPointAtItsShareOfT) {
  const Points bent = tween::SplineControlPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  const Points straight = tween::SplineControlPoints({{0, 0, 0}, {10, 0, 0}});
  struct Case {
    const Points* controls;
    float t;
    Vector3 expected;
  };
  const Case cases[] = {
      {&bent, 0.0f, {0, 0, 0}},
      {&bent, 0.5f, {10, 0, 0}},
      {&bent, 1.0f, {10, 10, 0}},
      // Evenly spaced collinear controls make the curve a straight, evenly paced line.
      {&straight, 0.25f, {2.5f, 0, 0}},
      {&straight, 0.5f, {5, 0, 0}},
      // Past the end the last segment's cubic goes on.
      {&straight, 1.5f, {15, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectNear(tween::SplinePoint(*c.controls, c.t), c.expected);
  }
  // Ends are exact, not merely close.
  EXPECT_TRUE(tween::SplinePoint(bent, 1.0f).ExactlyEquals(Vector3(10, 10, 0)));
  EXPECT_TRUE(tween::SplinePoint(bent, 0.0f).ExactlyEquals(Vector3(0, 0, 0)));
}

TEST(SplinePoint, BentPathCurvesBetweenItsPoints) {
  const Points controls = tween::SplineControlPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  // A quarter of the way the first segment bows away from the straight chord.
  const Vector3 p = tween::SplinePoint(controls, 0.25f);
  EXPECT_GT(p.x, 0.0f);
  EXPECT_LT(p.x, 10.0f);
  EXPECT_LT(p.y, 0.0f);
}

TEST(SplinePoint, ClosedPathJoinsWithOneTangent) {
  const Points controls = tween::SplineControlPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  const float step = 2e-4f;
  const Vector3 leaving = (tween::SplinePoint(controls, step) - tween::SplinePoint(controls, 0.0f)).normalized();
  const Vector3 arriving = (tween::SplinePoint(controls, 1.0f) - tween::SplinePoint(controls, 1.0f - step)).normalized();
  ExpectNear(leaving, arriving, 0.01f);
  // Left open, the same loop would leave along its first side and arrive along its last.
  const Points open = tween::SplineControlPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0.1f}});
  const Vector3 openLeaving = (tween::SplinePoint(open, step) - tween::SplinePoint(open, 0.0f)).normalized();
  EXPECT_GT((openLeaving - leaving).magnitude(), 0.3f);
}

TEST(SplinePoint, ArraysTooShortOrParametersOutOfRangeStayInBounds) {
  ExpectNear(tween::SplinePoint({}, 0.5f), {0, 0, 0});
  ExpectNear(tween::SplinePoint({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 0.5f), {2, 2, 2});
  // Below 0 the first segment's cubic goes on backwards.
  ExpectNear(tween::SplinePoint(tween::SplineControlPoints({{0, 0, 0}, {10, 0, 0}}), -0.5f), {-5, 0, 0});
  const Points controls = tween::SplineControlPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  for (float t : {-1e30f, 1e30f, std::nanf(""), INFINITY}) tween::SplinePoint(controls, t);
}

TEST(SplineLength, SumsTheCurve) {
  struct Case {
    const char* name;
    Points path;
    float expected;
    float tolerance;
  };
  const Case cases[] = {
      {"straight", {{0, 0, 0}, {10, 0, 0}}, 10.0f, 1e-3f},
      // A control array measured as a path covers its extrapolated ends too.
      {"control array", {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 30.0f, 1e-3f},
      {"right angle", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 20.0f, 1.5f},
      {"one point", {{4, 4, 4}}, 0.0f, 0.0f},
      {"empty", {}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(tween::SplineLength(c.path), c.expected, c.tolerance);
  }
  // A bent curve is longer than its chord.
  EXPECT_GT(tween::SplineLength({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), 20.0f);
}

TEST(CRSpline, KeepsItsOwnCopyOfTheControlArray) {
  Points controls = tween::SplineControlPoints({{0, 0, 0}, {10, 0, 0}});
  const tween::CRSpline spline(controls);
  controls[2] = {99, 99, 99};
  ExpectNear(spline.Interp(1.0f), {10, 0, 0});
  ExpectNear(spline.Interp(0.5f), tween::SplinePoint(tween::SplineControlPoints({{0, 0, 0}, {10, 0, 0}}), 0.5f));
  ExpectNear(tween::CRSpline().Interp(0.5f), {0, 0, 0});
}

}  // namespace
