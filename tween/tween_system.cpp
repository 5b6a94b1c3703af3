// The world's tween system: tween slots and records, the one step every tween takes (apply its
// kind, then "onupdate" where the table asks for it, then advance; or complete), the passes that
// take it in attach order, the after-frame look pass, and compaction between frames.
#include "tween/tween_system.h"

#include <algorithm>
#include <memory>

#include "platform/engine/slab.h"
#include "tween/kinds/move_apply.h"
#include "tween/kinds/spring_apply.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

// What a live tween holds, as the README gives it for 64-bit builds with GCC's standard library
// (libc++'s shorter std::string makes the slot and component 8 bytes smaller): a change here is a
// change of the figures there.
#if defined(_LIBCPP_VERSION)
constexpr std::size_t kStringSaving = 8;
#else
constexpr std::size_t kStringSaving = 0;
#endif
static_assert(sizeof(void*) != 8 || sizeof(TweenRecord) == 72, "a tween's record is 72 bytes");
static_assert(sizeof(void*) != 8 || sizeof(TweenState) == 256 - kStringSaving, "a tween's slot is 256 bytes");
static_assert(sizeof(void*) != 8 || sizeof(SliderTween) == 128 - kStringSaving, "a tween's component is 128 bytes");

namespace {
// The index of a type among the table's value kinds.
template <class T, class Variant>
struct IndexIn;
template <class T, class... Ts>
struct IndexIn<T, std::variant<Ts...>> {
  static constexpr int value = [] {
    int index = 0, found = -1;
    ((std::is_same_v<T, Ts> ? (found = index) : 0, ++index), ...);
    return found;
  }();
};
template <class T>
constexpr int kBoxedIndexOf = IndexIn<T, BoxedValue>::value;

// Whether a run's records have not reached the end of their half (the step applies and advances
// rather than completes).
[[gnu::always_inline]] inline bool Unfinished(const TweenRecord& r) {
  return r.reverse ? r.percentage > 0.0f : r.percentage < 1.0f;
}

// The extras of a step that calls out ("onupdate", or a table to look at again for it).
constexpr std::uint8_t kCallsOut = kCallsOnUpdate | kTableChanged;

// Whether a record of such a run may join a batch: unfinished, and calling nothing.
[[gnu::always_inline]] inline bool Batchable(const TweenRecord& r) {
  return Unfinished(r) && !(r.extras & kCallsOut);
}

// The runs whose curve is taken for many records at once: moves to a point and value tweens
// through a shared fraction.
template <StepKind Kind, class Curve>
constexpr bool kTakesLanes =
    (Kind == StepKind::MoveTo || Kind == StepKind::ValueFloat || Kind == StepKind::ValueVector2 ||
     Kind == StepKind::ValueVector3) &&
    !std::is_same_v<Curve, PerAxisCurve> && !std::is_same_v<Curve, RecordCurve>;

// How many records ahead the pass asks for what a step writes: far enough to cover a wait on
// memory at a few nanoseconds a step.
constexpr std::size_t kPrefetchDistance = 32;
}  // namespace

SliderTween& TweenState::owner() const { return *static_cast<SliderTween*>(component.get()); }

const engine::Object* TweenState::context() const { return component.get(); }

TweenSystem& TweenSystem::Of(engine::World& world) {
  TweenSystem& system = world.GetSystem<TweenSystem>();
  system.world_ = &world;
  return system;
}

TweenHandle TweenSystem::Create(engine::World& world, engine::ComponentHandle component, engine::ObjectHandle object,
                                Pass pass) {
  world_ = &world;
  std::uint32_t index;
  if (free_.empty()) {
    index = stateCount_++;
    if ((index >> kChunkBits) >= chunks_.size()) chunks_.push_back(MakeSlotChunk());
  } else {
    index = free_.front();
    free_.pop_front();
  }
  TweenState& state = StateAt(index);
  state.inUse = true;
  state.component = component;
  state.object = object;
  state.attachSequence = ++attachSequence_;
  state.pass = static_cast<std::uint8_t>(pass);
  PassList& list = passes_[state.pass];
  Records& records = list.stepping ? list.pending : list.records;
  state.pending = list.stepping;
  state.position = static_cast<std::uint32_t>(records.size());
  TweenRecord& record = records.emplace_back();
  record.transform = &world.object(object)->transform();
  record.slot = index;
  if (lives_.size() <= index) lives_.resize(index + 1);
  lives_[index] = {state.generation, false, EndReason::completed, 0.0f};
  return {index, state.generation};
}

