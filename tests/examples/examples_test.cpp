// The examples are documentation, so they must keep doing what they say: each is run and its
// output read back line by line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Carries one example's run from RunProgram to the checks. The status starts at -1, so a pipe that
// could not be opened fails the tests' check for 0 before they look at a line.
struct Output {
  std::vector<std::string> lines;
  int status = -1;
};

// Runs the command through the shell and collects its standard output until the pipe closes; what
// it writes to standard error is not among the lines. Blank lines are kept as empty strings.
Output RunProgram(const char* program) {
  Output output;
  FILE* pipe = popen(program, "r");
  if (!pipe) return output;
  std::string line;
  // The character stays an int until it is stored, so that a byte of value 255 cannot be taken for
  // EOF.
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      output.lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  // Output that stops without a line break still gives its last line.
  if (!line.empty()) output.lines.push_back(line);
  // pclose waits for the program and returns its wait status, not the bare exit code; 0 means that
  // it exited normally with code 0.
  output.status = pclose(pipe);
  return output;
}

// The lines that match the pattern, each as its captured groups.
std::vector<std::smatch> Matching(const std::vector<std::string>& lines, const std::regex& pattern) {
  // The matches hold iterators into the strings of `lines`, not copies, so the caller must keep
  // that vector alive and unchanged while it reads the groups. The pattern has to fit the whole
  // line, not a part of it.
  std::vector<std::smatch> found;
  for (const std::string& line : lines)
    if (std::smatch m; std::regex_match(line, m, pattern)) found.push_back(m);
  return found;
}

// Runs from 0 at t = 0 through 0.5 at t = 0.5 to 1 at t = 1. The input is not clamped, so callers
// keep t between those ends.
float EaseInOutSine(float t) { return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2; }

TEST(GlideExample, GlidesOutWithTheSineEaseAndComesBack) {
  const Output output = RunProgram(GLIDE_EXAMPLE);
  ASSERT_EQ(output.status, 0);
  const std::regex pattern(R"(t=([0-9.]+) x=(-?[0-9.]+))");
  std::vector<float> times, xs;
  for (const std::smatch& m : Matching(output.lines, pattern)) {
    times.push_back(std::stof(m[1]));
    xs.push_back(std::stof(m[2]));
  }
  // The checks below index up to 16, so a wrong number of positions has to end the test here.
  ASSERT_EQ(xs.size(), 17u) << "a position every quarter second for four seconds";
  EXPECT_EQ(xs[0], 0.0f);
  // The curve out and the same curve back, each allowed to run a few frames behind the world's
  // clock (a tween starts on its first frame, and turning round costs a frame or two).
  const float lag = 4.0f / 60;
  // At a printed time of 1.00 on the way out, x may lie between 2.24 (four frames late) and 2.50
  // (on time). Position 0 is left out because taking the lag from t = 0 would leave the curve.
  for (std::size_t i = 1; i <= 16; ++i) {
    const bool out = i <= 8;
    const float t = out ? times[i] : times[i] - 2;
    const float onTime = 5 * EaseInOutSine(t / 2), late = 5 * EaseInOutSine((t - lag) / 2);
    if (out) {
      EXPECT_GE(xs[i], late - 1e-3f) << "at t=" << times[i];
      EXPECT_LE(xs[i], onTime + 1e-3f) << "at t=" << times[i];
    } else {
      // On the way back x falls, so running late means a larger x and the two bounds change
      // places: at a time of 3.00, x lies between 2.50 and 2.76.
      EXPECT_LE(xs[i], 5 - late + 1e-3f) << "at t=" << times[i];
      EXPECT_GE(xs[i], 5 - onTime - 1e-3f) << "at t=" << times[i];
    }
  }
  // Tighter than the loop's bound at the turn, where four frames of lag would still allow 4.986.
  EXPECT_NEAR(xs[8], 5.0f, 0.01f);
  EXPECT_NEAR(xs[16], 0.0f, 0.05f);
}

