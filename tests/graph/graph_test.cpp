// Tests for the scripting package's variable types and event-target record.
#include "platform/graph/graph.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace graph = pagewheel::graph;

namespace {

using graph::VariableType;

// Checks that the listed variable types have distinct names which NameOf gives back, and that a
// new event target has its defaults. A repeated name shows up as a failed insert into the set.
TEST(VariableType, NamesAreDistinctAndFoundAgain) {
  std::set<std::string_view> names;
  for (const auto& entry : EnumEntries(VariableType{})) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_EQ(graph::NameOf(entry.value), entry.name);
  }
}

TEST(VariableType, ValueOffTheListIsNamedUnknown) {
  // Values past either end of the list must give a name too.
  EXPECT_EQ(graph::NameOf(static_cast<VariableType>(99)), "Unknown");
  EXPECT_EQ(graph::NameOf(static_cast<VariableType>(-1)), "Unknown");
}

TEST(EventTarget, NewRecordSendsToItsOwnObject) {
  const graph::EventTarget target;
  EXPECT_EQ(target.target, graph::EventTargetKind::Self);
  EXPECT_FALSE(target.gameObject);
  EXPECT_FALSE(target.sendToChildren);
}

}  // namespace
