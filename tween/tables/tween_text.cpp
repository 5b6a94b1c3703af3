// The shared copies of the texts the tween operations write under "type" and "method".
#include "tween/tables/tween_text.h"

#include <array>

namespace pagewheel::tween {

namespace {
// "scale" serves as a type and as a method.
const std::array<std::string, 16>& KnownTexts() {
  static const std::array<std::string, 16> texts = {"value", "move",    "scale",   "rotate", "look",     "shake",
                                                    "punch", "to",      "by",      "add",    "float",    "vector2",
                                                    "vector3", "rect", "position", "rotation"};
  return texts;
}
}  // namespace

const std::string& TweenText::Empty() {
  static const std::string empty;
  return empty;
}

const std::string* TweenText::Known(std::string_view text) {
  if (text.empty()) return &Empty();
  // The first byte before the rest: most candidates differ there, so few texts are compared.
  for (const std::string& known : KnownTexts())
    if (known.size() == text.size() && known[0] == text[0] && known == text) return &known;
  return nullptr;
}

}  // namespace pagewheel::tween
