// Tests for SliderUtility: whole numbers as English words.
#include "words/slider_utility.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using sliderUtility::SliderUtility;

// One row of the tables below. The input is an owning string, so it can carry a NUL byte in the
// middle, which a plain literal would cut off.
struct WordsCase {
  std::string input;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failing row would be shown as raw bytes of the struct.
void PrintTo(const WordsCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

// A case is named by its input, with the characters a test name cannot hold spelled out
// ("-5" is minus5, " 5" space5); the empty input is "empty".
std::string InputName(const ::testing::TestParamInfo<WordsCase>& info) {
  // GoogleTest rejects an empty parameter name, so the empty input needs a word of its own.
  if (info.param.input.empty()) return "empty";
  std::string name;
  // Names within one suite must differ. Characters are translated in their order, so " 5" gives
  // space5 and "5 " gives 5space.
  for (const char c : info.param.input) {
    switch (c) {
      case '-': name += "minus"; break;
      case '+': name += "plus"; break;
      case ' ': name += "space"; break;
      case '.': name += "dot"; break;
      // The input "1", NUL, "2" becomes 1nul2; the range loop runs by the string's size and so
      // passes the NUL.
      case '\0': name += "nul"; break;
      default:
        // The cast matters where char is signed: std::isalnum is undefined for negative values
        // other than EOF.
        if (std::isalnum(static_cast<unsigned char>(c))) {
          name += c;
        } else {
          // Falls back to the byte's decimal code, so a slash (47 in ASCII) would give char47,
          // which is still a legal name.
          name += "char" + std::to_string(static_cast<unsigned char>(c));
        }
    }
  }
  return name;
}

// Holds no state; it ties the row type to the test body, so a new group of cases needs just
// another instantiation.
class ConvertWholeNumberTest : public ::testing::TestWithParam<WordsCase> {};

// Runs once for each row of each instantiation below, with the row's name made by InputName.
TEST_P(ConvertWholeNumberTest, GivesTheWords) {
  EXPECT_EQ(SliderUtility::ConvertWholeNumber(GetParam().input), GetParam().expected);
}

// The game's worked results, word for word.
INSTANTIATE_TEST_SUITE_P(
    WorkedResults, ConvertWholeNumberTest,
    ::testing::Values(
        WordsCase{"1", "One"}, WordsCase{"13", "Thirteen"}, WordsCase{"21", "Twenty One"},
        WordsCase{"45", "Fourty Five"}, WordsCase{"100", "One Hundred"},
        WordsCase{"101", "One Hundred One"}, WordsCase{"115", "One Hundred Fifteen"},
        WordsCase{"1000", "One Thousand"}, WordsCase{"1001", "One Thousand One"},
        WordsCase{"1100", "One Thousand One Hundred"},
        WordsCase{"2024", "Two Thousand Twenty Four"},
        WordsCase{"12345", "Twelve Thousand Three Hundred Fourty Five"},
        WordsCase{"100000", "One Hundred Thousand"}, WordsCase{"1000000", "One Million"},
        WordsCase{"2147483647",
                  "Two Billion One Hundred Fourty Seven Million Four Hundred Eighty Three "
                  "Thousand Six Hundred Fourty Seven"}),
    InputName);

// Every word of the tables, and joins of tens and units.
INSTANTIATE_TEST_SUITE_P(
    WordTables, ConvertWholeNumberTest,
    ::testing::Values(
        WordsCase{"9", "Nine"}, WordsCase{"10", "Ten"}, WordsCase{"11", "Eleven"},
        WordsCase{"19", "Nineteen"}, WordsCase{"20", "Twenty"}, WordsCase{"40", "Fourty"},
        WordsCase{"90", "Ninety"}, WordsCase{"99", "Ninety Nine"},
        WordsCase{"110", "One Hundred Ten"}, WordsCase{"999", "Nine Hundred Ninety Nine"},
        WordsCase{"999999999999",
                  "Nine Hundred Ninety Nine Billion Nine Hundred Ninety Nine Million Nine Hundred "
                  "Ninety Nine Thousand Nine Hundred Ninety Nine"}),
    InputName);

// Zeros inside and in front of a number leave no stray place word and no stray space.
INSTANTIATE_TEST_SUITE_P(Zeros, ConvertWholeNumberTest,
                         ::testing::Values(WordsCase{"007", "Seven"}, WordsCase{"05", "Five"},
                                           WordsCase{"010", "Ten"}, WordsCase{"000005", "Five"},
                                           WordsCase{"001005", "One Thousand Five"},
                                           WordsCase{"1000001", "One Million One"},
                                           WordsCase{"1000100", "One Million One Hundred"},
                                           WordsCase{"20000000", "Twenty Million"},
                                           WordsCase{"1000005000", "One Billion Five Thousand"},
                                           WordsCase{"5000000001", "Five Billion One"},
                                           WordsCase{"000000000001", "One"},
                                           WordsCase{"100000000000", "One Hundred Billion"}),
                         InputName);

// Bad or empty input gives the empty text, never a throw.
INSTANTIATE_TEST_SUITE_P(
    NoWords, ConvertWholeNumberTest,
    ::testing::Values(WordsCase{"", ""}, WordsCase{"0", ""}, WordsCase{"00", ""},
                      WordsCase{"000000", ""}, WordsCase{"-5", ""}, WordsCase{"abc", ""},
                      WordsCase{"1000000000000", ""}, WordsCase{"0000000000001", ""},
                      WordsCase{"+5", ""}, WordsCase{" 5", ""}, WordsCase{"5 ", ""},
                      WordsCase{"1e5", ""}, WordsCase{"5.0", ""}, WordsCase{"12a4", ""},
                      WordsCase{std::string("1\0"
                                            "2",
                                            3),
                                ""}),
    InputName);

// The byte after the view is another digit, not a terminator. A converter that read on to the
// terminator would see 21000 and answer "Twenty One Thousand".
TEST(ConvertWholeNumber, AcceptsTextThatIsNotTerminated) {
  // The view below points into this string, so it must stay alive through the call.
  const std::string digits = "21000";
  // The view is taken before the cut: substr on the std::string itself would make a terminated
  // copy, and the case would no longer be tested.
  EXPECT_EQ(SliderUtility::ConvertWholeNumber(std::string_view(digits).substr(0, 2)), "Twenty One");
}

}  // namespace
