// The headless run: a scene's session (session.h) stepped for a number of frames, writing PNG
// frames and a contact sheet.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "player/session.h"

namespace player {

struct RunOptions {
  std::filesystem::path scene;
  int frames = 120;
  // Write every K-th frame (and the last one).
  int every = 10;
  // Where the PNG frames and contact-sheet.png go; empty writes no pictures.
  std::filesystem::path outDir;
  float frameTime = 1.0f / 60.0f;
  std::vector<std::string> input;
  std::optional<std::filesystem::path> prefsFile;
  bool showPointer = true;
  // A timeline file (as the window records), played after `input`. Its "frames" and "dt" lines
  // stand in for `frames` and `frameTime` unless these were set on the command line.
  std::optional<std::filesystem::path> inputFile;
  bool framesSet = false;
  bool frameTimeSet = false;
  // Print a hash of every frame written (drawn even without `outDir`) and one of the whole run.
  bool hash = false;
  // Exit 0 even when the scene logged error lines.
  bool allowErrors = false;
};

// Runs a scene headless and reports on `out` (events, final pages, files written) and `err`
// (errors). Returns the process exit code: 0 done, 1 the scene or its input is bad, 3 the output
// could not be written, 4 the scene logged error lines while it ran (unless allowErrors).
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace player