TEST(SliderInCodeExample, KeysPageThroughAndWrapAroundWithEvents) {
  const Output output = RunProgram(SLIDER_IN_CODE_EXAMPLE);
  ASSERT_EQ(output.status, 0);
  // The raw string needs its own delimiter, since the pattern itself contains a closing
  // parenthesis followed by a quote.
  const std::regex pattern(
      R"re(frame +\d+  (start sliding|end sliding|first page|last page|finally) +page (\d)  parent x= *(-?[0-9.]+)  text "(.*)")re");
  std::vector<std::string> events;
  for (const std::smatch& m : Matching(output.lines, pattern)) {
    const std::string what = m[1];
    if (what == "start sliding") continue;  // the parent is still where the previous page left it
    // The frame number is left out of the event, so the list pins order, page, place and text but
    // not timing.
    events.push_back(what + " " + std::string(m[2]) + " x=" + std::string(m[3]) + " " + std::string(m[4]));
  }
  // Page n rests at x = -10 * (n - 1), so page 5 is at -40. The wraps go from 5 to 1 and from 1
  // back to 5, and the first or last page event follows the end of its slide.
  const std::vector<std::string> expected = {
      "end sliding 1 x=0.00 One of Five",    "first page 1 x=0.00 One of Five",
      "end sliding 2 x=-10.00 Two of Five",  "end sliding 3 x=-20.00 Three of Five",
      "end sliding 4 x=-30.00 Four of Five", "end sliding 5 x=-40.00 Five of Five",
      "last page 5 x=-40.00 Five of Five",   "end sliding 1 x=0.00 One of Five",
      "first page 1 x=0.00 One of Five",     "end sliding 5 x=-40.00 Five of Five",
      "last page 5 x=-40.00 Five of Five",   "finally 5 x=-40.00 Five of Five",
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(Matching(output.lines, std::regex(R"(frame +\d+  start sliding .*)")).size(), 7u)
      << "one move at start-up and one per key";
}

TEST(SliderGameLoopExample, KeysAndSwipesEachTakeOnePointTwoSecondsAPageAt144Fps) {
  const Output output = RunProgram(SLIDER_GAME_LOOP_EXAMPLE);
  ASSERT_EQ(output.status, 0);
  std::vector<std::string> events;
  std::vector<double> starts, ends;
  for (const std::smatch& m : Matching(output.lines, std::regex(R"(t=([0-9.]+)  (start   towards|end     on) page (\d))"))) {
    const bool start = std::string(m[2]).starts_with("start");
    (start ? starts : ends).push_back(std::stod(m[1]));
    events.push_back((start ? "start " : "end ") + std::string(m[3]));
  }
  const std::vector<std::string> expected = {"start 1", "end 1", "start 2", "end 2", "start 3",
                                             "end 3",   "start 4", "end 4", "start 3", "end 3"};
  // Start and end strictly alternate in this list, which is what lets the loop below pair
  // starts[i] with ends[i].
  ASSERT_EQ(events, expected) << "the first move at start-up, two keys forward, a swipe forward and one back";
  // Every one-page move takes 1.2 s, to the frame at 144 frames a second.
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(ends[i] - starts[i], 1.2 - 0.002) << "move " << i;
    EXPECT_LE(ends[i] - starts[i], 1.2 + 1.0 / 144 + 0.002) << "move " << i;
  }
  const std::vector<std::smatch> draws = Matching(output.lines, std::regex(R"(t=[0-9.]+  draw:(.*))"));
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(std::string(draws.back()[1]), R"(  Stars at x=0.00  | "Three of Five")");
}

// A file that cannot be opened comes back as an empty string, so callers must check for that.
std::string ReadFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The C++ on the slider's page is the example program's own code: each paragraph of every C++ block
// (the lines between blank lines) stands in the program as it is written on the page.
TEST(SliderGameLoopExample, TheCodeOnTheSliderPageIsTheProgramsOwn) {
  const std::string page = ReadFile(SLIDER_DOC), program = ReadFile(SLIDER_GAME_LOOP_SOURCE);
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(program.empty());
  int blocks = 0;
  for (std::size_t at = page.find("```cpp\n"); at != std::string::npos; at = page.find("```cpp\n", at)) {
    // The 7 skips the opening fence with its line break. The end is the line break before the
    // closing fence, and the substring below takes that break in so that the last line is
    // complete.
    const std::size_t begin = at + 7, end = page.find("\n```", begin);
    ASSERT_NE(end, std::string::npos) << "an unclosed block";
    ++blocks;
    std::istringstream block(page.substr(begin, end + 1 - begin));
    std::string paragraph;
    // Looks for the gathered paragraph as one unbroken piece of the program, indentation and line
    // breaks included, then empties it for the next. Several blank lines in a row do no harm, as
    // an empty paragraph is skipped.
    auto check = [&] {
      if (!paragraph.empty()) {
        EXPECT_NE(program.find(paragraph), std::string::npos) << "not in the program:\n" << paragraph;
      }
      paragraph.clear();
    };
    for (std::string line; std::getline(block, line);) {
      if (line.empty()) check();
      else paragraph += line + "\n";
    }
    // The last paragraph has no blank line after it, so it is checked here.
    check();
    // Moves past the closing fence, so the search goes on behind this block.
    at = end + 4;
  }
  EXPECT_GE(blocks, 1) << "the quick start's code";
}

