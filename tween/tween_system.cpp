// The running tweens' record store and the world's tween system: one pass per frame (and per
// physics step) over the packed records in attach order, the after-frame look pass over the tweens
// whose table holds a look target, and compaction between frames.
#include "tween/tween_system.h"

#include <algorithm>
#include <memory>
#include <new>

#include "tween/easing_fractions.h"
#include "tween/kind_support.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

namespace {

// Records in chunks that never move (each its records, then their cold lines, then their value
// lines), handed out from a free list (lowest addresses first).
struct RecordStore {
  std::vector<void*> chunks;
  std::vector<RunningTween*> free;
};

// How many tweens ahead the pass asks for the object a step writes.
constexpr std::size_t kPrefetchDistance = 8;

RecordStore& Store() {
  // Never destroyed: tween components of a world that outlives static destruction still release.
  static RecordStore* store = new RecordStore();
  return *store;
}

// Places a move's point for this step and advances its progress, as SliderTween::ApplyMoveToTargets
// and UpdatePercentage do, from the record's first line alone. The component's current point and
// world position after the write are left to the component's own step, which sets them before it
// reads them.
inline void PlaceMoveTo(RunningTween& r, engine::Transform& transform, const engine::Vector3& now, float deltaTime) {
  // The run ends exactly on the end point, whatever the curve returns at 1 (a reversed half starts there).
  kinds::PlaceAt(transform, r.percentage == 1.0f ? r.to : now, r.isLocal);
  AdvanceProgress(r, deltaTime);
}

// One move's step: one inline evaluation of the curve's shared fraction for the three axes where
// the curve has one, else the curve axis by axis.
inline void StepMoveTo(RunningTween& r, float deltaTime) {
  engine::Transform& transform = *r.transform;
  r.preUpdate = transform.position();
  const float p = r.percentage;
  fractions::Dispatch(
      static_cast<EaseType>(r.curve),
      [&]<class Fraction>(Fraction fraction) {
        const float k = fraction(p);
        PlaceMoveTo(r, transform,
                    {(r.to.x - r.from.x) * k + r.from.x, (r.to.y - r.from.y) * k + r.from.y,
                     (r.to.z - r.from.z) * k + r.from.z},
                    deltaTime);
      },
      [&] {
        const EasingFunction ease = EasingCurve(static_cast<EaseType>(r.curve));
        PlaceMoveTo(r, transform, {ease(r.from.x, r.to.x, p), ease(r.from.y, r.to.y, p), ease(r.from.z, r.to.z, p)},
                    deltaTime);
      });
}

bool IsValueKind(StepKind kind) { return kind >= StepKind::ValueFloat && kind <= StepKind::ValueRect; }

// Whether a value tween's record takes its next step itself, as far as the record tells.
bool StepsItself(const RunningTween& r) { return IsValueKind(r.kind) && r.fit; }

// Writes a value tween's value into its table and hands it to the receiver.
template <class T>
inline void HandOver(const RunningTweenValue& line, engine::Component& receiver, const T& value) {
  *static_cast<T*>(line.valueSlot) = value;
  // A copy of its own: the receiver may change the table while it runs.
  const T argument = value;
  line.onUpdate(receiver, &argument);
}

// A value tween's update, as SliderTween::TweenUpdate makes it (the kind's apply, "onupdate" and
// UpdatePercentage), from the record and its value line. False, with nothing done and the record
// no longer fit, when the receiver is gone or a component that answers calls came since the call
// was resolved.
inline bool StepValue(RunningTween& r, float deltaTime) {
  RunningTweenValue& line = ValueOf(r);
  // As the handle's get() resolves it, with the world looked up once.
  const engine::World* world = engine::World::CurrentOrNull();
  engine::Component* receiver =
      world && world->messageReceiversVersion() == line.receivers ? world->component(line.receiver) : nullptr;
  if (!receiver) {
    r.fit = false;
    return false;
  }
  const float p = r.percentage;
  // The value, its numbers eased by `eased(from, to)`.
  const auto place = [&](auto eased) {
    switch (r.kind) {
      case StepKind::ValueFloat:
        HandOver(line, *receiver, eased(r.from.x, r.to.x));
        break;
      case StepKind::ValueVector2:
        HandOver(line, *receiver, engine::Vector2(eased(r.from.x, r.to.x), eased(r.from.y, r.to.y)));
        break;
      case StepKind::ValueVector3:
        HandOver(line, *receiver,
                 engine::Vector3(eased(r.from.x, r.to.x), eased(r.from.y, r.to.y), eased(r.from.z, r.to.z)));
        break;
      default:
        HandOver(line, *receiver,
                 engine::Rect(eased(r.from.x, r.to.x), eased(r.from.y, r.to.y), eased(r.from.z, r.to.z),
                              eased(line.fromFourth, line.toFourth)));
        break;
    }
  };
  fractions::Dispatch(
      static_cast<EaseType>(r.curve),
      [&]<class Fraction>(Fraction fraction) {
        const float k = fraction(p);
        place([k](float from, float to) { return (to - from) * k + from; });
      },
      [&] {
        const EasingFunction ease = EasingCurve(static_cast<EaseType>(r.curve));
        place([ease, p](float from, float to) { return ease(from, to, p); });
      });
  AdvanceProgress(r, deltaTime);
  return true;
}

}  // namespace

