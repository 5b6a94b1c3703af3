// The exact functions: special values, the ends of their ranges, and samples of the curves' ranges
// against the C library (bit for bit where the C library is glibc, whose cosf, sinf and exp2f they
// follow; within one unit in the last place elsewhere).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/exact_math.h"

namespace exact = pagewheel::engine::exact;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159274f;

std::uint32_t Bits(float f) { return exact::detail::BitCast<std::uint32_t>(f); }

// Equal bits, any NaN equal to any NaN: the sign of zero counts.
void ExpectSameBits(float actual, float expected, const char* what, float input) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << "(" << std::hexfloat << input << ") = " << actual;
  } else {
    EXPECT_EQ(Bits(actual), Bits(expected)) << what << "(" << std::hexfloat << input << ") = " << actual
                                            << ", expected " << expected;
  }
}

std::int64_t Ordinal(float f) {
  const std::int64_t magnitude = Bits(f) & 0x7fffffff;
  return (Bits(f) >> 31) ? -magnitude : magnitude;
}

// Steps of a sample: about `count` floats spread evenly over [low, high].
template <class Check>
void ForSample(float low, float high, int count, Check check) {
  const float step = (high - low) / static_cast<float>(count);
  for (int i = 0; i <= count; ++i) check(low + step * static_cast<float>(i));
}

struct Case {
  const char* what;
  float (*function)(float);
  float input, expected;
};
}  // namespace

TEST(ExactMath, SpecialValuesAndRangeEnds) {
  const Case cases[] = {
      // Signed zeros, the tiny range that returns its input (or 1), infinities and NaN.
      {"Cos", exact::Cos, 0.0f, 1.0f},
      {"Cos", exact::Cos, -0.0f, 1.0f},
      {"Cos", exact::Cos, 0x1p-13f, 1.0f},
      {"Cos", exact::Cos, kInf, kNaN},
      {"Cos", exact::Cos, kNaN, kNaN},
      {"Sin", exact::Sin, -0.0f, -0.0f},
      {"Sin", exact::Sin, 0x1p-13f, 0x1p-13f},
      {"Sin", exact::Sin, -kInf, kNaN},
      // The ends of [-pi, pi] and the edges where the method changes (0.75, 120), all as glibc.
      {"Cos", exact::Cos, kPi, -1.0f},
      {"Cos", exact::Cos, -kPi, -1.0f},
      {"Sin", exact::Sin, kPi, -0x1.777a5cp-24f},
      {"Sin", exact::Sin, -kPi, 0x1.777a5cp-24f},
      {"Cos", exact::Cos, 1.5707964f, -0x1.777a5cp-25f},
      {"Cos", exact::Cos, 0.75f, 0x1.769fecp-1f},
      {"Cos", exact::Cos, 0x1.7ffffcp-1f, 0x1.769ffp-1f},
      {"Sin", exact::Sin, 120.0f, 0x1.2945dep-1f},
      {"Sin", exact::Sin, 0x1.dffffep+6f, 0x1.29450ep-1f},
      {"Cos", exact::Cos, 1e6f, 0x1.df9dfap-1f},
      {"Sin", exact::Sin, -1e6f, 0x1.6664b2p-2f},
      {"Cos", exact::Cos, 1e30f, -0x1.392444p-1f},
      // 2^x: exact powers, the subnormal and overflow ends.
      {"Exp2", exact::Exp2, -1.0f, 0.5f},
      {"Exp2", exact::Exp2, -10.0f, 0x1p-10f},
      {"Exp2", exact::Exp2, 0.5f, 0x1.6a09e6p+0f},
      {"Exp2", exact::Exp2, -149.0f, 0x1p-149f},
      {"Exp2", exact::Exp2, -126.5f, 0x1.6a09e8p-127f},
      {"Exp2", exact::Exp2, -150.0f, 0.0f},
      {"Exp2", exact::Exp2, 0x1.fffffep+6f, 0x1.ffff4ep+127f},
      {"Exp2", exact::Exp2, 128.0f, kInf},
      {"Exp2", exact::Exp2, -kInf, 0.0f},
      {"Exp2", exact::Exp2, kInf, kInf},
      {"Exp2", exact::Exp2, kNaN, kNaN},
      // Tangent: odd, and correctly rounded next to pi/2 (22877332.4 rounds to 22877332).
      {"Tan", exact::Tan, -0.0f, -0.0f},
      {"Tan", exact::Tan, 0.75f, 0x1.dcfa36p-1f},
      {"Tan", exact::Tan, 1.5707964f, -0x1.5d1494p+24f},
      {"Tan", exact::Tan, kInf, kNaN},
      // The inverse functions at the ends of [-1, 1] and outside it.
      {"Asin", exact::Asin, 1.0f, 1.5707964f},
      {"Asin", exact::Asin, -1.0f, -1.5707964f},
      {"Asin", exact::Asin, -0.0f, -0.0f},
      {"Asin", exact::Asin, 0.5f, 0x1.0c1524p-1f},
      {"Asin", exact::Asin, 1.0000001f, kNaN},
      {"Acos", exact::Acos, 1.0f, 0.0f},
      {"Acos", exact::Acos, -1.0f, kPi},
      {"Acos", exact::Acos, 0.0f, 1.5707964f},
      {"Acos", exact::Acos, -0.5f, 0x1.0c1524p+1f},
      {"Acos", exact::Acos, -1.5f, kNaN},
  };
  for (const Case& c : cases) ExpectSameBits(c.function(c.input), c.expected, c.what, c.input);
}

