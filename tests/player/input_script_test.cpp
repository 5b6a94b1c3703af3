// Scripted input: reading timeline entries and command-line events (pad events and escaped keys
// among them), writing them back, and what each feeds the world on which frame.
#include "player/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "nlohmann/json.hpp"

namespace engine = pagewheel::engine;

namespace {

using Kind = player::InputEvent::Kind;

// Each row pairs a command with the event it must become. The first word is a frame number, or
// seconds when it ends in "s": "30" gives frame 30 and time 0, while "1.5s" gives frame -1 and
// time 1.5. A frame of -1 therefore marks an event that waits for a time.
TEST(InputScript, ReadsCommandLineEvents) {
  struct Row {
    const char* command;
    Kind kind;
    int frame;
    double time;
    std::string text;
    engine::Vector2 at, to;
    int frames;
  };
  // What a command leaves out keeps its default, so frames is 6 even for keys and clicks, and only
  // the last swipe, with its fifth number, changes it to 10. A click takes the rest of the line as
  // its path, spaces included.
  const Row rows[] = {
      {"30 key d", Kind::Key, 30, 0, "d", {}, {}, 6},
      {"1.5s click Canvas/Next Arrow", Kind::Click, -1, 1.5, "Canvas/Next Arrow", {}, {}, 6},
      {"40 down 900 360", Kind::Down, 40, 0, "", {900, 360}, {}, 6},
      {"0 move 1.5 2", Kind::Move, 0, 0, "", {1.5f, 2}, {}, 6},
      {"42 up 300 360", Kind::Up, 42, 0, "", {300, 360}, {}, 6},
      {"60 swipe 900 360 300 360", Kind::Swipe, 60, 0, "", {900, 360}, {300, 360}, 6},
      {"0.25s swipe 1 2 3 4 10", Kind::Swipe, -1, 0.25, "", {1, 2}, {3, 4}, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    player::InputEvent event;
    std::string error;
    ASSERT_TRUE(player::ParseInputCommand(row.command, event, error)) << error;
    EXPECT_EQ(event.kind, row.kind);
    EXPECT_EQ(event.frame, row.frame);
    EXPECT_DOUBLE_EQ(event.time, row.time);
    EXPECT_EQ(event.text, row.text);
    EXPECT_EQ(event.at, row.at);
    EXPECT_EQ(event.to, row.to);
    EXPECT_EQ(event.frames, row.frames);
  }
}

// A fraction needs its "s" to count as a time, so "2.5" is refused where "1.5s" is read. A key's
// text is a single word, so "d e" is one word too many; a space has to be written \x20. Button
// names are matched by case: "right" is read, "Right" is not.
TEST(InputScript, RefusesBadCommandLineEvents) {
  const std::pair<const char*, const char*> rows[] = {
      {"", "must read WHEN ACTION ARGS"},
      {"key d", "must read WHEN ACTION ARGS"},
      {"-3 key d", "must read WHEN ACTION ARGS"},
      {"2.5 key d", "must read WHEN ACTION ARGS"},
      {"xs key d", "must read WHEN ACTION ARGS"},
      {"3 kick d", "unknown input action \"kick\""},
      {"3 down 10", "must read WHEN ACTION ARGS"},
      {"3 down ten 10", "must read WHEN ACTION ARGS"},
      {"3 down nan 10", "must read WHEN ACTION ARGS"},
      {"3 swipe 1 2 3 4 0", "swipe frames"},
      {"3 swipe 1 2 3 4 1e9", "swipe frames"},
      {"3 key d e", "must read WHEN ACTION ARGS"},
      {"3 pad press", "input \"3 pad press\": a pad event reads"},
      {"3 pad press trigger", "a pad event reads"},
      {"3 pad press Right", "a pad event reads"},
      {"3 pad added now", "a pad event reads"},
      {"3 pad wave right", "a pad event reads"},
  };
  for (const auto& [command, fragment] : rows) {
    SCOPED_TRACE(command);
    player::InputEvent event;
    std::string error;
    EXPECT_FALSE(player::ParseInputCommand(command, event, error));
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
}

// The entries are all well-formed JSON, so parse does not throw and each refusal comes from
// ParseInputEvent. An entry needs one of frame or time and exactly one action, with values in
// range; 100000001 is the first frame past the limit.
TEST(InputScript, ReadsAndRefusesTimelineEntries) {
  struct Row {
    const char* entry;
    bool ok;
    const char* fragment;
  };
  const Row rows[] = {
      {R"({"frame": 30, "key": "d"})", true, ""},
      {R"({"time": 1.5, "click": "Canvas/Next"})", true, ""},
      {R"({"frame": 60, "swipe": [[900, 360], [300, 360]], "frames": 4})", true, ""},
      {R"({"frame": 2, "down": [1, 2]})", true, ""},
      {R"("30 key d")", false, "must be an object"},
      {R"({"key": "d"})", false, "exactly one of \"frame\" or \"time\""},
      {R"({"frame": 1, "time": 2, "key": "d"})", false, "exactly one of \"frame\" or \"time\""},
      {R"({"frame": 1})", false, "exactly one of \"key\""},
      {R"({"frame": 1, "key": "d", "click": "A"})", false, "exactly one of \"key\""},
      {R"({"frame": -1, "key": "d"})", false, "\"frame\" must be a whole number"},
      {R"({"frame": 1.5, "key": "d"})", false, "\"frame\" must be a whole number"},
      {R"({"frame": 100000001, "key": "d"})", false, "\"frame\" must be a whole number from 0 to 100000000"},
      {R"({"time": -2, "key": "d"})", false, "\"time\" must be"},
      {R"({"frame": 1, "key": ""})", false, "\"key\" must be"},
      {R"({"frame": 1, "down": [1]})", false, "\"down\" must be a screen point"},
      {R"({"frame": 1, "swipe": [[1, 2]]})", false, "\"swipe\" must be"},
      {R"({"frame": 1, "swipe": [[1, 2], [3, 4]], "frames": 0})", false, "\"frames\" must be"},
      {R"({"frame": 1, "kick": 2})", false, "unknown input key \"kick\""},
      {R"({"frame": 40, "pad": "press right"})", true, ""},
      {R"({"time": 1, "pad": "added"})", true, ""},
      {R"({"frame": 40, "pad": "press"})", false, "\"pad\": a pad event reads"},
      {R"({"frame": 40, "pad": 3})", false, "\"pad\": a pad event reads"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entry);
    player::InputEvent event;
    std::string error;
    EXPECT_EQ(player::ParseInputEvent(nlohmann::json::parse(row.entry), event, error), row.ok) << error;
    if (!row.ok) {
      EXPECT_NE(error.find(row.fragment), std::string::npos) << error;
    }
  }
}

// What the world's input held on one frame, just before its step.
struct Seen {
  std::string typed;
  bool down, held, up;
  engine::Vector2 at;
};

// Drives the world as a frame loop does: Apply puts the due steps into the input, the input is
// noted, then Step uses it up. The copy has to be taken between the two calls, because presses,
// releases and typed characters last one frame only. The result has one entry for each frame, so
// seen[n] is frame n.
std::vector<Seen> Play(engine::World& world, player::InputScript& script, int frames) {
  std::vector<Seen> seen;
  constexpr float dt = 1.0f / 60.0f;
  for (int frame = 0; frame < frames; ++frame) {
    script.Apply(world, frame, world.clock().time);
    const engine::InputState& in = world.input();
    seen.push_back({in.typed, in.pointerDown, in.pointerHeld, in.pointerUp, in.pointerPosition});
    world.Step(dt);
  }
  return seen;
}

// Parses a command the test takes to be valid. It uses EXPECT because gtest's ASSERT macros return
// without a value and do not compile in a function that returns one; after a failure the test goes
// on with whatever the event then holds.
player::InputEvent Command(const char* text) {
  player::InputEvent event;
  std::string error;
  EXPECT_TRUE(player::ParseInputCommand(text, event, error)) << error;
  return event;
}

// Two key commands on one frame join in the order they were added, giving "abc" on frame 2. At 60
// steps a second, 0.5 s is reached on frame 30, and every other frame must type nothing.
TEST(InputScript, KeysLandOnTheirFrameOrTime) {
  engine::World world;
  player::InputScript script;
  script.Add(Command("2 key ab"));
  script.Add(Command("2 key c"));
  script.Add(Command("0.5s key t"));
  const std::vector<Seen> seen = Play(world, script, 32);
  for (int frame = 0; frame < 32; ++frame) {
    const std::string expected = frame == 2 ? "abc" : frame == 30 ? "t" : "";
    EXPECT_EQ(seen[static_cast<std::size_t>(frame)].typed, expected) << "frame " << frame;
  }
}

// A swipe of 3 frames takes 4 steps: the press at 100 on frame 3, glides of 300 / 3 = 100 to 200
// and 300 on frames 4 and 5, and the release at 400 on frame 6. On the release frame the pointer
// is up and no longer held.
TEST(InputScript, SwipePressesGlidesAndReleases) {
  engine::World world;
  player::InputScript script;
  script.Add(Command("3 swipe 100 50 400 50 3"));
  const std::vector<Seen> seen = Play(world, script, 8);
  EXPECT_FALSE(seen[2].held);
  EXPECT_TRUE(seen[3].down && seen[3].held);
  EXPECT_EQ(seen[3].at, (engine::Vector2{100, 50}));
  EXPECT_TRUE(seen[4].held && !seen[4].down);
  EXPECT_EQ(seen[4].at, (engine::Vector2{200, 50}));
  EXPECT_EQ(seen[5].at, (engine::Vector2{300, 50}));
  EXPECT_TRUE(seen[6].up && !seen[6].held);
  EXPECT_EQ(seen[6].at, (engine::Vector2{400, 50}));
  EXPECT_FALSE(seen[7].held || seen[7].up);
}

// A click names an object by its path, and its point is looked up on the frame it runs. The press
// comes on that frame and the release on the next, so the button has counted its one click by the
// end of frame 3.
TEST(InputScript, ClickPressesAndReleasesOnTheObjectAndClicksIt) {
  engine::World world;
  world.log().SetEcho(false);
  engine::GameObject& canvas = world.CreateGameObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& next = world.CreateGameObject("Next");
  next.transform().SetParent(&canvas.transform(), false);
  auto& rect = next.AddComponent<engine::RectTransform>();
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetSizeDelta({40, 20});
  rect.SetAnchoredPosition({100, 60});
  int clicks = 0;
  next.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });

  player::InputScript script;
  script.Add(Command("2 click Canvas/Next"));
  script.Add(Command("4 click Canvas/Missing"));
  // The targets can be listed before anything has run, in the order added, and a path with no
  // object behind it is listed too.
  EXPECT_EQ(script.ClickTargets(), (std::vector<std::string>{"Canvas/Next", "Canvas/Missing"}));
  const std::vector<Seen> seen = Play(world, script, 7);
  EXPECT_TRUE(seen[2].down);
  EXPECT_EQ(seen[2].at, (engine::Vector2{100, 60}));
  EXPECT_TRUE(seen[3].up);
  EXPECT_EQ(clicks, 1);
  // A target that is gone by its frame is logged, not clicked.
  EXPECT_EQ(world.log().Count(engine::LogType::Error, "cannot click \"Canvas/Missing\""), 1);
  // The missing target would have pressed on frame 4 and released on frame 5. Neither may happen,
  // or a stray press would land wherever the pointer was left.
  EXPECT_FALSE(seen[4].down || seen[5].up);
}

TEST(InputScript, PadEventsAndEscapedKeysAreReadAndWrittenBack) {
  using PadAction = player::InputEvent::PadAction;
  using engine::PadButton;
  struct Row {
    const char* command;
    Kind kind;
    PadAction action;
    PadButton button;
    std::string text;
  };
  // "added" and "removed" name no button, so their rows expect Right, the value the event starts
  // with. For key rows the action and button are only fillers, as the loop compares the text
  // alone. The doubled backslashes are C++ escapes: the parser itself sees \x20, and \x2 stays as
  // typed because it has one hex digit, not two.
  const Row rows[] = {
      {"40 pad press right", Kind::Pad, PadAction::Press, PadButton::Right, ""},
      {"40 pad down leftshoulder", Kind::Pad, PadAction::Down, PadButton::LeftShoulder, ""},
      {"41 pad up down", Kind::Pad, PadAction::Up, PadButton::Down, ""},
      {"2s pad press back", Kind::Pad, PadAction::Press, PadButton::Back, ""},
      {"5 pad added", Kind::Pad, PadAction::Added, PadButton::Right, ""},
      {"90 pad removed", Kind::Pad, PadAction::Removed, PadButton::Right, ""},
      {"3 key \\x20", Kind::Key, PadAction::Press, PadButton::Right, " "},
      {"3 key a\\\\b", Kind::Key, PadAction::Press, PadButton::Right, "a\\b"},
      // A backslash that starts no escape is itself.
      {"3 key \\q\\x2", Kind::Key, PadAction::Press, PadButton::Right, "\\q\\x2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    player::InputEvent event;
    std::string error;
    ASSERT_TRUE(player::ParseInputCommand(row.command, event, error)) << error;
    EXPECT_EQ(event.kind, row.kind);
    if (row.kind == Kind::Pad) {
      EXPECT_EQ(event.padAction, row.action);
      EXPECT_EQ(event.button, row.button);
    } else {
      EXPECT_EQ(event.text, row.text);
    }
  }
  // Every kind of event written and read back is the same event; so a recording replays as it was.
  player::InputEvent tab, unusual;
  tab.frame = 7;
  // A space, a tab and a backslash followed by x must all be escaped on writing. Left raw, the
  // space would split the key's text in two, and the \x could be taken for the start of an escape.
  tab.text = "a b\tc\\x";
  unusual.kind = Kind::Swipe;
  unusual.frame = -1;
  // Values such as 0.1, 719.99f and 1e-7f have no short exact decimal form. They must be written
  // with enough digits to read back as the same bits, since the events are compared with == and
  // not within a tolerance.
  unusual.time = 0.1;
  unusual.at = {0.1f, 719.99f};
  unusual.to = {1e-7f, -3.5f};
  unusual.frames = 9;
  std::vector<player::InputEvent> events = {tab, unusual};
  for (const char* command : {"3 pad press south", "3 pad down up", "4 pad up west", "0 pad added", "9 pad removed",
                              "12 move 640.25 0.125", "12 down 1 2", "13 up 3 4", "1.5s click Canvas/Next Arrow"})
    events.push_back(Command(command));
  for (const player::InputEvent& event : events) {
    const std::string line = player::FormatInputCommand(event);
    SCOPED_TRACE(line);
    player::InputEvent back;
    std::string error;
    ASSERT_TRUE(player::ParseInputCommand(line, back, error)) << error;
    EXPECT_TRUE(back == event) << player::FormatInputCommand(back);
  }
}

// A pad press works as a click does: down on its frame, up on the next. A pad down has no such
// partner and stays held until an up or, as here, until the pad is removed.
TEST(InputScript, PadPressesGoDownAndUpAndPadsComeAndGo) {
  engine::World world;
  player::InputScript script;
  script.Add(Command("1 pad added"));
  script.Add(Command("2 pad press right"));
  script.Add(Command("5 pad down left"));
  script.Add(Command("7 pad removed"));
  constexpr float dt = 1.0f / 60.0f;
  std::vector<std::string> seen;
  for (int frame = 0; frame < 9; ++frame) {
    script.Apply(world, frame, world.clock().time);
    const engine::InputState& in = world.input();
    // Reads as pads connected, then the down, held and up bit masks. "1 2 2 0" on frame 2 is one
    // pad with right newly down and held; "0 0 0 1" on frame 7 is the removal letting go of left,
    // in the same frame as the count drops.
    seen.push_back(std::to_string(in.padsConnected) + " " + std::to_string(in.padDown) + " " +
                   std::to_string(in.padHeld) + " " + std::to_string(in.padUp));
    world.Step(dt);
  }
  // Right is bit 1 (2), left bit 0 (1); a pad pulled out lets go of the held left.
  const std::vector<std::string> expected = {"0 0 0 0", "1 0 0 0", "1 2 2 0", "1 0 0 2", "1 0 0 0",
                                             "1 1 1 0", "1 0 1 0", "0 0 0 1", "0 0 0 0"};
  EXPECT_EQ(seen, expected);
}

}  // namespace

// Values a float cannot hold are refused where they are read, in both forms, so that what the
// window records is always what a replay reads back.
TEST(InputScript, RefusesCoordinatesBeyondTheFloatRange) {
  // 1e39 and 3.5e38 fit a double but not a float, whose largest value is about 3.4028e38, and
  // 1e309 is too large even for a double. All must give the range error rather than turn into
  // infinity.
  for (const char* command : {"30 down 1e39 5", "30 move 5 -1e39", "30 swipe 0 0 3.5e38 0", "30 up 1e309 1"}) {
    SCOPED_TRACE(command);
    player::InputEvent event;
    std::string error;
    EXPECT_FALSE(player::ParseInputCommand(command, event, error));
    EXPECT_NE(error.find("is beyond the range of a float"), std::string::npos) << error;
  }
  for (const char* entry : {R"({"frame": 1, "down": [1e39, 5]})", R"({"frame": 1, "swipe": [[0, 0], [0, -1e39]]})"}) {
    SCOPED_TRACE(entry);
    player::InputEvent event;
    std::string error;
    EXPECT_FALSE(player::ParseInputEvent(nlohmann::json::parse(entry), event, error));
    EXPECT_NE(error.find("float range"), std::string::npos) << error;
  }
  player::InputEvent event;
  std::string error;
  // This is the nine-digit spelling of the largest float. Read as a double it lies slightly above
  // that float, so a check that compared the double with the maximum would refuse it; it has to
  // count as in range and round to the maximum itself.
  ASSERT_TRUE(player::ParseInputCommand("30 down 3.40282347e38 -3.40282347e38", event, error)) << error;
  EXPECT_EQ(event.at.x, std::numeric_limits<float>::max());
}

// Each limit a timeline meets is named in its error, and nothing past it is taken.
TEST(InputScript, LimitsOnTextsAndStepsWaitingAreNamed) {
  const std::string longKeys(10001, 'k');
  player::InputEvent event;
  std::string error;
  EXPECT_FALSE(player::ParseInputCommand("1 key " + longKeys, event, error));
  EXPECT_NE(error.find("more than the limit of 10000"), std::string::npos) << error;
  EXPECT_FALSE(player::ParseInputEvent(nlohmann::json{{"frame", 1}, {"click", longKeys}}, event, error));
  EXPECT_NE(error.find("more than the limit of 10000"), std::string::npos) << error;
  // Dropping one character leaves exactly 10000, which shows that the limit itself is still
  // allowed.
  ASSERT_TRUE(player::ParseInputCommand("1 key " + longKeys.substr(1), event, error)) << error;

  // Ten-second swipes: 601 steps each; the timeline takes 3327 of them and refuses the next.
  player::InputScript script;
  ASSERT_TRUE(player::ParseInputCommand("100000000 swipe 1 2 3 4 600", event, error)) << error;
  int added = 0;
  while (script.Add(event, &error)) ++added;
  // 3327 swipes make 3327 * 601 = 1999527 steps, and one more would make 2000128. The refused
  // swipe must add none of its steps, not just those that no longer fit, which the pending count
  // confirms.
  EXPECT_EQ(added, 2000000 / 601);
  EXPECT_EQ(script.pending(), static_cast<std::size_t>(added) * 601);
  EXPECT_NE(error.find("more than 2000000 steps waiting"), std::string::npos) << error;
}

// Steps wait by the frame (or time) they are due: a frame runs its own in the order they were
// added, however many wait for later frames, and a swipe's glide keeps its place among them.
TEST(InputScript, AFrameRunsOnlyItsOwnStepsInTheOrderAdded) {
  engine::World world;
  world.log().SetEcho(false);
  player::InputScript script;
  for (const char* command : {"5 key c", "2 key a", "0.05s key t", "2 key b", "2 swipe 0 0 30 0 3", "3 key m"}) {
    player::InputEvent event;
    std::string error;
    ASSERT_TRUE(player::ParseInputCommand(command, event, error)) << error;
    ASSERT_TRUE(script.Add(event, &error)) << error;
  }
  player::InputEvent late;
  std::string error;
  ASSERT_TRUE(player::ParseInputCommand("100000000 key z", late, error));
  // These steps are due far beyond the frames played, so none may run. Looking through all of them
  // on each of the 20000 frames would mean 4 billion looks; the test measures no time, so that
  // would show only as a very slow run.
  for (int i = 0; i < 200000; ++i) ASSERT_TRUE(script.Add(late, &error)) << error;
  std::vector<std::string> typed;
  std::vector<float> pointer;
  for (int frame = 0; frame < 20000; ++frame) {
    // The time is worked out from the frame number instead of the world's clock, so no rounding
    // builds up: frame 3 gives exactly the 0.05 that "0.05s" is read as.
    script.Apply(world, frame, frame / 60.0);
    if (frame < 7) {
      typed.push_back(world.input().typed);
      pointer.push_back(world.input().pointerPosition.x);
    }
    world.Step(1.0f / 60.0f);
  }
  // Frame 3 types "tm" because the timed t was added before m, though one waits by time and the
  // other by frame. The swipe starts on frame 2 and moves 30 / 3 = 10 a frame, and the pointer
  // rests at 30 after its release.
  EXPECT_EQ(typed, (std::vector<std::string>{"", "", "ab", "tm", "", "c", ""}));
  EXPECT_EQ(pointer, (std::vector<float>{0, 0, 0, 10, 20, 30, 30}));
  EXPECT_EQ(script.pending(), 200000u);
}

// Errors show a short, escaped piece of what they quote: never a whole line of a file that is no
// timeline, never control bytes or invisible characters, never megabytes.
TEST(InputScript, ErrorsQuoteAShortEscapedPiece) {
  struct Row {
    std::string command;
    std::string shown;  // the quoted piece the error holds
  };
  const Row rows[] = {
      {"root:$6$saltsaltsaltsalt$hashhashhashhashhashhashhashhashhash:19000:0:99999:7:::",
       "\"root:$6$saltsaltsaltsalt$hashhashhashhas...\" (80 bytes)"},
      {"1 kick \x1b[2J\x07", "\"kick\""},
      {"\x1b[31mred\x1b[0m key d", "\"\\x1b[31mred\\x1b[0m key d\""},
      {"1 \xEF\xBB\xBFkey d", "\"\\u{FEFF}key\""},
      {"1 pad \xff\xfe", "\"1 pad \\xff\\xfe\""},
      {"1 " + std::string(20 * 1024 * 1024, 'x') + " d", "\"" + std::string(40, 'x') + "...\" (20971520 bytes)"},
  };
  for (const Row& row : rows) {
    // The trace shows the expected piece and not the command, which in the last row is 20 MB long.
    SCOPED_TRACE(row.shown);
    player::InputEvent event;
    std::string error;
    EXPECT_FALSE(player::ParseInputCommand(row.command, event, error));
    EXPECT_NE(error.find(row.shown), std::string::npos) << error;
    EXPECT_LT(error.size(), 600u);
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // counted as control characters.
    EXPECT_EQ(std::count_if(error.begin(), error.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }), 0)
        << error;
  }
}

