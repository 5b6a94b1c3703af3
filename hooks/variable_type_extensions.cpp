// Membership test for lists of graph variable types.
#include "hooks/variable_type_extensions.h"

#include <algorithm>

namespace graph = pagewheel::graph;

namespace pagewheel::hooks {

bool VariableTypeExtensions::Contains(const std::vector<graph::VariableType>* target,
                                      graph::VariableType vType) {
  if (target == nullptr) return false;
  return std::find(target->begin(), target->end(), vType) != target->end();
}

}  // namespace pagewheel::hooks
