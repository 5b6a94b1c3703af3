// The scene-file reference: the tables in docs/scene-format.md are what the player prints, every
// field has a meaning written down, and no meaning is left for a field that is gone.
#include "player/schema.h"

#include "player/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::filesystem::path kDocs = PAGEWHEEL_DOCS_DIR;
// The begin marker includes its newline, so the text cut out after it starts directly with the
// first generated line.
constexpr std::string_view kBegin = "<!-- generated: begin -->\n";
constexpr std::string_view kEnd = "<!-- generated: end -->";

// A missing file gives an empty string here, not an error, so callers have to check the result
// themselves.
std::string ReadReference() {
  std::ifstream in(kDocs / "scene-format.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Generated() {
  std::ostringstream out;
  player::WriteSchemaMarkdown(out);
  return out.str();
}

TEST(SceneReference, CheckedInTablesAreWhatThePlayerPrints) {
  const std::string file = ReadReference();
  ASSERT_FALSE(file.empty()) << "docs/scene-format.md is missing or empty";
  const auto begin = file.find(kBegin);
  const auto end = file.find(kEnd);
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // The length leaves out the begin marker as well: with begin at 100 and end at 500, the
  // 26-character marker makes this substr(126, 374).
  const std::string checkedIn = file.substr(begin + kBegin.size(), end - begin - kBegin.size());
  EXPECT_EQ(checkedIn, Generated()) << "docs/scene-format.md is out of date: run ./dev docs";
}

TEST(SceneReference, EveryFieldHasAMeaningAndNoneIsLeftOver) {
  std::ostringstream out;
  // Generated() drops the list this call returns, so fields without a meaning are caught only
  // here.
  EXPECT_EQ(player::WriteSchemaMarkdown(out), std::vector<std::string>{});
  EXPECT_EQ(player::StaleSchemaMeanings(), std::vector<std::string>{});
}

TEST(SceneReference, TablesShowTheDefaultsAComponentReallyHas) {
  const std::string tables = Generated();
  // Each row is matched as text up to its closing bar, so a changed type, link or default fails;
  // the rows cover numbers, vectors, quoted text, null, lists and enum values.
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

// The complete scene the reference opens with loads, and its timeline types "d" at frame 30.
TEST(SceneReference, ItsExampleSceneRunsAsDescribed) {
  const std::string file = ReadReference();
  // Matching the fence together with the "screen" key skips any JSON snippet that opens
  // differently.
  const auto begin = file.find("```json\n{\n  \"screen\"");
  ASSERT_NE(begin, std::string::npos);
  const auto start = file.find('{', begin);
  // The search for the closing fence begins at the brace, past the opening fence, which would
  // otherwise match first.
  const std::string scene = file.substr(start, file.find("```", start) - start);
  player::Session session;
  session.world().log().SetEcho(false);
  session.world().SetPrefsFile(std::filesystem::temp_directory_path() / ("pagewheel-reference-" + std::to_string(getpid()) + ".prefs"));
  std::string error;
  ASSERT_TRUE(session.LoadText(scene, "scene-format.md", kDocs, {}, error)) << error;
  std::vector<std::string> seen;
  // 120 steps of 1/60 s are two seconds, which leaves 90 frames after the key at frame 30 for the
  // slide to finish.
  for (int frame = 0; frame < 120; ++frame) {
    session.Step(1.0f / 60.0f);
    for (const player::SliderEvent& e : session.TakeEvents()) seen.push_back(player::FormatSliderEvent(e));
  }
  ASSERT_FALSE(seen.empty());
  // Only the final event is compared, so any slider event after the arrival on page 2 fails the
  // test.
  EXPECT_NE(seen.back().find("OnSliderLastSlide  page 2 of 2"), std::string::npos) << seen.back();
  EXPECT_EQ(session.LoggedErrors(), 0);
}

}  // namespace
