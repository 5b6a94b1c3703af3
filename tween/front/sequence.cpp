// Sequences: building the timeline, launching it as a tween of type "sequence", and the walk
// that places each part at its own time, entering, showing and leaving it as a tween's own
// start, update and completion would.
#include "tween/front/sequence.h"

#include <algorithm>
#include <cmath>

#include "tween/front/sequence_parts.h"
#include "tween/tween_system.h"

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

// ---------------------------------------------------------------------------------------------
// Building

Sequence::Sequence(engine::GameObject& owner)
    : Base(owner.handle(), ArgumentTable::Make(8), false), parts_(std::make_shared<SequenceParts>()) {}
Sequence::Sequence(Sequence&&) noexcept = default;
Sequence& Sequence::operator=(Sequence&&) noexcept = default;
Sequence::~Sequence() = default;

void Sequence::Placed(float at, float length) {
  lastStart_ = at;
  end_ = std::max(end_, at + length);
  parts_->cycle = end_;
}

Sequence& Sequence::Place(float at, typed::PendingLaunch launch) {
  if (!(at >= 0.0f)) at = 0.0f;
  SequencePart part;
  part.at = at + launch.delay;
  part.length = launch.time;
  Placed(at, launch.delay + launch.time);
  part.launch = std::move(launch);
  parts_->parts.push_back(std::move(part));
  return *this;
}

Sequence& Sequence::PlaceNested(float at, Sequence& nested) {
  if (!(at >= 0.0f)) at = 0.0f;
  float delay = 0.0f;
  if (nested.table_)
    if (const float* given = nested.table_->Get<float>("delay"); given && *given > 0.0f) delay = *given;
  SequencePart part;
  part.at = at + delay;
  part.length = nested.totalDuration();
  Placed(at, delay + part.length);
  part.nested = std::make_shared<Sequence>(std::move(nested));
  // Its wait is taken here, on this timeline.
  if (part.nested->table_) part.nested->table_->Erase("delay");
  parts_->parts.push_back(std::move(part));
  return *this;
}

Sequence& Sequence::PlaceCallback(float at, std::function<void()> fn) {
  if (!(at >= 0.0f)) at = 0.0f;
  SequencePart part;
  part.at = at;
  part.callback = std::move(fn);
  Placed(at, 0.0f);
  parts_->parts.push_back(std::move(part));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Placed(end_, seconds > 0.0f ? seconds : 0.0f);
  return *this;
}

Sequence& Sequence::Loop(LoopType loop, int runs) {
  parts_->loop = loop;
  parts_->runs = loop == LoopType::none ? 1 : std::max(runs, 0);
  return *this;
}

float Sequence::duration() const { return parts_->cycle; }

float Sequence::totalDuration() const { return parts_->total(); }

SliderTween::Handle Sequence::Start() {
  engine::GameObject* owner = engine::World::ObjectInAnyWorld(target_);
  if (!owner || !table_) return {};
  const std::shared_ptr<SequenceParts> parts = parts_;
  parts->world = &owner->world();
  table_->Set("type", std::string("sequence"));
  table_->Set("method", std::string("parts"));
  table_->Set("time", parts->total());
  table_->Set("easetype", EaseType::linear);
  table_->Set("parts", TweenCallback(SequenceTimeline{parts}));
  const SliderTween::Table table = std::move(table_);
  const SliderTween::Handle handle = SliderTween::Launch(*owner, table);
  if (essential_) typed::MarkEssential(*owner, handle);
  // Its parts end with it, for its reason.
  handle.Then([parts](EndReason reason) { parts->EndParts(reason); });
  return handle;
}

// ---------------------------------------------------------------------------------------------
// The walk

float SequenceParts::total() const {
  if (runs == 0) return cycle > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
  return cycle * static_cast<float>(runs);
}

SliderTween* SequenceParts::TweenOf(const Handle& handle) const {
  if (!world) return nullptr;
  TweenSystem& system = TweenSystem::Of(*world);
  TweenState* state = system.Find(handle.slot());
  if (!state || state->ended) return nullptr;
  return static_cast<SliderTween*>(world->component(state->component));
}

void SequenceParts::Place(SliderTween& tween, float runningTime, float percentage) {
  TweenRecord& record = *tween.Record();
  SetRun(record, runningTime, percentage);
  record.reverse = false;
  tween.State()->Sample(record);
}

void SequenceParts::Enter(SequencePart& part) {
  if (ended) return;
  part.place = SequencePart::Place::inside;
  if (part.callback) return;
  if (!part.launched) {
    part.launched = true;
    if (part.nested) {
      part.tween = part.nested->Start();
    } else if (engine::GameObject* target = world->object(part.launch.target); target && part.launch.start) {
      part.tween = part.launch.start(*target, std::move(part.launch.table));
    }
    SliderTween* tween = TweenOf(part.tween);
    if (!tween) return;
    // Launching may have run callbacks that ended the sequence: the part ends with it.
    if (ended) {
      tween->Dispose(endReason);
      return;
    }
    // From now on only this timeline steps it: neither its pass nor its own start hook.
    tween->State()->driven = true;
    tween->Record()->runnable = false;
  }
  if (SliderTween* tween = TweenOf(part.tween)) tween->TweenStart();
}

