// The world's tween system: the home of every running tween's state (a slot per tween, reached by
// generation-checked handles) and of its record (held in place in its pass, in attach order), the
// frame and physics passes that step every tween the one way there is, and the after-frame look
// pass over the tweens whose table holds a look target. Internal to the tween unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/slab.h"
#include "tween/core/clock.h"
#include "tween/core/tween_state.h"
#include "tween/tables/world_tweens.h"

class SliderTween;

namespace pagewheel::tween {

class TweenSystem final : public pagewheel::engine::System {
 public:
  enum class Pass : std::uint8_t { Frame = 0, Physics = 1 };

  static TweenSystem& Of(pagewheel::engine::World& world);

  // A new tween's state, and its record at the end of the pass (after the pass when one is being
  // stepped: tweens made during a pass wait for the next one).
  TweenHandle Create(pagewheel::engine::World& world, pagewheel::engine::ComponentHandle component,
                     pagewheel::engine::ObjectHandle object, Pass pass);
  // The tween is gone: its record takes no further step and its slot may be reused.
  void Release(TweenHandle handle);
  // The tween's state, or null once the handle is stale.
  TweenState* Find(TweenHandle handle) {
    if (handle.index >= stateCount_) return nullptr;
    TweenState& state = StateAt(handle.index);
    return state.inUse && state.generation == handle.generation ? &state : nullptr;
  }
  // The life of the handle's tween: whether it ended and why, also once its slot is released;
  // null when the slot has served a later tween since.
  const SlotLife* LifeOf(TweenHandle handle) const {
    if (handle.index >= lives_.size() || lives_[handle.index].generation != handle.generation) return nullptr;
    return &lives_[handle.index];
  }
  // The tween has ended, for the reason (the first one given).
  void NoteEnded(TweenHandle handle, EndReason reason) {
    if (handle.index < lives_.size() && lives_[handle.index].generation == handle.generation && !lives_[handle.index].ended) {
      lives_[handle.index].ended = true;
      lives_[handle.index].reason = reason;
    }
  }
  // Unique across worlds, so a handle made in one never resolves in another.
  std::uint32_t serial() const { return serial_; }
  TweenRecord& RecordOf(const TweenState& state) {
    PassList& list = passes_[state.pass];
    return state.pending ? list.pending[state.position] : list.records[state.position];
  }

  // The tween's "onupdate" as its step makes it: set when the callback resolves to one receiving
  // component reached without a box, dropped when it resolves to anything else.
  void SetUpdateCall(TweenRecord& record, const UpdateCall& call);
  void DropUpdateCall(TweenRecord& record);
  // Stores a value tween's current value under "onupdateparams": in place through its update call
  // while that holds, else by the key.
  template <class T>
  void StoreUpdateParams(TweenRecord& record, const T& value) {
    if (record.updateCall && !(record.extras & kTableChanged))
      if (BoxedValue* params = updateCalls_[record.updateCall].params)
        if (T* held = std::get_if<T>(params)) {
          *held = value;
          return;
        }
    StateAt(record.slot).StoreUpdateParamsByKey(value);
  }

  // The after-frame look update: tweens take part while their table holds a look target.
  void JoinLookPass(TweenHandle handle);
  void LeaveLookPass(TweenHandle handle);
  // A table of a tween that may look changed: whether it takes part is checked before the next
  // after-frame pass.
  void QueueLookCheck(TweenHandle handle) { lookChecks_.push_back(handle); }

  // The world's own registry of live tweens and its default settings.
  TweenRegistry& registry() { return registry_; }
  TweenDefaults& defaults() { return defaults_; }
  // A clock made in this world: it forgets the world when the world ends.
  void AddClock(const std::shared_ptr<ClockState>& clock) { clocks_.push_back(clock); }
  // Moves the world's clocks on by a frame's scaled step (a paused one stays where it is).
  void AdvanceClocks(float deltaTime);

  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void EndFrame() override;
  // Each tween still running ends once, as destroyed, with its calls; no table is left.
  void WorldEnding() override;