TweenSystem::SlotChunk TweenSystem::MakeSlotChunk() {
  auto* slots = static_cast<TweenState*>(engine::AllocateChunk(kChunkSize * sizeof(TweenState)));
  std::uninitialized_value_construct_n(slots, kChunkSize);
  return SlotChunk(slots);
}

void TweenSystem::SlotChunkDeleter::operator()(TweenState* slots) const {
  std::destroy_n(slots, kChunkSize);
  engine::FreeChunk(slots, kChunkSize * sizeof(TweenState));
}

void TweenSystem::Release(TweenHandle handle) {
  TweenState* state = Find(handle);
  if (!state) return;
  TweenRecord& record = RecordOf(*state);
  record.kind = StepKind::Released;
  // Its object may go before the record leaves the pass.
  record.transform = nullptr;
  record.isRunning = false;
  record.runnable = false;
  DropUpdateCall(record);
  if (!state->pending) ++passes_[state->pass].dead;
  if (state->inLookPass) LeaveLookPass(handle);
  NoteEnded(handle, EndReason::destroyed);
  lives_[handle.index].progress = record.percentage < 0 ? 0.0f : (record.percentage > 1 ? 1.0f : record.percentage);
  const std::uint32_t generation = state->generation + 1;
  *state = TweenState{};
  // Generation 0 is the null handle's.
  state->generation = generation == 0 ? 1 : generation;
  free_.push_back(handle.index);
}

std::uint32_t TweenSystem::NextSerial() {
  static std::uint32_t next = 0;
  return ++next;
}

SliderTween& TweenSystem::Owner(const TweenRecord& record) {
  return *static_cast<SliderTween*>(world_->component(StateAt(record.slot).component));
}

void TweenSystem::JoinLookPass(TweenHandle handle) {
  TweenState* state = Find(handle);
  if (!state || state->inLookPass) return;
  state->inLookPass = true;
  // In attach order, so look updates keep the order the tweens were made in.
  const std::uint64_t sequence = state->attachSequence;
  const auto place = std::upper_bound(look_.begin(), look_.end(), sequence, [&](std::uint64_t s, TweenHandle other) {
    return s < StateAt(other.index).attachSequence;
  });
  look_.insert(place, handle);
}

void TweenSystem::LeaveLookPass(TweenHandle handle) {
  if (TweenState* state = Find(handle)) state->inLookPass = false;
  std::erase(look_, handle);
}

void TweenSystem::Update() {
  // Most worlds have no clock: their frame asks nothing more.
  if (!clocks_.empty()) AdvanceClocks(engine::Time::deltaTime());
  Step(passes_[static_cast<int>(Pass::Frame)]);
}

void TweenSystem::AdvanceClocks(float deltaTime) {
  std::erase_if(clocks_, [](const std::weak_ptr<ClockState>& made) { return made.expired(); });
  for (const std::weak_ptr<ClockState>& made : clocks_)
    if (const std::shared_ptr<ClockState> clock = made.lock())
      if (!clock->paused) clock->time += deltaTime * clock->timeScale;
}

void TweenSystem::FixedUpdate() { Step(passes_[static_cast<int>(Pass::Physics)]); }

void TweenSystem::SetUpdateCall(TweenRecord& record, const UpdateCall& call) {
  if (!record.updateCall) {
    if (freeUpdateCalls_.empty()) {
      record.updateCall = static_cast<std::uint32_t>(updateCalls_.size());
      updateCalls_.emplace_back();
    } else {
      record.updateCall = freeUpdateCalls_.back();
      freeUpdateCalls_.pop_back();
    }
  }
  UpdateCall& made = updateCalls_[record.updateCall];
  made = call;
  made.prefetchHint = world_ ? world_->component(call.call.component) : nullptr;
}