TEST(ExactMath, PowAndAtan2FollowTheSignRules) {
  struct Pair {
    float a, b, expected;
  };
  const Pair powers[] = {
      {0.5f, 2.2f, 0x1.bdb8ccp-3f}, {2.0f, 10.0f, 1024.0f},  {-2.0f, 3.0f, -8.0f},    {-2.0f, 2.0f, 4.0f},
      {10.0f, -2.0f, 0.01f},        {0.0f, 2.2f, 0.0f},       {-0.0f, 3.0f, -0.0f},    {0.0f, -1.0f, kInf},
      {-0.0f, -3.0f, -kInf},        {kNaN, 0.0f, 1.0f},       {1.0f, kNaN, 1.0f},      {-2.0f, 0.5f, kNaN},
      {0.5f, kInf, 0.0f},           {0.5f, -kInf, kInf},      {-1.0f, kInf, 1.0f},     {kInf, -1.0f, 0.0f},
      {-kInf, 3.0f, -kInf},         {2.0f, 200.0f, kInf},     {2.0f, -200.0f, 0.0f},   {0x1.72ad1p-63f, 2.2f, 0x1.7d4p-138f},
  };
  for (const Pair& p : powers) ExpectSameBits(exact::Pow(p.a, p.b), p.expected, "Pow", p.a);
  const Pair angles[] = {  // y, x, atan2(y, x)
      {0.0f, 1.0f, 0.0f},        {-0.0f, 1.0f, -0.0f},       {0.0f, -1.0f, kPi},         {-0.0f, -0.0f, -kPi},
      {0.0f, 0.0f, 0.0f},        {1.0f, 0.0f, 1.5707964f},   {-1.0f, -0.0f, -1.5707964f}, {1.0f, 1.0f, 0x1.921fb6p-1f},
      {-1.0f, -2.0f, -0x1.56c6e8p+1f}, {3.0f, 0.5f, 0x1.67d886p+0f}, {kInf, kInf, 0x1.921fb6p-1f},
      {-kInf, -kInf, -0x1.2d97c8p+1f}, {1.0f, -kInf, kPi},   {1.0f, kInf, 0.0f},         {kNaN, 1.0f, kNaN},
  };
  for (const Pair& p : angles) ExpectSameBits(exact::Atan2(p.a, p.b), p.expected, "Atan2", p.a);
}

TEST(ExactMath, SineAndCosineAreOddAndEven) {
  ForSample(0.0f, 50.0f, 20000, [](float x) {
    ExpectSameBits(exact::Sin(-x), -exact::Sin(x), "Sin", -x);
    ExpectSameBits(exact::Cos(-x), exact::Cos(x), "Cos", -x);
  });
}

