// Scripted input: typed keys, pointer presses, moves and releases, clicks on named UI objects and
// swipes, each at a frame or a time, fed to the world before the frame they belong to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "nlohmann/json_fwd.hpp"
#include "platform/engine/engine.h"

namespace player {

struct InputEvent {
  enum class Kind { Key, Down, Move, Up, Click, Swipe, Pad };
  // Pad: a button pressed (down, then up a frame later), pushed down, let up; a controller plugged
  // in or pulled out.
  enum class PadAction { Press, Down, Up, Added, Removed };
  Kind kind = Kind::Key;
  // When: a frame index counted from 0, or (when frame is negative) seconds of game time.
  int frame = -1;
  double time = 0;
  // Key: the characters typed. Click: the path of the UI object.
  std::string text;
  // Down, Move, Up: the pointer position; Swipe: from `at` to `to`. Screen pixels, origin lower left.
  pagewheel::engine::Vector2 at;
  pagewheel::engine::Vector2 to;
  // Swipe: how many frames the pointer takes from press to release.
  int frames = 6;
  PadAction padAction = PadAction::Press;
  pagewheel::engine::PadButton button = pagewheel::engine::PadButton::Right;

  bool operator==(const InputEvent&) const = default;
};

// Reads one entry of a scene file's "input" list, e.g. {"frame": 30, "key": "d"},
// {"time": 1.5, "click": "Canvas/Next"}, {"frame": 60, "swipe": [[900, 360], [300, 360]]},
// {"frame": 40, "pad": "press right"}.
// Returns false with a message saying what was wrong.
bool ParseInputEvent(const nlohmann::json& entry, InputEvent& event, std::string& error);

// Reads one command-line event: "WHEN ACTION ARGS", WHEN a frame number or seconds ending in 's':
// "30 key d", "1.5s click Canvas/Next", "40 down 900 360", "41 move 600 360", "42 up 300 360",
// "60 swipe 900 360 300 360 [FRAMES]", "40 pad press right", "40 pad down left", "41 pad up left",
// "5 pad added", "90 pad removed". In typed keys "\\" stands for a backslash and "\xHH" for the byte
// HH, so a space reads "\x20".
bool ParseInputCommand(std::string_view command, InputEvent& event, std::string& error);

// The command-line form of an event, which ParseInputCommand reads back to the same event.
std::string FormatInputCommand(const InputEvent& event);

// The pad's button names in the timeline: left, right, up, down (the d-pad), leftshoulder,
// rightshoulder, south, east, west, north (the face buttons by place), start, back.
const char* PadButtonName(pagewheel::engine::PadButton button);

// Plays a list of events into a world, frame by frame. Waiting steps are kept by the frame (or the
// time) they are due, so a frame looks only at its own; within a frame they run in the order their
// events were added.
class InputScript {
 public:
  // Adds the event's steps (a click is a press and a release a frame later, a swipe a press, a
  // move per frame and a release). False, with the limit named in error, when the steps waiting
  // would pass kMaxPendingSteps (limits.h); nothing is added then.
  bool Add(const InputEvent& event, std::string* error = nullptr);
  bool empty() const { return pending_ == 0; }
  // Steps waiting to run.
  std::size_t pending() const { return pending_; }
  // Feeds the world's input with what belongs to the coming frame: its index and its start time in
  // seconds of game time. Call once per frame, before World::Step, with rising frames.
  void Apply(pagewheel::engine::World& world, int frame, double time);
  // Paths of the click targets still to come, in the order added, so a loader can check them.
  std::vector<std::string> ClickTargets() const;

 private:
  enum class Action { Type, Down, Move, Up, ClickDown, ClickUp, PadDown, PadUp, PadAdded, PadRemoved };
  struct Step {
    Action action = Action::Type;
    std::string text;
    pagewheel::engine::Vector2 at;
    pagewheel::engine::PadButton button = pagewheel::engine::PadButton::Right;
  };
  // A step that runs some frames after the step it follows ran (a click's release, a swipe's glide).
  struct Follower {
    int delay = 1;
    Step step;
  };
  struct Queued {
    // The order of adding, which is the order within a frame: the event's number, then the step's.
    std::uint64_t order = 0;
    Step step;
    std::vector<Follower> followers;
  };
  void Run(pagewheel::engine::World& world, const Step& step);
  std::map<long long, std::vector<Queued>> byFrame_;
  std::map<double, std::vector<Queued>> byTime_;
  std::uint64_t events_ = 0;
  std::size_t pending_ = 0;
};

// The centre of a UI object's rectangle in screen pixels, or false when the object has none.
bool ScreenCentre(const pagewheel::engine::GameObject& object, pagewheel::engine::Vector2& centre);

}  // namespace player
