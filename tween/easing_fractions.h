// The eased fraction k of each curve that has the form (end - start) * k + start: the same
// single-precision operations on the progress as the curve itself, so a value through the fraction
// is the curve's own value to the last bit, and one evaluation serves every axis of a step.
// Internal to the tween unit: as types, so that a pass over many tweens can call them inline.
#pragma once

#include <cmath>

#include "tween/easing.h"

namespace pagewheel::tween::fractions {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Pow2(float exponent) { return std::exp2(exponent); }

// Written as c * k + s, s - c * k, or with a factor of one half, which rounds the same.
struct Linear {
  float operator()(float v) const { return Clamp01(v); }
};
struct OutSine {
  float operator()(float v) const { return std::sin(v * kHalfPi); }
};
struct InOutSine {
  float operator()(float v) const { return -0.5f * (std::cos(kPi * v) - 1.0f); }
};
struct InExpo {
  float operator()(float v) const { return Pow2(10.0f * (v - 1.0f)); }
};
struct OutExpo {
  float operator()(float v) const { return 1.0f - Pow2(-10.0f * v); }
};
struct InOutExpo {
  float operator()(float v) const {
    const float w = v * 2.0f;
    const float t = w - 1.0f;
    if (w < 1.0f) return 0.5f * Pow2(10.0f * t);
    return 0.5f * (2.0f - Pow2(-10.0f * t));
  }
};
struct OutCubic {
  float operator()(float v) const {
    const float t = v - 1.0f;
    return t * t * t + 1.0f;
  }
};
struct OutQuart {
  float operator()(float v) const {
    const float t = v - 1.0f;
    return -(t * t * t * t - 1.0f);
  }
};
struct OutQuint {
  float operator()(float v) const {
    const float t = v - 1.0f;
    return t * t * t * t * t + 1.0f;
  }
};
struct InCirc {
  float operator()(float v) const { return -(std::sqrt(1.0f - v * v) - 1.0f); }
};
struct OutCirc {
  float operator()(float v) const {
    const float t = v - 1.0f;
    return std::sqrt(1.0f - t * t);
  }
};

// The fraction as a plain function, for tables of fractions.
template <class Fraction>
float Of(float v) {
  return Fraction{}(v);
}

// Calls visit(Fraction{}) with the fraction of the ease type and gives its result; gives
// otherwise() for the curves that must be evaluated axis by axis (and `punch` and values out of range).
template <class Visit, class Otherwise>
constexpr auto Dispatch(EaseType type, Visit&& visit, Otherwise&& otherwise) {
  switch (type) {
    case EaseType::easeOutCubic: return visit(OutCubic{});
    case EaseType::easeOutQuart: return visit(OutQuart{});
    case EaseType::easeOutQuint: return visit(OutQuint{});
    case EaseType::easeOutSine: return visit(OutSine{});
    case EaseType::easeInOutSine: return visit(InOutSine{});
    case EaseType::easeInExpo: return visit(InExpo{});
    case EaseType::easeOutExpo: return visit(OutExpo{});
    case EaseType::easeInOutExpo: return visit(InOutExpo{});
    case EaseType::easeInCirc: return visit(InCirc{});
    case EaseType::easeOutCirc: return visit(OutCirc{});
    case EaseType::linear: return visit(Linear{});
    default: return otherwise();
  }
}

}  // namespace pagewheel::tween::fractions
