// Random version-4 GUIDs: as text, or as their sixteen bytes with the text made only when read.
#pragma once

#include <string>

namespace pagewheel::engine {

// A random version-4 GUID as 36 lower-case characters, 8-4-4-4-12.
std::string NewGuid();
// The same in two steps, for ids whose text is made only when read: the sixteen random bytes
// (version and variant set), and their text.
struct GuidBits {
  unsigned char bytes[16] = {};
};
GuidBits NewGuidBits();
std::string GuidText(const GuidBits& bits);

}  // namespace pagewheel::engine
