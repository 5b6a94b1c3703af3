// Tests for VariableTypeExtensions::Contains.
#include "hooks/variable_type_extensions.h"

#include <gtest/gtest.h>

#include <vector>

namespace graph = pagewheel::graph;
namespace hooks = pagewheel::hooks;

namespace {

using graph::VariableType;
using hooks::VariableTypeExtensions;

// Contains takes the list by pointer, and a null pointer is a valid argument that answers false.
// Unknown is tried as well as Float, so a missing list cannot pass for one that holds Unknown.
TEST(VariableTypeExtensions, AbsentListHoldsNothing) {
  EXPECT_FALSE(VariableTypeExtensions::Contains(nullptr, VariableType::Unknown));
  EXPECT_FALSE(VariableTypeExtensions::Contains(nullptr, VariableType::Float));
}

// The list is kept by value and passed by its address, so an empty one reaches Contains as a real
// list with no elements, a different path from nullptr.
struct ContainsCase {
  std::vector<VariableType> target;
  VariableType vType;
  bool expected;
};

// The three-element rows look for the value in first, middle and last place, so a search that
// stops early or skips an end fails one of them.
TEST(VariableTypeExtensions, ContainsFindsTheValueAnywhereInTheList) {
  const ContainsCase cases[] = {
      {{}, VariableType::Float, false},
      {{}, VariableType::Unknown, false},
      {{VariableType::Float}, VariableType::Float, true},
      {{VariableType::Float, VariableType::Int, VariableType::String}, VariableType::Float, true},
      {{VariableType::Float, VariableType::Int, VariableType::String}, VariableType::Int, true},
      {{VariableType::Float, VariableType::Int, VariableType::String}, VariableType::String, true},
      {{VariableType::Float, VariableType::Int, VariableType::String}, VariableType::Bool, false},
      {{VariableType::Array, VariableType::Array}, VariableType::Array, true},
      {{VariableType::Unknown}, VariableType::Enum, false},
  };
  for (const ContainsCase& c : cases) {
    EXPECT_EQ(VariableTypeExtensions::Contains(&c.target, c.vType), c.expected)
        << "looking for " << graph::NameOf(c.vType) << " in a list of " << c.target.size();
  }
}

}  // namespace
