// A tween's own short texts (its type, method and name): one of the texts the tween operations
// write is held as a pointer to its one shared copy, any other text by the tween itself, so the
// common case costs a pointer instead of a string. Internal to the tween unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace pagewheel::tween {

class TweenText {
 public:
  TweenText() = default;
  TweenText(const TweenText&) = delete;
  TweenText& operator=(const TweenText&) = delete;
  TweenText(TweenText&& other) noexcept : text_(std::exchange(other.text_, Shared(&Empty()))) {}
  TweenText& operator=(TweenText&& other) noexcept {
    if (this != &other) {
      Drop();
      text_ = std::exchange(other.text_, Shared(&Empty()));
    }
    return *this;
  }
  ~TweenText() { Drop(); }

  TweenText& operator=(std::string_view text) { return Assign(text); }
  TweenText& operator=(std::string&& text) { return Assign(std::move(text)); }
  TweenText& operator=(const std::string& text) { return *this = std::string_view(text); }
  TweenText& operator=(const char* text) { return *this = std::string_view(text); }

  const std::string& str() const { return *reinterpret_cast<const std::string*>(text_ & ~kOwned); }
  operator const std::string&() const { return str(); }

  friend bool operator==(const TweenText& a, const TweenText& b) {
    return !((a.text_ | b.text_) & kOwned) ? a.text_ == b.text_ : a.str() == b.str();
  }
  friend bool operator==(const TweenText& a, std::string_view b) { return a.str() == b; }

 private:
  // Points at the shared copy of a text the tween operations write, or keeps a copy of its own.
  template <class Text>
  TweenText& Assign(Text&& text) {
    if (const std::string* known = Known(text)) {
      Drop();
      text_ = Shared(known);
    } else {
      Own(std::string(std::forward<Text>(text)));
    }
    return *this;
  }
  // The shared copy of a text the tween operations write, or null for any other text.
  static const std::string* Known(std::string_view text);
  static const std::string& Empty();
  // One word: the address of a shared copy, or that of the tween's own text (which it deletes)
  // marked in its lowest bit, which the alignment of a std::string leaves clear.
  static constexpr std::uintptr_t kOwned = 1;
  static_assert(alignof(std::string) > 1);
  static std::uintptr_t Shared(const std::string* text) { return reinterpret_cast<std::uintptr_t>(text); }
  void Own(std::string&& text) {
    Drop();
    text_ = reinterpret_cast<std::uintptr_t>(new std::string(std::move(text))) | kOwned;
  }
  void Drop() {
    if (text_ & kOwned) delete reinterpret_cast<std::string*>(text_ & ~kOwned);
  }
  std::uintptr_t text_ = Shared(&Empty());
};

}  // namespace pagewheel::tween
