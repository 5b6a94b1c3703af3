// The id a tween component shows: plain text, or the bits of a generated GUID whose text is made
// when the id is first read, so a launch that no one asks the id of never writes it out.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/engine.h"
#include "tween/tables/text_reading.h"

namespace pagewheel::tween {

// Reads as the std::string it stands for; the text of deferred bits is the same at every read.
// It holds either the bits or the text, never both, to stay small in every tween component.
class TweenId : public TextReading<TweenId> {
 public:
  TweenId() { std::construct_at(&text_); }
  TweenId(const TweenId& other) { std::construct_at(&text_, other.str()); }
  TweenId& operator=(const TweenId& other) { return *this = other.str(); }
  // A move takes the other's text or bits over and lets go of what this one held, so a tween slot
  // emptied by moving a fresh state in keeps no text of its last tween's id.
  TweenId(TweenId&& other) noexcept {
    if (other.deferred_) {
      bits_ = other.bits_;
      deferred_ = true;
    } else {
      std::construct_at(&text_, std::move(other.text_));
    }
  }
  TweenId& operator=(TweenId&& other) noexcept {
    if (this == &other) return *this;
    if (!deferred_) std::destroy_at(&text_);
    if (other.deferred_) {
      bits_ = other.bits_;
      deferred_ = true;
    } else {
      std::construct_at(&text_, std::move(other.text_));
      deferred_ = false;
    }
    return *this;
  }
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

  friend bool operator==(const TweenId& a, const TweenId& b) { return a.str() == b.str(); }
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
