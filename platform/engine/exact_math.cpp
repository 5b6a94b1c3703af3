// The out-of-line functions of exact_math.h: the large sine/cosine reduction, cosines of many
// values at once, 2^x, x^y, tangent
// and the inverse functions. Everything here is IEEE double arithmetic on written-out constants
// and integer arithmetic, the same on every compiler and C library.
#include "platform/engine/exact_math.h"

#include <cmath>
#include <cstring>
#include <limits>
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif

namespace pagewheel::engine::exact {

namespace detail {

namespace {
// The bits of 2/pi in overlapping 32-bit windows, 8 bits apart: window i starts at bit 8 * (i - 3).
constexpr std::uint32_t kTwoOverPiBits[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041};
constexpr double kPiOver2To62 = 0x1.921FB54442D18p-62;  // pi / 2^63 * 2: one unit of the fixed point
}  // namespace

double ReduceLarge(std::uint32_t bits, int& n) {
  // The mantissa times the 96 bits of 2/pi that matter for this exponent, kept modulo 4 quadrants
  // as a 64-bit fixed point whose top two bits are the quadrant.
  const std::uint32_t* window = &kTwoOverPiBits[(bits >> 26) & 15];
  const int shift = static_cast<int>((bits >> 23) & 7);
  std::uint32_t mantissa = (bits & 0xffffff) | 0x800000;
  mantissa <<= shift;
  std::uint64_t high = static_cast<std::uint32_t>(mantissa * window[0]);
  const std::uint64_t middle = static_cast<std::uint64_t>(mantissa) * window[4];
  const std::uint64_t low = static_cast<std::uint64_t>(mantissa) * window[8];
  high = (low >> 32) | (high << 32);
  high += middle;
  const std::uint64_t quadrant = (high + (1ULL << 61)) >> 62;
  high -= quadrant << 62;
  n = static_cast<int>(quadrant);
  return static_cast<double>(static_cast<std::int64_t>(high)) * kPiOver2To62;
}

}  // namespace detail

namespace {

// ---- Cosines of many values ----
using namespace detail;

// Cos8 over each group of lanes: the portable vector code (scalar where there are no vectors).
void CosLanesPortable(const float* in, float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; i += kLanes) {
    float lanesIn[kLanes], lanesOut[kLanes];
    std::memcpy(lanesIn, in + i, sizeof lanesIn);
    Cos8(lanesIn, lanesOut);
    std::memcpy(out + i, lanesOut, sizeof lanesOut);
  }
}

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
// Cos8's steps written out in AVX2, four doubles a register, no FMA (fused operations would round
// differently): the reduction, both polynomials in the same order, then a blend where Cos8 selects
// by arithmetic and a flip of the sign bit where it multiplies by -1, which give the same bits.
// Lanes outside the fast range are taken again by the scalar Cos, as in Cos8.
// Cos8's two polynomials of the reduced argument r (r2 = r * r), four lanes at a time.
[[gnu::target("avx2")]] inline __m256d SinePolynomial(__m256d r, __m256d r2) {
  const SinCosConstants& p = kSinCos[0];
  const __m256d r3 = _mm256_mul_pd(r, r2);
  const __m256d s1 = _mm256_add_pd(_mm256_set1_pd(p.s2), _mm256_mul_pd(r2, _mm256_set1_pd(p.s3)));
  const __m256d r5 = _mm256_mul_pd(r3, r2);
  return _mm256_add_pd(_mm256_add_pd(r, _mm256_mul_pd(r3, _mm256_set1_pd(p.s1))), _mm256_mul_pd(r5, s1));
}
[[gnu::target("avx2")]] inline __m256d CosinePolynomial(__m256d r2) {
  const SinCosConstants& p = kSinCos[0];
  const __m256d r4 = _mm256_mul_pd(r2, r2);
  const __m256d c2 = _mm256_add_pd(_mm256_set1_pd(p.c3), _mm256_mul_pd(r2, _mm256_set1_pd(p.c4)));
  const __m256d c1 = _mm256_add_pd(_mm256_set1_pd(p.c0), _mm256_mul_pd(r2, _mm256_set1_pd(p.c1)));
  const __m256d r6 = _mm256_mul_pd(r4, r2);
  return _mm256_add_pd(_mm256_add_pd(c1, _mm256_mul_pd(r4, _mm256_set1_pd(p.c2))), _mm256_mul_pd(r6, c2));
}

[[gnu::target("avx2")]] inline __m256d CosQuad(__m128 in) {
  const SinCosConstants& p = kSinCos[0];
  const __m128i bits = _mm_castps_si128(in);
  const __m128i top = _mm_and_si128(_mm_srli_epi32(bits, 20), _mm_set1_epi32(0x7ff));
  // All ones below 120, as Cos8's (top - limit) >> 31 turned into a mask.
  const __m128i fast = _mm_srai_epi32(_mm_sub_epi32(top, _mm_set1_epi32(static_cast<int>(kTop12FastLimit))), 31);
  const __m256d x = _mm256_cvtps_pd(_mm_castsi128_ps(_mm_and_si128(bits, fast)));
  const __m128i truncated = _mm256_cvttpd_epi32(_mm256_mul_pd(x, _mm256_set1_pd(p.halfPiInverse)));
  const __m128i n = _mm_srai_epi32(_mm_add_epi32(truncated, _mm_set1_epi32(0x800000)), 24);
  const __m256d r = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_cvtepi32_pd(n), _mm256_set1_pd(p.halfPi)));
  const __m256d r2 = _mm256_mul_pd(r, r);
  // Odd quadrants take the sine; quadrants 1 and 2 negate. Each 32-bit lane's flag is widened to
  // its double's 64 bits. Where the four lanes share a parity (neighbouring tweens often share a
  // progress) only that polynomial is taken: the same value as the blend's.
  const __m128i oddLanes = _mm_sub_epi32(_mm_setzero_si128(), _mm_and_si128(n, _mm_set1_epi32(1)));
  const int parities = _mm_movemask_ps(_mm_castsi128_ps(oddLanes));
  const __m256d value = parities == 0     ? CosinePolynomial(r2)
                        : parities == 0xf ? SinePolynomial(r, r2)
                                          : _mm256_blendv_pd(CosinePolynomial(r2), SinePolynomial(r, r2),
                                                             _mm256_castsi256_pd(_mm256_cvtepi32_epi64(oddLanes)));
  const __m256i negate = _mm256_slli_epi64(
      _mm256_cvtepi32_epi64(_mm_and_si128(_mm_add_epi32(n, _mm_set1_epi32(1)), _mm_set1_epi32(2))), 62);
  return _mm256_xor_pd(value, _mm256_castsi256_pd(negate));
}

