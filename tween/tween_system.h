// Where running tweens live: the packed record of what a frame step reads and writes, and the
// world's tween system that steps every tween in one pass over those records, in attach order,
// without calling into the tween components for the kinds it steps itself. Internal to the tween
// unit; SliderTween's fields are views onto its record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/easing.h"

class SliderTween;

namespace pagewheel::tween {

// How the pass steps a record.
enum class StepKind : std::uint8_t {
  // Through the component's own frame step (every kind with per-frame needs of its own).
  Component,
  // A move to a point without a rigid body or real time: stepped from the record alone.
  MoveTo,
  // A value tween without real time whose "onupdate" has one receiving component that takes the
  // value unboxed: eased, written into the table and handed over from the record and its value
  // line (ValueOf), while the component's step has found the call fit for it (see `fit`).
  ValueFloat,
  ValueVector2,
  ValueVector3,
  ValueRect,
};

// The state of one tween's frame step, in two cache lines kept apart: the record itself holds
// everything a step from the record reads and writes, so that a pass over many moves touches one
// line of each record, side by side with the next tween's, and the line of its object's transform;
// its cold line (ColdOf) holds what only the component's own step uses. Records have stable
// addresses for their tween's life.
struct alignas(64) RunningTween {
  pagewheel::engine::Vector3 from;
  pagewheel::engine::Vector3 to;
  // The animated object's transform. Valid while the record is in use: the record is released by
  // its component, which the world destroys before the object.
  pagewheel::engine::Transform* transform = nullptr;
  float time = 0;
  float runningTime = 0;
  float percentage = 0;
  // The world position (or angles) before the current step's write.
  pagewheel::engine::Vector3 preUpdate;
  bool isRunning = false;
  bool reverse = false;
  bool isLocal = false;
  // Mirrors Behaviour::runnable(): started, enabled and on an active object.
  bool runnable = false;
  StepKind kind = StepKind::Component;
  // Whether the table, as it is now, lets the kind's own step run from the record; cleared by
  // every change of the table until the component has looked at it again.
  bool fit = false;
  // The ease type's index, for the record's own step; kNoCurve when the tween has none.
  std::uint8_t curve = kNoCurve;
  static constexpr std::uint8_t kNoCurve = 0xff;
};
static_assert(sizeof(RunningTween) == 64, "what a step from the record uses is one cache line");

// The cold line of a running tween's record: what the component's own step uses.
struct alignas(64) RunningTweenCold {
  // The world position (or angles) after the current step's write.
  pagewheel::engine::Vector3 postUpdate;
  float lastRealTime = 0;
  // The tween's table version, kept up to date by the table.
  std::uint64_t tableVersion = 0;
  // The curve's shared fraction, or null when the curve is evaluated axis by axis.
  EasingFraction fraction = nullptr;
  EasingFunction ease = nullptr;
  bool physics = false;
  bool loop = false;
  bool useRealTime = false;
};
static_assert(sizeof(RunningTweenCold) == 64, "a record's cold line is one cache line");

// The value line of a running tween's record: what a value tween's step from the record reads
// beside the record itself. The step writes the current value into the table only: the component's
// own step sets its current value before it reads it.
struct alignas(64) RunningTweenValue {
  // A value's numbers are x, y and z as far as the kind has them, or a Rect's x, y, width and
  // height: the record's from and to hold the first three of the ends, these the fourth.
  float fromFourth = 0;
  float toFourth = 0;
  // The world's messageReceiversVersion() when the call was resolved: a component that offers
  // methods, attached anywhere, sends the step back through the component, which resolves it again.
  std::uint32_t receivers = 0;
  // The receiving component, and its method's unboxed call.
  pagewheel::engine::ComponentHandle receiver;
  void (*onUpdate)(pagewheel::engine::Component& receiver, const void* value) = nullptr;
  // The value inside the table's "onupdateparams" entry, of the kind's type. Valid while the
  // record's `fit` is set: every change of the table clears it.
  void* valueSlot = nullptr;
  // Where the receiver was when the call was resolved: the pass asks for it ahead of use, and never
  // reads through this (the handle says whether it is alive).
  const void* receiverAddress = nullptr;
};
static_assert(sizeof(RunningTweenValue) == 64, "a record's value line is one cache line");

// Advances a run by a step of time: its running time, and its progress from it (backwards in a
// reversed half). Every step follows it, from the record or through the component.
inline void AdvanceProgress(RunningTween& r, float step) {
  r.runningTime += step;
  r.percentage = r.reverse ? 1.0f - r.runningTime / r.time : r.runningTime / r.time;
}

// Records are stored a chunk at a time: the records of a chunk side by side, then their cold lines
// in the same order, then their value lines.
inline constexpr std::size_t kRecordsPerChunk = 1024;
inline RunningTweenCold& ColdOf(RunningTween& record) {
  return *reinterpret_cast<RunningTweenCold*>(reinterpret_cast<char*>(&record) + kRecordsPerChunk * sizeof(RunningTween));
}
inline RunningTweenValue& ValueOf(RunningTween& record) {
  return *reinterpret_cast<RunningTweenValue*>(reinterpret_cast<char*>(&record) +
                                               kRecordsPerChunk * (sizeof(RunningTween) + sizeof(RunningTweenCold)));
}
inline const RunningTweenValue& ValueOf(const RunningTween& record) { return ValueOf(const_cast<RunningTween&>(record)); }

// Records come from one store with stable addresses, reused once released.
RunningTween* AcquireRunningTween();
void ReleaseRunningTween(RunningTween* record);

// The tween system of a world: the frame, physics and after-frame passes over its tweens.
class TweenSystem final : public pagewheel::engine::System {
 public:
  enum class Pass : std::uint8_t { Frame, Physics };

  static TweenSystem& Of(pagewheel::engine::World& world) { return world.GetSystem<TweenSystem>(); }

  // Adds a tween to the end of a pass; returns its place there (kept up to date by the system
  // through SliderTween::passIndex_).
  void Join(SliderTween& tween, RunningTween& record, Pass pass);
  void Leave(SliderTween& tween);
  // The after-frame look update: tweens join while their table holds a look target.
  void JoinLookPass(SliderTween& tween);
  void LeaveLookPass(SliderTween& tween);
  // A table of a tween that may look changed: its look pass membership is checked before the next
  // after-frame pass.
  void QueueLookCheck(pagewheel::engine::ComponentHandle tween);

  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void EndFrame() override;

 private:
  struct Entry {
    RunningTween* record;
    SliderTween* tween;
  };
  struct PassList {
    std::vector<Entry> entries;
    std::size_t dead = 0;
  };
  void Step(PassList& list);
  static void Compact(PassList& list);

  PassList frame_;
  PassList physics_;
  // In attach order, like the passes.
  std::vector<SliderTween*> look_;
  std::vector<pagewheel::engine::ComponentHandle> lookChecks_;
};

}  // namespace pagewheel::tween
