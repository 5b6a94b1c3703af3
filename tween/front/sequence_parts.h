// The timeline of a sequence: its parts, where each sits, and the walk that places every part at
// its own time as the sequence's time moves, forwards and backwards, across runs. Held in the
// sequence's table (as a callable, so the table of each sequence is its own). Internal to the
// tween unit.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tween/front/handle.h"
#include "tween/typed_launch.h"

namespace pagewheel::tween {

struct SequencePart {
  // Where its run starts on the timeline (its delay included) and how long it runs.
  float at = 0;
  float length = 0;
  // A tween to launch when first reached, or a nested sequence, or a callback.
  typed::PendingLaunch launch;
  std::shared_ptr<Sequence> nested;
  std::function<void()> callback;
  Handle tween;
  bool launched = false;
  // Where the timeline stands for it: not reached, running, or passed.
  enum class Place { before, inside, after } place = Place::before;
};

struct SequenceParts;

// How a sequence's table holds its timeline: as a callable (never called), so that the tables of
// two sequences always differ, and the timeline is found again from the table.
struct SequenceTimeline {
  std::shared_ptr<SequenceParts> parts;
  void operator()() const {}
};

struct SequenceParts {
  std::vector<SequencePart> parts;
  float cycle = 0;
  LoopType loop = LoopType::none;
  // Runs in all; 0 for ever.
  int runs = 1;
  // Where the walk stands: the run and the time within it.
  int run = 0;
  float shown = 0;
  bool begun = false;
  // The owner's world, where the parts live (set when the sequence starts).
  pagewheel::engine::World* world = nullptr;
  // Set when the sequence ends: a walk under way (a part's callback may stop the sequence) goes no
  // further, so no part is launched, shown or left after its sequence is gone.
  bool ended = false;
  EndReason endReason = EndReason::completed;

  float total() const;
  // Places every part for the sequence's time (seconds since its start, all runs together).
  void ShowAt(float time);
  // Ends every part still running, for the reason the sequence ended.
  void EndParts(EndReason reason);
 private:
  bool Backwards() const { return loop == LoopType::pingPong && run % 2 == 1; }
  void Walk(float from, float to);
  void Enter(SequencePart& part);
  void Show(SequencePart& part, float local);
  void Leave(SequencePart& part, bool atEnd);
  void Rewind();
  void FastForward();
  SliderTween* TweenOf(const Handle& handle) const;
  static void Place(SliderTween& tween, float runningTime, float percentage);
};

}  // namespace pagewheel::tween