[[gnu::target("avx2")]] void CosLanesAvx2(const float* in, float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; i += kLanes) {
    const __m256 lanes = _mm256_loadu_ps(in + i);
    const __m256i top = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(lanes), 20), _mm256_set1_epi32(0x7ff));
    // Every lane below 2^-12, where Cos answers 1 without its polynomial (as at a run's start).
    const __m256i notTiny = _mm256_cmpgt_epi32(top, _mm256_set1_epi32(static_cast<int>(kTop12Tiny) - 1));
    if (_mm256_testz_si256(notTiny, notTiny)) {
      _mm256_storeu_ps(out + i, _mm256_set1_ps(1.0f));
      continue;
    }
    // Every lane below 0.75: quadrant 0, the reduction leaves each as it is, so the cosine
    // polynomial of the argument itself (Cos's first branch).
    const __m256i notSmall = _mm256_cmpgt_epi32(top, _mm256_set1_epi32(static_cast<int>(kTop12QuarterPi) - 1));
    if (_mm256_testz_si256(notSmall, notSmall)) {
      const __m256d low = _mm256_cvtps_pd(_mm256_castps256_ps128(lanes));
      const __m256d high = _mm256_cvtps_pd(_mm256_extractf128_ps(lanes, 1));
      _mm256_storeu_ps(out + i, _mm256_set_m128(_mm256_cvtpd_ps(CosinePolynomial(_mm256_mul_pd(high, high))),
                                                _mm256_cvtpd_ps(CosinePolynomial(_mm256_mul_pd(low, low)))));
      continue;
    }
    const __m128 low = _mm256_cvtpd_ps(CosQuad(_mm256_castps256_ps128(lanes)));
    const __m128 high = _mm256_cvtpd_ps(CosQuad(_mm256_extractf128_ps(lanes, 1)));
    _mm256_storeu_ps(out + i, _mm256_set_m128(high, low));
    // Lanes at or beyond 120, infinite or NaN: their top 12 bits reach the limit.
    const __m256i slow = _mm256_cmpgt_epi32(top, _mm256_set1_epi32(static_cast<int>(kTop12FastLimit) - 1));
    if (!_mm256_testz_si256(slow, slow))
      for (std::size_t k = i; k < i + kLanes; ++k)
        if (AbsTop12(in[k]) >= kTop12FastLimit) out[k] = Cos(in[k]);
  }
}

