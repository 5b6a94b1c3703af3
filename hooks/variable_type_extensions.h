// A lookup helper the state-machine graphs use on lists of variable types.
#pragma once

#include <vector>

#include "platform/graph/graph.h"

namespace hooks {

class VariableTypeExtensions {
 public:
  VariableTypeExtensions() = delete;

  // Whether the list holds vType; false when the list is absent (null) or empty.
  static bool Contains(const std::vector<graph::VariableType>* target, graph::VariableType vType);
};

}  // namespace hooks
