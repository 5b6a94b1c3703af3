// Float trigonometry, exponentials and powers that give the same bits on every build.
//
// The C libraries differ in the last bit of cosf, sinf, powf and the rest (glibc, libc++'s
// platforms, the WebAssembly C library), and a curve that differs by one bit makes a run hash
// differ. These are computed with IEEE basic operations only (+ - * / and sqrt, in double, rounded
// once to float) on constants written out here, so that GCC and Clang, -O0 and -O3, -march=native
// and the web build agree. The project builds with -ffp-contract=off, so nothing is fused.
//
// Cos and Sin take the same steps as glibc's cosf and sinf (a reduction by pi/2 in double and
// short polynomials in double), so they equal that library's results on every float of [-pi, pi]
// (bench/exact_math_check.cpp counts them): run hashes recorded with glibc stay. Exp2 takes glibc's
// exp2f steps too. Pow, Tan, Asin, Acos and Atan2 work in double to about 1e-16 and round once,
// which gives the correctly rounded float in all but the rarest cases.
//
// Cos and Sin are inline so that a pass over many values can inline and vectorise them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <version>
#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace pagewheel::engine::exact {

namespace detail {

// A value's bits as another type of its size: std::bit_cast, which Emscripten's libc++ lacks.
template <class To, class From>
inline To BitCast(From from) {
  static_assert(sizeof(To) == sizeof(From));
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

// One set of constants for a quadrant pair: the reduction and the two polynomials. The second set
// has the cosine polynomial negated, for quadrants 2 and 3.
struct SinCosConstants {
  double sign[4];       // the sign of the sine's reduced argument in quadrants 0..3
  double halfPiInverse;  // 2 / pi, times 2^24 so that a truncation rounds the quadrant
  double halfPi;
  double c0, c1, c2, c3, c4;  // cosine: c0 + c1 r^2 + c2 r^4 + c3 r^6 + c4 r^8
  double s1, s2, s3;          // sine: r + s1 r^3 + s2 r^5 + s3 r^7
};

inline constexpr SinCosConstants kSinCos[2] = {
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45F306DC9C883p+23, 0x1.921FB54442D18p0, 0x1p0, -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45F306DC9C883p+23, 0x1.921FB54442D18p0, -0x1p0, 0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
};

// The float's bits without the sign, top 12 bits: the coarse magnitude the ranges are chosen by.
inline std::uint32_t AbsTop12(float x) { return (BitCast<std::uint32_t>(x) >> 20) & 0x7ff; }

inline constexpr std::uint32_t kTop12QuarterPi = 0x3f4;    // |x| < 0.75
inline constexpr std::uint32_t kTop12Tiny = 0x398;         // |x| < 2^-12
inline constexpr std::uint32_t kTop12Subnormal = 0x008;    // |x| < 2^-126
inline constexpr std::uint32_t kTop12FastLimit = 0x42f;    // |x| < 120
inline constexpr std::uint32_t kTop12Infinity = 0x7f8;

// Odd (sine, n even) or even (cosine, n odd) polynomial of the reduced argument x, with x2 = x * x.
inline float SinCosPolynomial(double x, double x2, const SinCosConstants& p, int n) {
  if ((n & 1) == 0) {
    const double x3 = x * x2;
    const double s1 = p.s2 + x2 * p.s3;
    const double x5 = x3 * x2;
    const double s = x + x3 * p.s1;
    return static_cast<float>(s + x5 * s1);
  }
  const double x4 = x2 * x2;
  const double c2 = p.c3 + x2 * p.c4;
  const double c1 = p.c0 + x2 * p.c1;
  const double x6 = x4 * x2;
  const double c = c1 + x4 * p.c2;
  return static_cast<float>(c + x6 * c2);
}

// x - n * pi/2 for |x| < 120, n the nearest quadrant (halves up).
inline double ReduceFast(double x, int& n) {
  const double r = x * kSinCos[0].halfPiInverse;
  n = (static_cast<std::int32_t>(r) + 0x800000) >> 24;
  return x - n * kSinCos[0].halfPi;
}

// The reduction of a large finite float by the bits of 2/pi (exact integer arithmetic); n is the
// quadrant before the float's sign is applied.
double ReduceLarge(std::uint32_t bits, int& n);

}  // namespace detail

namespace detail {
// Sine (odd = 0) or cosine (odd = 1): cos(n pi/2 + r) is sin((n + 1) pi/2 + r), so the cosine takes
// the polynomial of the next quadrant.
template <int odd>
inline float SinOrCos(float y) {
  double x = y;
  int n = 0;
  const std::uint32_t top = AbsTop12(y);
  if (top < kTop12QuarterPi) {
    if (top < kTop12Tiny) return odd ? 1.0f : y;
    return SinCosPolynomial(x, x * x, kSinCos[0], odd);
  }
  int quadrant = 0;
  if (top < kTop12FastLimit) {
    x = ReduceFast(x, n);
    quadrant = n;
  } else if (top < kTop12Infinity) {
    const std::uint32_t bits = BitCast<std::uint32_t>(y);
    x = ReduceLarge(bits, n);  // reduces |y|: the sign moves the quadrant
    quadrant = n + static_cast<int>(bits >> 31);
  } else {
    return (y - y) / (y - y);  // NaN for infinities and NaN
  }
  const double s = kSinCos[0].sign[quadrant & 3];
  return SinCosPolynomial(x * s, x * x, kSinCos[(quadrant & 2) ? 1 : 0], n ^ odd);
}
}  // namespace detail

inline float Sin(float y) { return detail::SinOrCos<0>(y); }
inline float Cos(float y) { return detail::SinOrCos<1>(y); }

// Cos of 8 floats at once, the same bits as Cos lane by lane: one branch-free loop over the lanes
// (the reduction, both polynomials and a select), which GCC and Clang turn into vector code, for a
// pass that evaluates one curve over a run of records. Lanes at or beyond 120, infinite or NaN are
// computed as zeros there and then again by the scalar Cos.
inline constexpr int kLanes = 8;
inline void Cos8(const float (&in)[kLanes], float (&out)[kLanes]) {
  using namespace detail;
  const SinCosConstants& p = kSinCos[0];
  // The lanes' results stay in double until a second loop rounds them: with the rounding in the
  // same loop Clang leaves it scalar.
  double result[kLanes];
#if defined(__clang__) && !defined(__EMSCRIPTEN__)
  // And Clang would unroll the 8 lanes into scalar code before its loop vectoriser saw them (the
  // web build has no vector instructions to ask for). A build that runs no vectoriser (the
  // instrumented fuzz build) reports the request as failed: that is no fault here.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wpass-failed"
#pragma clang loop vectorize(enable)
#endif
  for (int i = 0; i < kLanes; ++i) {
    // Below 0.75 the quadrant is 0 and the reduction leaves x as it is, as Cos's first branch
    // uses it; below 2^-12 the polynomial rounds to 1, Cos's answer there.
    // Masks rather than conditions, which GCC would keep as branches: fast is 1 below 120.
    const std::uint32_t fast = (AbsTop12(in[i]) - kTop12FastLimit) >> 31;
    const double x = BitCast<float>(BitCast<std::uint32_t>(in[i]) & (0u - fast));
    const std::int32_t n = (static_cast<std::int32_t>(x * p.halfPiInverse) + 0x800000) >> 24;
    const double r = x - n * p.halfPi;
    const double r2 = r * r;
    const double r3 = r * r2;
    const double s1 = p.s2 + r2 * p.s3;
    const double r5 = r3 * r2;
    const double sine = (r + r3 * p.s1) + r5 * s1;
    const double r4 = r2 * r2;
    const double c2 = p.c3 + r2 * p.c4;
    const double c1 = p.c0 + r2 * p.c1;
    const double r6 = r4 * r2;
    const double cosine = (c1 + r4 * p.c2) + r6 * c2;
    // cos(n pi/2 + r) is cos r, -sin r, -cos r, sin r for n = 0..3; both polynomials are odd or
    // even, so Cos's sign and second table are a negation, which rounds symmetrically. The select
    // is arithmetic, so that the loop has no branch: value * 1 + other * 0 is value exactly, as
    // neither is zero or infinite in this range (r is 0 only for x = 0, where the cosine is taken).
    const double odd = static_cast<double>(n & 1);
    const double value = sine * odd + cosine * (1.0 - odd);
    const double sign = 1.0 - static_cast<double>((n + 1) & 2);
    result[i] = value * sign;
  }
#if defined(__clang__) && !defined(__EMSCRIPTEN__)
#pragma clang diagnostic pop
#endif
  for (int i = 0; i < kLanes; ++i) out[i] = static_cast<float>(result[i]);
  std::uint32_t slowLanes = 0;
  for (int i = 0; i < kLanes; ++i) slowLanes |= (AbsTop12(in[i]) - kTop12FastLimit) >> 31 ^ 1u;
  if (slowLanes) {
    for (int i = 0; i < kLanes; ++i) {
      if (AbsTop12(in[i]) >= kTop12FastLimit) out[i] = Cos(in[i]);
    }
  }
}

// Cos of count floats (a whole number of kLanes), Cos8 over each group of lanes: the same bits as
// Cos value by value. On x86-64 the lanes run as AVX2 code where the processor has it (chosen once,
// at the first call), as the portable vector code elsewhere; both are the same basic operations in
// the same order, with nothing fused, so every path gives the same bits.
void CosLanes(const float* in, float* out, std::size_t count);

// 2^x: +inf above 128, 0 at and below -150, subnormals rounded once.
float Exp2(float x);
// x^y with the C library's special cases (pow(x, 0) = 1, pow(1, y) = 1, negative x only for
// whole y, zeros and infinities by the sign rules).
float Pow(float x, float y);
float Tan(float x);
// NaN outside [-1, 1].
float Asin(float x);
float Acos(float x);
// The angle of (x, y) in [-pi, pi], with the signed-zero and infinity cases of atan2.
float Atan2(float y, float x);

}  // namespace pagewheel::engine::exact
