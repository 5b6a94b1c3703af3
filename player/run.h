// The headless run: a scene's session (session.h) stepped for a number of frames, writing PNG
// frames, contact sheets and an animation.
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
  // Where the PNG frames and contact-sheet.png go (contact-sheet-2.png and on when a run needs more
  // than one sheet); empty writes no frames.
  std::filesystem::path outDir;
  float frameTime = 1.0f / 60.0f;
  std::vector<std::string> input;
  std::optional<std::filesystem::path> prefsFile;
  // The folder the scene's pictures are read from; the scene file's own when not given.
  std::optional<std::filesystem::path> picturesFolder;
  bool showPointer = true;
  // A timeline file (as the window records), played after `input`. Its "frames" and "dt" lines
  // stand in for `frames` and `frameTime` unless these were set on the command line.
  std::optional<std::filesystem::path> inputFile;
  bool framesSet = false;
  bool frameTimeSet = false;
  // Print a hash of every frame written (drawn even without `outDir`) and one of the whole run.
  bool hash = false;
  // With `hash`: a frame's display list stands for its pixels in its hash, so that the web page,
  // which draws the same list with another library, gives the same hashes (web/web_player.cpp).
  bool hashList = false;
  // Exit 0 even when the scene logged error lines.
  bool allowErrors = false;
  // An animated WebP of the run, of every `animationEvery`-th frame scaled to `animationWidth`
  // pixels across; empty writes none.
  std::filesystem::path animationFile;
  int animationEvery = 2;
  int animationWidth = 640;
  // The animation's first frame; the frames before it run but are not in the animation (so that a
  // scene that comes round again can loop where its pictures meet).
  int animationFrom = 0;
  // Where a line of progress goes every few seconds of a run that lasts longer than
  // `progressAfter` seconds (the command line's standard error); none when null.
  std::ostream* progress = nullptr;
  double progressAfter = 3;
};

// Runs a scene headless and reports on `out` (events, final pages, files written) and `err`
// (errors). Returns the process exit code (exit_codes.h): 0 done, 1 the scene or its input is bad,
// 3 a picture could not be written (said on `err`) or `out` failed (for the caller to say why), 4
// the scene logged error lines while it ran (unless allowErrors).
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace player
