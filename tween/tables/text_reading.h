// The reading side of std::string for a class that stands for one (Derived::str() gives it), so
// code written against a plain text field reads it unchanged: size, find, substr, comparisons,
// concatenation. Comparisons are written with compare(): some standard libraries have no <=> on
// std::string.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace pagewheel::tween {

template <class Derived>
class TextReading {
 public:
  operator const std::string&() const { return text(); }
  operator std::string_view() const { return text(); }

  using size_type = std::string::size_type;
  static constexpr size_type npos = std::string::npos;
  size_type size() const { return text().size(); }
  size_type length() const { return text().length(); }
  bool empty() const { return text().empty(); }
  const char* c_str() const { return text().c_str(); }
  const char* data() const { return text().data(); }
  std::string::const_iterator begin() const { return text().begin(); }
  std::string::const_iterator end() const { return text().end(); }
  char operator[](size_type index) const { return text()[index]; }
  char at(size_type index) const { return text().at(index); }
  std::string substr(size_type position = 0, size_type count = npos) const { return text().substr(position, count); }
  size_type find(std::string_view part, size_type position = 0) const { return text().find(part, position); }
  size_type find(char c, size_type position = 0) const { return text().find(c, position); }
  bool starts_with(std::string_view part) const { return std::string_view(text()).starts_with(part); }
  bool ends_with(std::string_view part) const { return std::string_view(text()).ends_with(part); }
  int compare(std::string_view other) const { return text().compare(other); }

  friend bool operator==(const Derived& a, std::string_view b) { return std::string_view(a.str()) == b; }
  friend std::strong_ordering operator<=>(const Derived& a, std::string_view b) {
    const int order = a.str().compare(b);
    return order < 0 ? std::strong_ordering::less
                     : (order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
  }
  friend std::string operator+(const Derived& a, std::string_view b) { return a.str() + std::string(b); }
  friend std::string operator+(std::string_view a, const Derived& b) { return std::string(a) + b.str(); }

 private:
  const std::string& text() const { return static_cast<const Derived&>(*this).str(); }
};

}  // namespace pagewheel::tween
