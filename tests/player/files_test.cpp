// What the player writes replaces only what is its own (a regular file, or a new one), never a
// pipe, a device, a directory, a link or the scene it plays, and a failed write is an exit with the
// reason; what it reads is guarded the same way. Each case runs the executable as a user would.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "pagewheel_version.h"
#include "tests/player/player_test_support.h"

namespace {

namespace fs = std::filesystem;
using player_test::kScenes;
using player_test::ReadText;
using player_test::RunPlayer;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Every case gets a folder with the scene (a copy of slider_arrows.json with its pictures and a
// saved page) and things in the way of what a command writes.
class FilesWritten : public ::testing::Test {
 protected:
  FilesWritten() : dir(player_test::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::copy(kScenes / "images", dir / "images");
    std::ifstream in(kScenes / "slider_arrows.json");
    std::string scene((std::istreambuf_iterator<char>(in)), {});
    scene.replace(scene.find("\"controlType\""), 0, "\"saveSliderPosition\": true, ");
    std::ofstream(dir / "save.json") << scene;
    EXPECT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    EXPECT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    std::ofstream(dir / "mine.txt") << "keep me\n";
    fs::create_symlink(dir / "mine.txt", dir / "link");
    fs::create_symlink(dir / "mine.txt", dir / "link.png");
  }
  ~FilesWritten() override { fs::remove_all(dir); }

  bool Untouched() const {
    return fs::is_fifo(dir / "pipe") && fs::is_fifo(dir / "pipe.png") && fs::is_directory(dir / "folder") &&
           fs::is_empty(dir / "folder") && fs::is_symlink(dir / "link") && fs::is_symlink(dir / "link.png") &&
           ReadText(dir / "mine.txt") == "keep me\n" && ReadText(dir / "save.json").find("saveSliderPosition") != std::string::npos;
  }

  fs::path dir;
};

struct WriteCase {
  const char* name;
  std::string arguments;  // {dir} stands for the case's folder
  int exitCode;
  std::string error;  // a piece of standard error
};

std::string InFolder(std::string text, const fs::path& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir.string());
  return text;
}

TEST_F(FilesWritten, WritesReplaceOnlyRegularFilesOfTheirOwnAndSayWhyNot) {
  const std::string window = "window '{dir}/save.json' --quit-after 1 --record ";
  const WriteCase cases[] = {
      {"recording over the scene", window + "'{dir}/save.json'", 3,
       "player: cannot record: {dir}/save.json is the scene being played"},
      {"recording over the scene by another name", window + "'{dir}/folder/../save.json'", 3,
       "is the scene being played"},
      {"recording into a pipe", window + "'{dir}/pipe'", 3, "{dir}/pipe is a named pipe (FIFO), not a regular file"},
      {"recording through a link", window + "'{dir}/link'", 3, "{dir}/link is a symbolic link"},
      {"recording over a folder", window + "'{dir}/folder'", 3, "{dir}/folder is a directory"},
      {"recording into a device", window + "/dev/full", 3, "/dev/full is a device, not a regular file"},
      {"recording to no name", window + "''", 2, "--record: needs a file name"},
      {"chart into a pipe", "trace '{dir}/save.json' --object Pages --frames 5 --out '{dir}/pipe.png'", 3,
       "player: cannot write the chart: {dir}/pipe.png is a named pipe (FIFO)"},
      {"chart through a link", "trace '{dir}/save.json' --object Pages --frames 5 --out '{dir}/link.png'", 3,
       "{dir}/link.png is a symbolic link"},
      {"curves into a pipe", "curves --out '{dir}/pipe.png'", 3, "{dir}/pipe.png is a named pipe (FIFO)"},
      {"curves under another name", "curves --out '{dir}/mine.txt'", 1,
       "player: curves needs --out FILE.png: \"{dir}/mine.txt\" does not end in .png"},
  };
  for (const WriteCase& row : cases) {
    SCOPED_TRACE(row.name);
    const int code = RunPlayer(InFolder(row.arguments, dir), dir / "out.txt", dir / "err.txt",
                               "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(code, row.exitCode) << ReadText(dir / "err.txt");
    EXPECT_NE(ReadText(dir / "err.txt").find(InFolder(row.error, dir)), std::string::npos) << ReadText(dir / "err.txt");
    EXPECT_TRUE(Untouched());
  }
}

// Pictures of a run: a frame or the sheet in the way as a pipe, a link, or the scene itself.
TEST_F(FilesWritten, PicturesOfARunReplaceOnlyRegularFiles) {
  struct Row {
    const char* name;
    std::function<void()> block;
    std::string error;
  };
  const Row rows[] = {
      {"frame over a pipe", [&] { ASSERT_EQ(::mkfifo((dir / "out" / "frame-0000.png").c_str(), 0644), 0); },
       "player: cannot write a picture: {dir}/out/frame-0000.png is a named pipe (FIFO)"},
      {"sheet through a link", [&] { fs::create_symlink(dir / "mine.txt", dir / "out" / "contact-sheet.png"); },
       "{dir}/out/contact-sheet.png is a symbolic link"},
      {"frame over the scene", [&] { fs::create_hard_link(dir / "save.json", dir / "out" / "frame-0004.png"); },
       "{dir}/out/frame-0004.png is the scene being played"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir / "out");
    fs::create_directory(dir / "out");
    row.block();
    const int code = RunPlayer("run " + Quoted(dir / "save.json") + " --frames 5 --every 2 --out " + Quoted(dir / "out") +
                                   " --prefs " + Quoted(dir / "prefs.txt"),
                               dir / "out.txt", dir / "err.txt");
    EXPECT_EQ(code, 3);
    EXPECT_NE(ReadText(dir / "err.txt").find(InFolder(row.error, dir)), std::string::npos) << ReadText(dir / "err.txt");
    EXPECT_TRUE(Untouched());
  }
  EXPECT_TRUE(fs::is_fifo(dir / "out" / "frame-0000.png") || fs::exists(dir / "out" / "frame-0004.png"));
}

// The saved page goes nowhere when --prefs names what a save may not replace: the run goes on
// with no saved page, says once why, and fails as any run with error lines does.
TEST_F(FilesWritten, SavesIntoWhatIsNotOursAreOffAndSaidOnce) {
  std::ofstream(dir / "notes.txt") << "not preferences\n";
  for (const char* prefs : {"pipe", "link", "folder", "notes.txt"}) {
    SCOPED_TRACE(prefs);
    const int code = RunPlayer("run " + Quoted(dir / "save.json") + " --frames 200 --prefs " + Quoted(dir / prefs),
                               dir / "out.txt", dir / "err.txt");
    const std::string error = ReadText(dir / "err.txt");
    EXPECT_EQ(code, 4) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << error;
    EXPECT_NE(error.find("saves to it are off"), std::string::npos) << error;
    EXPECT_NE(ReadText(dir / "out.txt").find("OnStartSliding"), std::string::npos) << "the run goes on";
    EXPECT_TRUE(Untouched());
  }
  EXPECT_EQ(ReadText(dir / "notes.txt"), "not preferences\n");
}

// Standard output that cannot be written is an error with its reason. /dev/full stands in for a
// full disk; it is written to only.
TEST_F(FilesWritten, AFullStandardOutputIsAnErrorWithItsReason) {
  for (const std::string& command : {std::string("schema"), "run " + Quoted(kScenes / "demo.json") + " --frames 400 --prefs " +
                                                                Quoted(dir / "prefs.txt")}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(RunPlayer(command, "/dev/full", dir / "err.txt"), 3);
    EXPECT_NE(ReadText(dir / "err.txt").find("player: cannot write to standard output: No space left on device"),
              std::string::npos)
        << ReadText(dir / "err.txt");
  }
}

// Reading is guarded the same way: a pipe given as the input file or the scene is refused at once.
TEST_F(FilesWritten, APipeToReadIsRefusedWithoutWaiting) {
  EXPECT_EQ(RunPlayer("run " + Quoted(dir / "save.json") + " --input-file " + Quoted(dir / "pipe") + " --prefs " +
                          Quoted(dir / "prefs.txt"),
                      dir / "out.txt", dir / "err.txt"),
            1);
  EXPECT_NE(ReadText(dir / "err.txt").find("is not a regular file"), std::string::npos) << ReadText(dir / "err.txt");
  EXPECT_EQ(RunPlayer("run " + Quoted(dir / "pipe"), dir / "out.txt", dir / "err.txt"), 1);
  EXPECT_NE(ReadText(dir / "err.txt").find("is not a regular file"), std::string::npos) << ReadText(dir / "err.txt");
  EXPECT_TRUE(Untouched());
}

TEST(CommandLineWords, UnknownNamesAreNamedAndExitCodesListed) {
  const fs::path dir = player_test::TempDir("cli-words");
  struct Row {
    std::string arguments;
    int exitCode;
    std::string out, err;
  };
  const Row rows[] = {
      {"foo", 2, "", "player: unknown subcommand \"foo\" (known: run, window, trace, schema, curves)"},
      {"", 2, "", "player: a subcommand is required (known: run, window, trace, schema, curves)"},
      {"run " + Quoted(kScenes / "demo.json") + " --bogus", 2, "", "player: unknown option or argument --bogus"},
      // Numbers that are not numbers, or out of range, say which and what is wanted.
      {"run " + Quoted(kScenes / "demo.json") + " --frames abc", 2, "",
       "player: --frames: \"abc\" is not a whole number (from 1 to 1000000)"},
      {"run " + Quoted(kScenes / "demo.json") + " --every 1.5", 2, "",
       "player: --every: \"1.5\" is not a whole number (from 1 to 1000000)"},
      {"run " + Quoted(kScenes / "demo.json") + " --frames 0", 2, "",
       "player: --frames: 0 is out of range (from 1 to 1000000)"},
      {"run " + Quoted(kScenes / "demo.json") + " --frames 99999999999999999999", 2, "",
       "player: --frames: 99999999999999999999 is out of range (from 1 to 1000000)"},
      {"run " + Quoted(kScenes / "demo.json") + " --dt x", 2, "",
       "player: --dt: \"x\" is not a number of seconds (from 0.0001 to 1)"},
      {"trace " + Quoted(kScenes / "demo.json") + " --object Pages --out c.png --dt 2", 2, "",
       "player: --dt: 2 is out of range (from 0.0001 to 1)"},
      {"--version", 0, std::string("player ") + PAGEWHEEL_VERSION + "\n", ""},
      {"--help", 0, "Exit codes: 0 done; 1 bad scene", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments);
    EXPECT_EQ(RunPlayer(row.arguments, dir / "out.txt", dir / "err.txt"), row.exitCode);
    EXPECT_NE(ReadText(dir / "out.txt").find(row.out), std::string::npos) << ReadText(dir / "out.txt");
    EXPECT_NE(ReadText(dir / "err.txt").find(row.err), std::string::npos) << ReadText(dir / "err.txt");
  }
  const std::string help = ReadText(dir / "out.txt");
  for (const char* code : {"3 a file or standard output could not be written", "4 the scene logged errors",
                           "5 no display for the window"})
    EXPECT_NE(help.find(code), std::string::npos) << help;
  fs::remove_all(dir);
}

// Without --out, `player curves` writes into the temporary folder, not the current one, and says where.
TEST(CurvesCommand, WithoutOutItWritesToTheTemporaryFolderAndSaysWhere) {
  const fs::path dir = player_test::TempDir("curves-default");
  fs::create_directories(dir / "here");
  fs::create_directories(dir / "tmp");
  EXPECT_EQ(RunPlayer("curves", dir / "out.txt", dir / "err.txt",
                      "cd " + Quoted(dir / "here") + " && TMPDIR=" + Quoted(dir / "tmp")),
            0)
      << ReadText(dir / "err.txt");
  EXPECT_TRUE(fs::is_empty(dir / "here"));
  EXPECT_TRUE(fs::is_regular_file(dir / "tmp" / "pagewheel-easing.png"));
  EXPECT_EQ(ReadText(dir / "out.txt"),
            "Wrote " + (dir / "tmp" / "pagewheel-easing.png").string() + " (--out FILE.png writes it elsewhere)\n");
  fs::remove_all(dir);
}

}  // namespace
