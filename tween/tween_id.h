// The id a tween component shows: plain text, or the bits of a generated GUID whose text is made
// when the id is first read, so a launch that no one asks the id of never writes it out.
#pragma once

#include <compare>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/engine.h"

namespace pagewheel::tween {

// Reads as the std::string it stands for; the text of deferred bits is the same at every read.
// It holds either the bits or the text, never both, to stay small in every tween component.
class TweenId {
 public:
  TweenId() { std::construct_at(&text_); }
  TweenId(const TweenId& other) { std::construct_at(&text_, other.str()); }
  TweenId& operator=(const TweenId& other) { return *this = other.str(); }
  ~TweenId() {
    if (!deferred_) std::destroy_at(&text_);
  }

  TweenId& operator=(std::string text) {
    Text() = std::move(text);
    return *this;
  }
  // Takes the bits of a generated id; its text is made when first read.
  void Defer(const pagewheel::engine::GuidBits& bits) {
    if (!deferred_) std::destroy_at(&text_);
    bits_ = bits;
    deferred_ = true;
  }

  const std::string& str() const { return const_cast<TweenId&>(*this).Text(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }

  // The reading side of std::string, for code written against the id as text.
  using size_type = std::string::size_type;
  static constexpr size_type npos = std::string::npos;
  size_type size() const { return str().size(); }
  size_type length() const { return str().length(); }
  bool empty() const { return str().empty(); }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }
  std::string::const_iterator begin() const { return str().begin(); }
  std::string::const_iterator end() const { return str().end(); }
  char operator[](size_type index) const { return str()[index]; }
  char at(size_type index) const { return str().at(index); }
  std::string substr(size_type position = 0, size_type count = npos) const { return str().substr(position, count); }
  size_type find(std::string_view text, size_type position = 0) const { return str().find(text, position); }
  size_type find(char c, size_type position = 0) const { return str().find(c, position); }
  bool starts_with(std::string_view text) const { return std::string_view(str()).starts_with(text); }
  bool ends_with(std::string_view text) const { return std::string_view(str()).ends_with(text); }
  int compare(std::string_view text) const { return str().compare(text); }

  friend bool operator==(const TweenId& id, std::string_view text) { return id.str() == text; }
  friend bool operator==(const TweenId& a, const TweenId& b) { return a.str() == b.str(); }
  friend std::strong_ordering operator<=>(const TweenId& id, std::string_view text) { return id.str().compare(text) <=> 0; }
  friend std::strong_ordering operator<=>(const TweenId& a, const TweenId& b) { return a.str().compare(b.str()) <=> 0; }
  friend std::string operator+(const TweenId& id, std::string_view text) { return id.str() + std::string(text); }
  friend std::string operator+(std::string_view text, const TweenId& id) { return std::string(text) + id.str(); }
  friend std::string operator+(const TweenId& a, const TweenId& b) { return a.str() + b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const TweenId& id) { return out << id.str(); }

 private:
  // The text, made from the bits first when they are what is held.
  std::string& Text() {
    if (deferred_) {
      const pagewheel::engine::GuidBits bits = bits_;
      std::construct_at(&text_, pagewheel::engine::GuidText(bits));
      deferred_ = false;
    }
    return text_;
  }

  union {
    std::string text_;
    pagewheel::engine::GuidBits bits_;
  };
  bool deferred_ = false;
};

}  // namespace pagewheel::tween
