// The scene-file reference, generated from the component registry: every component a scene file
// can place, each field with its type, default and meaning, the nested records and the
// enumerations. `player schema --markdown` prints it; docs/scene-format.md holds a copy.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace player {

// The Markdown tables. Returns the fields, components and enumerations that have no meaning
// written down (as "Owner.field"); empty when the reference is complete.
std::vector<std::string> WriteSchemaMarkdown(std::ostream& out);

// One line per field, "Owner.field  type  default", for reading in a terminal.
void WriteSchemaText(std::ostream& out);

// Meanings written down for fields that no longer exist ("Owner.field"); empty when none.
std::vector<std::string> StaleSchemaMeanings();

}  // namespace player
