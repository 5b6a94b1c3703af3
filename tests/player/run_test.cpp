// The frame driver and the headless run: every shipped scene loads and runs, scripted swipes, keys
// and clicks move the demo slider to the expected page (on the scene and on the pixels), runs are
// deterministic, bad scenes stop before running, and a saved page survives a restart.
#include "player/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "nlohmann/json.hpp"
#include "player/display_list.h"
#include "player/frame_hash.h"
#include "player/renderer.h"
#include "slider/slider_manager.h"
#include "tests/player/animation_reader.h"
#include "tests/player/player_test_support.h"

namespace engine = pagewheel::engine;

namespace {

using namespace player_test;

std::vector<fs::path> ShippedScenes() {
  std::vector<fs::path> scenes;
  for (const auto& entry : fs::directory_iterator(kScenes))
    if (entry.path().extension() == ".json") scenes.push_back(entry.path());
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

TEST(HeadlessRun, EveryShippedSceneLoadsRunsAndHasItsPicture) {
  const std::vector<fs::path> scenes = ShippedScenes();
  ASSERT_FALSE(scenes.empty());
  for (const fs::path& scene : scenes) {
    SCOPED_TRACE(scene.filename().string());
    const fs::path out = TempDir("scene-" + scene.stem().string());
    player::RunOptions options;
    options.scene = scene;
    options.frames = 90;
    options.every = 30;
    options.outDir = out;
    options.prefsFile = out / "prefs.txt";
    std::ostringstream stdout_, stderr_;
    EXPECT_EQ(player::RunHeadless(options, stdout_, stderr_), 0) << stderr_.str();
    for (const char* file : {"frame-0000.png", "frame-0030.png", "frame-0060.png", "frame-0089.png", "contact-sheet.png"})
      EXPECT_TRUE(fs::exists(out / file)) << file;
    EXPECT_NE(stdout_.str().find("Wrote 4 frames and contact-sheet.png"), std::string::npos) << stdout_.str();
    EXPECT_TRUE(fs::exists(kScenes / (scene.stem().string() + ".png"))) << "no picture beside the scene";
    EXPECT_TRUE(fs::exists(kScenes / (scene.stem().string() + ".webp"))) << "no animation beside the scene";
    fs::remove_all(out);
  }
}

// The demo's page colours, in page order, and a point well inside the page in view (away from its
// text and from the UI), in screen pixels from the lower left.
const engine::Color kDemoPages[] = {{0xe4 / 255.f, 0x57 / 255.f, 0x2e / 255.f},
                                    {0x17 / 255.f, 0xa3 / 255.f, 0x98 / 255.f},
                                    {0xf0 / 255.f, 0xa2 / 255.f, 0x02 / 255.f},
                                    {0x3d / 255.f, 0x7d / 255.f, 0xd8 / 255.f},
                                    {0x8e / 255.f, 0x5b / 255.f, 0xd8 / 255.f}};
constexpr int kSampleX = 300, kSampleY = 250;

bool Near(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
}

struct ScriptedMove {
  const char* what;
  // Command-line events.
  std::vector<std::string> input;
  int expectedPage;
  // When to look: after the move is over, before the next automatic one.
  int checkAtFrame = 70;
  // Entries for the scene file's own "input" list, as JSON.
  const char* fileInput = nullptr;
};


// The texts on a scene's canvas (titles, page numbers, the hint that says how to page) stay
// legible where the scenes are shown smallest: at least 12 pixels high in the 640-pixel animation
// beside each scene, as the page texts are.
TEST(HeadlessRun, EveryCanvasTextIsLegibleInTheAnimation) {
  constexpr double kAnimationWidth = 640, kLeast = 12;
  for (const fs::path& scene : ShippedScenes()) {
    SCOPED_TRACE(scene.filename().string());
    const nlohmann::json document = nlohmann::json::parse(ReadText(scene));
    const double width = document.value("screen", nlohmann::json::object()).value("width", 1280.0);
    std::function<void(const nlohmann::json&, bool)> visit = [&](const nlohmann::json& object, bool onCanvas) {
      for (const auto& component : object.value("components", nlohmann::json::array())) {
        onCanvas = onCanvas || component.value("type", "") == "Canvas";
        if (onCanvas && component.value("type", "") == "Text") {
          EXPECT_GE(component.value("fontSize", 24.0) * kAnimationWidth / width, kLeast)
              << object.value("name", "") << ": \"" << component.value("text", "") << "\"";
        }
      }
      for (const auto& child : object.value("children", nlohmann::json::array())) visit(child, onCanvas);
    };
    for (const auto& object : document["objects"]) visit(object, false);
  }
}

// A scene whose slider is paged by a user shows that control at work: its own input timeline moves
// the slider (the pictures beside the scenes are made from these runs).
TEST(HeadlessRun, EveryUserPagedSceneHasAnInputTimelineThatPagesIt) {
  for (const fs::path& scene : ShippedScenes()) {
    const nlohmann::json document = nlohmann::json::parse(ReadText(scene));
    bool userPaged = false;
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& object) {
      for (const auto& component : object.value("components", nlohmann::json::array()))
        if (component.value("type", "") == "SliderManager" &&
            component.value("controlType", "Automatically") != "Automatically")
          userPaged = true;
      for (const auto& child : object.value("children", nlohmann::json::array())) visit(child);
    };
    for (const auto& object : document["objects"]) visit(object);
    if (!userPaged) continue;
    SCOPED_TRACE(scene.filename().string());
    EXPECT_TRUE(document.contains("input")) << "no input timeline";
    player::Session session;
    session.world().log().SetEcho(false);
    session.world().SetPrefsFile(TempDir("timeline") / "prefs.txt");
    std::string error;
    ASSERT_TRUE(session.Load(scene, {}, error)) << error;
    std::set<int> pagesReached;
    for (int frame = 0; frame < 331; ++frame) {
      session.Step(1.0f / 60.0f);
      for (const player::SliderEvent& e : session.TakeEvents())
        if (e.event == "OnEndSliding") pagesReached.insert(e.page);
    }
    EXPECT_GE(pagesReached.size(), 3u) << "the timeline reaches fewer than three pages";
    EXPECT_EQ(session.LoggedErrors(), 0);
  }
}

TEST(HeadlessRun, ScriptedSwipesKeysAndClicksMoveTheDemoSlider) {
  // Each input comes at frame 10, before the first automatic change (at least 1.2 s after the
  // start-up move, so not before frame 73); a one-page move lasts 0.86 s, and the next automatic
  // change comes at least 1.2 s after it ends.
  const ScriptedMove moves[] = {
      {"key forward", {"10 key d"}, 1},
      {"key backward wraps round", {"10 key a"}, 4},
      {"swipe towards greater x", {"10 swipe 300 360 900 360"}, 1},
      {"swipe towards smaller x", {"10 swipe 900 360 300 360"}, 4},
      {"too slow a swipe is none", {"10 swipe 300 360 900 360 30"}, 0},
      {"click the forward arrow", {"10 click Canvas/Next"}, 1},
      {"click the backward arrow", {"10 click Canvas/Previous"}, 4},
      {"click a handle two pages on", {"10 click Canvas/Handles/Handle 3"}, 2, 130},
      // The same, from the scene file's own timeline.
      {"file: key at a frame", {}, 1, 70, R"([{"frame": 10, "key": "d"}])"},
      {"file: click at a time", {}, 4, 70, R"([{"time": 0.17, "click": "Canvas/Previous"}])"},
      {"file: swipe", {}, 1, 70, R"([{"frame": 10, "swipe": [[300, 360], [900, 360]], "frames": 4}])"},
      {"file: press, moves and release", {}, 4, 70,
       R"([{"frame": 10, "down": [900, 360]}, {"frame": 11, "move": [700, 360]}, {"frame": 12, "move": [500, 360]},
           {"frame": 13, "up": [300, 360]}])"},
  };
  for (const ScriptedMove& move : moves) {
    SCOPED_TRACE(move.what);
    player::Session session;
    session.world().log().SetEcho(false);
    session.world().SetPrefsFile(TempDir("demo-prefs") / "prefs.txt");
    std::string error;
    if (move.fileInput) {
      nlohmann::json scene = nlohmann::json::parse(ReadText(kScenes / "demo.json"));
      scene["input"] = nlohmann::json::parse(move.fileInput);
      ASSERT_TRUE(session.LoadText(scene.dump(), "demo-with-input.json", kScenes, move.input, error)) << error;
    } else {
      ASSERT_TRUE(session.Load(kScenes / "demo.json", move.input, error)) << error;
    }
    for (int frame = 0; frame < move.checkAtFrame; ++frame) session.Step(1.0f / 60.0f);
    auto* slider = session.world().Find("Slider")->GetComponent<Pagewheel::SliderManager>();
    EXPECT_EQ(slider->currentSliderNumber, move.expectedPage);
    const char* const words[] = {"One", "Two", "Three", "Four", "Five"};
    EXPECT_EQ(session.world().Find("Canvas/Page Number")->GetComponent<engine::Text>()->text,
              std::string(words[move.expectedPage]) + " of Five");
    player::Renderer renderer(1280, 720);
    renderer.Render(session.world());
    const engine::Color seen = renderer.PixelAt(kSampleX, kSampleY);
    EXPECT_TRUE(Near(seen, kDemoPages[move.expectedPage]))
        << "pixel is " << seen.r << " " << seen.g << " " << seen.b;
  }
}

