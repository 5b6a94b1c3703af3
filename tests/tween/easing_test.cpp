// Tests of the easing curves: their ends, the documented misses and overshoots, the thresholds,
// the curve table and name lookup, and clerp across the seam.
#include "tween/easing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "tests/test_names.h"

namespace tween = pagewheel::tween;

namespace {

using tween::EaseType;
using tween::EasingCurve;

// Absolute tolerance of the end checks. The largest end used there is 10, where neighbouring
// floats lie about 9.5e-7 apart, so a curve may be off by some ten roundings. The point tests use
// a tighter bound and the exact tests none.
constexpr float kEpsilon = 1e-5f;

struct EndCase {
  EaseType type;
  float start;
  float end;
};

class CurveEnds : public testing::TestWithParam<EndCase> {};

// The null check uses ASSERT so that a type without a curve ends the test before the pointer is
// called.
TEST_P(CurveEnds, GiveStartAtZeroAndEndAtOne) {
  const EndCase c = GetParam();
  const auto curve = EasingCurve(c.type);
  ASSERT_NE(curve, nullptr);
  EXPECT_NEAR(curve(c.start, c.end, 0.0f), c.start, kEpsilon);
  EXPECT_NEAR(curve(c.start, c.end, 1.0f), c.end, kEpsilon);
}

// Builds 87 cases: 29 types, each over a rising range from zero, a rising range from a negative
// start and a falling range. The last two catch a curve that forgets to add the start or assumes
// that the end is larger. The exponential types are left out because their miss scales with the
// range: from -3 to 5 it would be 8/1024, about 0.008, far above kEpsilon.
std::vector<EndCase> AllNonExponentialCurves() {
  std::vector<EndCase> cases;
  for (int i = 0; i < 32; ++i) {
    const auto type = static_cast<EaseType>(i);
    if (type == EaseType::easeInExpo || type == EaseType::easeOutExpo || type == EaseType::easeInOutExpo)
      continue;
    cases.push_back({type, 0.0f, 1.0f});
    cases.push_back({type, -3.0f, 5.0f});
    cases.push_back({type, 10.0f, 2.0f});
  }
  return cases;
}

// Each type occurs three times and gtest needs unique test names, so both ends go into the name.
// The type's name is looked up by its enum value, so the name table must keep the order of the
// enum.
INSTANTIATE_TEST_SUITE_P(AllCurves, CurveEnds, testing::ValuesIn(AllNonExponentialCurves()),
                         [](const testing::TestParamInfo<EndCase>& info) {
                           return std::string(tween::kEaseTypeNames[static_cast<int>(info.param.type)]) +
                                  "_from_" + NumberName(info.param.start) + "_to_" + NumberName(info.param.end);
                         });

// One sample of a curve. It holds the function itself instead of an EaseType, so these cases do
// not depend on the curve table.
struct PointCase {
  const char* label;
  tween::EasingFunction curve;
  float start, end, value;
  float expected;
};

class CurvePoints : public testing::TestWithParam<PointCase> {};

// The bound is absolute, so its strictness grows with the value: at 22.5 neighbouring floats are
// about 1.9e-6 apart and only the exact float passes.
TEST_P(CurvePoints, MatchExpectedValue) {
  const PointCase c = GetParam();
  EXPECT_NEAR(c.curve(c.start, c.end, c.value), c.expected, 1e-6f) << c.label;
}

using namespace tween::easing;

// The expected values can be worked out by hand. For inQuad above 1, 10 * 1.5 * 1.5 = 22.5. For
// inOutCubic at a quarter, the doubled time is 0.5 and half its cube is 0.0625. The first bounce
// arc gives 7.5625 * 0.2 * 0.2 = 0.3025, and inBounce in the middle is 1 - 0.765625, the mirrored
// outBounce.
INSTANTIATE_TEST_SUITE_P(
    Documented, CurvePoints,
    testing::Values(
        // The exponential curves miss their ends by a power of two, exactly.
        PointCase{"inExpo at 0", easeInExpo, 0, 1, 0, 0.0009765625f},
        PointCase{"outExpo at 1", easeOutExpo, 0, 1, 1, 0.9990234375f},
        PointCase{"inOutExpo at 0", easeInOutExpo, 0, 1, 0, 0.00048828125f},
        PointCase{"inOutExpo at 1", easeInOutExpo, 0, 1, 1, 0.99951171875f},
        // Linear and spring clamp; the polynomial curves do not.
        PointCase{"linear above 1", linear, 0, 10, 1.5f, 10.0f},
        PointCase{"linear below 0", linear, 0, 10, -0.5f, 0.0f},
        PointCase{"linear middle", linear, 2, 4, 0.25f, 2.5f},
        PointCase{"spring above 1", spring, 0, 10, 2.0f, 10.0f},
        PointCase{"inQuad above 1", easeInQuad, 0, 10, 1.5f, 22.5f},
        PointCase{"outQuad middle", easeOutQuad, 0, 1, 0.5f, 0.75f},
        PointCase{"inOutQuad middle takes second branch", easeInOutQuad, 0, 1, 0.5f, 0.5f},
        PointCase{"inOutCubic quarter", easeInOutCubic, 0, 1, 0.25f, 0.0625f},
        PointCase{"inOutQuart three quarters", easeInOutQuart, 0, 1, 0.75f, 0.96875f},
        PointCase{"inOutQuint middle", easeInOutQuint, 0, 1, 0.5f, 0.5f},
        PointCase{"inSine middle", easeInSine, 0, 1, 0.5f, 0.29289323f},
        PointCase{"outSine middle", easeOutSine, 0, 1, 0.5f, 0.70710677f},
        PointCase{"inOutSine middle", easeInOutSine, 0, 1, 0.5f, 0.5f},
        PointCase{"inCirc middle", easeInCirc, 0, 1, 0.5f, 0.13397461f},
        PointCase{"inOutCirc middle", easeInOutCirc, 0, 1, 0.5f, 0.5f},
        // Back curves overshoot with 1.70158 (in-out: 2.5949094).
        PointCase{"outBack middle overshoots", easeOutBack, 0, 1, 0.5f, 1.0876975f},
        PointCase{"inBack middle dips", easeInBack, 0, 1, 0.5f, -0.0876975f},
        PointCase{"inOutBack quarter dips", easeInOutBack, 0, 1, 0.25f, -0.09968184f},
        // Bounce arcs meet 1 at each threshold.
        PointCase{"outBounce first threshold", easeOutBounce, 0, 1, 0.36363637f, 1.0f},
        PointCase{"outBounce second threshold", easeOutBounce, 0, 1, 0.72727275f, 1.0f},
        PointCase{"outBounce third threshold", easeOutBounce, 0, 1, 0.90909091f, 1.0f},
        PointCase{"outBounce first arc", easeOutBounce, 0, 1, 0.2f, 0.3025f},
        PointCase{"outBounce offset start", easeOutBounce, 5, 7, 1.0f, 7.0f},
        PointCase{"inBounce middle", easeInBounce, 0, 1, 0.5f, 0.234375f},
        PointCase{"inOutBounce middle", easeInOutBounce, 0, 1, 0.5f, 0.5f},
        // Elastic curves: exact ends, and the in-out curve is exactly half way at 0.5.
        PointCase{"inOutElastic middle", easeInOutElastic, 0, 1, 0.5f, 0.5f},
        PointCase{"outElastic near start", easeOutElastic, 0, 1, 0.075f, 1.0f},
        PointCase{"inElastic near end", easeInElastic, 0, 1, 0.925f, 0.0f}),
    LabelName());

// The values the curves are known by, to the last bit; at the second bounce threshold the third
// arc has already taken over and gives a hair below 1.
TEST(EasingExact, KnownValuesHoldToTheLastBit) {
  // These checks use EXPECT_EQ, with no tolerance, so reordering the arithmetic inside a curve can
  // fail them even when the formula stays mathematically the same.
  EXPECT_EQ(easeInExpo(0, 1, 0), 0.0009765625f);
  EXPECT_EQ(easeOutExpo(0, 1, 1), 0.9990234375f);
  EXPECT_EQ(easeInOutExpo(0, 1, 0), 0.00048828125f);
  EXPECT_EQ(easeInOutExpo(0, 1, 1), 0.99951171875f);
  EXPECT_EQ(easeOutBack(0, 1, 0.5f), 1.0876975f);
  EXPECT_EQ(easeInOutElastic(0, 1, 0.5f), 0.5f);
  EXPECT_EQ(easeOutBounce(0, 1, 0.36363637f), 1.0f);
  // The expected value is the largest float below 1. The point test for the same input accepts it
  // as 1 because the gap is only about 6e-8, so this line alone pins which arc handles the
  // threshold.
  EXPECT_EQ(easeOutBounce(0, 1, 0.72727275f), 0.99999994f);
  EXPECT_EQ(easeOutBounce(0, 1, 1.0f), 1.0f);
  // The result is not wrapped back into 0..360: the short way from 350 to 10 is +20, which gives
  // 370.
  EXPECT_EQ(clerp(350, 10, 1), 370.0f);
  EXPECT_EQ(clerp(10, 350, 1), -10.0f);
}

struct ClerpCase {
  float start, end, value;
  float expected;
};

class Clerp : public testing::TestWithParam<ClerpCase> {};

// EXPECT_FLOAT_EQ allows four float steps, scaled to the size of the numbers, so the case that
// expects 0 leaves almost no room for error.
TEST_P(Clerp, TakesTheShorterWayAcrossTheSeam) {
  const ClerpCase c = GetParam();
  EXPECT_FLOAT_EQ(clerp(c.start, c.end, c.value), c.expected);
}

// The cases sit on both sides of the half turn. A difference of exactly 180 goes direct in either
// direction, while 0 to 181 turns back by 179 and ends at -179. From 200 to 10 the value 0 must
// return the start untouched, although that pair crosses the seam. The value is part of the name
// because the same pair of angles occurs at several values.
INSTANTIATE_TEST_SUITE_P(Angles, Clerp,
                         testing::Values(ClerpCase{350, 10, 1, 370}, ClerpCase{10, 350, 1, -10},
                                         ClerpCase{350, 10, 0.5f, 360}, ClerpCase{10, 350, 0.5f, 0},
                                         ClerpCase{0, 180, 1, 180}, ClerpCase{180, 0, 1, 0},
                                         ClerpCase{0, 181, 1, -179}, ClerpCase{90, 120, 0.5f, 105},
                                         ClerpCase{200, 10, 0, 200}),
                         [](const testing::TestParamInfo<ClerpCase>& info) {
                           return NumberName(info.param.start) + "_to_" + NumberName(info.param.end) + "_at_" +
                                  NumberName(info.param.value);
                         });

TEST(EasingTable, PunchHasNoCurveAndEveryOtherTypeHasOne) {
  EXPECT_EQ(EasingCurve(EaseType::punch), nullptr);
  // Numbers just outside the enum, above and below, must give null instead of reading past the
  // table.
  EXPECT_EQ(EasingCurve(static_cast<EaseType>(33)), nullptr);
  EXPECT_EQ(EasingCurve(static_cast<EaseType>(-1)), nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_NE(EasingCurve(static_cast<EaseType>(i)), nullptr) << i;
  // Comparing addresses catches swapped table entries, which the end checks cannot see because the
  // curves share the same ends.
  EXPECT_EQ(EasingCurve(EaseType::linear), &linear);
  EXPECT_EQ(EasingCurve(EaseType::easeInOutElastic), &easeInOutElastic);
  EXPECT_EQ(EasingCurve(EaseType::easeInBounce), &easeInBounce);
}

// A curve with a shared fraction gives, through it, its own value to the last bit; the curves
// without one are the ones whose roundings a fraction cannot follow.
TEST(EasingFractions, GiveTheCurvesOwnValuesToTheLastBit) {
  // The pairs cover a unit range, a range across zero, a falling one, an empty one and one whose
  // ends differ widely in size, since rounding depends on the magnitudes.
  const float ends[][2] = {{0, 1}, {-3.5f, 12.25f}, {100, -100}, {7, 7}, {1e-3f, 5e4f}};
  int withFraction = 0;
  for (int i = 0; i < 33; ++i) {
    const auto type = static_cast<EaseType>(i);
    const tween::EasingFraction fraction = tween::EasingFractionOf(type);
    if (!fraction) continue;
    ++withFraction;
    const tween::EasingFunction curve = EasingCurve(type);
    for (const auto& pair : ends) {
      // Steps of 1/64 are exact in a float, so the input adds no rounding of its own. The range
      // runs from -0.03125 to 1.03125, a little past both ends.
      for (int step = -2; step <= 66; ++step) {
        const float v = static_cast<float>(step) / 64.0f;
        const float expected = curve(pair[0], pair[1], v);
        // The order of operations matters: span times fraction, then plus start. Another grouping
        // may round differently and break the bitwise match.
        const float viaFraction = (pair[1] - pair[0]) * fraction(v) + pair[0];
        // Outside 0..1 the circular curves have no value; both sides must agree on that too.
        const bool same = viaFraction == expected || (std::isnan(viaFraction) && std::isnan(expected));
        EXPECT_TRUE(same) << tween::kEaseTypeNames[static_cast<std::size_t>(i)] << " at " << v << ": " << viaFraction
                          << " against " << expected;
      }
    }
  }
  // Types without a fraction are skipped above, so this keeps the test from passing with hardly
  // anything compared.
  EXPECT_GE(withFraction, 10);
  EXPECT_NE(tween::EasingFractionOf(EaseType::easeInOutSine), nullptr);
  EXPECT_EQ(tween::EasingFractionOf(EaseType::spring), nullptr);
  EXPECT_EQ(tween::EasingFractionOf(EaseType::punch), nullptr);
  EXPECT_EQ(tween::EasingFractionOf(static_cast<EaseType>(40)), nullptr);
}

// The expected type counts only when found is true; for a miss the test does not look at the
// result.
struct NameCase {
  const char* text;
  bool found;
  EaseType expected;
};

class EaseNames : public testing::TestWithParam<NameCase> {};

TEST_P(EaseNames, MatchIgnoringCase) {
  const NameCase c = GetParam();
  EaseType result = EaseType::linear;
  EXPECT_EQ(tween::ParseEaseType(c.text, result), c.found) << c.text;
  if (c.found) {
    EXPECT_EQ(result, c.expected) << c.text;
  }
}

// The misses are near misses: one letter short, one letter too many, a trailing space, the empty
// text, and a name whose last letter is replaced by two bytes outside ASCII. They show that
// neither a prefix match nor trimming is accepted.
INSTANTIATE_TEST_SUITE_P(Texts, EaseNames,
                         testing::Values(NameCase{"EASEOUTBOUNCE", true, EaseType::easeOutBounce},
                                         NameCase{"easeinoutsine", true, EaseType::easeInOutSine},
                                         NameCase{"punch", true, EaseType::punch},
                                         NameCase{"Linear", true, EaseType::linear},
                                         NameCase{"easeOutBounc", false, EaseType::linear},
                                         NameCase{"", false, EaseType::linear},
                                         NameCase{"easeOutBounce ", false, EaseType::linear},
                                         NameCase{"easeInOutElasticX", false, EaseType::linear},
                                         NameCase{"easeInOutElasti\xc3\xa9", false, EaseType::linear}),
                         [](const testing::TestParamInfo<NameCase>& info) { return ReadableName(info.param.text); });

TEST(EaseNamesAll, EveryNameIsFoundAsListedInCapitalsAndInLowerCase) {
  for (std::size_t i = 0; i < tween::kEaseTypeNames.size(); ++i) {
    std::string upper(tween::kEaseTypeNames[i]), lower(tween::kEaseTypeNames[i]);
    // The cast to unsigned char is required, since toupper and tolower are undefined for negative
    // values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& text : {std::string(tween::kEaseTypeNames[i]), upper, lower}) {
      EaseType result = EaseType::linear;
      ASSERT_TRUE(tween::ParseEaseType(text, result)) << text;
      // This ties the position in the name table to the enum value, so inserting or moving an
      // entry in only one of them fails here.
      EXPECT_EQ(result, static_cast<EaseType>(i)) << text;
    }
  }
}

}  // namespace