using CosLanesFunction = void (*)(const float*, float*, std::size_t);
CosLanesFunction ChooseCosLanes() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? CosLanesAvx2 : CosLanesPortable;
}
#endif

}  // namespace

void CosLanes(const float* in, float* out, std::size_t count) {
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
  static const CosLanesFunction chosen = ChooseCosLanes();
  chosen(in, out, count);
#else
  CosLanesPortable(in, out, count);
#endif
}

namespace {

// ---- 2^x in double, by a table of 2^(i/32) and a cubic ----
constexpr int kExp2TableBits = 5;
constexpr int kExp2TableSize = 1 << kExp2TableBits;
// The bits of 2^(i/32) rounded to double, less i << 47, so that adding k << 47 for k = 32 m + i
// gives 2^(m + i/32).
constexpr std::uint64_t kExp2Table[kExp2TableSize] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51,
    0x3fef72b83c7d517b, 0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1,
    0x3fef06fe0a31b715, 0x3feef1a7373aa9cb, 0x3feedea64c123422, 0x3feece086061892d,
    0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429, 0x3feea47eb03a5585,
    0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d,
    0x3feee89f995ad3ad, 0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069,
    0x3fef5818dcfba487, 0x3fef7c97337b9b5f, 0x3fefa4afa2a490da, 0x3fefd0765b6e4540};
constexpr double kExp2Shift = 0x1.8p+52 / kExp2TableSize;  // adding it rounds to a multiple of 1/32
constexpr double kExp2Cubic[3] = {0x1.c6af84b912394p-5, 0x1.ebfce50fac4f3p-3, 0x1.62e42ff0c52d6p-1};

// 2^x for |x| < 128 (and down to -150) as a double close to 1e-9 relative: enough for a float.
double Exp2Float(double x) {
  double k = x + kExp2Shift;
  const std::uint64_t ki = detail::BitCast<std::uint64_t>(k);
  k -= kExp2Shift;
  const double r = x - k;
  std::uint64_t t = kExp2Table[ki % kExp2TableSize];
  t += ki << (52 - kExp2TableBits);
  const double s = detail::BitCast<double>(t);
  const double z = kExp2Cubic[0] * r + kExp2Cubic[1];
  const double r2 = r * r;
  double y = kExp2Cubic[2] * r + 1;
  y = z * r2 + y;
  return y * s;
}

// ---- Double precision helpers to about 1e-16 relative, for the functions rounded once ----
constexpr double kLn2 = 0x1.62E42FEFA39EFp-1;
constexpr double kPi = 0x1.921FB54442D18p1;
constexpr double kHalfPi = 0x1.921FB54442D18p0;
constexpr double kSixthPi = 0x1.0C152382D7366p-1;
constexpr double kSqrt3 = 0x1.BB67AE8584CAAp0;
constexpr double kTanTwelfthPi = 0x1.126145E9ECD56p-2;  // 2 - sqrt(3)

