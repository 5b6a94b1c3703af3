// Traces: one object of a scene followed frame by frame (its local position, rotation and scale)
// together with the frames where its tweens started and ended and why they ended, drawn with
// cairo as a PNG chart (`player trace`).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace player {

class Session;

// The object's local transform after one frame. Rotation is in degrees, unwrapped across the
// 0/360 seam so a turn reads as one continuous curve.
struct TraceSample {
  int frame = 0;
  double time = 0;
  pagewheel::engine::Vector3 position;
  pagewheel::engine::Vector3 rotation;
  pagewheel::engine::Vector3 scale;
};

// A tween of the object starting (its first run begins) or ending.
struct TraceMark {
  int frame = 0;
  double time = 0;
  bool start = false;
  std::string kind;    // type followed by method: "moveto", "punchscale", ...
  std::string reason;  // why it ended, as text ("completed", "replaced", ...); empty for a start
};

struct Trace {
  std::string scene;
  std::string object;
  float frameTime = 1.0f / 60.0f;
  std::vector<TraceSample> samples;
  std::vector<TraceMark> marks;
};

// "frame   12  t=  0.200s  start  moveto" or "frame   60  t=  1.000s  end    moveto  completed".
std::string FormatTraceMark(const TraceMark& mark);

// Runs `frames` frames of the loaded session and follows the object at `objectPath` (looked up
// after the first frame, so objects the scene makes when it starts can be followed too). False,
// with the reason in `error`, when there is no such object.
bool RecordTrace(Session& session, std::string_view objectPath, int frames, float frameTime, Trace& trace,
                 std::string& error);

// Draws the trace as a PNG chart: one panel each for position, rotation and scale (x, y and z
// lines), with a marked and labelled line at each tween's start and end. False, with the reason in
// *error, when the file cannot be written (it replaces only a regular file; png_file.h).
bool DrawTrace(const Trace& trace, const std::filesystem::path& png, std::string* error = nullptr);

struct TraceOptions {
  std::filesystem::path scene;
  std::string object;
  int frames = 300;
  float frameTime = 1.0f / 60.0f;
  std::filesystem::path out;
  std::vector<std::string> input;
  std::optional<std::filesystem::path> prefsFile;
  // The folder the scene's pictures are read from; the scene file's own when not given.
  std::optional<std::filesystem::path> picturesFolder;
};

// `player trace`: loads the scene, records the trace, prints the marks and writes the chart.
// Returns 0 done, 1 bad options, scene, input or object path, 3 the chart could not be written.
int RunTrace(const TraceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace player
