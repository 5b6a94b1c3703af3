// pagewheel::compat::from_chars: std::from_chars, with the floating-point overloads that libc++ 14
// and Emscripten's libc++ lack made from strtod/strtof with from_chars' contract (no leading space
// or '+', no hex prefix, out of range leaves the value alone). The fallback reads in the process's
// C locale, which our programs never change.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <version>

namespace pagewheel::compat {

using std::from_chars;

#if !defined(__cpp_lib_to_chars)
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

}  // namespace detail

inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  return detail::FromCharsByStrto(first, last, value, [](const char* text, char** end) { return std::strtod(text, end); });
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  return detail::FromCharsByStrto(first, last, value, [](const char* text, char** end) { return std::strtof(text, end); });
}
#endif

}  // namespace pagewheel::compat
