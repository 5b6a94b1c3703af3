// The frame driver: a loaded scene in its own world, stepped frame by frame with scripted input,
// watching every slider's events. The headless run (run.h), the window and the web page drive it.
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

}  // namespace player
