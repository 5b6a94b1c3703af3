// Tests for compat::from_chars: the same answers whether the standard library's floating-point
// from_chars or the fallback reads the number.
#include "platform/compat/charconv.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct NumberCase {
  std::string_view text;
  std::errc error;
  std::size_t used;  // characters read
  double value;      // when read; otherwise the value must stay as it was
};

TEST(CompatFromChars, ReadsNumbersAsTheStandardSays) {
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
    if (c.error != std::errc::invalid_argument) {
      EXPECT_EQ(static_cast<std::size_t>(end - c.text.data()), c.used);
    }
    EXPECT_EQ(value, c.value);
  }
}

TEST(CompatFromChars, ReadsOnlyTheGivenRange) {
  const std::string_view text = "12345";
  float value = 0;
  const auto [end, error] = pagewheel::compat::from_chars(text.data(), text.data() + 2, value);
  EXPECT_EQ(error, std::errc{});
  EXPECT_EQ(end, text.data() + 2);
  EXPECT_EQ(value, 12.0f);
}

}  // namespace
