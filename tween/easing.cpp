// The easing curves, written in single precision in the order of operations they are defined
// with, so results match to the last bit wherever the arithmetic allows. The eleven of the form
// c * k + s are their shapes in easing_fractions.h.
#include "tween/easing.h"
#include "tween/easing_fractions.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace pagewheel::tween {

namespace {
namespace exact = engine::exact;
using fractions::Clamp01;
using fractions::kHalfPi;
using fractions::kPi;
using fractions::Pow2;
constexpr float kTwoPi = 6.2831855f;
}  // namespace

namespace easing {

float linear(float s, float e, float v) { return fractions::Curve<fractions::Linear>(s, e, v); }

float spring(float s, float e, float v) {
  const float c = e - s;
  // The clamp keeps 1 - u from going negative, where a power with the fractional exponent 2.2 has
  // no real result.
  const float u = Clamp01(v);
  const float cube = u * u * u;
  // A sine wobble fading with (1 - u)^2.2 rides on the ramp u, and the last factor shrinks from
  // 2.2 to 1. At u = 0 the sine and the ramp are both 0, so k = 0; at u = 1 the wobble is
  // multiplied by 0 and k = 1, which lands on s + c.
  const float k = (exact::Sin(u * kPi * (2.5f * cube + 0.2f)) * exact::Pow(1.0f - u, 2.2f) + u) *
                  (1.0f + 1.2f * (1.0f - u));
  return s + c * k;
}

float easeInQuad(float s, float e, float v) {
  const float c = e - s;
  // Evaluated left to right as ((c * v) * v) + s. Squaring v first could round differently in the
  // last bit, and the same holds for the higher powers below.
  return c * v * v + s;
}

float easeOutQuad(float s, float e, float v) {
  const float c = e - s;
  return s - c * v * (v - 2.0f);
}

float easeInOutQuad(float s, float e, float v) {
  const float c = e - s;
  // w runs 0 to 2, so each half of the run gets its own unit of progress. For v = 0.25, w = 0.5
  // gives 0.125 of the change; for v = 0.75, t = 0.5 gives -0.5 * (0.5 * -1.5 - 1) = 0.875.
  const float w = v * 2.0f;
  if (w < 1.0f) return c * 0.5f * w * w + s;
  const float t = w - 1.0f;
  return c * -0.5f * (t * (t - 2.0f) - 1.0f) + s;
}

float easeInCubic(float s, float e, float v) {
  const float c = e - s;
  return c * v * v * v + s;
}

float easeOutCubic(float s, float e, float v) { return fractions::Curve<fractions::OutCubic>(s, e, v); }

float easeInOutCubic(float s, float e, float v) {
  const float c = e - s;
  const float w = v * 2.0f;
  if (w < 1.0f) return c * 0.5f * w * w * w + s;
  // Here t runs from -1 to 0, so the cube rises from -1 to 0 and the + 2 makes the half start at
  // 0.5 of the change, where the first half ended, and finish at 1.
  const float t = w - 2.0f;
  return c * 0.5f * (t * t * t + 2.0f) + s;
}

float easeInQuart(float s, float e, float v) {
  const float c = e - s;
  return c * v * v * v * v + s;
}

float easeOutQuart(float s, float e, float v) { return fractions::Curve<fractions::OutQuart>(s, e, v); }

float easeInOutQuart(float s, float e, float v) {
  const float c = e - s;
  const float w = v * 2.0f;
  if (w < 1.0f) return c * 0.5f * w * w * w * w + s;
  const float t = w - 2.0f;
  // An even power of t is positive, so the sign is flipped compared with the cubic: t = -1 gives
  // -0.5 * (1 - 2) = 0.5, and t = 0 gives 1.
  return c * -0.5f * (t * t * t * t - 2.0f) + s;
}

float easeInQuint(float s, float e, float v) {
  const float c = e - s;
  return c * v * v * v * v * v + s;
}

float easeOutQuint(float s, float e, float v) { return fractions::Curve<fractions::OutQuint>(s, e, v); }

float easeInOutQuint(float s, float e, float v) {
  const float c = e - s;
  const float w = v * 2.0f;
  if (w < 1.0f) return c * 0.5f * w * w * w * w * w + s;
  const float t = w - 2.0f;
  return c * 0.5f * (t * t * t * t * t + 2.0f) + s;
}

float easeInSine(float s, float e, float v) {
  const float c = e - s;
  return c - c * exact::Cos(v * kHalfPi) + s;
}

float easeOutSine(float s, float e, float v) { return fractions::Curve<fractions::OutSine>(s, e, v); }

float easeInOutSine(float s, float e, float v) { return fractions::Curve<fractions::InOutSine>(s, e, v); }

float easeInExpo(float s, float e, float v) { return fractions::Curve<fractions::InExpo>(s, e, v); }

float easeOutExpo(float s, float e, float v) { return fractions::Curve<fractions::OutExpo>(s, e, v); }

float easeInOutExpo(float s, float e, float v) { return fractions::Curve<fractions::InOutExpo>(s, e, v); }

float easeInCirc(float s, float e, float v) { return fractions::Curve<fractions::InCirc>(s, e, v); }

float easeOutCirc(float s, float e, float v) { return fractions::Curve<fractions::OutCirc>(s, e, v); }

float easeInOutCirc(float s, float e, float v) {
  const float c = e - s;
  const float w = v * 2.0f;
  // The roots stay real only for v from -0.5 to 1.5; beyond that the argument is negative and the
  // result is NaN.
  if (w < 1.0f) return c * -0.5f * (std::sqrt(1.0f - w * w) - 1.0f) + s;
  const float t = w - 2.0f;
  return c * 0.5f * (std::sqrt(1.0f - t * t) + 1.0f) + s;
}

float easeOutBounce(float s, float e, float v) {
  const float c = e - s;
  float k;
  // Four parabolas of the same steepness, split at 1/2.75, 2/2.75 and 2.5/2.75. The first climbs
  // from 0 to 1; the others dip to 0.75, 0.9375 and 0.984375 at their midpoints and return to 1 at
  // their edges. For v = 0.5, t is about -0.04545 and k = 0.015625 + 0.75 = 0.765625.
  if (v < 0.36363637f) {
    k = 7.5625f * v * v;
  } else if (v < 0.72727275f) {
    const float t = v - 0.54545456f;
    k = 7.5625f * t * t + 0.75f;
  } else if (v < 0.90909091f) {
    const float t = v - 0.8181818f;
    k = 7.5625f * t * t + 0.9375f;
  } else {
    const float t = v - 0.95454544f;
    k = 7.5625f * t * t + 0.984375f;
  }
  return c * k + s;
}

float easeInBounce(float s, float e, float v) {
  const float c = e - s;
  // Runs the out curve backwards and subtracts it from the change. Passing 0 and c as its ends
  // yields a bare offset, so s is added once: v = 0.5 gives 1 - 0.765625 = 0.234375 of the change.
  return c - easeOutBounce(0.0f, c, 1.0f - v) + s;
}

float easeInOutBounce(float s, float e, float v) {
  const float c = e - s;
  // The first half is the in bounce at double speed and half height, the second the out bounce
  // raised by half the change; both give 0.5 at the middle.
  if (v < 0.5f) return (c - easeOutBounce(0.0f, c, 1.0f - v * 2.0f)) * 0.5f + s;
  return easeOutBounce(0.0f, c, v * 2.0f - 1.0f) * 0.5f + c * 0.5f + s;
}

float easeInBack(float s, float e, float v) {
  const float c = e - s;
  // The two constants differ by 1, so the curve ends at exactly the full change. The bracket is
  // negative until v is about 0.63, which pulls the value behind s first: v = 0.5 gives about
  // -0.088 of the change.
  return c * v * v * (2.70158f * v - 1.70158f) + s;
}

float easeOutBack(float s, float e, float v) {
  const float c = e - s;
  const float t = v - 1.0f;
  return c * (t * t * (2.70158f * t + 1.70158f) + 1.0f) + s;
}

float easeInOutBack(float s, float e, float v) {
  const float c = e - s;
  const float w = v * 2.0f;
  if (w < 1.0f) return c * 0.5f * (w * w * (3.5949094f * w - 2.5949094f)) + s;
  const float t = w - 2.0f;
  return c * 0.5f * (t * t * (3.5949094f * t + 2.5949094f) + 2.0f) + s;
}

// Elastic curves: period 0.3, phase shift a quarter period, amplitude equal to the change.
float easeInElastic(float s, float e, float v) {
  const float c = e - s;
  // The envelope is still 2^-10 here and the sine about -0.5, so without this exit the curve would
  // start c / 2048 away from s.
  if (v == 0.0f) return s;
  if (v == 1.0f) return c + s;
  const float t = v - 1.0f;
  return s + c * Pow2(10.0f * t) * exact::Sin((t - 0.075f) * -kTwoPi / 0.3f);
}

float easeOutElastic(float s, float e, float v) {
  const float c = e - s;
  if (v == 0.0f) return s;
  // Without this exit the leftover swing would end the run about c / 2048 past the target.
  if (v == 1.0f) return c + s;
  return c + c * Pow2(-10.0f * v) * exact::Sin((v - 0.075f) * kTwoPi / 0.3f) + s;
}

float easeInOutElastic(float s, float e, float v) {
  const float c = e - s;
  if (v == 0.0f) return s;
  const float w = v * 2.0f;
  if (w == 2.0f) return c + s;
  const float t = w - 1.0f;
  // The halves meet at w = 1: with t = 0 the sine is 1 here and -1 in the line below, and both
  // come to half the change.
  if (w < 1.0f) return s + c * Pow2(10.0f * t) * exact::Sin((t - 0.075f) * -kTwoPi / 0.3f) * 0.5f;
  return c + c * Pow2(-10.0f * t) * exact::Sin((t - 0.075f) * kTwoPi / 0.3f) * 0.5f + s;
}

// Interpolates degrees the short way round, adding one full turn at most, so s and e should lie
// within 360 of each other. The result is not wrapped: 350 to 10 moves by +20 and ends at 370,
// while 10 to 350 ends at -10.
float clerp(float s, float e, float v) {
  const float d = e - s;
  if (d < -180.0f) return s + ((360.0f - s) + e) * v;
  if (d > 180.0f) return s - ((360.0f - e) + s) * v;
  return s + d * v;
}

// About 3 1/3 swings over the run (period 0.3 of the progress), the envelope falling to 2^-10.
float punch(float amplitude, float value) {
  // The result is an offset around zero, not a value between two ends. At value = 1 the sine is
  // not at a zero crossing, so the exit is what brings the offset fully back to rest.
  if (value == 0.0f || value == 1.0f) return 0.0f;
  return (exact::Exp2(-10.0f * value) * amplitude) * exact::Sin((value * 6.2831855f) / 0.3f);
}

}  // namespace easing

