// Preferences on disk, the log, the shared random generator, GUIDs and the game pad's input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "platform/engine/engine.h"

using namespace pagewheel::engine;

namespace {
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    world.log().SetEcho(false);
    dir = std::filesystem::temp_directory_path() /
          ("pagewheel-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    file = dir / "prefs.txt";
  }
  ~ServicesTest() override { std::filesystem::remove_all(dir); }
  World world;
  std::filesystem::path dir, file;
};
}  // namespace

TEST_F(ServicesTest, PreferencesSurviveARestart) {
  {
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("Slider_Current_Position_Value-12"));
    prefs.SetInt("Slider_Current_Position_Value-12", 3);
    prefs.SetInt("other", -7);
  }
  Preferences again(file);
  EXPECT_TRUE(again.HasKey("Slider_Current_Position_Value-12"));
  EXPECT_EQ(again.GetInt("Slider_Current_Position_Value-12"), 3);
  EXPECT_EQ(again.GetInt("other"), -7);
  EXPECT_EQ(again.GetInt("absent", 9), 9);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

namespace {
std::string Contents(const std::filesystem::path& file);
}  // namespace

// The file's form: a header line, then a value and its key per line in key order; a last line
// without its line break is read too.
TEST_F(ServicesTest, PreferencesFilesKeepTheirForm) {
  Preferences(file).SetInt("b", -7);
  Preferences(file).SetInt("a key", 12);
  EXPECT_EQ(Contents(file), "pagewheel-prefs 1\n12\ta key\n-7\tb\n");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "pagewheel-prefs 1\n\n5\tfirst\n-2147483648\tlast";
  Preferences read(file);
  EXPECT_EQ(read.GetInt("first"), 5);
  EXPECT_EQ(read.GetInt("last"), -2147483648);
  EXPECT_TRUE(world.log().entries().empty());
}

namespace {

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A preferences file that is there but cannot be read, or that a save may not replace, each made
// in the test's own folder; `keeps` says what must still hold after saves were attempted.
struct UnsavableCase {
  const char* name;
  void (*make)(const std::filesystem::path& file);
  bool (*keeps)(const std::filesystem::path& file);
  int valueRead;  // what "key" reads: -1 when the file could not be read
};

const UnsavableCase kUnsavable[] = {
    {"CorruptValue", [](const auto& f) { std::ofstream(f) << "pagewheel-prefs 1\nnot-a-number\tkey\n"; },
     [](const auto& f) { return Contents(f) == "pagewheel-prefs 1\nnot-a-number\tkey\n"; }, -1},
    {"NotAPreferencesFile", [](const auto& f) { std::ofstream(f) << "my notes\nkey 5\n"; },
     [](const auto& f) { return Contents(f) == "my notes\nkey 5\n"; }, -1},
    {"TooLarge",
     [](const auto& f) {
       std::ofstream(f) << "pagewheel-prefs 1\n";
       std::filesystem::resize_file(f, 17u * 1024 * 1024);
     },
     [](const auto& f) { return std::filesystem::file_size(f) == 17u * 1024 * 1024; }, -1},
    {"NamedPipe", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
     [](const auto& f) { return std::filesystem::is_fifo(std::filesystem::symlink_status(f)); }, -1},
    {"Directory", [](const auto& f) { std::filesystem::create_directory(f); },
     [](const auto& f) { return std::filesystem::is_directory(std::filesystem::symlink_status(f)); }, -1},
    // A link is read through, and left a link: its target keeps what it had.
    {"SymbolicLink",
     [](const auto& f) {
       std::ofstream(f.string() + ".target") << "pagewheel-prefs 1\n3\tkey\n";
       std::filesystem::create_symlink(f.filename().string() + ".target", f);
     },
     [](const auto& f) {
       return std::filesystem::is_symlink(f) && Contents(f.string() + ".target") == "pagewheel-prefs 1\n3\tkey\n";
     },
     3},
};

class UnsavablePreferences : public ::testing::TestWithParam<UnsavableCase> {};

}  // namespace

TEST_P(UnsavablePreferences, RunOnWithWhatWasReadSayOnceWhySavesAreOffAndLeaveTheFileAlone) {
  World world;
  world.log().SetEcho(false);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (std::string("pagewheel-prefs-unsavable-") + GetParam().name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "prefs.txt";
  GetParam().make(file);
  world.SetPrefsFile(file);
  EXPECT_EQ(Prefs::GetInt("key", -1), GetParam().valueRead);
  Prefs::SetInt("key", 1);
  Prefs::SetInt("other", 2);
  EXPECT_EQ(Prefs::GetInt("key"), 1) << "the game runs on with the value it set";
  EXPECT_EQ(world.log().Count(LogType::Error, "saves to it are off"), 1);
  EXPECT_EQ(world.log().Count(LogType::Error), 1);
  EXPECT_TRUE(GetParam().keeps(file));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, GetParam().valueRead < 0 ? 1u : 2u) << "no temporary left behind";
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsavablePreferences, ::testing::ValuesIn(kUnsavable),
                         [](const auto& info) { return std::string(info.param.name); });

// Something put where a missing file was (a pipe made by another program) is not replaced either.
TEST_F(ServicesTest, APipeMadeAfterTheLoadIsNotReplaced) {
  std::filesystem::create_directories(dir);
  world.SetPrefsFile(file);
  EXPECT_FALSE(Prefs::HasKey("key"));
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  Prefs::SetInt("key", 1);
  Prefs::SetInt("key", 2);
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  EXPECT_EQ(world.log().Count(LogType::Error, "is a named pipe (FIFO), not a regular file; saves to it are off"), 1);
}

