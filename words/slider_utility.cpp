// Number words: splits the digit text into groups by its length and joins the groups' words
// with place words (" Hundred ", " Thousand ", " Million ", " Billion ").
#include "words/slider_utility.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace sliderUtility {
namespace {

constexpr std::array<const char*, 9> kUnitWords = {"One", "Two",   "Three", "Four", "Five",
                                                   "Six", "Seven", "Eight", "Nine"};

// 10 to 19, then the round tens 20 to 90; "Fourty" is the word the game shows.
constexpr std::array<const char*, 10> kTeenWords = {"Ten",      "Eleven",  "Twelve",  "Thirteen",
                                                    "Fourteen", "Fifteen", "Sixteen", "Seventeen",
                                                    "Eighteen", "Nineteen"};
constexpr std::array<const char*, 8> kRoundTenWords = {"Twenty", "Thirty",  "Fourty", "Fifty",
                                                       "Sixty",  "Seventy", "Eighty", "Ninety"};

constexpr std::size_t kLongestNumber = 12;

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc{} || end != last) return std::nullopt;
  return value;
}

const char* TensTableWord(std::int32_t value) {
  if (value >= 10 && value <= 19) return kTeenWords[static_cast<std::size_t>(value - 10)];
  if (value >= 20 && value <= 90 && value % 10 == 0)
    return kRoundTenWords[static_cast<std::size_t>(value / 10 - 2)];
  return nullptr;
}

bool IsDigitText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string SliderUtility::ones(std::string_view Number) {
  const auto value = ParseInt32(Number);
  if (!value || *value < 1 || *value > 9) return {};
  return kUnitWords[static_cast<std::size_t>(*value - 1)];
}

std::optional<std::string> SliderUtility::tens(std::string_view Number) {
  const auto value = ParseInt32(Number);
  if (!value || *value < 1) return std::nullopt;
  if (const char* word = TensTableWord(*value)) return std::string(word);
  // Off the table: the tens word of the first digit, then the unit word of the rest.
  std::string roundTen{Number.front(), '0'};
  return tens(roundTen).value_or("") + " " + ones(Number.substr(1));
}

std::string SliderUtility::ConvertWholeNumber(std::string_view Number) {
  if (Number.empty() || Number.size() > kLongestNumber || !IsDigitText(Number)) return {};
  if (Number.find_first_not_of('0') == std::string_view::npos) return {};

  const std::size_t length = Number.size();
  if (length == 1) return Trimmed(ones(Number));
  if (length == 2) return Trimmed(tens(Number).value_or(""));

  // The leading group is 1 to 3 digits; the rest is the lower groups, converted the same way.
  std::size_t headLength = 1;
  std::string_view place = " Hundred ";
  if (length >= 10) {
    headLength = length % 10 + 1;
    place = " Billion ";
  } else if (length >= 7) {
    headLength = length % 7 + 1;
    place = " Million ";
  } else if (length >= 4) {
    headLength = length % 4 + 1;
    place = " Thousand ";
  }

  const std::string head = ConvertWholeNumber(Number.substr(0, headLength));
  const std::string rest = ConvertWholeNumber(Number.substr(headLength));
  // A leading group of zeros has no words and takes no place word: "1000001" reads
  // "One Million One", not "One Million Thousand One".
  if (head.empty()) return rest;
  return Trimmed(head + std::string(place) + rest);
}

}  // namespace sliderUtility
