// Traces: the demo's slider parent and a page wrapper followed through a run with a key press,
// their tweens' starts and ends with kinds and reasons, the chart drawn, and the errors of the
// command (unknown object, bad options, unwritable chart) from C++ and from the executable.
#include "player/trace.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "player/run.h"
#include "tests/player/player_test_support.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace {

using namespace player_test;

// The demo run with a key press while its first automatic page move is under way.
player::Trace TraceDemo(const std::string& object, const fs::path& dir, int frames = 400) {
  player::Session session;
  std::ostringstream err;
  EXPECT_TRUE(session.Open(kScenes / "demo.json", {"100 key d"}, dir / "prefs.txt", err)) << err.str();
  player::Trace trace;
  std::string error;
  EXPECT_TRUE(player::RecordTrace(session, object, frames, 1.0f / 60.0f, trace, error)) << error;
  return trace;
}

TEST(Trace, FollowsTheSliderParentThroughItsPageMovesAndTheirEnds) {
  const fs::path dir = TempDir("trace-pages");
  const player::Trace trace = TraceDemo("Pages", dir);
  ASSERT_EQ(trace.samples.size(), 400u);
  EXPECT_EQ(trace.samples.front().frame, 0);
  EXPECT_EQ(trace.samples.back().frame, 399);
  // Every end follows a start of its kind; the key press mid-move replaces the running move.
  int open = 0, replaced = 0, completed = 0;
  for (const player::TraceMark& mark : trace.marks) {
    EXPECT_EQ(mark.kind, "moveto") << player::FormatTraceMark(mark);
    if (mark.start) {
      ++open;
      continue;
    }
    EXPECT_GT(open, 0) << "an end without a start: " << player::FormatTraceMark(mark);
    --open;
    if (mark.reason == "replaced") {
      ++replaced;
      EXPECT_EQ(mark.frame, 101) << "the frame after the key press, when the new move starts";
    } else {
      EXPECT_EQ(mark.reason, "completed") << player::FormatTraceMark(mark);
      ++completed;
      // A completed page move leaves the parent exactly on a page: a whole number of page steps.
      const float x = trace.samples[static_cast<std::size_t>(mark.frame)].position.x;
      EXPECT_FLOAT_EQ(x / 13.0f, std::round(x / 13.0f)) << player::FormatTraceMark(mark);
    }
  }
  EXPECT_EQ(replaced, 1);
  EXPECT_GE(completed, 2);
  // The replacing move starts in the frame the replaced one ends.
  const auto replacedAt = std::find_if(trace.marks.begin(), trace.marks.end(),
                                       [](const player::TraceMark& m) { return m.reason == "replaced"; });
  ASSERT_NE(replacedAt, trace.marks.end());
  EXPECT_TRUE(std::any_of(trace.marks.begin(), trace.marks.end(),
                          [&](const player::TraceMark& m) { return m.start && m.frame == replacedAt->frame; }));
  fs::remove_all(dir);
}

TEST(Trace, FollowsAnObjectTheSceneMakesWhenItStarts) {
  const fs::path dir = TempDir("trace-wrapper");
  // The page wrappers are made by the slider's start; the third page arrives with a scale impulse.
  const player::Trace trace = TraceDemo("Pages/Slide 2", dir, 300);
  ASSERT_EQ(trace.marks.size(), 2u);
  EXPECT_TRUE(trace.marks[0].start);
  EXPECT_EQ(trace.marks[0].kind, "punchscale");
  EXPECT_EQ(trace.marks[1].reason, "completed");
  float largest = 0;
  for (const player::TraceSample& sample : trace.samples) largest = std::max(largest, sample.scale.x);
  EXPECT_GT(largest, 1.05f);
  EXPECT_FLOAT_EQ(trace.samples.back().scale.x, 1.0f) << "a punch ends where it began";
  fs::remove_all(dir);
}

TEST(Trace, UnknownObjectIsReportedWithItsPath) {
  player::Session session;
  std::ostringstream err;
  ASSERT_TRUE(session.Open(kScenes / "demo.json", {}, std::nullopt, err));
  player::Trace trace;
  std::string error;
  EXPECT_FALSE(player::RecordTrace(session, "Pages/Slide 9", 10, 1.0f / 60.0f, trace, error));
  EXPECT_EQ(error, "no object \"Pages/Slide 9\" in the scene");
  EXPECT_EQ(session.frame(), 1) << "looked for before and after the first frame only";
}

// Stops the tweens of one name in a given frame.
class StopByNameAt : public engine::Behaviour {
 public:
  int frame = 0;
  std::string name;

 protected:
  void Update() override {
    if (--frame == 0) SliderTween::StopByName(name);
  }
};

