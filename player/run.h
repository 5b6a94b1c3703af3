// The frame driver: a loaded scene in its own world, stepped frame by frame with scripted input,
// watching every slider's events; and the headless run that writes PNG frames, contact sheets and
// an animation.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/files.h"
#include "player/input_script.h"
#include "player/scene_file.h"

namespace player {

// One slider event as the player saw it.
struct SliderEvent {
  int frame = 0;
  double time = 0;
  std::string slider;  // path of the slider's object
  std::string event;   // "OnStartSliding", "OnEndSliding", "OnSliderFirstSlide", "OnSliderLastSlide"
  int page = 0;        // currentSliderNumber when it was raised
  int pages = 0;
};

// One line per event, pages counted from 1: "frame    12  t=  0.200s  Slider  OnEndSliding  page 2 of 5".
std::string FormatSliderEvent(const SliderEvent& event);

// Writes the events of a frame a line each; a line that repeats is said once, with the count:
// "...  OnStartSliding  page 4 of 4  (1001 times in this frame)".
void WriteSliderEvents(const std::vector<SliderEvent>& events, std::ostream& out);

struct SliderStatus {
  std::string slider;
  int page = 0;  // counted from 0
  int pages = 0;
};

// "end: Slider on page 2 of 5", pages counted from 1 as in FormatSliderEvent.
std::string FormatSliderStatus(const SliderStatus& status);

// Adds the file, as it is now, to a list of files no write may replace; a file that is not there
// yet is not added.
void KeepFile(std::vector<pagewheel::engine::KeptFile>& kept, const std::filesystem::path& file, std::string role);

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Loads the scene and adds the command-line input events after the file's own. On failure the
  // error names the file, the object path and the field (or the bad input event).
  bool Load(const std::filesystem::path& scene, const std::vector<std::string>& commands, std::string& error);
  bool LoadText(std::string_view text, std::string_view fileName, const std::filesystem::path& baseDirectory,
                const std::vector<std::string>& commands, std::string& error);

  // Where Load reads the scene's pictures from instead of the scene file's folder.
  void SetPicturesFolder(std::filesystem::path folder) { pictures_ = std::move(folder); }

  pagewheel::engine::World& world() { return *world_; }
  const SceneSettings& settings() const { return settings_; }
  InputScript& input() { return script_; }

  // Runs one frame of `frameTime` seconds: the scripted input due now, then World::Step.
  void Step(float frameTime);
  // Frames run so far.
  int frame() const { return frame_; }
  // The characters typed in the last frame run.
  const std::string& typedLastFrame() const { return typedLastFrame_; }

  // Slider events seen since the last call.
  std::vector<SliderEvent> TakeEvents();
  std::vector<SliderStatus> Sliders() const;
  // Error lines the world has logged so far (loading and running).
  int LoggedErrors() const;

  // The files the session reads and no file it writes may replace: the scene, an input file being
  // played, the preferences file.
  const std::vector<pagewheel::engine::KeptFile>& keptFiles() const { return kept_; }
  void Keep(const std::filesystem::path& file, std::string role);

  // Uses the preferences file (when given) and loads the scene with the command-line input; on
  // failure writes the error as one "player: " line and returns false.
  bool Open(const std::filesystem::path& scene, const std::vector<std::string>& commands,
            const std::optional<std::filesystem::path>& prefsFile, std::ostream& err);

 private:
  bool Finish(LoadResult result, std::string_view sceneName, const std::vector<std::string>& commands,
              std::string& error);
  void WatchSliders();

  std::unique_ptr<pagewheel::engine::World> world_;
  SceneSettings settings_;
  InputScript script_;
  std::shared_ptr<std::vector<SliderEvent>> events_;
  int frame_ = 0;
  std::string typedLastFrame_;
  std::vector<pagewheel::engine::KeptFile> kept_;
  std::optional<std::filesystem::path> pictures_;
};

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
  // Exit 0 even when the scene logged error lines.
  bool allowErrors = false;
  // An animated WebP of the run, of every `animationEvery`-th frame scaled to `animationWidth`
  // pixels across; empty writes none.
  std::filesystem::path animationFile;
  int animationEvery = 2;
  int animationWidth = 640;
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