void TweenSystem::DropUpdateCall(TweenRecord& record) {
  if (!record.updateCall) return;
  updateCalls_[record.updateCall] = UpdateCall{};
  freeUpdateCalls_.push_back(record.updateCall);
  record.updateCall = 0;
}

// With the value the step just stored under "onupdateparams" (a value tween's; NoValue for other
// kinds): a receiver that takes exactly its type is handed a copy of it directly, the call
// DeliverUnboxed would make from the table entry, which holds that value.
template <class Value>
[[gnu::always_inline]] inline void TweenSystem::CallOnUpdate(TweenRecord& r, const Value& value) {
  if (r.updateCall && !(r.extras & kTableChanged)) {
    const UpdateCall& call = updateCalls_[r.updateCall];
    if (world_->ComponentsAsOf(call.receiver, call.componentsVersion)) {
      // An update call is one that needs no box, and nothing of it is read once the receiver
      // runs (it may make tweens, and so update calls).
      if (engine::Component* component = world_->component(call.call.component)) {
        if constexpr (!std::is_same_v<Value, NoValue>) {
          if (!call.call.takesNothing && call.params && call.call.argumentIndex == kBoxedIndexOf<Value> &&
              static_cast<int>(call.params->index()) == call.call.argumentIndex) {
            const Value copy = value;
            call.call.invokeWith(*component, &copy);
            return;
          }
        }
        if (!DeliverUnboxed(call.call, *component, call.params)) {
          // Copies, for the same reason.
          const CallbackCache::Receiver target = call.call;
          const BoxedValue* argument = call.params;
          std::any box;
          bool boxFilled = false;
          Deliver(target, *component, argument, box, boxFilled, nullptr);
        }
      }
      return;
    }
  }
  TweenState& state = StateAt(r.slot);
  if (state.tweenArguments) Owner(r).CallOnUpdate(state, r);
}

// Asks for what the step of the record a few ahead will write: a move its object's transform, a
// value tween the table entry and the receiving component its update call names. Always inline:
// GCC takes a function of prefetches alone for one without effects and drops its calls.
template <StepKind Kind>
[[gnu::always_inline]] inline void TweenSystem::Prefetch(const TweenRecord* records, std::size_t i,
                                                         std::size_t count) const {
  if (i + kPrefetchDistance >= count) return;
  const TweenRecord& ahead = records[i + kPrefetchDistance];
  if constexpr (Kind == StepKind::ValueFloat || Kind == StepKind::ValueVector2 || Kind == StepKind::ValueVector3) {
    // The update call twice as far ahead, so that here it is at hand to name the rest without a
    // wait: a load that misses here would hold up the steps between.
    if (i + 2 * kPrefetchDistance < count)
      if (const std::uint32_t further = records[i + 2 * kPrefetchDistance].updateCall)
        for (std::size_t line = 0; line < sizeof(UpdateCall); line += 64)
          __builtin_prefetch(reinterpret_cast<const char*>(&updateCalls_[further]) + line);
    if (!ahead.updateCall) return;
    const UpdateCall& call = updateCalls_[ahead.updateCall];
    if (call.params) {
      // An entry is 40 bytes, so its value may end on the next line (its type's index is last).
      __builtin_prefetch(call.params, 1);
      __builtin_prefetch(reinterpret_cast<const char*>(call.params) + sizeof(BoxedValue) - 1, 1);
    }
    if (call.prefetchHint) __builtin_prefetch(call.prefetchHint, 1);
  } else if constexpr (Kind == StepKind::Spring) {
    // Its state twice as far ahead, so that its spring data can be asked for here.
    if (i + 2 * kPrefetchDistance < count) __builtin_prefetch(&StateAt(records[i + 2 * kPrefetchDistance].slot).data);
    if (ahead.transform) __builtin_prefetch(ahead.transform->PrefetchAddress(), 1);
    const SpringData* spring = StateAt(ahead.slot).Spring();
    for (std::size_t line = 0; spring && line < sizeof(SpringData); line += 64)
      __builtin_prefetch(reinterpret_cast<const char*>(spring) + line, 1);
  } else if (ahead.transform) {
    __builtin_prefetch(ahead.transform->PrefetchAddress(), 1);
  }
}

