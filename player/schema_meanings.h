// Internal to the scene-file reference: the meaning of every component, field and enumeration,
// written by hand beside the generated types and defaults.
#pragma once

#include <span>
#include <string_view>

namespace player::detail {

struct SchemaMeaning {
  // A component type, "rect", a nested record or an enumeration.
  std::string_view owner;
  // The field; empty for the owner's own summary.
  std::string_view field;
  std::string_view meaning;
};

std::span<const SchemaMeaning> SchemaMeanings();
// The entry, or null when nothing is written down.
const SchemaMeaning* FindSchemaMeaning(std::string_view owner, std::string_view field);

}  // namespace player::detail
