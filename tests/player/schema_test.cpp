// The scene-file reference: the tables in docs/scene-format.md are what the player prints, every
// field has a meaning written down, and no meaning is left for a field that is gone.
#include "player/schema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::filesystem::path kDocs = PAGEWHEEL_DOCS_DIR;
constexpr std::string_view kBegin = "<!-- generated: begin -->\n";
constexpr std::string_view kEnd = "<!-- generated: end -->";

std::string Generated() {
  std::ostringstream out;
  player::WriteSchemaMarkdown(out);
  return out.str();
}

TEST(SceneReference, CheckedInTablesAreWhatThePlayerPrints) {
  std::ifstream in(kDocs / "scene-format.md");
  ASSERT_TRUE(in) << "docs/scene-format.md is missing";
  std::ostringstream text;
  text << in.rdbuf();
  const std::string file = text.str();
  const auto begin = file.find(kBegin);
  const auto end = file.find(kEnd);
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string checkedIn = file.substr(begin + kBegin.size(), end - begin - kBegin.size());
  EXPECT_EQ(checkedIn, Generated()) << "docs/scene-format.md is out of date: run ./dev docs";
}

TEST(SceneReference, EveryFieldHasAMeaningAndNoneIsLeftOver) {
  std::ostringstream out;
  EXPECT_EQ(player::WriteSchemaMarkdown(out), std::vector<std::string>{});
  EXPECT_EQ(player::StaleSchemaMeanings(), std::vector<std::string>{});
}

TEST(SceneReference, TablesShowTheDefaultsAComponentReallyHas) {
  const std::string tables = Generated();
  for (const char* row : {
           "| `speed` | number | `50` |",
           "| `sliderMoveRange` | [x, y, z] | `[15, 0, 0]` |",
           "| `positiveKey` | text | `\"d\"` |",
           "| `movementType` | [MovementType](#movementtype) | `\"easeInOutSine\"` |",
           "| `scrollBar` | [object path](#object-path) (its Scrollbar) | `null` |",
           "| `slideEventClass` | list of [SlideEventClass](#slideeventclass) or null | `[]` |",
           "| `Immediate` | 0 |",
           "| `easeInOutElastic` | 32 |",
           "| `Type6` | 5 |",
       })
    EXPECT_NE(tables.find(row), std::string::npos) << row;
}

}  // namespace
