// Whole numbers, given as decimal digit text, written in English words for the slider's page text.
// Standard library only; no state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sliderUtility {

class SliderUtility {
 public:
  SliderUtility() = default;

  // Words with capital initials for a text of 1 to 12 decimal digits ("2024" gives
  // "Two Thousand Twenty Four"), trimmed. Leading zeros are skipped. Gives the empty text for
  // zero, for the empty text, for any text holding a character that is not a digit 0-9
  // (signs, spaces and points included) and for texts longer than 12 characters. Never throws.
  static std::string ConvertWholeNumber(std::string_view Number);

 private:
  // The unit word for "1".."9" (leading zeros allowed); the empty text otherwise.
  static std::string ones(std::string_view Number);
  // The word or words for a two-digit text; none when its value is below 1 or it is not a number.
  // A value off the table reads as its tens word, a space and its unit word ("05" gives " Five").
  static std::optional<std::string> tens(std::string_view Number);
};

}  // namespace sliderUtility