// 2^x for a finite double whose result is a normal double: 2^m * e^(f ln 2) by its series.
double Exp2Double(double x) {
  const double m = std::floor(x + 0.5);
  const double f = (x - m) * kLn2;  // |f| <= 0.35
  double sum = 1.0, term = 1.0;
  for (int k = 1; k <= 18; ++k) {
    term = term * f / k;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(m));
}

// log2 of a positive finite double: its exponent plus 2 atanh(s) / ln 2 of the mantissa.
double Log2Double(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // m in [0.5, 1)
  if (m < 0x1.6A09E667F3BCDp-1) {       // keep m in [sqrt(1/2), sqrt(2))
    m *= 2;
    --exponent;
  }
  const double s = (m - 1) / (m + 1);  // |s| <= 0.172
  const double s2 = s * s;
  double series = 0.0;
  for (int k = 23; k >= 1; k -= 2) series = series * s2 + 1.0 / k;
  return exponent + 2 * s * series / kLn2;
}

// atan of t >= 0 (infinity included).
double AtanDouble(double t) {
  bool inverted = false;
  if (t > 1) {
    t = 1 / t;
    inverted = true;
  }
  bool shifted = false;
  if (t > kTanTwelfthPi) {
    t = (kSqrt3 * t - 1) / (kSqrt3 + t);  // atan(t) = pi/6 + atan of this
    shifted = true;
  }
  const double t2 = t * t;  // <= 0.072
  double series = 0.0;
  for (int k = 33; k >= 1; k -= 2) series = -series * t2 + 1.0 / k;
  double a = t * series;
  if (shifted) a += kSixthPi;
  return inverted ? kHalfPi - a : a;
}

// atan2 of doubles with y >= 0, x any sign, not both zero, finite.
double Atan2Double(double y, double x) {
  const double ax = std::fabs(x);
  double a = y <= ax ? AtanDouble(y / ax) : kHalfPi - AtanDouble(ax / y);
  return x < 0 || (x == 0 && std::signbit(x)) ? kPi - a : a;
}

// sin and cos of |r| <= pi/4 by their series.
void SinCosDouble(double r, double& sine, double& cosine) {
  const double r2 = r * r;
  double s = 0.0, c = 0.0;
  // Horner from the highest term: 1/(2k+1)! and 1/(2k)! alternate in sign.
  double sinTerms[11], cosTerms[11];
  double factorial = 1.0;
  for (int k = 0; k < 11; ++k) {
    cosTerms[k] = (k % 2 ? -1.0 : 1.0) / factorial;
    factorial *= (2 * k + 1);
    sinTerms[k] = (k % 2 ? -1.0 : 1.0) / factorial;
    factorial *= (2 * k + 2);
  }
  for (int k = 10; k >= 0; --k) {
    s = s * r2 + sinTerms[k];
    c = c * r2 + cosTerms[k];
  }
  sine = r * s;
  cosine = c;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool IsWholeNumber(float y) { return std::floor(y) == y; }
bool IsOddWholeNumber(float y) {
  // Floats of magnitude 2^24 and above are all even.
  return IsWholeNumber(y) && std::fabs(y) < 0x1p24f && static_cast<std::int32_t>(y) % 2 != 0;
}

}  // namespace

float Exp2(float x) {
  const std::uint32_t top = detail::AbsTop12(x);
  if (top >= 0x430) {  // |x| >= 128 or NaN
    if (detail::BitCast<std::uint32_t>(x) == detail::BitCast<std::uint32_t>(-kInfinity)) return 0.0f;
    if (top >= detail::kTop12Infinity) return x + x;
    if (x > 0.0f) return kInfinity;
    if (x <= -150.0f) return 0.0f;
  }
  return static_cast<float>(Exp2Float(x));
}

