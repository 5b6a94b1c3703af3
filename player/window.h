// The window: the same renderer's buffer shown in real time with SDL2; mouse, keyboard and game
// controllers become the engine's input, so a person can swipe, type keys, click and page with a pad.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace player {

struct WindowOptions {
  std::filesystem::path scene;
  std::vector<std::string> input;
  std::optional<std::filesystem::path> prefsFile;
  // The folder the scene's pictures are read from; the scene file's own when not given.
  std::optional<std::filesystem::path> picturesFolder;
  // Close by itself after this many seconds of wall-clock time; 0 stays open until closed.
  double quitAfter = 0;
  // Write every input event the window feeds the world to this file, for `player run
  // --input-file`. While recording, every frame is `frameTime` long (paced by the wall clock, never
  // stretched), so the replay steps exactly as the window did.
  std::optional<std::filesystem::path> record;
  float frameTime = 1.0f / 60.0f;
  // At the close, print the hash of the last frame, as `player run --hash` prints it.
  bool hash = false;
  // Show the tween inspector (tween_view_panel.h) to the right of the scene.
  bool inspect = false;
};

// Opens the window and runs the scene until it is closed (or Escape is pressed), printing slider
// events on `out`. Returns the exit code (exit_codes.h): 0 closed, 1 bad scene, 3 the recording
// could not be made or written, 5 no display to open a window on (the message then points to the
// headless command).
int RunWindow(const WindowOptions& options, std::ostream& out, std::ostream& err);

}  // namespace player