TEST(HeadlessRun, SliderEventsAreReportedInOrder) {
  player::Session session;
  session.world().log().SetEcho(false);
  session.world().SetPrefsFile(TempDir("events-prefs") / "prefs.txt");
  std::string error;
  ASSERT_TRUE(session.Load(kScenes / "demo.json", {"10 key a"}, error)) << error;
  std::vector<std::string> seen;
  for (int frame = 0; frame < 100; ++frame) {
    session.Step(1.0f / 60.0f);
    for (const player::SliderEvent& e : session.TakeEvents()) seen.push_back(e.event + " " + std::to_string(e.page));
  }
  const std::vector<std::string> expected = {"OnStartSliding 0", "OnEndSliding 0", "OnSliderFirstSlide 0",
                                             "OnStartSliding 4", "OnEndSliding 4", "OnSliderLastSlide 4"};
  EXPECT_EQ(seen, expected);
}

std::uint64_t Hash(const player::Renderer& renderer) {
  std::uint64_t hash = 1469598103934665603ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(renderer.pixels());
  for (std::size_t i = 0; i < static_cast<std::size_t>(renderer.stride()) * renderer.height(); ++i)
    hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

TEST(HeadlessRun, SameSceneAndInputGiveTheSameFrames) {
  std::vector<std::uint64_t> runs[2];
  for (auto& hashes : runs) {
    player::Session session;
    session.world().log().SetEcho(false);
    session.world().SetPrefsFile(TempDir("determinism") / "prefs.txt");
    std::string error;
    ASSERT_TRUE(session.Load(kScenes / "demo.json", {"20 swipe 300 360 900 360"}, error)) << error;
    player::Renderer renderer(1280, 720);
    for (int frame = 0; frame < 240; ++frame) {
      session.Step(1.0f / 60.0f);
      if (frame % 40 == 0) {
        renderer.Render(session.world());
        hashes.push_back(Hash(renderer));
      }
    }
  }
  EXPECT_EQ(runs[0], runs[1]);
  // The frames do change over the run.
  EXPECT_NE(runs[0].front(), runs[0].back());
}

// With --hash-list a frame's hash is its display list's with its transforms, as the web page makes
// it by stepping a session and building each frame's list (web/web_player.cpp), and the run's hash
// folds them all; the pixels' hashes of the same run are others.
TEST(HeadlessRun, ListHashesAreTheDisplayListsAsTheWebPageMakesThem) {
  const fs::path dir = TempDir("list-hashes");
  const std::vector<std::string> input = {"5 key d", "20 down 900 360", "22 move 600 360", "24 up 300 360"};
  std::string lines[2];
  for (int list = 0; list < 2; ++list) {
    player::RunOptions options;
    options.scene = kScenes / "demo.json";
    options.frames = 30;
    options.every = 1;
    options.hash = true;
    options.hashList = list == 1;
    options.showPointer = false;
    options.input = input;
    options.prefsFile = dir / ("prefs-" + std::to_string(list) + ".txt");
    std::ostringstream stdout_, stderr_;
    ASSERT_EQ(player::RunHeadless(options, stdout_, stderr_), 0) << stderr_.str();
    lines[list] = stdout_.str();
  }
  player::Session session;
  std::ostringstream errors;
  ASSERT_TRUE(session.Open(kScenes / "demo.json", input, dir / "prefs-by-hand.txt", errors)) << errors.str();
  player::DisplayList shown;
  player::RunHash run;
  std::string expected;
  for (int frame = 0; frame < 30; ++frame) {
    session.Step(1.0f / 60.0f);
    player::BuildDisplayList(session.world(), session.settings().screenWidth, session.settings().screenHeight, {},
                             shown);
    const std::uint64_t hash = player::HashFrameOf(player::HashDisplayList(shown), player::HashTransforms(session.world()));
    run.Add(hash);
    expected += "hash frame " + std::to_string(frame) + " " + player::FormatHash(hash) + "\n";
  }
  expected += "hash run " + player::FormatHash(run.value()) + "\n";
  std::string got;
  for (const std::string& line : LinesStarting(lines[1], "hash ")) got += line + "\n";
  EXPECT_EQ(got, expected);
  EXPECT_NE(LinesStarting(lines[0], "hash run"), LinesStarting(lines[1], "hash run"));
  fs::remove_all(dir);
}

// The README's demo animation (./dev pictures: --frames 886 --animation-from 192) loops without a
// jump: the frame after its last shows what its first does (the second page at rest, before and
// after the round of all five pages and the wrap). --animation-from leaves the frames before it out.
TEST(HeadlessRun, TheDemoAnimationEndsWhereItStarts) {
  constexpr int kFrom = 192, kFrames = 886;
  player::Session session;
  std::ostringstream errors;
  const fs::path dir = TempDir("demo-loop");
  ASSERT_TRUE(session.Open(kScenes / "demo.json", {}, dir / "prefs.txt", errors)) << errors.str();
  player::Renderer renderer(session.settings().screenWidth, session.settings().screenHeight);
  std::uint64_t first = 0;
  for (int frame = 0; frame <= kFrames; ++frame) {
    session.Step(1.0f / 60.0f);
    if (frame != kFrom && frame != kFrames) continue;
    renderer.Render(session.world());
    if (frame == kFrom) first = player::HashPixels(renderer);
  }
  EXPECT_EQ(player::HashPixels(renderer), first);

  player::RunOptions options;
  options.scene = kScenes / "demo.json";
  options.frames = 40;
  options.animationFrom = 30;
  options.animationFile = dir / "late.webp";
  options.animationWidth = 160;
  options.prefsFile = dir / "prefs-2.txt";
  std::ostringstream stdout_, stderr_;
  ASSERT_EQ(player::RunHeadless(options, stdout_, stderr_), 0) << stderr_.str();
  EXPECT_NE(stdout_.str().find(": 5 frames of 160x90, 0.167 s"), std::string::npos) << stdout_.str();
  options.animationFrom = 40;
  EXPECT_EQ(player::RunHeadless(options, stdout_, stderr_), 1);
  EXPECT_NE(stderr_.str().find("--animation-from 40 is not one of the run's frames (0 to 39)"), std::string::npos)
      << stderr_.str();
  fs::remove_all(dir);
}

// The animation holds every K-th frame of the run at its own width; its frames are not hashed, so
// asking for one leaves the run's hashes as they were.
TEST(HeadlessRun, AnimationHoldsTheRunAndLeavesItsHashesAlone) {
  const fs::path dir = TempDir("animation-run");
  std::string hashes[2];
  for (int withAnimation = 0; withAnimation < 2; ++withAnimation) {
    player::RunOptions options;
    options.scene = kScenes / "demo.json";
    options.frames = 40;
    options.every = 20;
    options.hash = true;
    // The page is on its way all through, so every frame differs from the last.
    options.input = {"0 key d"};
    options.prefsFile = dir / "prefs.txt";
    if (withAnimation) {
      options.animationFile = dir / "demo.webp";
      options.animationWidth = 320;
    }
    std::ostringstream stdout_, stderr_;
    ASSERT_EQ(player::RunHeadless(options, stdout_, stderr_), 0) << stderr_.str();
    hashes[withAnimation] = LinesStarting(stdout_.str(), "hash run").at(0);
    if (withAnimation) {
      EXPECT_NE(stdout_.str().find("Wrote " + (dir / "demo.webp").string() + ": 20 frames of 320x180"),
                std::string::npos)
          << stdout_.str();
    }
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  const DecodedAnimation decoded = DecodeAnimation(dir / "demo.webp");
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.width, 320);
  EXPECT_EQ(decoded.height, 180);
  ASSERT_EQ(decoded.frameEnds.size(), 20u);
  EXPECT_EQ(decoded.frameEnds.back(), 667);
  fs::remove_all(dir);
}

TEST(HeadlessRun, BadScenesAndBadInputStopBeforeRunning) {
  const fs::path dir = TempDir("bad");
  const fs::path scene = dir / "bad.json";
  std::ofstream(scene) << R"({"objects": [{"name": "A", "components": [{"type": "Image", "colour": "#fff"}]}]})";
  struct Row {
    fs::path scene;
    std::vector<std::string> input;
    std::vector<std::string> fragments;
  };
  const Row rows[] = {
      {scene, {}, {"bad.json", "object \"A\"", "unknown field \"colour\""}},
      {kScenes / "demo.json", {"10 click Canvas/Nowhere"}, {"command line", "Canvas/Nowhere"}},
      {kScenes / "demo.json", {"ten key d"}, {"command line", "WHEN ACTION ARGS"}},
      {dir / "missing.json", {}, {"missing.json", "cannot read"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scene.string());
    player::RunOptions options;
    options.scene = row.scene;
    options.input = row.input;
    options.outDir = dir / "out";
    std::ostringstream stdout_, stderr_;
    EXPECT_EQ(player::RunHeadless(options, stdout_, stderr_), 1);
    for (const std::string& fragment : row.fragments)
      EXPECT_NE(stderr_.str().find(fragment), std::string::npos) << stderr_.str();
    EXPECT_FALSE(fs::exists(dir / "out" / "frame-0000.png"));
    EXPECT_EQ(stdout_.str().find("frame"), std::string::npos) << "it ran: " << stdout_.str();
  }
}

TEST(HeadlessRun, SavedPageSurvivesARestart) {
  const fs::path dir = TempDir("restart");
  const fs::path scene = dir / "saving.json";
  std::ofstream(scene) << R"({"objects": [
    {"name": "Pages", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
    {"name": "Slider", "components": [{"type": "SliderManager", "sliderParent": "Pages", "controlType": "KeyBoard",
      "saveSliderPosition": true, "fastLoading": true}]}]})";
  const fs::path prefs = dir / "prefs.txt";
  for (int run = 0; run < 2; ++run) {
    player::Session session;
    session.world().log().SetEcho(false);
    session.world().SetPrefsFile(prefs);
    std::string error;
    ASSERT_TRUE(session.Load(scene, run == 0 ? std::vector<std::string>{"5 key d", "100 key d"} : std::vector<std::string>{}, error))
        << error;
    for (int frame = 0; frame < 200; ++frame) session.Step(1.0f / 60.0f);
    const auto* slider = session.world().Find("Slider")->GetComponent<Pagewheel::SliderManager>();
    // The second run starts where the first one stopped.
    EXPECT_EQ(slider->currentSliderNumber, 2) << "run " << run;
  }
}

}  // namespace