TEST(Trace, TurnsReadAsOneContinuousAngleAndStopsShowTheirReason) {
  player::Session session;
  std::string error;
  ASSERT_TRUE(session.LoadText(R"({"objects": [{"name": "Spinner"}]})", "spinner.json", ".", {}, error)) << error;
  engine::GameObject& spinner = *session.world().Find("Spinner");
  // A linear turn of 400 degrees in one second, then a named tilt stopped half-way through; the
  // caller gives both the same id, which is theirs to choose.
  SliderTween::RotateAdd(spinner, SliderTween::Set("z", 400.0f, "time", 1.0f, "easetype", "linear", "id", "spin"));
  SliderTween::RotateAdd(spinner, SliderTween::Set("x", 90.0f, "time", 1.0f, "delay", 1.5f, "name", "tilt", "easetype",
                                                   "linear", "space", "World", "id", "spin"));
  auto& stopper = session.world().CreateGameObject("Stopper").AddComponent<StopByNameAt>();
  stopper.frame = 120;
  stopper.name = "tilt";
  player::Trace trace;
  ASSERT_TRUE(player::RecordTrace(session, "Spinner", 150, 1.0f / 60.0f, trace, error)) << error;
  ASSERT_EQ(trace.samples.size(), 150u);
  float previous = 0;
  for (const player::TraceSample& sample : trace.samples) {
    EXPECT_LE(std::fabs(sample.rotation.z - previous), 10.0f) << "frame " << sample.frame << ": no jump of 360";
    previous = sample.rotation.z;
  }
  EXPECT_NEAR(previous, 400.0f, 0.01f);
  std::vector<std::string> printed;
  for (const player::TraceMark& mark : trace.marks) printed.push_back(player::FormatTraceMark(mark).substr(25));
  EXPECT_EQ(printed, (std::vector<std::string>{"start  rotateadd", "end    rotateadd  completed", "start  rotateadd",
                                               "end    rotateadd  stopped by name"}));
  ASSERT_EQ(trace.marks.size(), 4u);
  EXPECT_EQ(trace.marks[3].frame, 119);
  EXPECT_GT(trace.samples.back().rotation.x, 10.0f);
  EXPECT_LT(trace.samples.back().rotation.x, 80.0f);
}

TEST(Trace, ChartIsAPngOfTheChartsSize) {
  const fs::path dir = TempDir("trace-chart");
  player::Trace trace;
  trace.scene = "made.json";
  trace.object = "Spinner";
  for (int frame = 0; frame < 4; ++frame)
    trace.samples.push_back({frame, frame / 60.0, {}, {0, 0, 10.0f * frame}, {1, 1, 1}});
  trace.marks = {{0, 0, true, "rotateto", {}}, {3, 0.05, false, "rotateto", "stopped by name"}};
  ASSERT_TRUE(player::DrawTrace(trace, dir / "chart.png"));
  cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "chart.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 1400);
  EXPECT_GT(cairo_image_surface_get_height(png), 700);
  cairo_surface_destroy(png);
  EXPECT_FALSE(player::DrawTrace(trace, dir / "no-such-dir" / "chart.png"));
  // An empty trace still draws.
  EXPECT_TRUE(player::DrawTrace(player::Trace{}, dir / "empty.png"));
  fs::remove_all(dir);
}

struct BadTrace {
  const char* what;
  player::TraceOptions options;
  int exitCode;
  const char* message;
};

TEST(Trace, BadOptionsAndScenesStopBeforeAnyChart) {
  const fs::path dir = TempDir("trace-bad");
  std::ofstream(dir / "file") << "not a directory";
  auto options = [&](std::string object, fs::path out, int frames = 30, fs::path scene = kScenes / "demo.json") {
    player::TraceOptions o;
    o.scene = std::move(scene);
    o.object = std::move(object);
    o.out = std::move(out);
    o.frames = frames;
    o.prefsFile = dir / "prefs.txt";
    return o;
  };
  const BadTrace rows[] = {
      {"no object", options("", dir / "a.png"), 1, "--object"},
      {"not a png", options("Pages", dir / "a.svg"), 1, "--out FILE.png"},
      {"no frames", options("Pages", dir / "a.png", 0), 1, "--frames"},
      {"unknown object", options("Nowhere", dir / "a.png"), 1, "no object \"Nowhere\" in the scene"},
      // One rule for paths from outside: names joined by "/", none empty ("." is a name like any).
      {"empty name", options("Pages/", dir / "a.png"), 1, "\"Pages/\" is no object path"},
      {"child named dot", options("Pages/.", dir / "a.png"), 1, "no object \"Pages/.\" in the scene"},
      {"missing scene", options("Pages", dir / "a.png", 30, dir / "missing.json"), 1, "missing.json"},
      {"unwritable chart", options("Pages", dir / "file" / "a.png"), 3, "cannot create"},
  };
  for (const BadTrace& row : rows) {
    std::ostringstream out, err;
    EXPECT_EQ(player::RunTrace(row.options, out, err), row.exitCode) << row.what;
    const std::string error = err.str();
    EXPECT_NE(error.find(row.message), std::string::npos) << row.what << ": " << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << row.what << ": " << error;
  }
  EXPECT_FALSE(fs::exists(dir / "a.png"));
  EXPECT_FALSE(fs::exists(dir / "a.svg"));
  fs::remove_all(dir);
}

TEST(Trace, CommandLineWritesTheChartAndPrintsTheMarks) {
  const fs::path dir = TempDir("trace-cli");
  const std::string demo = "'" + (kScenes / "demo.json").string() + "'";
  const std::string prefs = " --prefs '" + (dir / "prefs.txt").string() + "'";
  const int rc = RunPlayer("trace " + demo + " --object Pages --frames 200 --input '100 key d' --out '" +
                               (dir / "charts" / "pages.png").string() + "'" + prefs,
                           dir / "stdout.txt", dir / "stderr.txt");
  ASSERT_EQ(rc, 0) << ReadText(dir / "stderr.txt");
  EXPECT_TRUE(fs::exists(dir / "charts" / "pages.png"));
  const std::string printed = ReadText(dir / "stdout.txt");
  EXPECT_NE(printed.find("end    moveto  replaced"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Wrote "), std::string::npos) << printed;
  // Options the parser refuses: one line of its own and one pointing to --help.
  for (const std::string& bad : {"trace " + demo + " --out x.png", "trace " + demo + " --object Pages",
                                 "trace " + demo + " --object Pages --out x.png --frames 0"}) {
    EXPECT_NE(RunPlayer(bad + prefs, dir / "stdout.txt", dir / "stderr.txt"), 0) << bad;
    EXPECT_NE(ReadText(dir / "stderr.txt").find("--help"), std::string::npos) << bad;
  }
  fs::remove_all(dir);
}

}  // namespace
