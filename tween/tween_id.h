// The id a tween component shows: plain text, or the bits of a generated GUID whose text is made
// when the id is first read, so a launch that no one asks the id of never writes it out.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/engine.h"

namespace tween {

// Reads as the std::string it stands for; the text of deferred bits is the same at every read.
class TweenId {
 public:
  TweenId() = default;
  TweenId& operator=(std::string text) {
    text_ = std::move(text);
    deferred_ = false;
    return *this;
  }
  // Takes the bits of a generated id; its text is made when first read.
  void Defer(const engine::GuidBits& bits) {
    bits_ = bits;
    deferred_ = true;
    text_.clear();
  }

  const std::string& str() const {
    if (deferred_) {
      text_ = engine::GuidText(bits_);
      deferred_ = false;
    }
    return text_;
  }
  operator const std::string&() const { return str(); }
  std::size_t size() const { return str().size(); }
  bool empty() const { return str().empty(); }
  const char* c_str() const { return str().c_str(); }

  friend bool operator==(const TweenId& id, std::string_view text) { return id.str() == text; }
  friend bool operator==(const TweenId& a, const TweenId& b) { return a.str() == b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const TweenId& id) { return out << id.str(); }

 private:
  mutable std::string text_;
  engine::GuidBits bits_;
  mutable bool deferred_ = false;
};

}  // namespace tween
