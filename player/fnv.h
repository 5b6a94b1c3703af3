// 64-bit FNV-1a over words and the bit patterns of numbers, for the frame and run hashes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/engine.h"

namespace player {

inline constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
inline constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// A number's bit pattern (std::bit_cast, which Emscripten's libc++ lacks).
template <class Bits, class Number>
Bits BitsOf(Number value) {
  static_assert(sizeof(Bits) == sizeof(Number));
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct Fnv {
  std::uint64_t hash = kFnvOffset;
  void Word(std::uint64_t word) { hash = (hash ^ word) * kFnvPrime; }
  void Float(float value) { Word(BitsOf<std::uint32_t>(value)); }
  void Double(double value) { Word(BitsOf<std::uint64_t>(value)); }
  void Vector(pagewheel::engine::Vector3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Text(const std::string& text) {
    for (const char c : text) Word(static_cast<unsigned char>(c));
    Word(0x100);  // ends the name, so "ab","c" and "a","bc" differ
  }
};

}  // namespace player
