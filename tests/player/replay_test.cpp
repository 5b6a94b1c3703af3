// Replay: input files (their lines, settings and errors with line numbers), hashes of headless runs
// (the same for two runs of every shipped scene, different when the input differs), and a pad
// timeline paging the keyboard slider headless.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "nlohmann/json.hpp"
#include "player/frame_hash.h"
#include "player/input_file.h"
#include "player/recorder.h"
#include "player/renderer.h"
#include "player/run.h"
#include "tests/player/player_test_support.h"

namespace {

namespace fs = std::filesystem;
using player_test::kScenes;

// Prefixing the name keeps this suite's directories apart from those of other suites using the
// shared helper: "twice-1" becomes "replay-twice-1".
fs::path TempDir(const std::string& name) { return player_test::TempDir("replay-" + name); }

TEST(InputFile, ReadsEventsCommentsAndTheRunsSettings) {
  // One line each for a comment, a blank, a setting with nine digits, an event padded with spaces,
  // an event ending in CR LF, a click on a name that contains a space, and the run's length.
  const char* text =
      "# a recording\n"
      "\n"
      "dt 0.0166666675\n"
      "  10 key d  \n"
      "12 pad press right\r\n"
      "1.5s click Canvas/Next Arrow\n"
      "frames 300\n";
  player::InputFile file;
  std::string error;
  ASSERT_TRUE(player::ParseInputFile(text, "rec.txt", file, error)) << error;
  ASSERT_EQ(file.events.size(), 3u);
  EXPECT_EQ(file.events[0].line, 4);
  EXPECT_EQ(file.events[0].event.text, "d");
  EXPECT_EQ(file.events[1].line, 5);
  EXPECT_EQ(file.events[1].event.kind, player::InputEvent::Kind::Pad);
  // A click's target runs to the end of the line, so the space inside the name is kept.
  EXPECT_EQ(file.events[2].event.text, "Canvas/Next Arrow");
  // Exact equality is intended: nine significant digits are enough to bring any float back
  // unchanged, and 0.0166666675 reads as the float 1/60.
  EXPECT_EQ(file.frameTime, 1.0f / 60.0f);
  EXPECT_EQ(file.frames, 300);
}

TEST(InputFile, ABadLineIsRefusedWithItsNumber) {
  // Each row pairs a whole input text with the start of its error. In the first row the blank line
  // counts, so the bad line is number 3.
  const std::pair<const char*, const char*> rows[] = {
      {"10 key d\n\nten key d\n", "rec.txt:3: input \"ten key d\" must read WHEN ACTION ARGS"},
      {"# fine\n10 kick d\n", "rec.txt:2: unknown input action \"kick\""},
      {"10 pad press trigger\n", "rec.txt:1: input \"10 pad press trigger\": a pad event reads"},
      {"frames\n", "rec.txt:1: \"frames\" takes one value"},
      {"1 key d\nframes 0\n", "rec.txt:2: \"frames\" must be a whole number"},
      {"frames 2.5\n", "rec.txt:1: \"frames\" must be a whole number"},
      {"dt 0\n", "rec.txt:1: \"dt\" must be a frame time"},
      {"dt 0.01 0.02\n", "rec.txt:1: \"dt\" takes one value"},
  };
  for (const auto& [text, expected] : rows) {
    SCOPED_TRACE(text);
    player::InputFile file;
    std::string error;
    EXPECT_FALSE(player::ParseInputFile(text, "rec.txt", file, error));
    // Only the opening of the message is compared, leaving the rest of its wording free. An error
    // shorter than the expected text simply compares unequal.
    EXPECT_EQ(error.substr(0, std::string(expected).size()), expected) << error;
  }
}

struct RunResult {
  // Starts at -1 so that a result nobody filled in can't pass for exit code 0.
  int code = -1;
  std::string out, err;
};

// Takes the options by value, so the preferences path set here never reaches the caller's copy,
// which tests go on changing between runs. Each run gets its own preferences file, so a page saved
// by one can't shift the start of the next. Both streams are copied into strings before the
// directory goes.
RunResult RunHeadless(player::RunOptions options, const std::string& name) {
  const fs::path dir = TempDir(name);
  options.prefsFile = dir / "prefs.txt";
  std::ostringstream out, err;
  RunResult run;
  run.code = player::RunHeadless(options, out, err);
  run.out = out.str();
  run.err = err.str();
  fs::remove_all(dir);
  return run;
}

TEST(RunHash, TwoRunsOfEveryShippedSceneGiveTheSameHashes) {
  std::vector<fs::path> scenes;
  for (const auto& entry : fs::directory_iterator(kScenes))
    if (entry.path().extension() == ".json") scenes.push_back(entry.path());
  // Without this check a wrong scene directory would leave the loop below with nothing to do and
  // the test would pass.
  ASSERT_FALSE(scenes.empty());
  for (const fs::path& scene : scenes) {
    SCOPED_TRACE(scene.filename().string());
    player::RunOptions options;
    options.scene = scene;
    options.frames = 150;
    options.every = 25;
    options.hash = true;
    const RunResult first = RunHeadless(options, "twice-1"), second = RunHeadless(options, "twice-2");
    ASSERT_EQ(first.code, 0) << first.err;
    const std::vector<std::string> hashes = player_test::LinesStarting(first.out, "hash ");
    // Frames 0, 25, ..., 125 and the last, 149; then the run.
    ASSERT_EQ(hashes.size(), 8u) << first.out;
    EXPECT_TRUE(hashes[6].starts_with("hash frame 149 ")) << hashes[6];
    EXPECT_TRUE(hashes[7].starts_with("hash run ")) << hashes[7];
    // Whole lines are compared, frame numbers included, so a mismatch shows the first sampled
    // frame at which the two runs part.
    EXPECT_EQ(player_test::LinesStarting(second.out, "hash "), hashes);
  }
}

TEST(RunHash, DiffersWhenTheInputDiffersAndFollowsThePixels) {
  player::RunOptions options;
  options.scene = kScenes / "demo.json";
  options.frames = 60;
  // With a step as long as the run, only frame 0 and the last frame, 59, are hashed. The run's own
  // hash makes the third line, hence the size of 3 checked below.
  options.every = 60;
  options.hash = true;
  const std::vector<std::string> plain = player_test::LinesStarting(RunHeadless(options, "differs-1").out, "hash ");
  options.input = {"10 key d"};
  const std::vector<std::string> keyed = player_test::LinesStarting(RunHeadless(options, "differs-2").out, "hash ");
  ASSERT_EQ(plain.size(), 3u);
  ASSERT_EQ(keyed.size(), 3u);
  // Frame 0 is before the key; by frame 59 the slider is a page on.
  EXPECT_EQ(plain[0], keyed[0]);
  EXPECT_NE(plain[1], keyed[1]);
  EXPECT_NE(plain[2], keyed[2]);
  // The scripted pointer is part of the picture, so part of the hash.
  options.input = {"59 down 10 10"};
  const std::vector<std::string> pressed = player_test::LinesStarting(RunHeadless(options, "differs-3").out, "hash ");
  options.showPointer = false;
  const std::vector<std::string> hidden = player_test::LinesStarting(RunHeadless(options, "differs-4").out, "hash ");
  EXPECT_NE(pressed[1], plain[1]);
  // The press comes on the last frame. With the pointer hidden that frame matches the run without
  // input, so the drawn pointer alone accounts for the difference found just above.
  EXPECT_EQ(hidden[1], plain[1]);
}

TEST(Replay, AnInputFileReplaysLikeTheSameCommandLineInput) {
  const fs::path dir = TempDir("file-vs-line");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a run opens it.
  std::ofstream(dir / "input.txt") << "# the same as the command line below\n"
                                      "dt 0.02\n"
                                      "10 swipe 900 360 300 360\n"
                                      "40 key d\n"
                                      "frames 90\n";
  player::RunOptions fromFile;
  fromFile.scene = kScenes / "demo.json";
  fromFile.inputFile = dir / "input.txt";
  fromFile.every = 30;
  fromFile.hash = true;
  // Copied before the input file is cleared, so both runs share the scene, the hash step and the
  // hash switch, and differ only in where input, length and frame time come from.
  player::RunOptions fromLine = fromFile;
  fromLine.inputFile.reset();
  fromLine.input = {"10 swipe 900 360 300 360", "40 key d"};
  fromLine.frames = 90;
  fromLine.frameTime = 0.02f;
  const RunResult file = RunHeadless(fromFile, "file"), line = RunHeadless(fromLine, "line");
  ASSERT_EQ(file.code, 0) << file.err;
  EXPECT_NE(file.out.find("90 frames of 0.02 s"), std::string::npos) << file.out;
  EXPECT_EQ(player_test::LinesStarting(file.out, "hash "), player_test::LinesStarting(line.out, "hash "));
  // The end lines are compared too, so both runs must also report the same final state.
  EXPECT_EQ(player_test::LinesStarting(file.out, "end: "), player_test::LinesStarting(line.out, "end: "));
  // Options set on the command line win over the file's settings.
  fromFile.frames = 31;
  // The flag marks the frame count as the caller's own choice; in the first run, without it, the
  // file's 90 frames applied. Precedence goes setting by setting: the run now has 31 frames but
  // still takes 0.02 s from the file.
  fromFile.framesSet = true;
  const RunResult shorter = RunHeadless(fromFile, "shorter");
  EXPECT_NE(shorter.out.find("31 frames of 0.02 s"), std::string::npos) << shorter.out;
  fs::remove_all(dir);
}

TEST(Replay, BadInputFilesStopBeforeRunning) {
  const fs::path dir = TempDir("bad-files");
  std::ofstream(dir / "bad.txt") << "10 key d\n# fine so far\n11 swipe 1 2 3\n";
  std::ofstream(dir / "click.txt") << "10 key d\n20 click Canvas/Nowhere\n";
  // Three kinds of failure: a line that doesn't parse, a line that parses but names an object the
  // scene lacks, and a file that isn't there. The first two must give the file and line number.
  const std::pair<fs::path, std::string> rows[] = {
      {dir / "bad.txt", (dir / "bad.txt").string() + ":3: input \"11 swipe 1 2 3\""},
      {dir / "click.txt", (dir / "click.txt").string() + ":2: no UI object \"Canvas/Nowhere\""},
      {dir / "missing.txt", "cannot read the input file " + (dir / "missing.txt").string()},
  };
  for (const auto& [file, expected] : rows) {
    SCOPED_TRACE(file.string());
    player::RunOptions options;
    options.scene = kScenes / "demo.json";
    options.inputFile = file;
    const RunResult run = RunHeadless(options, "bad");
    EXPECT_EQ(run.code, 1);
    // A find result of 0 means the error stream begins with this text, so nothing may be printed
    // ahead of it.
    EXPECT_EQ(run.err.find("player: " + expected), 0u) << run.err;
    // One newline means exactly one error line, with no follow-up messages after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out.find("Running"), std::string::npos) << run.out;
  }
  fs::remove_all(dir);
}

// The keyboard slider's scene without its own timeline, run with the given events; the page it
// ends on after `frames` frames.
int KeyboardSliderPageAfter(const std::vector<std::string>& input, int frames) {
  std::ifstream in(kScenes / "slider_keyboard.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  // The scene's own timeline would page the slider as well, and the result would no longer depend
  // on the given events alone.
  scene.erase("input");
  player::Session session;
  session.world().log().SetEcho(false);
  session.world().SetPrefsFile(TempDir("pad") / "prefs.txt");
  std::string error;
  // The fatal ASSERT macros need a function returning void; this one returns a page, so a failed
  // load is recorded with EXPECT.
  EXPECT_TRUE(session.LoadText(scene.dump(), "slider_keyboard.json", kScenes, input, error)) << error;
  // Steps frames 0 to frames - 1, so callers must leave room after the last event for the move to
  // finish: a press at 140 in a run of 200 has 60 frames, one second.
  for (int frame = 0; frame < frames; ++frame) session.Step(1.0f / 60.0f);
  return session.Sliders().at(0).page;
}

TEST(Replay, PadEventsPageTheKeyboardSliderHeadless) {
  // Pages count from 0 here. The d-pad's right and the right shoulder button each go one page
  // forward, so 0 becomes 1 and then 2.
  EXPECT_EQ(KeyboardSliderPageAfter({"0 pad added", "80 pad press right", "140 pad press rightshoulder"}, 200), 2);
  // Held down for ten frames, the left button steps back once.
  EXPECT_EQ(KeyboardSliderPageAfter({"0 pad added", "60 pad press right", "120 pad press right", "180 pad down left",
                                     "190 pad up left"},
                                    260),
            1);
  // The face buttons and the d-pad's up and down are no page keys.
  EXPECT_EQ(KeyboardSliderPageAfter({"0 pad added", "60 pad press south", "90 pad press up", "120 pad press down"}, 200),
            0);
}

}  // namespace

namespace {

namespace engine = pagewheel::engine;

// What the recorder writes of events with extreme values, read back: the same events, and a run
// from the recording gives the same hashes as the run that fed the events directly.
TEST(Replay, ARecordingOfExtremeValuesReplaysToTheSameHashes) {
  const fs::path dir = TempDir("extremes");
  // The largest finite float and the smallest positive one, which is subnormal: a recorder that
  // writes too few digits, or a reader that flushes tiny values to zero, would change them.
  const float big = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
  std::vector<player::InputEvent> events;
  // Events are appended in the order of the calls, which below is frame order. The second point
  // matters only to the swipe and otherwise stays at its default.
  auto add = [&](player::InputEvent::Kind kind, int frame, engine::Vector2 at, engine::Vector2 to = {}) {
    player::InputEvent event;
    event.kind = kind;
    event.frame = frame;
    event.at = at;
    event.to = to;
    events.push_back(event);
  };
  using Kind = player::InputEvent::Kind;
  add(Kind::Move, 1, {big, -big});
  add(Kind::Down, 2, {tiny, -0.0f});
  // 1e-38 is below the smallest normal float, and 123456.789 is stored as 123456.7890625, so six
  // printed digits would not bring it back.
  add(Kind::Move, 3, {1e-38f, 123456.789f});
  add(Kind::Up, 4, {-big, big});
  add(Kind::Swipe, 10, {900.125f, 360}, {-big, tiny});
  player::InputEvent keys;
  keys.kind = Kind::Key;
  keys.frame = 20;
  // A space, a backslash, a control byte and a two-byte UTF-8 letter: characters that a format
  // made of lines and words could easily split, drop or alter.
  keys.text = "d \\\x01\xc3\xa9";
  events.push_back(keys);
  {
    player::InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(dir / "session.txt", kScenes / "demo.json", 1.0f / 60.0f, {}, error)) << error;
    for (const player::InputEvent& event : events) recorder.Write(event);
    // The length given here is written to the recording and comes back below as the file's frame
    // count, 40.
    ASSERT_TRUE(recorder.Finish(40, error)) << error;
  }
  player::InputFile file;
  std::string error;
  ASSERT_TRUE(player::ReadInputFile(dir / "session.txt", file, error)) << error;
  ASSERT_EQ(file.events.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(file.events[i].event, events[i]) << file.events[i].command;
  EXPECT_EQ(file.frames, 40);

  // Runs the demo afresh and returns one hash per frame. Both branches load the scene with no
  // extra input and add the events afterwards, so the source of the events is the only intended
  // difference.
  const auto hashes = [&](bool fromFile) {
    player::Session session;
    session.world().log().SetEcho(false);
    // Separate preferences files keep anything saved by the first run out of the second.
    session.world().SetPrefsFile(dir / (fromFile ? "prefs-file.txt" : "prefs-direct.txt"));
    std::string problem;
    EXPECT_TRUE(session.Load(kScenes / "demo.json", {}, problem)) << problem;
    if (fromFile) {
      player::InputFile again;
      std::ostringstream err;
      EXPECT_TRUE(player::AddInputFile(session, dir / "session.txt", again, err)) << err.str();
    } else {
      for (const player::InputEvent& event : events) EXPECT_TRUE(session.input().Add(event));
    }
    player::Renderer renderer(session.settings().screenWidth, session.settings().screenHeight);
    // The pointer is drawn so that the extreme positions can show in the hashed pixels.
    renderer.showPointer = true;
    std::vector<std::uint64_t> frames;
    // Same length and frame time as the recording was given; the last event, at frame 20, is
    // followed by 19 more frames.
    for (int frame = 0; frame < 40; ++frame) {
      session.Step(1.0f / 60.0f);
      renderer.Render(session.world());
      frames.push_back(player::HashFrame(renderer, session.world()));
    }
    return frames;
  };
  EXPECT_EQ(hashes(true), hashes(false));
  fs::remove_all(dir);
}

// One rule for every file the player reads: regular files only, looked at on the opened file, of a
// bounded size, without waiting on a pipe; a byte-order mark may open a file and means nothing
// anywhere else; a setting is given once.
TEST(InputFile, OnlyRegularTextFilesOfABoundedSizeAreRead) {
  const fs::path dir = TempDir("guarded");
  // Opening a named pipe for reading normally blocks until a writer appears. None ever does here,
  // so a reader that waited would hang the test.
  ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
  fs::create_directory(dir / "folder.txt");
  std::ofstream(dir / "huge.txt") << "10 key d\n";
  // Growing the file fills it with NUL bytes, yet the expected error is about size: the limit has
  // to be applied before the content is judged. 65 * 1024 * 1024 is the 68157440 in the message.
  fs::resize_file(dir / "huge.txt", 65u * 1024 * 1024);
  // The explicit length of 19 keeps the trailing NULs, at which a plain C string would end. The
  // text takes bytes 0 to 8 and the next seven reach byte 15, so the first NUL is at 16, counted
  // from 0. The literal is split because the E would otherwise be read as part of the hex escape.
  std::ofstream(dir / "binary.txt", std::ios::binary) << std::string("10 key d\n\x7f" "ELF\x02\x01\x01\0\0\0", 19);
  // Split for the same reason: the digits after the mark would extend its last hex escape.
  std::ofstream(dir / "bom.txt", std::ios::binary) << "\xEF\xBB\xBF" "10 key d\nframes 20\n";
  std::ofstream(dir / "inner-bom.txt", std::ios::binary) << "10 key d\n\xEF\xBB\xBF" "11 key d\n";
  std::ofstream(dir / "twice.txt") << "dt 0.02\n10 key d\ndt 0.01\n";
  fs::create_symlink(dir / "bom.txt", dir / "link.txt");
  struct Row {
    const char* file;
    const char* error;  // empty: the file is read
  };
  // A link to a regular file is accepted, since the opened file is what counts. The stray mark is
  // spelled out as an escape in its message, as it would be invisible if printed raw.
  const Row rows[] = {
      {"pipe.txt", "is not a regular file"},
      {"folder.txt", "is not a regular file"},
      {"huge.txt", "is larger than the limit of 64 MB (68157440 bytes)"},
      {"binary.txt", "not a text file (a NUL byte at byte 16)"},
      {"bom.txt", ""},
      {"link.txt", ""},
      {"inner-bom.txt", ":2: input \"\\u{FEFF}11 key d\" must read WHEN ACTION ARGS"},
      {"twice.txt", ":3: \"dt\" is given twice (first on line 1)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    player::InputFile file;
    std::string error;
    const bool read = player::ReadInputFile(dir / row.file, file, error);
    EXPECT_EQ(read, std::string(row.error).empty()) << error;
    if (read) {
      // Only bom.txt and the link to it get here, so both must give the same single event and 20
      // frames.
      EXPECT_EQ(file.events.size(), 1u);
      EXPECT_EQ(file.frames, 20);
    } else {
      EXPECT_NE(error.find(row.error), std::string::npos) << error;
    }
  }
  // The refused pipe must still be there, neither removed nor replaced.
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.txt"));
  fs::remove_all(dir);
}

}  // namespace
