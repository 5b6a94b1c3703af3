// What the tween inspector shows, gathered in one place for every panel that draws it (the
// window's, the web page's): the live tweens, the last end reasons, sequences as timelines and the
// sliders' page, move and timer, as a plain snapshot of one frame.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace player {

struct InspectedTween {
  std::string object;  // path of the animated object ("Pages/Slide 2")
  std::string kind;    // type followed by method: "moveto", "punchscale", "sequenceparts"
  std::string id;
  std::string name;    // the tween's name, when it was given one
  // The clock it runs on: "world", or a clock of its own ("clock x0.50", "clock paused").
  std::string clock = "world";
  std::string loop;    // "none", "loop", "pingPong"
  float progress = 0;  // of the current run, 0 to 1
  float time = 0;      // seconds one run lasts
  float delay = 0;
  // Scaled seconds to the end of the current run (the whole run while it waits its delay).
  float timeLeft = 0;
  bool paused = false;
  bool waiting = false;     // started, but waiting its delay
  bool inSequence = false;  // a part of a sequence, which steps it
  SliderTween::Handle handle;
};

struct InspectedEnd {
  int frame = 0;
  double time = 0;
  std::string object;
  std::string kind;
  std::string reason;  // as EndReasonName gives it: "completed", "stopped by object", ...
};

struct InspectedPart {
  std::string object;
  std::string kind;  // empty until the sequence first reaches it; "callback", "sequence" for those
  float at = 0;      // where its run starts on the timeline, in seconds
  float length = 0;
  float progress = 0;
  enum class Place { before, inside, after } place = Place::before;
};

struct InspectedSequence {
  std::string object;  // the sequence's owner
  std::string id;
  // Where the timeline stands, in seconds from its start (counting down on a ping-pong's way back).
  float position = 0;
  float cycle = 0;     // seconds one run lasts
  int run = 0;         // counted from 0
  int runs = 1;        // 0 for ever
  std::string loop;
  bool paused = false;
  std::vector<InspectedPart> parts;
  SliderTween::Handle handle;
};

struct InspectedSlider {
  std::string object;
  int page = 0;  // counted from 0
  int pages = 0;
  std::string control;  // "Automatically", "KeyBoard", ...
  std::string endMode;  // "continuous", "LockAtTheEnd", "Reset"
  bool sliding = false;
  int moves = 0;  // page moves made so far
  // The page move on the slider parent while one runs.
  float moveProgress = 0;
  float moveTimeLeft = 0;
  // Automatic paging: seconds waited since the last move ended, and the range the next wait is
  // drawn from.
  bool automatic = false;
  float waited = 0;
  float waitShortest = 0;
  float waitLongest = 0;
};

struct InspectorSnapshot {
  int frame = 0;
  double time = 0;
  float timeScale = 1;
  std::vector<InspectedTween> tweens;     // newest first
  std::vector<InspectedEnd> ends;         // newest first
  std::vector<InspectedSequence> sequences;
  std::vector<InspectedSlider> sliders;
};

// Watches one world: hears every tween's end while it lives, and is told after each frame so that
// the sliders' timers are followed. Snapshot() reads the rest as it stands.
class Inspector {
 public:
  static constexpr std::size_t kEndsKept = 12;

  explicit Inspector(pagewheel::engine::World& world);
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // After each frame the world ran (frame: the one that just ran, counted from 0).
  void Observe(int frame);
  InspectorSnapshot Snapshot() const;

  // The sequence's timeline set to a place on its current run, as `position` reads (seconds from
  // the run's start), by a seek of its handle; false once the sequence has ended.
  static bool Scrub(const InspectedSequence& sequence, float seconds);
  // Pauses a running tween or sequence, or resumes a paused one.
  static void TogglePause(const SliderTween::Handle& handle, bool paused);
  // The same for the live tween or sequence of this handle slot (as InspectorJson gives it); false
  // when none is live.
  bool TogglePause(std::uint32_t index, std::uint32_t generation) const;

 private:
  struct SliderWatch {
    bool sliding = false;
    float waited = 0;
  };
  pagewheel::engine::World& world_;
  pagewheel::tween::EndSubscription ends_;
  std::deque<InspectedEnd> recentEnds_;
  int frame_ = 0;
  // Per slider component (its handle's slot and serial).
  std::map<std::pair<std::uint32_t, std::uint64_t>, SliderWatch> sliders_;
  // Per tween slot: progress last frame, to tell a ping-pong's way back.
  std::map<std::pair<std::uint32_t, std::uint32_t>, float> lastProgress_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, bool> backwards_;
};

// The snapshot as JSON, for the web page's panel (field names as above).
std::string InspectorJson(const InspectorSnapshot& snapshot);

}  // namespace player