namespace {

// The executable itself, as the README runs it: options parsed, pictures written, events printed,
// and a bad scene refused with one error line and a failing exit code.

TEST(CommandLine, RunWritesFramesAndASheetAndPrintsTheSliderEvents) {
  const fs::path dir = TempDir("cli");
  const int rc = RunPlayer("run '" + (kScenes / "demo.json").string() + "' --frames 40 --every 20 --out '" +
                               (dir / "out").string() + "' --prefs '" + (dir / "prefs.txt").string() +
                               "' --input '10 key d'",
                           dir / "stdout.txt", dir / "stderr.txt");
  ASSERT_EQ(rc, 0) << ReadText(dir / "stderr.txt");
  for (const char* file : {"frame-0000.png", "frame-0020.png", "frame-0039.png", "contact-sheet.png"})
    EXPECT_TRUE(fs::exists(dir / "out" / file)) << file;
  EXPECT_FALSE(fs::exists(dir / "out" / "frame-0010.png"));
  const std::string printed = ReadText(dir / "stdout.txt");
  EXPECT_NE(printed.find("Slider  OnStartSliding  page 2 of 5"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Wrote 3 frames and contact-sheet.png"), std::string::npos) << printed;
  fs::remove_all(dir);
}

TEST(CommandLine, BadScenesAndOptionsExitNonZeroWithOneErrorLine) {
  const fs::path dir = TempDir("cli-bad");
  std::ofstream(dir / "bad.json") << R"({"objects": [{"name": "Pages"}, {"name": "Slider", "components": [
    {"type": "SliderManager", "sliderParent": "Pages", "movementType": "easeInOutSin"}]}]})";
  std::ofstream(dir / "broken.json") << R"({"objects": [)";
  struct Row {
    std::string arguments;
    std::vector<std::string> fragments;
    // Option errors are the command-line parser's, which adds a line pointing to --help.
    int lines = 1;
  };
  const Row rows[] = {
      {"run '" + (dir / "bad.json").string() + "'",
       {"bad.json", "object \"Slider\"", "field \"movementType\"", "unknown enumeration name \"easeInOutSin\""}},
      {"run '" + (dir / "broken.json").string() + "'", {"broken.json", "not valid JSON"}},
      {"run '" + (dir / "missing.json").string() + "'", {"missing.json", "cannot read"}},
      {"run '" + (kScenes / "demo.json").string() + "' --input '10 kick d'", {"command line", "kick"}},
      {"run '" + (kScenes / "demo.json").string() + "' --frames 0", {"--frames", "--help"}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    const int rc = RunPlayer(row.arguments + " --out '" + (dir / "out").string() + "'", dir / "stdout.txt",
                             dir / "stderr.txt");
    EXPECT_NE(rc, 0);
    const std::string error = ReadText(dir / "stderr.txt");
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), row.lines) << error;
    for (const std::string& fragment : row.fragments)
      EXPECT_NE(error.find(fragment), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "out" / "frame-0000.png"));
  }
  fs::remove_all(dir);
}