// Position is the EaseType value: the name index casts it straight to the enum, so the order must
// match the enum and kCurves. Name lengths must stay within kShortest and kLongest.
const std::array<std::string_view, 33> kEaseTypeNames = {
    "easeInQuad",     "easeOutQuad",    "easeInOutQuad",    "easeInCubic",    "easeOutCubic",
    "easeInOutCubic", "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint",
    "easeOutQuint",   "easeInOutQuint", "easeInSine",       "easeOutSine",    "easeInOutSine",
    "easeInExpo",     "easeOutExpo",    "easeInOutExpo",    "easeInCirc",     "easeOutCirc",
    "easeInOutCirc",  "linear",         "spring",           "easeInBounce",   "easeOutBounce",
    "easeInOutBounce", "easeInBack",    "easeOutBack",      "easeInOutBack",  "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

namespace {
// Indexed by EaseType value; `punch` has no curve.
constexpr std::array<EasingFunction, 33> kCurves = {
    easing::easeInQuad,      easing::easeOutQuad,    easing::easeInOutQuad,  easing::easeInCubic,
    easing::easeOutCubic,    easing::easeInOutCubic, easing::easeInQuart,    easing::easeOutQuart,
    easing::easeInOutQuart,  easing::easeInQuint,    easing::easeOutQuint,   easing::easeInOutQuint,
    easing::easeInSine,      easing::easeOutSine,    easing::easeInOutSine,  easing::easeInExpo,
    easing::easeOutExpo,     easing::easeInOutExpo,  easing::easeInCirc,     easing::easeOutCirc,
    easing::easeInOutCirc,   easing::linear,         easing::spring,         easing::easeInBounce,
    easing::easeOutBounce,   easing::easeInOutBounce, easing::easeInBack,    easing::easeOutBack,
    easing::easeInOutBack,   easing::easeInElastic,  easing::easeOutElastic, easing::easeInOutElastic,
    nullptr,
};

// Indexed by EaseType value.
constexpr std::array<EasingFraction, 33> kFractions = [] {
  // Filled at compile time: Dispatch calls the first lambda with a fraction type, whose evaluator
  // address is stored, or the second, which leaves a null entry.
  std::array<EasingFraction, 33> table{};
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = fractions::Dispatch(
        static_cast<EaseType>(i), []<class Fraction>(Fraction) -> EasingFraction { return &fractions::Of<Fraction>; },
        []() -> EasingFraction { return nullptr; });
  return table;
}();

// The ease types by name, letters folded to lower case: open addressing over the length and a
// few letters, built once, so a name is found with one compare in any letter case.
class EaseNameIndex {
 public:
  // Places each name at its home slot or the next free one after it. With 33 names in 128 slots
  // there is always a free slot, which is what ends the probing here and in Find.
  EaseNameIndex() {
    slots_.fill(kFree);
    for (std::size_t i = 0; i < kEaseTypeNames.size(); ++i) {
      const std::string_view name = kEaseTypeNames[i];
      // Rows carry no terminator, since a 16-letter name such as easeInOutElastic fills its row;
      // comparisons go by length.
      for (std::size_t j = 0; j < name.size(); ++j) folded_[i][j] = Lower(name[j]);
      std::size_t slot = Home(name);
      while (slots_[slot] != kFree) slot = (slot + 1) & kMask;
      slots_[slot] = static_cast<std::uint8_t>(i);
    }
  }
  // On failure result is left untouched.
  bool Find(std::string_view text, EaseType& result) const {
    // Must come before Home, which reads text[4] and text[n - 3] unchecked.
    if (text.size() < kShortest || text.size() > kLongest) return false;
    for (std::size_t slot = Home(text);; slot = (slot + 1) & kMask) {
      const std::uint8_t index = slots_[slot];
      // A free slot ends the chain, because insertion would have used it before going further.
      if (index == kFree) return false;
      // Names are most often written as they are listed: those match without folding letters.
      if (kEaseTypeNames[index] == text ||
          (kEaseTypeNames[index].size() == text.size() && SameFolded(text, folded_[index]))) {
        result = static_cast<EaseType>(index);
        return true;
      }
    }
  }

 private:
  static constexpr std::uint8_t kFree = 0xFF;
  // One less than a power of two, so the mask also wraps a probe from slot 127 to 0.
  static constexpr std::size_t kMask = 127;
  static constexpr std::size_t kShortest = 5;
  static constexpr std::size_t kLongest = 16;
  // Names are plain ASCII words: folding A-Z by hand is what the C library does, without its call.
  static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  // Expects equal lengths, checked by the caller; only text is folded, as the stored row already
  // is.
  static bool SameFolded(std::string_view text, const char* folded) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (Lower(text[i]) != folded[i]) return false;
    return true;
  }
  // Setting bit 5 folds the letters (and moves some other bytes, which only costs a probe).
  static std::size_t Home(std::string_view text) {
    // The cast to unsigned char keeps bytes above 127 from turning into huge sign-extended values.
    const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(text[i]) | 0x20u); };
    const std::size_t n = text.size();
    // For "punch", n = 5 and the sum is 305 + 728 + 3224 + 1870 + 110 = 6237, which masks to slot
    // 93.
    return (n * 61 + at(4) * 7 + at(n - 1) * 31 + at(n - 3) * 17 + at(n / 2)) & kMask;
  }
  std::array<std::uint8_t, kMask + 1> slots_{};
  char folded_[33][kLongest] = {};
};
}  // namespace

// Null means either a value outside the table or `punch`, so callers must check before calling the
// result.
EasingFunction EasingCurve(EaseType type) {
  const auto index = static_cast<std::int32_t>(type);
  if (index < 0 || index >= static_cast<std::int32_t>(kCurves.size())) return nullptr;
  return kCurves[static_cast<std::size_t>(index)];
}

EasingFraction EasingFractionOf(EaseType type) {
  const auto index = static_cast<std::int32_t>(type);
  if (index < 0 || index >= static_cast<std::int32_t>(kFractions.size())) return nullptr;
  return kFractions[static_cast<std::size_t>(index)];
}

bool ParseEaseType(std::string_view text, EaseType& result) {
  // Built on the first call, with initialisation that C++ makes thread-safe; later calls only read
  // it.
  static const EaseNameIndex index;
  return index.Find(text, result);
}

}  // namespace pagewheel::tween
