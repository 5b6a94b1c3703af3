// A tween's own short texts (its type, method and name): one of the texts the tween operations
// write is held as a pointer to its one shared copy, any other text by the tween itself, so the
// common case costs a pointer instead of a string. Internal to the tween unit.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pagewheel::tween {

class TweenText {
 public:
  TweenText() = default;
  TweenText(TweenText&&) noexcept = default;
  TweenText& operator=(TweenText&&) noexcept = default;

  TweenText& operator=(std::string_view text) {
    if (const std::string* known = Known(text)) {
      shared_ = known;
      own_.reset();
    } else {
      own_ = std::make_unique<std::string>(text);
    }
    return *this;
  }
  TweenText& operator=(std::string&& text) {
    if (const std::string* known = Known(text)) {
      shared_ = known;
      own_.reset();
    } else {
      own_ = std::make_unique<std::string>(std::move(text));
    }
    return *this;
  }
  TweenText& operator=(const std::string& text) { return *this = std::string_view(text); }
  TweenText& operator=(const char* text) { return *this = std::string_view(text); }

  const std::string& str() const { return own_ ? *own_ : *shared_; }
  operator const std::string&() const { return str(); }

  friend bool operator==(const TweenText& a, const TweenText& b) {
    return (!a.own_ && !b.own_) ? a.shared_ == b.shared_ : a.str() == b.str();
  }
  friend bool operator==(const TweenText& a, std::string_view b) { return a.str() == b; }

 private:
  // The shared copy of a text the tween operations write, or null for any other text.
  static const std::string* Known(std::string_view text);
  const std::string* shared_ = &Empty();
  std::unique_ptr<std::string> own_;
  static const std::string& Empty();
};

}  // namespace pagewheel::tween
