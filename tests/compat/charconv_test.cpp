// Tests for compat::from_chars and to_chars: the same answers whether the standard library's
// floating-point conversions or the fallbacks do the work (libstdc++ has them; libc++ 14 and
// Emscripten's libc++ run the fallbacks).
#include "platform/compat/charconv.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Runs tables of numbers through the compat conversions and compares the error code, the place
// where the conversion stopped, and the value or text it gave. Reading goes from text to number;
// writing goes from number to text, once in the shortest form and once with six significant
// digits. Results are compared exactly, so a fallback that differs in one digit fails.
struct NumberCase {
  std::string_view text;
  std::errc error;
  std::size_t used;  // characters read
  double value;      // when read; otherwise the value must stay as it was
};

TEST(CompatFromChars, ReadsNumbersAsTheStandardSays) {
  // No row reads as 42.5, so finding it afterwards shows that a failed read wrote nothing.
  constexpr double kUntouched = 42.5;
  const NumberCase cases[] = {
      {"0.25", std::errc{}, 4, 0.25},
      {"-3", std::errc{}, 2, -3},
      {"1e3", std::errc{}, 3, 1000},
      {"2.5s", std::errc{}, 3, 2.5},
      {"0x10", std::errc{}, 1, 0},
      {"", std::errc::invalid_argument, 0, kUntouched},
      {"+1", std::errc::invalid_argument, 0, kUntouched},
      {" 1", std::errc::invalid_argument, 0, kUntouched},
      {"x", std::errc::invalid_argument, 0, kUntouched},
      {"-", std::errc::invalid_argument, 0, kUntouched},
      {"1e999", std::errc::result_out_of_range, 5, kUntouched},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    double value = kUntouched;
    const auto [end, error] = pagewheel::compat::from_chars(c.text.data(), c.text.data() + c.text.size(), value);
    EXPECT_EQ(error, c.error);
    // With no number matched, only the error and the value are checked. An out-of-range number
    // still counts as matched: 1e999 must end after its fifth character.
    if (c.error != std::errc::invalid_argument) {
      EXPECT_EQ(static_cast<std::size_t>(end - c.text.data()), c.used);
    }
    EXPECT_EQ(value, c.value);
  }
}

TEST(CompatFromChars, ReadsOnlyTheGivenRange) {
  const std::string_view text = "12345";
  float value = 0;
  // The digits go on after the range, so a reader that ran past the given end would return 12345.
  const auto [end, error] = pagewheel::compat::from_chars(text.data(), text.data() + 2, value);
  EXPECT_EQ(error, std::errc{});
  EXPECT_EQ(end, text.data() + 2);
  EXPECT_EQ(value, 12.0f);
}

struct TextCase {
  float value;
  std::string_view shortest;  // to_chars(value)
  std::string_view general6;  // to_chars(value, general, 6)
};

TEST(CompatToChars, WritesTheShortestTextThatReadsBackAndPrintfsGeneralFormat) {
  // The shortest text takes whichever notation has fewer characters: 1e-04 beats 0.0001, while
  // 1234567 beats 1.234567e+06. The nearest float to 123456789 is 123456792, which is why those
  // digits appear.
  const TextCase cases[] = {
      {0.0f, "0", "0"},
      {-0.0f, "-0", "-0"},
      {1.0f, "1", "1"},
      {0.1f, "0.1", "0.1"},
      {-2.5f, "-2.5", "-2.5"},
      {100.0f, "100", "100"},
      {1e6f, "1e+06", "1e+06"},
      {123456.0f, "123456", "123456"},
      {1234567.0f, "1234567", "1.23457e+06"},
      {0.0001f, "1e-04", "0.0001"},
      {0.00001f, "1e-05", "1e-05"},
      {3.0f / 5.0f * 100.0f, "60.000004", "60"},
      {1.5e10f, "1.5e+10", "1.5e+10"},
      {123456789.0f, "123456792", "1.23457e+08"},
      {3.4028235e38f, "3.4028235e+38", "3.40282e+38"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.shortest));
    char buffer[64];
    auto written = pagewheel::compat::to_chars(buffer, buffer + sizeof buffer, c.value);
    EXPECT_EQ(written.ec, std::errc{});
    // The text has no terminating zero, so its length comes from the returned pointer.
    EXPECT_EQ(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)), c.shortest);
    written = pagewheel::compat::to_chars(buffer, buffer + sizeof buffer, c.value, std::chars_format::general, 6);
    EXPECT_EQ(written.ec, std::errc{});
    EXPECT_EQ(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)), c.general6);
  }
}

TEST(CompatToChars, SaysWhenTheTextDoesNotFit) {
  char buffer[3];
  // 1234.5 needs six characters and the buffer has three; 42 needs two.
  EXPECT_EQ(pagewheel::compat::to_chars(buffer, buffer + sizeof buffer, 1234.5f).ec, std::errc::value_too_large);
  EXPECT_EQ(pagewheel::compat::to_chars(buffer, buffer + sizeof buffer, 42).ec, std::errc{});
}

}  // namespace
