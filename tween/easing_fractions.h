// The shapes of the eleven curves of the form (end - start) * k + start, each written once: the
// curve in easing.cpp and its eased fraction k are the same code, so a value through the fraction
// is the curve's own value to the last bit and one evaluation serves every axis of a step.
// Internal to the tween unit: as types, so that a pass over many tweens can call them inline.
#pragma once

#include <cmath>
#include <cstddef>

#include "platform/engine/exact_math.h"
#include "tween/easing.h"

namespace pagewheel::tween::fractions {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
// The most progresses Lanes takes at once.
inline constexpr std::size_t kMaxLanes = 32;

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// The curves' trigonometry and powers come from engine::exact, the same bits on every build.
inline float Pow2(float exponent) { return engine::exact::Exp2(exponent); }

// The factor itself, for the fraction k.
struct Unscaled {
  float operator()(float factor) const { return factor; }
};

// Each shape gives scale(f) * rest, where f is the constant factor the curve multiplies the
// change by first: the curve passes c * f (its own rounding), the fraction f itself. Factors are
// 1, -1 or one half, so c * (f * rest) and (c * f) * rest round the same for all but subnormal
// changes; the curve keeps the latter order. The fraction is the shape with scale(f) = f.
struct Linear {
  template <class Scale>
  static float Shape(float v, Scale scale) { return scale(1.0f) * Clamp01(v); }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
struct OutSine {
  template <class Scale>
  static float Shape(float v, Scale scale) { return scale(1.0f) * engine::exact::Sin(v * kHalfPi); }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
// In two halves, the cosine's argument and the shape of its cosine, so that a pass can take the
// cosines of many records at once between them (Lanes).
struct InOutSine {
  static float Argument(float v) { return kPi * v; }
  template <class Scale>
  static float OfCosine(float cosine, Scale scale) { return scale(-0.5f) * (cosine - 1.0f); }
  template <class Scale>
  static float Shape(float v, Scale scale) { return OfCosine(engine::exact::Cos(Argument(v)), scale); }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
struct InExpo {
  template <class Scale>
  static float Shape(float v, Scale scale) { return scale(1.0f) * Pow2(10.0f * (v - 1.0f)); }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
struct OutExpo {
  template <class Scale>
  static float Shape(float v, Scale scale) { return scale(1.0f) * (1.0f - Pow2(-10.0f * v)); }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
struct InOutExpo {
  template <class Scale>
  static float Shape(float v, Scale scale) {
    const float w = v * 2.0f;
    const float t = w - 1.0f;
    if (w < 1.0f) return scale(0.5f) * Pow2(10.0f * t);
    return scale(0.5f) * (2.0f - Pow2(-10.0f * t));
  }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
struct OutCubic {
  template <class Scale>
  static float Shape(float v, Scale scale) {
    const float t = v - 1.0f;
    return scale(1.0f) * (t * t * t + 1.0f);
  }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
struct OutQuart {
  template <class Scale>
  static float Shape(float v, Scale scale) {
    const float t = v - 1.0f;
    return scale(-1.0f) * (t * t * t * t - 1.0f);
  }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
struct OutQuint {
  template <class Scale>
  static float Shape(float v, Scale scale) {
    const float t = v - 1.0f;
    return scale(1.0f) * (t * t * t * t * t + 1.0f);
  }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
struct InCirc {
  template <class Scale>
  static float Shape(float v, Scale scale) { return scale(-1.0f) * (std::sqrt(1.0f - v * v) - 1.0f); }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};
struct OutCirc {
  template <class Scale>
  static float Shape(float v, Scale scale) {
    const float t = v - 1.0f;
    return scale(1.0f) * std::sqrt(1.0f - t * t);
  }
  float operator()(float v) const { return Shape(v, Unscaled{}); }
};


// The curve (start, end, value) of a shape: the change scaled by the shape, plus the start.
template <class Fraction>
float Curve(float s, float e, float v) {
  const float c = e - s;
  return Fraction::Shape(v, [c](float factor) { return c * factor; }) + s;
}

// The fraction as a plain function, for tables of fractions.
template <class Fraction>
float Of(float v) {
  return Fraction{}(v);
}

// The fractions k[i] of count progresses v[i] at once, count a whole number of
// engine::exact::kLanes: each the fraction's own value to the last bit, the cosine curve's cosines
// taken eight lanes at a time between its two halves, the other shapes in a loop the compiler may
// vectorise. v and k are distinct; count is at most kMaxLanes.
template <class Fraction>
inline void Lanes(const float* v, float* k, std::size_t count) {
  if constexpr (requires { Fraction::Argument(0.0f); }) {
    // The arguments apart from their cosines: CosLanes reads a lane's argument again when it is
    // out of its fast range.
    float arguments[kMaxLanes];
    for (std::size_t i = 0; i < count; ++i) arguments[i] = Fraction::Argument(v[i]);
    engine::exact::CosLanes(arguments, k, count);
    for (std::size_t i = 0; i < count; ++i) k[i] = Fraction::OfCosine(k[i], Unscaled{});
  } else {
    for (std::size_t i = 0; i < count; ++i) k[i] = Fraction{}(v[i]);
  }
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
