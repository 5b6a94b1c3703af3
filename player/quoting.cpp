// Quoting outside input in error messages.
#include "player/quoting.h"

#include <cstdio>

namespace player {

namespace {

// The length of the UTF-8 sequence that starts at text[at], or 0 when none does.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF.
  const unsigned char second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

// The code point of one well-formed UTF-8 sequence.
char32_t CodePoint(std::string_view sequence) {
  const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequence[i])); };
  if (sequence.size() == 2) return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  if (sequence.size() == 3) return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
}

// Characters a terminal shows as nothing or that reorder what follows them: control characters,
// zero-width ones, the byte-order mark, line and paragraph separators, direction overrides.
bool Invisible(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0xAD || (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF;
}

}  // namespace

std::string QuoteInput(std::string_view text, std::size_t shownCharacters) {
  std::string quoted = "\"";
  std::size_t shown = 0, at = 0;
  for (; at < text.size() && shown < shownCharacters; ++shown) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(byte);
      ++at;
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += static_cast<char>(byte);
      ++at;
    } else if (const std::size_t length = byte >= 0x80 ? Utf8Length(text, at) : 0; length > 0) {
      const char32_t code = CodePoint(text.substr(at, length));
      if (Invisible(code)) {
        char escape[16];
        std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(code));
        quoted += escape;
      } else {
        quoted.append(text.substr(at, length));
      }
      at += length;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      quoted += escape;
      ++at;
    }
  }
  quoted += '"';
  if (at < text.size()) {
    quoted.insert(quoted.size() - 1, "...");
    quoted += " (" + std::to_string(text.size()) + " bytes)";
  }
  return quoted;
}

}  // namespace player