// A sample of each curve's range against the C library: equal bits where the method is glibc's
// and the C library is glibc, within one unit in the last place for the rest (and elsewhere).
TEST(ExactMath, MatchesTheCLibraryOnASample) {
#if defined(__GLIBC__)
  constexpr bool kSameMethod = true;
#else
  constexpr bool kSameMethod = false;
#endif
  auto withinOneUlp = [](float a, float b, const char* what, float x) {
    EXPECT_LE(std::abs(Ordinal(a) - Ordinal(b)), 1) << what << "(" << std::hexfloat << x << ") = " << a << ", library " << b;
  };
  auto compare = [&](float a, float b, const char* what, float x, bool sameMethod) {
    if (sameMethod) ExpectSameBits(a, b, what, x); else withinOneUlp(a, b, what, x);
  };
  ForSample(-kPi, kPi, 100000, [&](float x) {
    compare(exact::Cos(x), std::cos(x), "Cos", x, kSameMethod);
    compare(exact::Sin(x), std::sin(x), "Sin", x, kSameMethod);
  });
  ForSample(-150.0f, 128.0f, 100000, [&](float x) { compare(exact::Exp2(x), std::exp2(x), "Exp2", x, kSameMethod); });
  ForSample(0.0f, 1.0f, 20000, [&](float x) {
    withinOneUlp(exact::Pow(x, 2.2f), std::pow(x, 2.2f), "Pow", x);
    withinOneUlp(exact::Asin(x), std::asin(x), "Asin", x);
    withinOneUlp(exact::Acos(-x), std::acos(-x), "Acos", -x);
  });
  ForSample(-1.5f, 1.5f, 20000, [&](float x) { withinOneUlp(exact::Tan(x), std::tan(x), "Tan", x); });
  ForSample(-4.0f, 4.0f, 20000, [&](float x) {
    withinOneUlp(exact::Atan2(x, 0.75f), std::atan2(x, 0.75f), "Atan2", x);
    withinOneUlp(exact::Atan2(-0.6f, x), std::atan2(-0.6f, x), "Atan2", x);
  });
}

// The 8-lane cosine, and the cosines of many lanes (AVX2 code where the processor has it), are
// the scalar one lane by lane, lanes past its fast range (large, infinite, NaN) among them.
TEST(ExactMath, Cos8EqualsCosInEveryLane) {
  auto expectLanes = [](const float (&in)[exact::kLanes]) {
    float out[exact::kLanes];
    exact::Cos8(in, out);
    for (int i = 0; i < exact::kLanes; ++i) ExpectSameBits(out[i], exact::Cos(in[i]), "Cos8", in[i]);
    exact::CosLanes(in, out, exact::kLanes);
    for (int i = 0; i < exact::kLanes; ++i) ExpectSameBits(out[i], exact::Cos(in[i]), "CosLanes", in[i]);
  };
  expectLanes({0.0f, -0.0f, 0x1p-13f, 0.75f, -kPi, kPi, 1.5707964f, 119.99999f});
  expectLanes({120.0f, 0.5f, -kInf, 2.0f, kNaN, -3.0f, 1e30f, 0x1p-149f});
  // Four lanes of odd quadrants together, which take the sine polynomial alone; eight below
  // 0.75 (some below 2^-12), and eight below 2^-12, which take the cosine's shorter ways.
  expectLanes({1.0f, 1.5f, -2.0f, 2.2f, 4.0f, 5.0f, -4.5f, 4.2f});
  expectLanes({0.5f, -0.74f, 0x1p-13f, 0.0f, 0.3f, -0x1p-20f, 0.7499f, 0.125f});
  expectLanes({0x1p-13f, -0x1p-13f, 0.0f, -0.0f, 0x1p-149f, 0x1p-30f, -0x1p-126f, 0x1.fffffep-13f});
  ForSample(-130.0f, 130.0f, 40000, [&](float x) {
    expectLanes({x, -x, x * 0.5f, x * 0.25f, x + 1.0f, x - 1.0f, x * 0.75f, x * 0.125f});
  });
}
