// The window: the same renderer's buffer shown in real time with SDL2; mouse and keyboard become
// the engine's input, so a person can swipe, type keys and click the controls.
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
  // Close by itself after this many seconds of wall-clock time; 0 stays open until closed.
  double quitAfter = 0;
};

// Opens the window and runs the scene until it is closed (or Escape is pressed), printing slider
// events on `out`. Returns the exit code: 0 closed, 1 bad scene, 4 no display to open a window on
// (the message then points to the headless command).
int RunWindow(const WindowOptions& options, std::ostream& out, std::ostream& err);

}  // namespace player
