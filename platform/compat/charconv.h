// pagewheel::compat::from_chars and to_chars: std's, where the standard library has them for
// floating point; libc++ 14 lacks the floating-point from_chars and Emscripten's libc++ both
// directions, and there they are made from the C library with std's contract:
// - from_chars: no leading space or '+', no hex prefix ("0x1" reads as 0), an out-of-range number
//   leaves the value alone;
// - to_chars(value): the shortest text that reads back to the same value, fixed or scientific,
//   whichever is shorter (fixed on a tie); to_chars(value, general, precision) is printf's %.*g.
// The C library reads and writes numbers by the C locale, which our programs never change.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

namespace pagewheel::compat {

#if defined(__cpp_lib_to_chars)

using std::from_chars;
using std::to_chars;

#else

template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
std::from_chars_result from_chars(const char* first, const char* last, Integer& value, int base = 10) {
  return std::from_chars(first, last, value, base);
}
template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
std::to_chars_result to_chars(char* first, char* last, Integer value, int base = 10) {
  return std::to_chars(first, last, value, base);
}

namespace detail {

template <typename Real, typename Parse>
std::from_chars_result FromCharsByStrto(const char* first, const char* last, Real& value, Parse parse) {
  const auto invalid = std::from_chars_result{first, std::errc::invalid_argument};
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r')) return invalid;
  const std::string text(first, last);
  const std::size_t digits = text[0] == '-' ? 1 : 0;
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
    // from_chars reads "0x1p3" as the number 0 followed by "x1p3".
    value = text[0] == '-' ? -Real(0) : Real(0);
    return {first + digits + 1, std::errc{}};
  }
  char* end = nullptr;
  errno = 0;
  const Real parsed = parse(text.c_str(), &end);
  if (end == text.c_str()) return invalid;
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc{}};
}

inline std::to_chars_result CopyOut(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  for (const char c : text) *first++ = c;
  return {first, std::errc{}};
}

// The shortest round-trip text of a finite value: the fewest significant digits that read back
// to it, then written fixed or scientific, whichever is shorter.
template <typename Real, typename Parse>
std::string ShortestText(Real value, Parse parse) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char scientific[64];
  int precision = 1;
  for (; precision < 17; ++precision) {
    std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, static_cast<double>(value));
    if (parse(scientific, nullptr) == value) break;
  }
  // scientific is "[-]D[.DDD]e[+-]XX": its digits and its exponent.
  const std::string text = scientific;
  const bool negative = text[0] == '-';
  const std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  const int exponent = std::atoi(text.c_str() + e + 1);
  const int count = static_cast<int>(digits.size());
  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number: as many characters as the digits padded with zeros, and the exact value
    // is the nearest of those.
    char whole[512];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
    fixed = whole;
  } else if (exponent >= 0) {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  std::string shortScientific = digits.substr(0, 1);
  if (count > 1) shortScientific += "." + digits.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  shortScientific += exponentText;
  const std::string sign = negative ? "-" : "";
  return sign + (fixed.size() <= shortScientific.size() ? fixed : shortScientific);
}

}  // namespace detail

inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  return detail::FromCharsByStrto(first, last, value, [](const char* text, char** end) { return std::strtod(text, end); });
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  return detail::FromCharsByStrto(first, last, value, [](const char* text, char** end) { return std::strtof(text, end); });
}

inline std::to_chars_result to_chars(char* first, char* last, float value) {
  return detail::CopyOut(first, last, detail::ShortestText(value, [](const char* text, char** end) { return std::strtof(text, end); }));
}
inline std::to_chars_result to_chars(char* first, char* last, double value) {
  return detail::CopyOut(first, last, detail::ShortestText(value, [](const char* text, char** end) { return std::strtod(text, end); }));
}
// Only the general format is made here (the one our code uses): printf's %.*g.
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format, int precision) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*g", precision, value);
  return detail::CopyOut(first, last, text);
}

#endif

}  // namespace pagewheel::compat
