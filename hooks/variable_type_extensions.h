// A lookup helper the state-machine graphs use on lists of variable types.
#pragma once

#include <vector>

#include "platform/graph/graph.h"

namespace pagewheel::hooks {

class VariableTypeExtensions {
 public:
  VariableTypeExtensions() = delete;

  // Whether the list holds vType; false when the list is absent (null) or empty.
  static bool Contains(const std::vector<pagewheel::graph::VariableType>* target, pagewheel::graph::VariableType vType);
};

}  // namespace pagewheel::hooks