// The one step of a tween, whatever its kind: an unfinished run applies the kind at its progress,
// calls "onupdate" where the table names one, and advances (by real time where it asks to); a
// finished one completes. Made for each kind and curve a run can have, from this one text.
template <StepKind Kind, class Curve>
[[gnu::always_inline]] inline void TweenSystem::StepRecord(TweenRecord& r, float deltaTime, Curve curve) {
  if (!Unfinished(r)) {
    Owner(r).TweenComplete();
    return;
  }
  const auto applied = Apply<Kind>(r, curve);
  if (!r.extras) {
    AdvanceProgress(r, deltaTime);
    return;
  }
  FinishStep(r, applied);
}

// Sets the object or value of the record's progress, its kind and curve known; gives a value
// tween's value (stored under "onupdateparams"), NoValue for the other kinds.
template <StepKind Kind, class Curve>
[[gnu::always_inline]] inline auto TweenSystem::Apply(TweenRecord& r, Curve curve) {
  if constexpr (Kind == StepKind::MoveTo) {
    ApplyMoveTo(r, *r.transform, curve);
    return NoValue{};
  } else if constexpr (Kind == StepKind::ValueFloat || Kind == StepKind::ValueVector2 ||
                       Kind == StepKind::ValueVector3) {
    using T = std::conditional_t<Kind == StepKind::ValueFloat, float,
                                 std::conditional_t<Kind == StepKind::ValueVector2, engine::Vector2, engine::Vector3>>;
    const T value = ValueAtProgress<T>(r, 0, 0, curve);
    StoreUpdateParams(r, value);
    return value;
  } else if constexpr (Kind == StepKind::Spring) {
    SampleSpringPosition(r, *StateAt(r.slot).Spring(), *r.transform);
    return NoValue{};
  } else {
    StateAt(r.slot).Sample(r);
    return NoValue{};
  }
}

// The rest of a step with extras after the apply: "onupdate", then the advance by its own step.
template <class Value>
[[gnu::always_inline]] inline void TweenSystem::FinishStep(TweenRecord& r, const Value& applied) {
  if (r.extras & kCallsOut) CallOnUpdate(r, applied);
  // The callback may have changed the clock; records hold still during a pass.
  float step = engine::Time::deltaTime();
  if (r.extras & kRealTime) {
    TweenState& state = StateAt(r.slot);
    const float now = engine::Time::realtimeSinceStartup();
    step = now - state.lastRealTime;
    state.lastRealTime = now;
  }
  if (r.extras & kScaled) step *= StateAt(r.slot).StepScale();
  AdvanceProgress(r, step);
}

// A run's records are stepped in attach order like every other; the key of each next record is
// read after the step before it, so a callback that stops, starts or changes a later tween is
// seen in time.
template <StepKind Kind, class Curve>
std::size_t TweenSystem::StepRunOf(TweenRecord* records, std::size_t i, std::size_t count, float deltaTime) {
  const std::uint32_t key = RunKey(records[i]);
  // A run that starts with a record that calls out is taken the usual way throughout: its
  // records would not join a batch, and checking each for it is work that buys nothing.
  if constexpr (kTakesLanes<Kind, Curve>) {
    if (records[i].extras & kCallsOut) return StepRunOneByOne<Kind, Curve>(records, i, count, key, deltaTime);
    do {
      if (Batchable(records[i])) {
        i = StepBatch<Kind, Curve>(records, i, count, key, deltaTime);
        continue;
      }
      // Finished records, or ones that call out: the usual steps.
      do {
        Prefetch<Kind>(records, i, count);
        StepRecord<Kind, Curve>(records[i], deltaTime);
      } while (++i < count && RunKey(records[i]) == key && !Batchable(records[i]));
    } while (i < count && RunKey(records[i]) == key);
    return i;
  } else {
    return StepRunOneByOne<Kind, Curve>(records, i, count, key, deltaTime);
  }
}