void SequenceParts::Show(SequencePart& part, float local) {
  SliderTween* tween = TweenOf(part.tween);
  if (!tween || !tween->Record()->isRunning) return;
  const float time = tween->Record()->time;
  Place(*tween, local, time > 0.0f ? local / time : 0.0f);
  if (TweenOf(part.tween)) tween->CallBack("onupdate");
}

void SequenceParts::Leave(SequencePart& part, bool atEnd) {
  part.place = atEnd ? SequencePart::Place::after : SequencePart::Place::before;
  if (part.callback) {
    if (CallbacksSilenced()) return;
    // A copy: the callback may change the sequence it is in.
    const std::function<void()> callback = part.callback;
    callback();
    return;
  }
  SliderTween* tween = TweenOf(part.tween);
  if (!tween || !tween->Record()->isRunning) return;
  // As a tween's completion: the exact end (or start, going back), then its calls; it runs again
  // as a restart would, without new targets.
  tween->Record()->isRunning = false;
  Place(*tween, atEnd ? tween->Record()->time : 0.0f, atEnd ? 1.0f : 0.0f);
  tween->State()->loop = true;
  if (IsValueKind(tween->State()->kind)) tween->CallBack("onupdate");
  if (TweenOf(part.tween)) tween->CallBack("oncomplete");
}

void SequenceParts::Walk(float from, float to) {
  // Indexes, not references: a callback may place more parts.
  if (to >= from) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const float start = parts[i].at;
      const float end = start + parts[i].length;
      if (parts[i].place == SequencePart::Place::before && start <= to) Enter(parts[i]);
      if (ended) return;
      if (parts[i].place != SequencePart::Place::inside) continue;
      if (to >= end) {
        Leave(parts[i], true);
      } else {
        Show(parts[i], to - start);
      }
      if (ended) return;
    }
    return;
  }
  for (std::size_t i = parts.size(); i-- > 0;) {
    const float start = parts[i].at;
    const float end = start + parts[i].length;
    if (parts[i].place == SequencePart::Place::after && (to < end || (parts[i].length == 0.0f && to <= start)))
      Enter(parts[i]);
    if (ended) return;
    if (parts[i].place != SequencePart::Place::inside) continue;
    if (to <= start) {
      Leave(parts[i], false);
    } else {
      Show(parts[i], to - start);
    }
    if (ended) return;
  }
}

void SequenceParts::Rewind() {
  // Latest first, so that where parts share an object the earliest one's start is what stays.
  for (std::size_t i = parts.size(); i-- > 0;) {
    SequencePart& part = parts[i];
    part.place = SequencePart::Place::before;
    if (SliderTween* tween = TweenOf(part.tween)) Place(*tween, 0.0f, 0.0f);
  }
}

void SequenceParts::FastForward() {
  for (SequencePart& part : parts) {
    part.place = SequencePart::Place::after;
    if (SliderTween* tween = TweenOf(part.tween)) Place(*tween, tween->Record()->time, 1.0f);
  }
}

void SequenceParts::ShowAt(float time) {
  if (!begun) {
    begun = true;
    run = 0;
    shown = 0.0f;
  }
  if (!(cycle > 0.0f)) {
    // Nothing lasts: everything happens at once, in the first frame.
    Walk(shown, 0.0f);
    return;
  }
  const float all = total();
  time = std::clamp(time, 0.0f, all);
  int target = 0;
  float local = 0.0f;
  if (time >= all) {
    target = runs - 1;
    local = cycle;
  } else {
    target = static_cast<int>(std::floor(time / cycle));
    local = time - static_cast<float>(target) * cycle;
  }
  while (run < target && !ended) {
    Walk(shown, Backwards() ? 0.0f : cycle);
    ++run;
    if (loop == LoopType::loop) {
      Rewind();
      shown = 0.0f;
    } else {
      shown = Backwards() ? cycle : 0.0f;
    }
  }
  // Back across runs, as a parent ping-ponging it takes it.
  while (run > target && !ended) {
    Walk(shown, Backwards() ? cycle : 0.0f);
    --run;
    if (loop == LoopType::loop) {
      FastForward();
      shown = cycle;
    } else {
      shown = Backwards() ? 0.0f : cycle;
    }
  }
  if (ended) return;
  const float place = Backwards() ? cycle - local : local;
  Walk(shown, place);
  shown = place;
}

void SequenceParts::EndParts(EndReason reason) {
  ended = true;
  endReason = reason;
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (SliderTween* tween = TweenOf(parts[i].tween)) tween->Dispose(reason);
}

// ---------------------------------------------------------------------------------------------
// The kind's steps

void TweenState::GenerateSequenceTargets(TweenRecord&) {}

void TweenState::ApplySequenceTargets(TweenRecord& r) {
  const auto* timeline = tweenArguments ? tweenArguments->Get<TweenCallback>("parts") : nullptr;
  const SequenceTimeline* held = timeline ? timeline->target<SequenceTimeline>() : nullptr;
  // Kept alive for the walk: a part's callback may end this sequence.
  if (const std::shared_ptr<SequenceParts> parts = held ? held->parts : nullptr) {
    float at = std::min(r.reverse ? r.time - r.runningTime : r.runningTime, r.time);
    // Ending (its completion, a loop's restart, Handle::Complete): it stands where its progress
    // was snapped to, its end or its start, whatever time it had run.
    if (!r.isRunning && std::isfinite(r.time)) at = r.percentage >= 1.0f ? r.time : r.percentage <= 0.0f ? 0.0f : at;
    parts->ShowAt(at);
  }
}

}  // namespace pagewheel::tween
