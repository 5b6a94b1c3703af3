// The enumerations a paged slider is configured with, and their name tables for scene files
// and for the easing and loop names handed to the tween engine as text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/object.h"

namespace Pagewheel {

// Easing of a page move. Every ease value is one higher than the tween engine's EaseType of the
// same name, because of the extra first value Immediate (the slider parent is placed at once).
enum class MovementType : std::int32_t {
  Immediate = 0,
  easeInQuad, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  linear, spring,
  easeInBounce, easeOutBounce, easeInOutBounce,
  easeInBack, easeOutBack, easeInOutBack,
  easeInElastic, easeOutElastic, easeInOutElastic,
};

// Easing of the slide effects: the tween engine's EaseType names and values, without punch.
enum class AnimationType : std::int32_t {
  easeInQuad = 0, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  linear, spring,
  easeInBounce, easeOutBounce, easeInOutBounce,
  easeInBack, easeOutBack, easeInOutBack,
  easeInElastic, easeOutElastic, easeInOutElastic,
};

// What a single step past the first or last page does.
enum class EndPageChangeType : std::int32_t { continuous = 0, LockAtTheEnd = 1, Reset = 2 };

// Which control pages the slider.
enum class ControlType : std::int32_t {
  Automatically = 0, KeyBoard = 1, Arrows = 2, Buttons = 3, Scroll = 4, No_Controllers = 5,
};

enum class AutomaticType : std::int32_t { Increase = 0, Deacrease = 1, Ping_Pong = 2, Random = 3 };

enum class CameraType : std::int32_t { Orthographic_2D = 0, Perspective_3D = 1 };

// Format of the page-number text.
enum class ShowOnTextTypes : std::int32_t { Type1 = 0, Type2, Type3, Type4, Type5, Type6 };

// The slide effect played on pages; values from ConstantRotate on play nothing.
enum class animationSelection : std::int32_t {
  None = 0,
  ImpulseRotate = 1, ImpulseScale = 2, ImpulsePosition = 3,
  ShortRotateUpdate = 4, ShortScaleUpdate = 5, ShortPositionUpdate = 6,
  ConstantRotate = 7, ConstantScale = 8, ConstantPosition = 9,
  RotateTo = 10, ScaleTo = 11, PositionTo = 12,
};

// Whether effects run all the time or once per page arrival.
enum class animationTime : std::int32_t { Always = 0, Specified = 1 };

// Repetition of the always-running effects; the names are the tween engine's loop names.
enum class animationAlwaysTimeFormat : std::int32_t { loop = 0, pingPong = 1 };

using pagewheel::engine::EnumEntry;

namespace detail {
inline constexpr std::array<std::string_view, 32> kEaseNames = {
    "easeInQuad",    "easeOutQuad",    "easeInOutQuad",    "easeInCubic",   "easeOutCubic",
    "easeInOutCubic", "easeInQuart",   "easeOutQuart",     "easeInOutQuart", "easeInQuint",
    "easeOutQuint",  "easeInOutQuint", "easeInSine",       "easeOutSine",   "easeInOutSine",
    "easeInExpo",    "easeOutExpo",    "easeInOutExpo",    "easeInCirc",    "easeOutCirc",
    "easeInOutCirc", "linear",         "spring",           "easeInBounce",  "easeOutBounce",
    "easeInOutBounce", "easeInBack",   "easeOutBack",      "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic",
};
}  // namespace detail

constexpr std::array<EnumEntry<MovementType>, 33> EnumEntries(MovementType) {
  std::array<EnumEntry<MovementType>, 33> entries{};
  entries[0] = {"Immediate", MovementType::Immediate};
  for (std::size_t i = 0; i < detail::kEaseNames.size(); ++i) {
    entries[i + 1] = {detail::kEaseNames[i], static_cast<MovementType>(i + 1)};
  }
  return entries;
}

constexpr std::array<EnumEntry<AnimationType>, 32> EnumEntries(AnimationType) {
  std::array<EnumEntry<AnimationType>, 32> entries{};
  for (std::size_t i = 0; i < detail::kEaseNames.size(); ++i) {
    entries[i] = {detail::kEaseNames[i], static_cast<AnimationType>(i)};
  }
  return entries;
}

constexpr std::array<EnumEntry<EndPageChangeType>, 3> EnumEntries(EndPageChangeType) {
  return {{{"continuous", EndPageChangeType::continuous},
           {"LockAtTheEnd", EndPageChangeType::LockAtTheEnd},
           {"Reset", EndPageChangeType::Reset}}};
}

constexpr std::array<EnumEntry<ControlType>, 6> EnumEntries(ControlType) {
  return {{{"Automatically", ControlType::Automatically},
           {"KeyBoard", ControlType::KeyBoard},
           {"Arrows", ControlType::Arrows},
           {"Buttons", ControlType::Buttons},
           {"Scroll", ControlType::Scroll},
           {"No_Controllers", ControlType::No_Controllers}}};
}

constexpr std::array<EnumEntry<AutomaticType>, 4> EnumEntries(AutomaticType) {
  return {{{"Increase", AutomaticType::Increase},
           {"Deacrease", AutomaticType::Deacrease},
           {"Ping_Pong", AutomaticType::Ping_Pong},
           {"Random", AutomaticType::Random}}};
}

constexpr std::array<EnumEntry<CameraType>, 2> EnumEntries(CameraType) {
  return {{{"Orthographic_2D", CameraType::Orthographic_2D}, {"Perspective_3D", CameraType::Perspective_3D}}};
}

constexpr std::array<EnumEntry<ShowOnTextTypes>, 6> EnumEntries(ShowOnTextTypes) {
  return {{{"Type1", ShowOnTextTypes::Type1},
           {"Type2", ShowOnTextTypes::Type2},
           {"Type3", ShowOnTextTypes::Type3},
           {"Type4", ShowOnTextTypes::Type4},
           {"Type5", ShowOnTextTypes::Type5},
           {"Type6", ShowOnTextTypes::Type6}}};
}

constexpr std::array<EnumEntry<animationSelection>, 13> EnumEntries(animationSelection) {
  return {{{"None", animationSelection::None},
           {"ImpulseRotate", animationSelection::ImpulseRotate},
           {"ImpulseScale", animationSelection::ImpulseScale},
           {"ImpulsePosition", animationSelection::ImpulsePosition},
           {"ShortRotateUpdate", animationSelection::ShortRotateUpdate},
           {"ShortScaleUpdate", animationSelection::ShortScaleUpdate},
           {"ShortPositionUpdate", animationSelection::ShortPositionUpdate},
           {"ConstantRotate", animationSelection::ConstantRotate},
           {"ConstantScale", animationSelection::ConstantScale},
           {"ConstantPosition", animationSelection::ConstantPosition},
           {"RotateTo", animationSelection::RotateTo},
           {"ScaleTo", animationSelection::ScaleTo},
           {"PositionTo", animationSelection::PositionTo}}};
}

constexpr std::array<EnumEntry<animationTime>, 2> EnumEntries(animationTime) {
  return {{{"Always", animationTime::Always}, {"Specified", animationTime::Specified}}};
}

constexpr std::array<EnumEntry<animationAlwaysTimeFormat>, 2> EnumEntries(animationAlwaysTimeFormat) {
  return {{{"loop", animationAlwaysTimeFormat::loop}, {"pingPong", animationAlwaysTimeFormat::pingPong}}};
}

// The name of a value, or the empty text for a value outside the enumeration.
template <class E>
constexpr std::string_view EnumName(E value) {
  for (const auto& entry : EnumEntries(E{})) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

}  // namespace Pagewheel
