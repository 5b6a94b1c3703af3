// Frame and run hashes: FNV-1a over bit patterns, so any change of a float shows.
#include "player/frame_hash.h"

#include <bit>
#include <cstdio>

#include "player/renderer.h"

namespace engine = pagewheel::engine;

namespace player {

namespace {

// RunHash in the header starts from the same number, written out again there; keep the two alike.
constexpr std::uint64_t kOffset = 1469598103934665603ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

struct Fnv {
  std::uint64_t hash = kOffset;
  // Takes a whole 64-bit word in one step and wraps on overflow. Because of the multiplication,
  // the order of the words counts.
  void Word(std::uint64_t word) { hash = (hash ^ word) * kPrime; }
  // Compares bits, not values: 0.0 and -0.0 hash differently although they are equal.
  void Float(float value) { Word(std::bit_cast<std::uint32_t>(value)); }
  void Vector(engine::Vector3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Text(const std::string& text) {
    for (const char c : text) Word(static_cast<unsigned char>(c));
    // Bytes go in as 0 to 255, so 256 can't be mistaken for a character.
    Word(0x100);  // ends the name, so "ab","c" and "a","bc" differ
  }
};

void HashTree(const engine::Transform& transform, Fnv& fnv) {
  fnv.Text(transform.gameObject().name());
  fnv.Vector(transform.localPosition());
  const engine::Quaternion q = transform.localRotation();
  fnv.Float(q.x);
  fnv.Float(q.y);
  fnv.Float(q.z);
  fnv.Float(q.w);
  fnv.Vector(transform.localScale());
  fnv.Word(transform.gameObject().activeSelf() ? 1 : 0);
  // Counts fix the tree's shape: A with children B and C gives 2, 0, 0, while the chain A, B, C
  // gives 1, 1, 0.
  fnv.Word(static_cast<std::uint64_t>(transform.childCount()));
  for (const engine::Transform* child : transform.children()) HashTree(*child, fnv);
}

}  // namespace

std::uint64_t HashTransforms(const engine::World& world) {
  Fnv fnv;
  for (const engine::GameObject* root : world.rootObjects()) HashTree(root->transform(), fnv);
  return fnv.hash;
}

std::uint64_t HashPixels(const Renderer& renderer) {
  Fnv fnv;
  const std::uint32_t* pixels = renderer.pixels();
  // The stride is in bytes and may exceed the width. With width 3 and stride 16, rows are 4 words
  // apart and the fourth is not hashed.
  const std::size_t rowWords = static_cast<std::size_t>(renderer.stride()) / sizeof(std::uint32_t);
  for (int y = 0; y < renderer.height(); ++y)
    for (int x = 0; x < renderer.width(); ++x) fnv.Word(pixels[static_cast<std::size_t>(y) * rowWords + x]);
  return fnv.hash;
}

std::uint64_t HashFrame(const Renderer& renderer, const engine::World& world) {
  Fnv fnv;
  fnv.Word(HashPixels(renderer));
  fnv.Word(HashTransforms(world));
  return fnv.hash;
}

std::string FormatHash(std::uint64_t hash) {
  // Sixteen digits and the closing NUL need 17 characters.
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

void RunHash::Add(std::uint64_t value) { hash_ = (hash_ ^ value) * kPrime; }

}  // namespace player
