// Easing curves of the tween engine: the EaseType enumeration, the 32 curves as pure
// single-precision functions (start, end, value), the curve table, and clerp for angles.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pagewheel::tween {

enum class EaseType : std::int32_t {
  easeInQuad = 0,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  linear,
  spring,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  punch,
};

// A curve: (start, end, value) -> eased value; value is progress, normally 0 to 1.
using EasingFunction = float (*)(float start, float end, float value);

// The eased fraction k of a curve whose value is (end - start) * k + start with the same roundings
// as the curve itself gives, so the axes of one step can share a single evaluation.
using EasingFraction = float (*)(float value);

// Names of EaseType in value order (index = value), as the enumeration writes them.
extern const std::array<std::string_view, 33> kEaseTypeNames;

// The curve for an ease type; null for `punch` (which has no curve) and for values out of range.
EasingFunction EasingCurve(EaseType type);

// The fraction of an ease type whose curve has that form; null for the curves that must be
// evaluated axis by axis (and for `punch` and values out of range).
EasingFraction EasingFractionOf(EaseType type);

// Finds the ease type whose name equals text, letter case ignored.
bool ParseEaseType(std::string_view text, EaseType& result);

namespace easing {
float linear(float start, float end, float value);
float spring(float start, float end, float value);
float easeInQuad(float start, float end, float value);
float easeOutQuad(float start, float end, float value);
float easeInOutQuad(float start, float end, float value);
float easeInCubic(float start, float end, float value);
float easeOutCubic(float start, float end, float value);
float easeInOutCubic(float start, float end, float value);
float easeInQuart(float start, float end, float value);
float easeOutQuart(float start, float end, float value);
float easeInOutQuart(float start, float end, float value);
float easeInQuint(float start, float end, float value);
float easeOutQuint(float start, float end, float value);
float easeInOutQuint(float start, float end, float value);
float easeInSine(float start, float end, float value);
float easeOutSine(float start, float end, float value);
float easeInOutSine(float start, float end, float value);
float easeInExpo(float start, float end, float value);
float easeOutExpo(float start, float end, float value);
float easeInOutExpo(float start, float end, float value);
float easeInCirc(float start, float end, float value);
float easeOutCirc(float start, float end, float value);
float easeInOutCirc(float start, float end, float value);
float easeInBounce(float start, float end, float value);
float easeOutBounce(float start, float end, float value);
float easeInOutBounce(float start, float end, float value);
float easeInBack(float start, float end, float value);
float easeOutBack(float start, float end, float value);
float easeInOutBack(float start, float end, float value);
float easeInElastic(float start, float end, float value);
float easeOutElastic(float start, float end, float value);
float easeInOutElastic(float start, float end, float value);

// Angle interpolation in degrees that crosses the 0/360 seam the shorter way.
float clerp(float start, float end, float value);

// The punch curve: a swing of the amplitude that decays to rest, 0 at value 0 and at 1.
float punch(float amplitude, float value);
}  // namespace easing

}  // namespace pagewheel::tween