// An animation that cannot be written is refused before the run, with the reason, and nothing but
// a regular file of our own is replaced.
TEST(CommandLine, AnimationToAnUnwritablePlaceFailsBeforeTheRun) {
  const fs::path dir = TempDir("cli-animation");
  const fs::path scene = dir / "scene.json";
  const std::string sceneText = R"({"objects": [{"name": "Box", "components": [{"type": "SpriteRenderer"}]}]})";
  std::ofstream(scene) << sceneText;
  fs::create_directories(dir / "taken.webp");
  ASSERT_EQ(mkfifo((dir / "pipe.webp").c_str(), 0600), 0);
  fs::create_symlink(dir / "elsewhere.webp", dir / "link.webp");
  const std::pair<fs::path, std::string> rows[] = {
      {dir / "missing" / "demo.webp", "there is no directory " + (dir / "missing").string()},
      {dir / "taken.webp", (dir / "taken.webp").string() + " is a directory"},
      {dir / "pipe.webp", (dir / "pipe.webp").string() + " is a named pipe"},
      {dir / "link.webp", (dir / "link.webp").string() + " is a symbolic link"},
      {scene, scene.string() + " is the scene being played"},
  };
  for (const auto& [target, reason] : rows) {
    SCOPED_TRACE(target.string());
    const int rc = RunPlayer("run '" + scene.string() + "' --frames 5 --prefs '" + (dir / "prefs.txt").string() +
                                 "' --animation '" + target.string() + "'",
                             dir / "stdout.txt", dir / "stderr.txt");
    EXPECT_EQ(rc, 3);
    const std::string error = ReadText(dir / "stderr.txt");
    EXPECT_TRUE(error.starts_with("player: cannot write the animation: " + reason)) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_EQ(ReadText(dir / "stdout.txt").find("Running"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.webp"));
  EXPECT_FALSE(fs::exists(dir / "elsewhere.webp"));
  EXPECT_EQ(ReadText(scene), sceneText);
  fs::remove_all(dir);
}

// The log, the end line and the picture count pages the same way: from 1.
TEST(CommandLine, EventLogCountsPagesAsThePageTextDoes) {
  const fs::path dir = TempDir("cli-pages");
  const int rc = RunPlayer("run '" + (kScenes / "demo.json").string() + "' --frames 100 --prefs '" +
                               (dir / "prefs.txt").string() + "' --input '10 key a'",
                           dir / "stdout.txt", dir / "stderr.txt");
  ASSERT_EQ(rc, 0) << ReadText(dir / "stderr.txt");
  const std::string printed = ReadText(dir / "stdout.txt");
  // One step back from the first page wraps round to the last: the label reads "Five of Five".
  EXPECT_NE(printed.find("Slider  OnSliderLastSlide  page 5 of 5"), std::string::npos) << printed;
  EXPECT_NE(printed.find("end: Slider on page 5 of 5\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("counted from 0"), std::string::npos) << printed;
  fs::remove_all(dir);
}

TEST(CommandLine, RunWithoutOutSaysItWritesNoPictures) {
  const fs::path dir = TempDir("cli-no-out");
  const int rc = RunPlayer("run '" + (kScenes / "demo.json").string() + "' --frames 5 --prefs '" +
                               (dir / "prefs.txt").string() + "'",
                           dir / "stdout.txt", dir / "stderr.txt");
  EXPECT_EQ(rc, 0) << ReadText(dir / "stderr.txt");
  EXPECT_NE(ReadText(dir / "stdout.txt").find("writing no pictures"), std::string::npos) << ReadText(dir / "stdout.txt");
  fs::remove_all(dir);
}

// A slider that cannot start (a Scroll control without its scrollbar) logs an error line and
// shows nothing moving; the run says so and fails, unless the caller accepts it.
TEST(CommandLine, SceneThatLogsErrorsFailsUnlessAllowed) {
  const fs::path dir = TempDir("cli-logged");
  std::ofstream(dir / "no-scrollbar.json") << R"({"objects": [
    {"name": "Pages", "children": [{"name": "A"}, {"name": "B"}]},
    {"name": "Slider", "components": [{"type": "SliderManager", "sliderParent": "Pages", "controlType": "Scroll"}]}]})";
  const std::string run = "run '" + (dir / "no-scrollbar.json").string() + "' --frames 5 --prefs '" +
                          (dir / "prefs.txt").string() + "'";
  EXPECT_EQ(RunPlayer(run, dir / "stdout.txt", dir / "stderr.txt"), 4);
  const std::string error = ReadText(dir / "stderr.txt");
  EXPECT_NE(error.find("Please assign a Scroll Bar"), std::string::npos) << error;
  EXPECT_NE(error.find("player: the scene logged 1 error line"), std::string::npos) << error;
  EXPECT_NE(error.find("--allow-errors"), std::string::npos) << error;
  EXPECT_EQ(RunPlayer(run + " --allow-errors", dir / "stdout.txt", dir / "stderr.txt"), 0) << ReadText(dir / "stderr.txt");
  // A clean scene is not affected.
  EXPECT_EQ(RunPlayer("run '" + (kScenes / "demo.json").string() + "' --frames 5 --prefs '" +
                          (dir / "prefs.txt").string() + "'",
                      dir / "stdout.txt", dir / "stderr.txt"),
            0);
  fs::remove_all(dir);
}

TEST(CommandLine, HelpShowsTheDefaults) {
  const fs::path dir = TempDir("cli-help");
  ASSERT_EQ(RunPlayer("run --help", dir / "stdout.txt", dir / "stderr.txt"), 0);
  const std::string help = ReadText(dir / "stdout.txt");
  for (const char* shown : {"--frames", "=120", "--every", "=10", "--allow-errors", "without it no pictures"})
    EXPECT_NE(help.find(shown), std::string::npos) << shown << "\n" << help;
  fs::remove_all(dir);
}

// A listener that answers every start with another move makes a thousand starts a frame (the
// engine's bound): each frame says that line once, with the count, and the run stays readable.
TEST(HeadlessRun, ARepeatedEventLineIsSaidOnceAFrameWithItsCount) {
  const fs::path dir = TempDir("repeated");
  std::ifstream in(kScenes / "slider_arrows.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  scene["input"] = {{{"frame", 2}, {"click", "Canvas/Next"}}};
  for (nlohmann::json& object : scene["objects"])
    for (nlohmann::json& component : object.value("components", nlohmann::json::array()))
      if (component["type"] == "SliderManager") {
        component["OnStartSliding"] = {{{"target", object["name"]}, {"method", "MoveSliderToRightOrLeft"}, {"argument", true}}};
        object["components"] = nlohmann::json::array({component});
      }
  std::ofstream(dir / "loop.json") << scene.dump();
  fs::copy(kScenes / "images", dir / "images");
  player::RunOptions options;
  options.scene = dir / "loop.json";
  options.frames = 12;
  options.prefsFile = dir / "prefs.txt";
  options.allowErrors = true;
  std::ostringstream out, err;
  EXPECT_EQ(player::RunHeadless(options, out, err), 0) << err.str();
  const std::vector<std::string> starts = LinesStarting(out.str(), "frame ");
  EXPECT_LT(starts.size(), 40u) << "one line per frame and event, not one per start";
  EXPECT_NE(out.str().find("OnStartSliding  page 4 of 4  (1001 times in this frame)"), std::string::npos) << out.str();
  fs::remove_all(dir);
}

// A long run says how far it is on the progress stream (the command line's standard error), and
// leaves its report alone.
TEST(HeadlessRun, ALongRunReportsProgressApart) {
  const fs::path dir = TempDir("progress");
  player::RunOptions options;
  options.scene = kScenes / "demo.json";
  options.frames = 40;
  options.prefsFile = dir / "prefs.txt";
  std::ostringstream out, err, progress;
  options.progress = &progress;
  options.progressAfter = 0;
  EXPECT_EQ(player::RunHeadless(options, out, err), 0) << err.str();
  EXPECT_EQ(progress.str().find("player: frame 0 of 40 (0 %), 0 s so far\n"), 0u) << progress.str();
  EXPECT_EQ(out.str().find("player: frame"), std::string::npos) << out.str();
  options.progressAfter = 3;
  std::ostringstream quiet;
  options.progress = &quiet;
  EXPECT_EQ(player::RunHeadless(options, out, err), 0) << err.str();
  EXPECT_EQ(quiet.str(), "") << "a short run says nothing";
  fs::remove_all(dir);
}

}  // namespace
