// Fuzz target for the scene loader: the input is a scene file's text. A scene that loads is run for
// 60 frames with its own scripted input and drawn at its start, middle and end, so the objects,
// sliders, tweens and pictures it sets up are exercised as the player would run them.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "player/renderer.h"
#include "player/run.h"

namespace {

constexpr int kFrames = 60;

// Preferences of the runs go to a file of this process, never to the user's own.
const std::filesystem::path& PrefsFile() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("pagewheel-scene-fuzzer-" + std::to_string(getpid()) + ".prefs");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::filesystem::remove(PrefsFile());
  player::Session session;
  session.world().log().SetEcho(false);
  session.world().SetPrefsFile(PrefsFile());
  std::string error;
  // Pictures named in the scene resolve against the shipped scenes, so their images load.
  if (!session.LoadText(text, "fuzz.json", PAGEWHEEL_SCENES_DIR, {}, error)) return 0;
  player::Renderer renderer(session.settings().screenWidth, session.settings().screenHeight);
  renderer.showPointer = true;
  for (int frame = 0; frame < kFrames; ++frame) {
    session.Step(1.0f / 60.0f);
    if (frame == 0 || frame == kFrames / 2 || frame == kFrames - 1) renderer.Render(session.world());
    (void)session.TakeEvents();
    session.world().log().Clear();
  }
  (void)session.Sliders();
  return 0;
}
