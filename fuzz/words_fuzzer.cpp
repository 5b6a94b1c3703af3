// Fuzz target for number words: any text goes in; the result must be empty exactly when the text
// is not 1 to 12 digits or is all zeros, must be trimmed words of the converter's vocabulary, must
// not change with leading zeros, and must read as the plain English wording below a million.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "words/slider_utility.h"

namespace {

using sliderUtility::SliderUtility;

// Indexed by digit. The words here and below are compared letter for letter with the converter's
// result, so a spelling must match on both sides.
constexpr const char* kUnits[] = {"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
// Indexed by n - 10.
constexpr const char* kTeens[] = {"Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                  "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Indexed by the tens digit. The first two slots are never read, since values below 20 take other
// branches.
constexpr const char* kTens[] = {"", "", "Twenty", "Thirty", "Fourty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

[[noreturn]] void Fail(std::string_view input, const std::string& result, const char* what) {
  // A string_view need not end in a null character, so its length is passed explicitly.
  std::fprintf(stderr, "words_fuzzer: \"%.*s\" gave \"%s\": %s\n", static_cast<int>(input.size()), input.data(),
               result.c_str(), what);
  std::abort();
}

// The wording of 1..999999, written independently of the converter.
std::string Expected(std::uint32_t value) {
  std::string words;
  const auto append = [&words](const std::string& part) {
    // An empty part adds no space, so 5000 reads "Five Thousand" with nothing after it.
    if (part.empty()) return;
    if (!words.empty()) words += ' ';
    words += part;
  };
  // Words one group of three digits. 215030 is split into 215 and 30 and gives "Two Hundred
  // Fifteen Thousand Thirty".
  const auto belowThousand = [](std::uint32_t n) {
    std::string text;
    if (n >= 100) text = std::string(kUnits[n / 100]) + " Hundred";
    n %= 100;
    std::string rest;
    if (n >= 20) {
      rest = kTens[n / 10];
      if (n % 10) rest += std::string(" ") + kUnits[n % 10];
    } else if (n >= 10) {
      rest = kTeens[n - 10];
    } else if (n > 0) {
      rest = kUnits[n];
    }
    if (!rest.empty()) text += (text.empty() ? "" : " ") + rest;
    return text;
  };
  if (value >= 1000) append(belowThousand(value / 1000) + " Thousand");
  append(belowThousand(value % 1000));
  return words;
}

const std::set<std::string, std::less<>>& Vocabulary() {
  static const std::set<std::string, std::less<>> words = [] {
    std::set<std::string, std::less<>> all = {"Hundred", "Thousand", "Million", "Billion"};
    for (const char* w : kUnits) all.insert(w);
    for (const char* w : kTeens) all.insert(w);
    for (const char* w : kTens) all.insert(w);
    // The unused slots of the tables put an empty string into the set.
    all.erase("");
    return all;
  }();
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::string result = SliderUtility::ConvertWholeNumber(input);

  const bool digits = !input.empty() && input.size() <= 12 &&
                      std::all_of(input.begin(), input.end(), [](char c) { return c >= '0' && c <= '9'; });
  const bool zero = digits && input.find_first_not_of('0') == std::string_view::npos;
  // "000" and "12a" must give nothing, while "007" must give words.
  if (result.empty() != (!digits || zero)) Fail(input, result, "empty exactly when the text is not a positive number");
  if (result.empty()) return 0;

  // The result is known not to be empty here, so front() and back() are valid.
  if (result.front() == ' ' || result.back() == ' ') Fail(input, result, "not trimmed");
  std::istringstream stream(result);
  for (std::string word; stream >> word;)
    if (!Vocabulary().contains(word)) Fail(input, result, "a word outside the vocabulary");

  // A digit other than zero exists, because an all-zero input has already returned: "0042" becomes
  // "42".
  const std::string_view significant = input.substr(input.find_first_not_of('0'));
  if (significant.size() != input.size() && SliderUtility::ConvertWholeNumber(significant) != result)
    Fail(input, result, "leading zeros changed the words");
  // Counted without leading zeros, so "000000123456" is compared too. Six digits stay within what
  // Expected covers and cannot make stoul throw.
  if (significant.size() <= 6) {
    const auto value = static_cast<std::uint32_t>(std::stoul(std::string(significant)));
    if (result != Expected(value)) Fail(input, result, ("expected \"" + Expected(value) + "\"").c_str());
  }
  return 0;
}
