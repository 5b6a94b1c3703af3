// The slider's enumerations: their values, their names, and how their names meet the tween
// engine's ease and loop names.
#include "slider/slider_enums.h"

#include <gtest/gtest.h>

#include "tween/slider_tween.h"

namespace tween = pagewheel::tween;

namespace {

using namespace Pagewheel;

// Immediate takes the value 0 and has no ease of its own, which pushes the rest up by one. Turning
// a movement type into an ease type therefore means subtracting one.
TEST(SliderEnums, MovementTypeNamesAreEaseNamesOneHigher) {
  const auto entries = EnumEntries(MovementType{});
  ASSERT_EQ(entries[0].name, "Immediate");
  EXPECT_EQ(entries[0].value, MovementType::Immediate);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].name);
    tween::EaseType ease{};
    // Parsing must succeed before the value is compared. Otherwise ease would keep its initial
    // zero and the comparison would say nothing.
    ASSERT_TRUE(tween::ParseEaseType(entries[i].name, ease));
    EXPECT_EQ(static_cast<int>(entries[i].value), static_cast<int>(ease) + 1);
    EXPECT_EQ(tween::kEaseTypeNames[static_cast<std::size_t>(ease)], entries[i].name);
  }
}

TEST(SliderEnums, AnimationTypeNamesAndValuesAreEaseTypesWithoutPunch) {
  const auto entries = EnumEntries(AnimationType{});
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    // Here the value itself is the index into the ease names, with no offset, unlike MovementType.
    EXPECT_EQ(tween::kEaseTypeNames[static_cast<std::size_t>(entry.value)], entry.name);
    EXPECT_NE(entry.name, "punch");
  }
  // Pins the end of the list, so an ease appended after easeInOutElastic fails here.
  EXPECT_EQ(entries.back().value, AnimationType::easeInOutElastic);
}

TEST(SliderEnums, DefaultsNameTheirEaseTypes) {
  EXPECT_EQ(EnumName(MovementType::easeInOutSine), "easeInOutSine");
  // The offset in numbers: 15 as a movement type, 14 as an ease type.
  EXPECT_EQ(static_cast<int>(MovementType::easeInOutSine), 15);
  EXPECT_EQ(static_cast<int>(tween::EaseType::easeInOutSine), 14);
  EXPECT_EQ(EnumName(AnimationType::linear), "linear");
  EXPECT_EQ(static_cast<int>(AnimationType::linear), static_cast<int>(tween::EaseType::linear));
}

TEST(SliderEnums, LoopNamesMatchTheTweenEngine) {
  // The spelling matters because an always effect puts this name in its table as text, and the
  // tween engine turns it back into a loop type.
  EXPECT_EQ(EnumName(animationAlwaysTimeFormat::loop), tween::kLoopTypeNames[1]);
  EXPECT_EQ(EnumName(animationAlwaysTimeFormat::pingPong), tween::kLoopTypeNames[2]);
}

struct NamedValue {
  std::string_view name;
  int value;
  int actual;
};

TEST(SliderEnums, ValuesAreAsConfiguredInScenes) {
  // The expected numbers are written out by hand, so inserting or reordering a value fails here. A
  // new control type ahead of Scroll, for example, would move it from 4 to 5.
  const NamedValue rows[] = {
      {"continuous", 0, static_cast<int>(EndPageChangeType::continuous)},
      {"LockAtTheEnd", 1, static_cast<int>(EndPageChangeType::LockAtTheEnd)},
      {"Reset", 2, static_cast<int>(EndPageChangeType::Reset)},
      {"Automatically", 0, static_cast<int>(ControlType::Automatically)},
      {"Scroll", 4, static_cast<int>(ControlType::Scroll)},
      {"No_Controllers", 5, static_cast<int>(ControlType::No_Controllers)},
      {"Deacrease", 1, static_cast<int>(AutomaticType::Deacrease)},
      {"Ping_Pong", 2, static_cast<int>(AutomaticType::Ping_Pong)},
      {"Random", 3, static_cast<int>(AutomaticType::Random)},
      {"Perspective_3D", 1, static_cast<int>(CameraType::Perspective_3D)},
      {"Type6", 5, static_cast<int>(ShowOnTextTypes::Type6)},
      {"ShortPositionUpdate", 6, static_cast<int>(animationSelection::ShortPositionUpdate)},
      {"PositionTo", 12, static_cast<int>(animationSelection::PositionTo)},
      {"Specified", 1, static_cast<int>(animationTime::Specified)},
  };
  for (const NamedValue& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.actual, row.value);
  }
}

TEST(SliderEnums, NameTablesRoundTrip) {
  // The argument only selects the enumeration; its value plays no part. Two entries sharing one
  // value under different names would fail, since a value leads back to a single name.
  const auto check = [](auto enumeration) {
    for (const auto& entry : EnumEntries(enumeration)) EXPECT_EQ(EnumName(entry.value), entry.name);
  };
  check(MovementType{});
  check(AnimationType{});
  check(EndPageChangeType{});
  check(ControlType{});
  check(AutomaticType{});
  check(CameraType{});
  check(ShowOnTextTypes{});
  check(animationSelection{});
  check(animationTime{});
  check(animationAlwaysTimeFormat{});
  // A value outside the enumeration gives an empty name and no failure.
  EXPECT_EQ(EnumName(static_cast<ControlType>(99)), "");
}

}  // namespace
