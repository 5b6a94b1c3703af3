// The window: without a display the player says so and points to the headless command; under Xvfb
// real clicks and keys sent with xdotool page the slider, and a recorded session replays headless
// to the same end.
#include "player/window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "nlohmann/json.hpp"
#include "tests/player/player_test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using player_test::kScenes;
const char* const kPlayer = PLAYER_BINARY;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// Starts a program with the given environment changes ("NAME=value" sets, "NAME" removes), its
// standard output and error going to files. Returns its process id, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment, const fs::path& out,
            const fs::path& err) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& change : environment) {
      const std::string name = change.substr(0, change.find('='));
      replaced = replaced || entry.starts_with(name + "=");
    }
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& change : environment)
    if (change.find('=') != std::string::npos) env.push_back(change);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits for a process to end, up to the timeout; returns its exit code, or -1 after killing it.
int Wait(pid_t pid, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(20ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

std::string Read(const fs::path& file) { return player_test::ReadText(file); }

fs::path TempDir(const std::string& name) { return player_test::TempDir("window-" + name); }

TEST(Window, WithoutADisplayPointsToTheHeadlessCommand) {
  const fs::path dir = TempDir("nodisplay");
  const pid_t pid = Spawn({kPlayer, "window", (kScenes / "slider_arrows.json").string()},
                          {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, dir / "out.txt", dir / "err.txt");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Wait(pid, 20s), 5) << "no display has an exit code of its own";
  const std::string err = Read(dir / "err.txt");
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("player run "), std::string::npos) << err;
  fs::remove_all(dir);
}

// An X server of its own for the test, on a free display number.
class XvfbDisplay {
 public:
  explicit XvfbDisplay(const fs::path& dir, const std::string& screen = "1280x720x24") {
    for (int n = 140 + getpid() % 50; n < 240; ++n) {
      if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      display_ = std::to_string(n);
      display_.insert(display_.begin(), ':');
      pid_ = Spawn({"Xvfb", display_, "-screen", "0", screen, "-nolisten", "tcp"}, {}, dir / "xvfb-out.txt",
                   dir / "xvfb-err.txt");
      const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
      for (int i = 0; i < 250 && pid_ > 0 && !fs::exists(socket); ++i) std::this_thread::sleep_for(20ms);
      if (pid_ > 0 && fs::exists(socket)) return;
      Stop();
    }
  }
  ~XvfbDisplay() { Stop(); }
  bool ready() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    Wait(pid_, 5s);
    pid_ = -1;
  }
  std::string display_;
  pid_t pid_ = -1;
};

// Runs xdotool on the display; returns its output, trimmed.
std::string XDoTool(const XvfbDisplay& x, const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<std::string> command = {"timeout", "15", "xdotool"};
  command.insert(command.end(), args.begin(), args.end());
  const pid_t pid = Spawn(command, {"DISPLAY=" + x.display()}, dir / "xdotool-out.txt", dir / "xdotool-err.txt");
  if (pid <= 0 || Wait(pid, 20s) != 0) return {};
  std::string out = Read(dir / "xdotool-out.txt");
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  if (const auto line = out.find('\n'); line != std::string::npos) out = out.substr(0, line);
  return out;
}