TEST(TweenSequenceExample, EachCompletionStartsTheNextStep) {
  const Output output = RunProgram(TWEEN_SEQUENCE_EXAMPLE);
  ASSERT_EQ(output.status, 0);
  std::vector<std::string> steps;
  // The progress lines of the turn are dropped here, as their number is not pinned; they are
  // checked on their own below.
  for (const std::string& line : output.lines)
    if (!line.starts_with("t=") || line.find("turning") == std::string::npos) steps.push_back(line);
  const std::vector<std::string> expected = {
      "running tweens: 1",
      "start move",
      "t=0.52  moved      position (4.00, 0.00, 0.00)  scale 1.00  turn 0.0",
      "start grow",
      "t=0.78  grown      position (4.00, 0.00, 0.00)  scale 2.00  turn 0.0",
      "start turn",
      "t=1.30  turned     position (4.00, 0.00, 0.00)  scale 2.00  turn 90.0",
      "running tweens: 0",
  };
  EXPECT_EQ(steps, expected);
  // The turn's update callback reports on its way: the angle rises between the ends.
  std::vector<float> angles;
  for (const std::smatch& m : Matching(output.lines, std::regex(R"(t=[0-9.]+  turning .* turn ([0-9.]+))")))
    angles.push_back(std::stof(m[1]));
  ASSERT_GE(angles.size(), 2u);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    EXPECT_GT(angles[i], i == 0 ? 0.0f : angles[i - 1]);
    EXPECT_LT(angles[i], 90.0f);
  }
}

TEST(TweenTimelineExample, TheSequenceEndsWithASingleTweenOfItsLengthAndTheRoutineGoesOn) {
  const Output output = RunProgram(TWEEN_TIMELINE_EXAMPLE);
  ASSERT_EQ(output.status, 0);
  std::vector<std::string> steps;
  // Keeps the text before the first double space, so a step line shrinks to its time. A line
  // without one stays whole, because substr then gets npos as its length.
  for (const std::string& line : output.lines) steps.push_back(line.substr(0, line.find("  ")));
  const std::vector<std::string> parts = {"sequence of 1.25 s started", "t=0.517", "t=0.783", "t=1.283"};
  ASSERT_GE(steps.size(), parts.size());
  EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 4), parts);
  const auto ended = Matching(output.lines, std::regex(R"(sequence ended \(completed\) at t=([0-9.]+))"));
  const auto single = Matching(output.lines, std::regex(R"(a single 1.25 s tween ended at t=([0-9.]+))"));
  ASSERT_EQ(ended.size(), 1u);
  ASSERT_EQ(single.size(), 1u);
  // Compared as printed text, so the two end times must agree to the last digit shown.
  EXPECT_EQ(ended[0][1].str(), single[0][1].str());
  EXPECT_EQ(output.lines.back(), "running tweens: 0");
  const auto home = Matching(output.lines, std::regex(R"(t=([0-9.]+)  home    position \(0.00, 0.00, 0.00\).*)"));
  EXPECT_EQ(home.size(), 1u) << "the awaiting routine sent the card home";
}

// During the hit-stop the knockback holds still while the banner's pop goes on, and the knockback
// ends that tenth of a second after the pop that started with it.
TEST(TweenHitstopExample, TheGameHoldsStillForATenthWhileTheInterfaceGoesOn) {
  const Output output = RunProgram(TWEEN_HITSTOP_EXAMPLE);
  ASSERT_EQ(output.status, 0);
  const auto stopped = Matching(output.lines, std::regex(R"(t=[0-9.]+  enemy x ([0-9.]+)  banner scale ([0-9.]+)  \(hit-stop\))"));
  ASSERT_EQ(stopped.size(), 6u) << "six frames of a tenth of a second";
  for (std::size_t i = 1; i < stopped.size(); ++i) {
    EXPECT_EQ(stopped[i][1].str(), stopped[0][1].str()) << "the knockback holds still";
    EXPECT_GT(std::stof(stopped[i][2]), std::stof(stopped[i - 1][2])) << "the banner goes on";
  }
  // The enemy had already moved when the stop began, so holding still is not just a knockback that
  // never started.
  EXPECT_GT(std::stof(stopped[0][1]), 0.0f);
  const auto knockback = Matching(output.lines, std::regex(R"(knockback ended at t=([0-9.]+))"));
  const auto banner = Matching(output.lines, std::regex(R"(banner pop ended at t=([0-9.]+))"));
  ASSERT_EQ(knockback.size(), 1u);
  ASSERT_EQ(banner.size(), 1u);
  EXPECT_NEAR(std::stof(knockback[0][1]) - std::stof(banner[0][1]), 0.1f, 0.002f);
  EXPECT_EQ(output.lines.back(), "running tweens: 0");
}

}  // namespace
