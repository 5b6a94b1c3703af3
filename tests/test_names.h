// Names for the cases of parameterised tests. GoogleTest accepts letters, digits and underscores
// only, and without a name a case is listed by its bytes; these turn a case's label or numbers into
// a name that reads in ctest's list and in --gtest_filter.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

// The label with each run of other characters as one underscore ("odd length" -> "odd_length");
// "empty" for an empty label.
inline std::string ReadableName(std::string_view label) {
  if (label.empty()) return "empty";
  std::string name;
  for (const char c : label) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (name.empty() || name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

// A number as a name: "3", "minus3", "0_5".
inline std::string NumberName(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  if (text.front() == '-') text.replace(0, 1, "minus");
  return ReadableName(text);
}

// The name generator for cases that carry a `label`.
struct LabelName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return ReadableName(info.param.label);
  }
};