// Starts `player window ARGS` on the display, its output going to out.txt and err.txt in `dir`;
// returns its process id (or -1) and sets `window` to the window's id once it shows (empty if not).
pid_t OpenWindow(const XvfbDisplay& x, const fs::path& dir, const std::vector<std::string>& args, std::string& window) {
  std::vector<std::string> command = {kPlayer, "window"};
  command.insert(command.end(), args.begin(), args.end());
  const pid_t pid = Spawn(command, {"DISPLAY=" + x.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, dir / "out.txt",
                          dir / "err.txt");
  if (pid > 0) window = XDoTool(x, dir, {"search", "--sync", "--onlyvisible", "--name", "Pagewheel player"});
  return pid;
}

// A copy of the scene without its own input timeline (and with its pictures beside it), so only
// the real clicks and keys can page the slider.
fs::path WithoutInputTimeline(const fs::path& scene, const fs::path& dir) {
  nlohmann::json document = nlohmann::json::parse(Read(scene));
  document.erase("input");
  const fs::path copy = dir / scene.filename();
  std::ofstream(copy) << document.dump(2);
  fs::copy(scene.parent_path() / "images", dir / "images", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return copy;
}

struct WindowCase {
  const char* scene;
  // xdotool commands sent once the window shows; "WINDOW" stands for its id.
  std::vector<std::vector<std::string>> actions;
  const char* expected;
};

TEST(Window, RealClicksAndKeysPageTheSlider) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed for the window test";
  const WindowCase cases[] = {
      // The forward arrow's centre: 70 pixels in from the right edge, half-way up.
      {"slider_arrows.json",
       {{"mousemove", "--window", "WINDOW", "1210", "360"}, {"click", "1"}},
       "OnStartSliding  page 2 of 4"},
      {"slider_keyboard.json", {{"windowfocus", "--sync", "WINDOW"}, {"type", "d"}}, "OnStartSliding  page 2 of 3"},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.scene);
    const fs::path dir = TempDir("xvfb");
    XvfbDisplay x(dir);
    ASSERT_TRUE(x.ready()) << Read(dir / "xvfb-err.txt");
    std::string window;
    const pid_t player = OpenWindow(x, dir,
                                    {WithoutInputTimeline(kScenes / c.scene, dir).string(), "--quit-after", "6",
                                     "--prefs", (dir / "prefs.txt").string()},
                                    window);
    ASSERT_GT(player, 0);
    ASSERT_FALSE(window.empty()) << Read(dir / "err.txt");
    // Let the slider start and finish its first move.
    std::this_thread::sleep_for(1s);
    for (std::vector<std::string> action : c.actions) {
      for (std::string& word : action)
        if (word == "WINDOW") word = window;
      XDoTool(x, dir, action);
    }
    EXPECT_EQ(Wait(player, 20s), 0) << Read(dir / "err.txt");
    const std::string out = Read(dir / "out.txt");
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    fs::remove_all(dir);
  }
}

// The inspector's panel stands right of the scene: a swipe across the panel is the panel's, and
// the scene keeps its own pixels (a swipe on it pages as without the panel).
TEST(Window, TheInspectorPanelKeepsItsSwipesAndTheSceneKeepsItsPixels) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed for the window test";
  const fs::path dir = TempDir("inspect");
  XvfbDisplay x(dir, "1800x720x24");
  ASSERT_TRUE(x.ready()) << Read(dir / "xvfb-err.txt");
  std::string window;
  const pid_t player = OpenWindow(x, dir,
                                  {WithoutInputTimeline(kScenes / "slider_handles.json", dir).string(), "--inspect",
                                   "--quit-after", "5", "--prefs", (dir / "prefs.txt").string()},
                                  window);
  ASSERT_GT(player, 0);
  ASSERT_FALSE(window.empty()) << Read(dir / "err.txt");
  std::this_thread::sleep_for(1s);
  // A quick drag to the right, 400 pixels long: once across the panel, once across the scene.
  const auto swipe = [&](int from) {
    XDoTool(x, dir, {"mousemove", "--window", window, std::to_string(from), "360"});
    XDoTool(x, dir, {"mousedown", "1"});
    for (int step = 1; step <= 4; ++step) {
      std::this_thread::sleep_for(20ms);
      XDoTool(x, dir, {"mousemove", "--window", window, std::to_string(from + 100 * step), "360"});
    }
    XDoTool(x, dir, {"mouseup", "1"});
    std::this_thread::sleep_for(1s);
  };
  swipe(1340);
  swipe(400);
  EXPECT_EQ(Wait(player, 20s), 0) << Read(dir / "err.txt");
  const std::string out = Read(dir / "out.txt");
  EXPECT_NE(out.find("OnStartSliding  page 2 of 4"), std::string::npos) << out;
  EXPECT_EQ(out.find("page 3 of 4"), std::string::npos) << "the swipe on the panel paged the scene\n" << out;
  fs::remove_all(dir);
}

using player_test::LinesStarting;

