// Names of the scripting package's variable types.
#include "platform/graph/graph.h"

namespace pagewheel::graph {

std::string_view NameOf(VariableType type) {
  for (const auto& entry : EnumEntries(VariableType{})) {
    if (entry.value == type) return entry.name;
  }
  return "Unknown";
}

}  // namespace pagewheel::graph
