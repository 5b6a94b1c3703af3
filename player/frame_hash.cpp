// Frame and run hashes: FNV-1a over bit patterns, so any change of a float shows. This part needs
// no renderer, so the web build has it too; the pixels' hash is in pixel_hash.cpp.
#include "player/frame_hash.h"

#include <cstdio>

#include "player/display_list.h"
#include "player/fnv.h"

namespace engine = pagewheel::engine;

namespace player {

namespace {

void HashTree(const engine::Transform& transform, Fnv& fnv) {
  fnv.Text(transform.gameObject().name());
  fnv.Vector(transform.localPosition());
  // The components go in as they are stored: q and -q turn an object alike but give different
  // words, so the hash follows the bits and not the visible pose.
  const engine::Quaternion q = transform.localRotation();
  fnv.Float(q.x);
  fnv.Float(q.y);
  fnv.Float(q.z);
  fnv.Float(q.w);
  fnv.Vector(transform.localScale());
  fnv.Word(transform.gameObject().activeSelf() ? 1 : 0);
  // Fixes the tree's shape, which the depth-first order alone loses: A holding B gives counts 1,
  // 0, while A and B side by side as roots give 0, 0.
  fnv.Word(static_cast<std::uint64_t>(transform.childCount()));
  for (const engine::Transform* child : transform.children()) HashTree(*child, fnv);
}

}  // namespace

std::uint64_t HashTransforms(const engine::World& world) {
  Fnv fnv;
  for (const engine::GameObject* root : world.rootObjects()) HashTree(root->transform(), fnv);
  return fnv.hash;
}

std::uint64_t HashDisplayList(const DisplayList& list) {
  Fnv fnv;
  fnv.Word(static_cast<std::uint64_t>(list.width));
  fnv.Word(static_cast<std::uint64_t>(list.height));
  for (const DrawCommand& c : list.commands) {
    fnv.Word(static_cast<std::uint64_t>(c.kind));
    // The order of this list is part of the hash, and so is the sign of a zero: -0.0 and 0.0 have
    // different bit patterns.
    for (const double value : {c.transform.xx, c.transform.yx, c.transform.xy, c.transform.yy, c.transform.x0,
                               c.transform.y0, c.scale, c.box.x, c.box.y, c.box.width, c.box.height, c.color.r,
                               c.color.g, c.color.b, c.color.a})
      fnv.Double(value);
    // Widened with its sign, so the -1 of a command without a picture becomes 0xFFFFFFFFFFFFFFFF
    // and matches no index into `pictures`.
    fnv.Word(static_cast<std::uint64_t>(static_cast<std::int64_t>(c.picture)));
    fnv.Text(c.text);
    fnv.Float(c.fontSize);
    fnv.Word(static_cast<std::uint64_t>(c.alignment));
    fnv.Word(c.wrap ? 1 : 0);
  }
  for (const auto& picture : list.pictures) {
    // A null entry counts as 0 by 0. Pixels stay out, so replacing them in place leaves this hash
    // as it was.
    fnv.Word(static_cast<std::uint64_t>(picture ? picture->width : 0));
    fnv.Word(static_cast<std::uint64_t>(picture ? picture->height : 0));
  }
  return fnv.hash;
}

std::uint64_t HashFrameOf(std::uint64_t shown, std::uint64_t transforms) {
  Fnv fnv;
  fnv.Word(shown);
  fnv.Word(transforms);
  return fnv.hash;
}

std::string FormatHash(std::uint64_t hash) {
  // Sixteen digits and the closing zero take 17 bytes. The padding keeps the width fixed: 255
  // reads 00000000000000ff.
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The same step as Fnv::Word.
void RunHash::Add(std::uint64_t value) { hash_ = (hash_ ^ value) * kFnvPrime; }

}  // namespace player