TEST(Window, ARecordedSessionReplaysHeadlessToTheSamePageAndHash) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed for the window test";
  const fs::path dir = TempDir("record");
  XvfbDisplay x(dir);
  ASSERT_TRUE(x.ready()) << Read(dir / "xvfb-err.txt");
  const fs::path recording = dir / "recording.txt";
  const std::string scene = (kScenes / "demo.json").string();
  std::string window;
  const pid_t player = OpenWindow(x, dir,
                                  {scene, "--quit-after", "6", "--record", recording.string(), "--hash", "--prefs",
                                   (dir / "window-prefs.txt").string()},
                                  window);
  ASSERT_GT(player, 0);
  ASSERT_FALSE(window.empty()) << Read(dir / "err.txt");
  std::this_thread::sleep_for(1s);
  // A quick drag towards smaller x (a swipe back), a typed key and a click on the forward arrow,
  // each at whatever frame the wall clock lets it land on.
  XDoTool(x, dir, {"mousemove", "--window", window, "900", "360"});
  XDoTool(x, dir, {"mousedown", "1"});
  for (const char* along : {"750", "600", "450", "300"}) {
    std::this_thread::sleep_for(20ms);
    XDoTool(x, dir, {"mousemove", "--window", window, along, "360"});
  }
  XDoTool(x, dir, {"mouseup", "1"});
  std::this_thread::sleep_for(1200ms);
  XDoTool(x, dir, {"windowfocus", "--sync", window});
  XDoTool(x, dir, {"type", "d"});
  std::this_thread::sleep_for(1200ms);
  XDoTool(x, dir, {"mousemove", "--window", window, "1210", "360"});
  XDoTool(x, dir, {"click", "1"});
  ASSERT_EQ(Wait(player, 30s), 0) << Read(dir / "err.txt");
  const std::string shown = Read(dir / "out.txt");
  const std::string recorded = Read(recording);
  for (const char* line : {"\ndt 0.0166666675\n", " down 900 360\n", " move 600 360\n", " up 300 360\n", " key d\n",
                           " down 1210 360\n", "\nframes "})
    EXPECT_NE(recorded.find(line), std::string::npos) << line << " not in\n" << recorded;

  const auto replay = [&](const std::vector<std::string>& extra, const std::string& name) {
    std::vector<std::string> args = {kPlayer, "run", scene, "--hash", "--no-pointer", "--prefs",
                                     (dir / (name + "-prefs.txt")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t run = Spawn(args, {}, dir / (name + "-out.txt"), dir / (name + "-err.txt"));
    EXPECT_EQ(Wait(run, 60s), 0) << Read(dir / (name + "-err.txt"));
    return Read(dir / (name + "-out.txt"));
  };
  const std::string replayed = replay({"--input-file", recording.string()}, "replay");
  const std::vector<std::string> windowHash = LinesStarting(shown, "hash frame ");
  const std::vector<std::string> replayHashes = LinesStarting(replayed, "hash frame ");
  ASSERT_EQ(windowHash.size(), 1u) << shown;
  ASSERT_FALSE(replayHashes.empty()) << replayed;
  EXPECT_EQ(replayHashes.back(), windowHash[0]);
  EXPECT_EQ(LinesStarting(replayed, "end: "), LinesStarting(shown, "end: "));
  EXPECT_EQ(LinesStarting(replayed, "frame "), LinesStarting(shown, "frame ")) << shown << replayed;

  // The input did change the run: without it the same frames end elsewhere, or page at other
  // frames on the way there (on a loaded machine the input may come late enough that the paging
  // it caused has settled on the page the timer reaches too).
  const std::string frames = windowHash[0].substr(11, windowHash[0].find(' ', 11) - 11);
  const std::string unplayed = replay({"--frames", std::to_string(std::stoi(frames) + 1)}, "unplayed");
  ASSERT_FALSE(LinesStarting(unplayed, "hash frame ").empty()) << unplayed;
  EXPECT_TRUE(LinesStarting(unplayed, "hash frame ").back() != windowHash[0] ||
              LinesStarting(unplayed, "frame ") != LinesStarting(shown, "frame "))
      << shown << unplayed;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