float Pow(float x, float y) {
  if (y == 0.0f || x == 1.0f) return 1.0f;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool negativeResult = std::signbit(x) && IsOddWholeNumber(y);
  const float ax = std::fabs(x);
  if (std::isinf(y)) {
    if (ax == 1.0f) return 1.0f;
    return (ax < 1.0f) == (y < 0.0f) ? kInfinity : 0.0f;
  }
  if (ax == 0.0f || std::isinf(ax)) {
    const float magnitude = (ax == 0.0f) == (y < 0.0f) ? kInfinity : 0.0f;
    return negativeResult ? -magnitude : magnitude;
  }
  if (x < 0.0f && !IsWholeNumber(y)) return kNaN;
  const double exponent = static_cast<double>(y) * Log2Double(ax);
  float magnitude;
  if (exponent >= 128.0) {
    magnitude = kInfinity;
  } else if (exponent <= -150.0) {
    magnitude = 0.0f;
  } else {
    // The result may be a subnormal float but is a normal double: one rounding, to float.
    magnitude = static_cast<float>(Exp2Double(exponent));
  }
  return negativeResult ? -magnitude : magnitude;
}

float Tan(float x) {
  const std::uint32_t top = detail::AbsTop12(x);
  if (top < detail::kTop12Tiny) return x;
  if (top >= detail::kTop12Infinity) return (x - x) / (x - x);
  int n = 0;
  double r = 0.0;
  if (top < detail::kTop12FastLimit) {
    // Three-part pi/2 for the fast range: n * part is exact for the small quadrants used here.
    constexpr double kHalfPi1 = 0x1.921FB544p0;     // 33 bits
    constexpr double kHalfPi2 = 0x1.0B4611A6p-34;   // the next 33
    constexpr double kHalfPi3 = 0x1.3198A2E037073p-69;
    const double q = static_cast<double>(x) * (2 / kPi);
    const double nearest = std::floor(q + 0.5);
    n = static_cast<int>(nearest);
    r = ((static_cast<double>(x) - nearest * kHalfPi1) - nearest * kHalfPi2) - nearest * kHalfPi3;
  } else {
    const std::uint32_t bits = detail::BitCast<std::uint32_t>(x);
    r = detail::ReduceLarge(bits, n);
    if (bits >> 31) r = -r;  // tan is odd; the quadrant parity is the same for -x
  }
  double sine = 0.0, cosine = 0.0;
  SinCosDouble(r, sine, cosine);
  return static_cast<float>((n & 1) ? -cosine / sine : sine / cosine);
}

float Asin(float x) {
  const double d = x;
  if (!(std::fabs(d) <= 1.0)) return kNaN;
  if (detail::AbsTop12(x) < detail::kTop12Tiny) return x;
  const double a = Atan2Double(std::fabs(d), std::sqrt((1 - d) * (1 + d)));
  return static_cast<float>(d < 0 ? -a : a);
}

float Acos(float x) {
  const double d = x;
  if (!(std::fabs(d) <= 1.0)) return kNaN;
  if (d == 1.0) return 0.0f;
  return static_cast<float>(Atan2Double(std::sqrt((1 - d) * (1 + d)), d));
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool negative = std::signbit(y);
  const double ay = std::fabs(static_cast<double>(y));
  const double dx = x;
  double a;
  if (ay == 0.0) {
    a = std::signbit(x) ? kPi : 0.0;
  } else if (std::isinf(ay) || std::isinf(dx)) {
    const double column = std::isinf(dx) ? (dx < 0 ? kPi : 0.0) : kHalfPi;
    a = std::isinf(ay) && std::isinf(dx) ? (dx < 0 ? 3 * kPi / 4 : kPi / 4) : column;
  } else {
    a = Atan2Double(ay, dx);
  }
  const float magnitude = static_cast<float>(a);
  return negative ? -magnitude : magnitude;
}

}  // namespace pagewheel::engine::exact