 private:
  // In huge pages once large: the pass walks them end to end.
  using Records = std::vector<TweenRecord, pagewheel::engine::WalkedAllocator<TweenRecord>>;
  struct PassList {
    Records records;
    Records pending;
    std::size_t dead = 0;
    bool stepping = false;
  };
  void Step(PassList& list);
  // Steps the run of records from first on that share its run key (RunKey), with the kind and
  // curve known; gives the index after the run.
  std::size_t StepRun(TweenRecord* records, std::size_t first, std::size_t count, float deltaTime);
  template <StepKind Kind, class Curve>
  std::size_t StepRunOf(TweenRecord* records, std::size_t first, std::size_t count, float deltaTime);
  template <StepKind Kind, class Curve>
  void StepRecord(TweenRecord& record, float deltaTime, Curve curve = {});
  // What a step of a kind that sets no value hands on from its apply.
  struct NoValue {};
  template <StepKind Kind, class Curve>
  auto Apply(TweenRecord& record, Curve curve);
  template <class Value>
  void FinishStep(TweenRecord& record, const Value& applied);
  template <StepKind Kind, class Curve>
  std::size_t StepRunOneByOne(TweenRecord* records, std::size_t first, std::size_t count, std::uint32_t key,
                              float deltaTime);
  template <StepKind Kind, class Curve>
  std::size_t StepBatch(TweenRecord* records, std::size_t first, std::size_t count, std::uint32_t key,
                        float deltaTime);
  template <StepKind Kind>
  void Prefetch(const TweenRecord* records, std::size_t i, std::size_t count) const;
  // "onupdate" after the apply: through the update call while it holds, else resolved again.
  template <class Value>
  void CallOnUpdate(TweenRecord& record, const Value& value);
  SliderTween& Owner(const TweenRecord& record);
  void Compact(PassList& list);

  PassList passes_[2];
  // Slots in chunks that never move while the tween lives, so a slot's address is stable (its
  // table mirrors its version into it).
  static constexpr std::uint32_t kChunkBits = 8;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
  TweenState& StateAt(std::uint32_t index) {
    return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
  }
  const TweenState& StateAt(std::uint32_t index) const {
    return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
  }
  // Each chunk is one of the engine's large chunks (AllocateChunk), so a launch into fresh memory
  // fills pages that were faulted in together.
  struct SlotChunkDeleter {
    void operator()(TweenState* slots) const;
  };
  using SlotChunk = std::unique_ptr<TweenState[], SlotChunkDeleter>;
  static SlotChunk MakeSlotChunk();
  std::vector<SlotChunk> chunks_;
  std::uint32_t stateCount_ = 0;
  // Free slots, oldest first, in a ring over one buffer that keeps its room: a release and the
  // launch that reuses its slot allocate nothing once the ring has grown to the tweens' number
  // (a deque would make and drop a block every few hundred of them).
  class FreeSlots {
   public:
    bool empty() const { return count_ == 0; }
    std::uint32_t front() const { return ring_[head_]; }
    void pop_front() {
      head_ = head_ + 1 == ring_.size() ? 0 : head_ + 1;
      --count_;
    }
    void push_back(std::uint32_t slot) {
      if (count_ == ring_.size()) Grow();
      const std::size_t at = head_ + count_;
      ring_[at >= ring_.size() ? at - ring_.size() : at] = slot;
      ++count_;
    }

   private:
    void Grow() {
      std::vector<std::uint32_t> larger(ring_.empty() ? 64 : ring_.size() * 2);
      for (std::size_t i = 0; i < count_; ++i) larger[i] = ring_[(head_ + i) % ring_.size()];
      ring_ = std::move(larger);
      head_ = 0;
    }
    std::vector<std::uint32_t> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
  };
  // Oldest first: a slot is reused as late as possible, so its end record outlives it long.
  FreeSlots free_;
  // Update calls by index; 0 is "none", so the list starts with one unused call.
  std::vector<UpdateCall> updateCalls_ = std::vector<UpdateCall>(1);
  std::vector<std::uint32_t> freeUpdateCalls_;
  std::uint64_t attachSequence_ = 0;
  // In attach order, like the passes.
  std::vector<TweenHandle> look_;
  std::vector<TweenHandle> lookChecks_;
  pagewheel::engine::World* world_ = nullptr;
  std::vector<SlotLife> lives_;
  std::uint32_t serial_ = NextSerial();
  static std::uint32_t NextSerial();
  TweenDefaults defaults_ = StartingDefaults();
  std::vector<std::weak_ptr<ClockState>> clocks_;
  static TweenDefaults StartingDefaults();
  // Last, so the tables it holds go before the slots that point into them.
  TweenRegistry registry_;
};

}  // namespace pagewheel::tween