RunningTween* AcquireRunningTween() {
  RecordStore& store = Store();
  if (store.free.empty()) {
    constexpr std::size_t kBytes =
        kRecordsPerChunk * (sizeof(RunningTween) + sizeof(RunningTweenCold) + sizeof(RunningTweenValue));
    void* chunk = ::operator new(kBytes, std::align_val_t{alignof(RunningTween)});
    auto* records = static_cast<RunningTween*>(chunk);
    for (std::size_t i = 0; i < kRecordsPerChunk; ++i) {
      new (&records[i]) RunningTween();
      new (&ColdOf(records[i])) RunningTweenCold();
      new (&ValueOf(records[i])) RunningTweenValue();
    }
    for (std::size_t i = kRecordsPerChunk; i-- > 0;) store.free.push_back(&records[i]);
    store.chunks.push_back(chunk);
  }
  RunningTween* record = store.free.back();
  store.free.pop_back();
  return record;
}

void ReleaseRunningTween(RunningTween* record) {
  if (!record) return;
  *record = RunningTween{};
  ColdOf(*record) = RunningTweenCold{};
  ValueOf(*record) = RunningTweenValue{};
  Store().free.push_back(record);
}

void TweenSystem::Join(SliderTween& tween, RunningTween& record, Pass pass) {
  PassList& list = pass == Pass::Physics ? physics_ : frame_;
  tween.pass_ = pass;
  tween.passIndex_ = list.entries.size();
  list.entries.push_back({&record, &tween});
}

void TweenSystem::Leave(SliderTween& tween) {
  if (tween.passIndex_ == SliderTween::kNoPass) return;
  PassList& list = tween.pass_ == Pass::Physics ? physics_ : frame_;
  list.entries[tween.passIndex_] = {nullptr, nullptr};
  ++list.dead;
  tween.passIndex_ = SliderTween::kNoPass;
}

void TweenSystem::JoinLookPass(SliderTween& tween) {
  if (tween.inLookPass_) return;
  tween.inLookPass_ = true;
  // In attach order, so look updates keep the order the tweens were made in.
  const auto place = std::upper_bound(look_.begin(), look_.end(), tween.attachSequence_,
                                      [](std::uint64_t sequence, const SliderTween* other) {
                                        return sequence < other->attachSequence_;
                                      });
  look_.insert(place, &tween);
}

void TweenSystem::LeaveLookPass(SliderTween& tween) {
  if (!tween.inLookPass_) return;
  tween.inLookPass_ = false;
  std::erase(look_, &tween);
}

void TweenSystem::QueueLookCheck(engine::ComponentHandle tween) { lookChecks_.push_back(tween); }

void TweenSystem::Update() { Step(frame_); }

void TweenSystem::FixedUpdate() { Step(physics_); }