// Out of line, so that the loop of a run stepped one by one is compiled as tight as it would be
// alone, whatever its caller's batch code around it.
template <StepKind Kind, class Curve>
[[gnu::noinline]] std::size_t TweenSystem::StepRunOneByOne(TweenRecord* records, std::size_t i,
                                                                      std::size_t count, std::uint32_t key,
                                                                      float deltaTime) {
  do {
    Prefetch<Kind>(records, i, count);
    StepRecord<Kind, Curve>(records[i], deltaTime);
  } while (++i < count && RunKey(records[i]) == key);
  return i;
}

// A batch of the run's unfinished records from first on that call nothing ("onupdate" is the
// step's only callback), at most kMaxLanes: their curve is taken for all of them at once (the
// cosines eight lanes at a time), then each is placed and advanced in attach order. A record that
// calls out ends the batch before it: a run of such records is stepped one by one as ever, as a
// batch would only add work to their steps. A record's fraction depends on its own progress and
// curve alone, which only a callback can change: until a record of the batch calls out after all
// (its table changed meanwhile), the rest use what was taken for them; after it, a record whose
// key changed ends the batch, and each other uses its fraction only while its progress is still
// the one it was taken for, stepping as usual otherwise. Gives the index after the batch; the
// record at first is one that may join it (Batchable).
template <StepKind Kind, class Curve>
[[gnu::always_inline]] inline std::size_t TweenSystem::StepBatch(TweenRecord* records, std::size_t first,
                                                               std::size_t count, std::uint32_t key,
                                                               float deltaTime) {
  constexpr std::size_t kMax = fractions::kMaxLanes;
  float progress[kMax];
  std::size_t batch = 0;
  for (; batch < kMax && first + batch < count; ++batch) {
    const TweenRecord& r = records[first + batch];
    if (RunKey(r) != key || !Batchable(r)) break;
    progress[batch] = r.percentage;
  }
  if (batch == 0) return first;
  const std::size_t lanes = (batch + engine::exact::kLanes - 1) / engine::exact::kLanes * engine::exact::kLanes;
  for (std::size_t lane = batch; lane < lanes; ++lane) progress[lane] = 0.0f;
  float fraction[kMax];
  fractions::Lanes<Curve>(progress, fraction, lanes);
  std::size_t i = first;
  const std::size_t end = first + batch;
  std::size_t lane = 0;
  for (; i < end; ++i, ++lane) {
    TweenRecord& r = records[i];
    Prefetch<Kind>(records, i, count);
    const auto applied = Apply<Kind>(r, GivenFraction{fraction[lane]});
    if (!r.extras) {
      AdvanceProgress(r, deltaTime);
      continue;
    }
    const bool callsOut = r.extras & kCallsOut;
    FinishStep(r, applied);
    if (callsOut) break;
  }
  // After a callback.
  for (++i, ++lane; i < end; ++i, ++lane) {
    TweenRecord& r = records[i];
    if (RunKey(r) != key) break;
    Prefetch<Kind>(records, i, count);
    if (r.percentage == progress[lane] && Unfinished(r)) {
      StepRecord<Kind>(r, deltaTime, GivenFraction{fraction[lane]});
    } else {
      StepRecord<Kind, Curve>(r, deltaTime);
    }
  }
  return i < end ? i : end;
}