// A save replaces the file's contents, not its mode.
TEST_F(ServicesTest, ASaveKeepsTheModeOfTheFileItReplaces) {
  std::filesystem::create_directories(dir);
  std::ofstream(file) << "pagewheel-prefs 1\n5\tkey\n";
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  world.SetPrefsFile(file);
  Prefs::SetInt("key", 6);
  EXPECT_EQ(Preferences(file).GetInt("key"), 6);
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A save goes through a temporary of its own name, so another writer's temporary (or anything
// else at the old fixed name) cannot spoil it; temporaries of writers killed half-way are cleaned
// up when the file is next read, those of running writers are left alone.
TEST_F(ServicesTest, SavesUseATemporaryOfTheirOwnAndStaleOnesAreCleanedOnLoad) {
  std::filesystem::create_directories(dir / "prefs.txt.tmp");  // in the way of a fixed temporary name
  {
    Preferences prefs(file);
    prefs.SetInt("key", 5);
  }
  EXPECT_EQ(world.log().Count(LogType::Error), 0);
  EXPECT_EQ(Preferences(file).GetInt("key"), 5);
  std::filesystem::remove(dir / "prefs.txt.tmp");

  const auto temporary = [&](const std::string& name) {
    std::ofstream(dir / name) << "half written";
    return dir / name;
  };
  const std::filesystem::path legacy = temporary("prefs.txt.tmp");
  const std::filesystem::path dead = temporary("prefs.txt.tmp.999999999.a1b2c3");
  const std::filesystem::path running = temporary("prefs.txt.tmp." + std::to_string(getpid()) + ".d4e5f6");
  const std::filesystem::path unrelated = temporary("other.txt.tmp.999999999.a1b2c3");
  Preferences reader(file);
  EXPECT_EQ(reader.GetInt("key"), 5);
  EXPECT_FALSE(std::filesystem::exists(legacy));
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(running)) << "a running writer may still rename it";
  EXPECT_TRUE(std::filesystem::exists(unrelated));
  reader.SetInt("key", 6);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 3u) << "the file and the two temporaries that are not stale";
}

TEST_F(ServicesTest, SeededRandomRepeatsAndRangesHoldTheirEnds) {
  Random::InitState(42);
  const float a = Random::Range(-1.0f, 1.0f);
  const int i = Random::Range(0, 10);
  Random::InitState(42);
  EXPECT_EQ(Random::Range(-1.0f, 1.0f), a);
  EXPECT_EQ(Random::Range(0, 10), i);
  for (int k = 0; k < 1000; ++k) {
    const float f = Random::Range(2.0f, 3.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 3.0f);
    const int n = Random::Range(0, 3);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 3);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(ServicesTest, GuidsAreVersionFourLowerCaseAndUnique) {
  const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int k = 0; k < 100; ++k) {
    const std::string g = NewGuid();
    EXPECT_TRUE(std::regex_match(g, shape)) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 100u);
}

// The echo says a line that comes again and again in one frame once, then how often it came; every
// line stays in the log for tests to read.
TEST_F(ServicesTest, ALineRepeatedInAFrameIsEchoedOnceWithItsCount) {
  world.log().SetEcho(true);
  ::testing::internal::CaptureStderr();
  for (int frame = 0; frame < 2; ++frame) {
    for (int i = 0; i < 1000; ++i) Debug::LogError("Engine Error : again");
    Debug::LogWarning("something else");
    Debug::LogWarning("something else");
    world.Step(0.02f);
  }
  const std::string echoed = ::testing::internal::GetCapturedStderr();
  const std::string frame =
      "[error] Engine Error : again\n[error] the line above came 999 more times in this frame\n"
      "[warning] something else\n[warning] the line above came 1 more time in this frame\n";
  EXPECT_EQ(echoed, frame + frame);
  EXPECT_EQ(world.log().Count(LogType::Error, "again"), 2000);
}

TEST_F(ServicesTest, LogKeepsLinesWithTheirContext) {
  GameObject& o = world.CreateGameObject("slider");
  Debug::LogError("Slider Error : bad", &o);
  Debug::LogWarning("careful");
  ASSERT_EQ(world.log().entries().size(), 2u);
  EXPECT_EQ(world.log().entries()[0].contextName, "slider");
  EXPECT_EQ(world.log().Count(LogType::Error, "Slider Error"), 1);
  EXPECT_EQ(world.log().Count(LogType::Warning), 1);
}

// What a behaviour reads of the pad during each frame.
class PadWatcher : public Behaviour {
 public:
  std::vector<std::string> seen;

 protected:
  void Update() override {
    seen.push_back(std::to_string(Input::padCount()) + (Input::GetPadButtonDown(PadButton::Right) ? " down" : "") +
                   (Input::GetPadButton(PadButton::Right) ? " held" : "") +
                   (Input::GetPadButtonUp(PadButton::Right) ? " up" : ""));
  }
};

TEST_F(ServicesTest, PadButtonsGoDownAndUpForOneFrameAndARemovedPadLetsGo) {
  PadWatcher& watcher = world.CreateGameObject("watcher").AddComponent<PadWatcher>();
  InputState& input = world.input();
  input.ConnectPad();
  input.PressPadButton(PadButton::Right);
  world.Step(0.02f);
  world.Step(0.02f);
  input.ReleasePadButton(PadButton::Right);
  world.Step(0.02f);
  input.PressPadButton(PadButton::Right);
  world.Step(0.02f);
  // The last pad goes while the button is held: the button comes up with it.
  input.DisconnectPad();
  world.Step(0.02f);
  world.Step(0.02f);
  const std::vector<std::string> expected = {"1 down held", "1 held", "1 up", "1 down held", "0 up", "0"};
  EXPECT_EQ(watcher.seen, expected);
}