void TweenSystem::Step(PassList& list) {
  const float deltaTime = engine::Time::deltaTime();
  // Tweens added during the pass wait for the next one; a component's step may add some.
  const std::size_t count = list.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Records and objects are reached through pointers, so the hardware cannot see them coming:
    // ask for the record of a tween three strides ahead, for a value tween's value line two ahead
    // (once its record tells its kind), and for what its step touches one ahead.
    if (i + 3 * kPrefetchDistance < count) __builtin_prefetch(list.entries[i + 3 * kPrefetchDistance].record, 1);
    if (i + 2 * kPrefetchDistance < count) {
      const RunningTween* ahead = list.entries[i + 2 * kPrefetchDistance].record;
      if (ahead && StepsItself(*ahead)) __builtin_prefetch(&ValueOf(*ahead), 0);
    }
    if (i + kPrefetchDistance < count) {
      const Entry& ahead = list.entries[i + kPrefetchDistance];
      if (!ahead.record) {
      } else if (ahead.record->kind == StepKind::MoveTo) {
        __builtin_prefetch(ahead.record->transform->PrefetchAddress(), 1);
      } else if (StepsItself(*ahead.record)) {
        // A value tween's own step reads its record and value line, asked for already, and then
        // what the value line points to: the table entry it writes, and the receiving class's own
        // fields (after the Component base), which its method writes.
        const RunningTweenValue& line = ValueOf(*ahead.record);
        __builtin_prefetch(line.valueSlot, 1);
        __builtin_prefetch(static_cast<const char*>(line.receiverAddress) + sizeof(engine::Component), 1);
      } else {
        // A component's step reads the record's second line and the component up to its table,
        // callback lookups and written slot (SliderTween::kStepBytes).
        __builtin_prefetch(&ColdOf(*ahead.record), 1);
        const char* tween = reinterpret_cast<const char*>(ahead.tween);
        for (std::size_t line = 0; line < SliderTween::kStepBytes; line += 64) __builtin_prefetch(tween + line, 1);
      }
    }
    // Then, closer, what a step reads through the component: its table and callback lookup, and
    // after those the table entry it writes.
    if (i + kPrefetchDistance / 2 < count) {
      const Entry& ahead = list.entries[i + kPrefetchDistance / 2];
      if (ahead.record && ahead.record->kind != StepKind::MoveTo && !StepsItself(*ahead.record))
        ahead.tween->PrefetchStepTable();
    }
    if (i + kPrefetchDistance / 4 < count) {
      const Entry& ahead = list.entries[i + kPrefetchDistance / 4];
      if (ahead.record && ahead.record->kind != StepKind::MoveTo && !StepsItself(*ahead.record))
        ahead.tween->PrefetchStepEntry();
    }
    const Entry entry = list.entries[i];
    if (!entry.record) continue;
    RunningTween& record = *entry.record;
    if (!record.runnable || !record.isRunning) continue;
    if (record.kind == StepKind::MoveTo && record.fit &&
        (record.reverse ? record.percentage > 0.0f : record.percentage < 1.0f)) {
      StepMoveTo(record, deltaTime);
      continue;
    }
    // A value tween's last step of a run, and every step of a backward run, go through the component.
    if (IsValueKind(record.kind) && record.fit && !record.reverse && record.percentage < 1.0f &&
        StepValue(record, deltaTime))
      continue;
    entry.tween->FrameStep();
  }
}

void TweenSystem::LateUpdate() {
  if (!lookChecks_.empty()) {
    const std::vector<engine::ComponentHandle> checks = std::move(lookChecks_);
    lookChecks_.clear();
    for (engine::ComponentHandle handle : checks)
      if (auto* tween = static_cast<SliderTween*>(handle.get())) tween->RefreshLookPass();
  }
  // A look update destroys nothing before the end of the frame, so the list holds still.
  const std::size_t count = look_.size();
  for (std::size_t i = 0; i < count && i < look_.size(); ++i) look_[i]->LookStep();
}

void TweenSystem::EndFrame() {
  Compact(frame_);
  Compact(physics_);
}

void TweenSystem::Compact(PassList& list) {
  // Removal leaves a gap so a pass in progress keeps its places; once gaps are a large share of
  // the list, close them keeping the order.
  if (list.dead <= 64 || list.dead * 4 <= list.entries.size()) return;
  std::erase_if(list.entries, [](const Entry& entry) { return entry.record == nullptr; });
  for (std::size_t i = 0; i < list.entries.size(); ++i) list.entries[i].tween->passIndex_ = i;
  list.dead = 0;
}

}  // namespace pagewheel::tween