std::size_t TweenSystem::StepRun(TweenRecord* records, std::size_t first, std::size_t count, float deltaTime) {
  const auto byCurve = [&]<StepKind Kind>() {
    return WithCurveOf(records[first], [&]<class Curve>(Curve) {
      return StepRunOf<Kind, Curve>(records, first, count, deltaTime);
    });
  };
  switch (records[first].kind) {
    case StepKind::MoveTo: return byCurve.template operator()<StepKind::MoveTo>();
    case StepKind::ValueFloat: return byCurve.template operator()<StepKind::ValueFloat>();
    case StepKind::ValueVector2: return byCurve.template operator()<StepKind::ValueVector2>();
    case StepKind::ValueVector3: return byCurve.template operator()<StepKind::ValueVector3>();
    case StepKind::Spring: return StepRunOf<StepKind::Spring, RecordCurve>(records, first, count, deltaTime);
    default: return StepRunOf<StepKind::Stateful, RecordCurve>(records, first, count, deltaTime);
  }
}

void TweenSystem::Step(PassList& list) {
  if (!world_) return;
  const float deltaTime = engine::Time::deltaTime();
  // Records hold still during the pass: tweens made meanwhile wait in pending.
  list.stepping = true;
  TweenRecord* records = list.records.data();
  const std::size_t count = list.records.size();
  for (std::size_t i = 0; i < count;) {
    const TweenRecord& record = records[i];
    if (!record.isRunning || !record.runnable) {
      ++i;
      continue;
    }
    i = StepRun(records, i, count, deltaTime);
  }
  list.stepping = false;
  for (TweenRecord& waiting : list.pending) {
    if (waiting.kind == StepKind::Released) continue;
    TweenState& state = StateAt(waiting.slot);
    state.pending = false;
    state.position = static_cast<std::uint32_t>(list.records.size());
    list.records.push_back(waiting);
  }
  list.pending.clear();
}

void TweenSystem::LateUpdate() {
  if (!lookChecks_.empty()) {
    const std::vector<TweenHandle> checks = std::move(lookChecks_);
    lookChecks_.clear();
    for (TweenHandle handle : checks)
      if (TweenState* state = Find(handle))
        if (auto* tween = static_cast<SliderTween*>(world_->component(state->component))) tween->RefreshLookPass();
  }
  // A look update destroys nothing before the end of the frame, so the list holds still.
  const std::size_t count = look_.size();
  for (std::size_t i = 0; i < count && i < look_.size(); ++i) {
    if (TweenState* state = Find(look_[i]))
      if (auto* tween = static_cast<SliderTween*>(world_->component(state->component))) tween->LookStep();
  }
}

void TweenSystem::WorldEnding() {
  if (!world_) return;
  // In attach order; an end's calls may launch tweens, which end in the next round (a few rounds
  // at most: a world going away runs no frame for them).
  for (int round = 0; round < 16; ++round) {
    std::vector<std::pair<std::uint64_t, engine::ComponentHandle>> running;
    for (std::uint32_t i = 0; i < stateCount_; ++i) {
      const TweenState& state = StateAt(i);
      if (state.inUse && !state.ended) running.emplace_back(state.attachSequence, state.component);
    }
    if (running.empty()) break;
    std::sort(running.begin(), running.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [sequence, component] : running)
      if (auto* tween = static_cast<SliderTween*>(world_->component(component))) tween->EndWithWorld();
  }
  // The tables of tweens that never claimed theirs, or whose components are gone.
  registry_.clear();
  for (const std::weak_ptr<ClockState>& made : clocks_)
    if (const std::shared_ptr<ClockState> clock = made.lock()) clock->world = nullptr;
  clocks_.clear();
}

void TweenSystem::EndFrame() {
  Compact(passes_[0]);
  Compact(passes_[1]);
}

void TweenSystem::Compact(PassList& list) {
  // Removal leaves a released record in place so a pass keeps its places; once those are a large
  // share of the list, close the gaps keeping the order.
  if (list.dead <= 64 || list.dead * 4 <= list.records.size()) return;
  std::erase_if(list.records, [](const TweenRecord& r) { return r.kind == StepKind::Released; });
  for (std::size_t i = 0; i < list.records.size(); ++i)
    StateAt(list.records[i].slot).position = static_cast<std::uint32_t>(i);
  list.dead = 0;
}

}  // namespace pagewheel::tween
