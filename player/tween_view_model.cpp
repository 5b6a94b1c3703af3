// The inspector's snapshot: the world's tween components read through their public fields and
// handles, the registry's end listener for the reasons, the sequences' timelines from their tables,
// and the sliders' public state with the timer followed frame by frame.
#include "player/tween_view_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <tuple>

#include "nlohmann/json.hpp"
#include "player/scene_file.h"
#include "slider/slider_manager.h"
#include "tween/clock.h"
#include "tween/sequence_parts.h"
#include "tween/tween_system.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace player {

namespace {
// The clock a tween runs on: "world", or a clock of its own with its scale ("clock x0.50") or
// "clock paused".
std::string ClockName(engine::World& world, const SliderTween::Handle& handle) {
  // A slot that finds no state, or a state with no clock of its own, counts as running on the
  // world's clock. The pause is tested before the scale is written, so a paused clock reads "clock
  // paused" whatever its time scale is.
  const pagewheel::tween::TweenState* state = pagewheel::tween::TweenSystem::Of(world).Find(handle.slot());
  if (!state || !state->clock) return "world";
  if (state->clock->paused) return "clock paused";
  char scale[32];
  std::snprintf(scale, sizeof scale, "clock x%.2f", static_cast<double>(state->clock->timeScale));
  return scale;
}


using SlotKey = std::pair<std::uint32_t, std::uint32_t>;
// Both numbers make the key, so a handle with the same index but another generation is a different
// entry in the sets and maps below, and the progress kept for one is not read for the other.
SlotKey KeyOf(const SliderTween::Handle& handle) { return {handle.slot().index, handle.slot().generation}; }

std::string KindOf(const SliderTween& tween) { return tween.type + tween.method; }

// The handle is resolved first: an object that is gone gives an empty path instead of a read
// through null.
std::string PathOf(engine::ObjectHandle object) {
  const engine::GameObject* found = object.get();
  return found ? ObjectPath(*found) : std::string();
}

// The enum's value indexes the table of names, so the two must keep the same order; a value past
// the table's end reads as "none". Scrub compares this text with "pingPong", so a changed spelling
// in the table would change how it seeks.
std::string LoopName(tween::LoopType loop) {
  const auto index = static_cast<std::size_t>(loop);
  return index < std::size(tween::kLoopTypeNames) ? std::string(tween::kLoopTypeNames[index]) : "none";
}

// Where a sequence's timeline stands, read from the timeline its table holds. The timeline's layout
// is the tween unit's own (tween/sequence_parts.h): this is the one place the inspector reads it.
bool ReadTimeline(const SliderTween::ArgumentTable& table, InspectedSequence& sequence,
                  std::set<SlotKey>& partTweens) {
  // The table keeps the timeline as a callback, and target gives back the callable stored in it
  // only when it is exactly a SequenceTimeline. A missing entry, another callable or a timeline
  // without parts returns false before anything in the sequence is written, and Snapshot then
  // leaves the sequence out.
  const auto* held = table.Get<tween::TweenCallback>("parts");
  const tween::SequenceTimeline* timeline = held ? held->target<tween::SequenceTimeline>() : nullptr;
  if (!timeline || !timeline->parts) return false;
  const tween::SequenceParts& parts = *timeline->parts;
  sequence.position = parts.shown;
  sequence.cycle = parts.cycle;
  sequence.run = parts.run;
  sequence.runs = parts.runs;
  sequence.loop = LoopName(parts.loop);
  for (const tween::SequencePart& part : parts.parts) {
    InspectedPart shown;
    shown.at = part.at;
    shown.length = part.length;
    shown.place = part.place == tween::SequencePart::Place::before   ? InspectedPart::Place::before
                  : part.place == tween::SequencePart::Place::inside ? InspectedPart::Place::inside
                                                                     : InspectedPart::Place::after;
    if (part.callback) {
      shown.kind = "callback";
    } else {
      // The empty kind is a placeholder: which tween the part runs is not read here. Snapshot
      // fills it at its end from the live tween on the same object, which is why the part's path
      // is stored with it.
      shown.kind = part.nested ? "sequence" : "";
      shown.object = PathOf(part.launch.target);
      // Before the part has a tween there is no handle to read, so its progress stays 0. Once it
      // has one, its key goes into partTweens, by which Snapshot later knows the tween as one
      // stepped by a sequence.
      if (part.tween) {
        partTweens.insert(KeyOf(part.tween));
        shown.progress = part.tween.progress();
      }
    }
    sequence.parts.push_back(std::move(shown));
  }
  return true;
}

}  // namespace

// The listener captures this, so the Inspector must stay at one address while the subscription
// lives; the header deletes copying for the same reason.
Inspector::Inspector(engine::World& world) : world_(world) {
  // Ends are heard while the ending tween's component still exists, so its kind can be read.
  ends_ = SliderTween::tweens.AddEndListener(
      [this](engine::ObjectHandle object, const std::string& id, SliderTween::EndReason reason) {
        engine::GameObject* owner = object.get();
        // The registry is shared between worlds, so ends of objects in another world are dropped
        // here. An owner that is gone has no world to compare, and its end is listed as "(gone)".
        if (owner && &owner->world() != &world_) return;
        InspectedEnd end;
        // The listener is not told the frame, so -1 marks the end as not yet numbered and the next
        // Observe writes the number in.
        end.frame = -1;
        end.time = world_.clock().time;
        end.object = owner ? ObjectPath(*owner) : std::string("(gone)");
        end.kind = "tween";
        // One object can carry several tweens, so the id picks the one that ended. With no owner
        // or no match the kind stays "tween".
        if (owner)
          for (const SliderTween* tween : owner->GetComponents<SliderTween>())
            if (tween->id == id) {
              end.kind = KindOf(*tween);
              break;
            }
        end.reason = std::string(tween::EndReasonName(reason));
        recentEnds_.push_front(std::move(end));
        // New ends go in at the front, so the back is the oldest: with kEndsKept at 12, the
        // thirteenth end pushes out the first.
        if (recentEnds_.size() > kEndsKept) recentEnds_.pop_back();
      });
}

void Inspector::Observe(int frame) {
  frame_ = frame;
  // Only entries still at -1 are touched, so an end keeps the frame of the first Observe after it
  // was heard.
  for (InspectedEnd& end : recentEnds_)
    if (end.frame < 0) end.frame = frame;
  const float frameTime = world_.clock().deltaTime;
  // The map is built anew from the sliders found this frame and then swapped in, so a slider that
  // no longer exists drops out without a separate cleanup.
  std::map<std::pair<std::uint32_t, std::uint64_t>, SliderWatch> sliders;
  for (const Pagewheel::SliderManager* slider : world_.FindObjectsOfType<Pagewheel::SliderManager>()) {
    const engine::ComponentHandle handle = slider->handle();
    // A slider seen for the first time gets a default watch: not sliding, nothing waited. Over a
    // move the count goes to 0 on the first sliding frame, stays there while the move lasts and
    // grows by the frame time from the first resting frame on.
    SliderWatch watch = sliders_[{handle.index, handle.serial}];
    // The slider's own wait runs while no move does and starts again with the next move.
    if (slider->sliding && !watch.sliding) watch.waited = 0;
    else if (!slider->sliding) watch.waited += frameTime;
    watch.sliding = slider->sliding;
    sliders[{handle.index, handle.serial}] = watch;
  }
  sliders_.swap(sliders);
  // A run's way (forwards, or back in a ping-pong's second half) from its progress frame to frame.
  std::map<SlotKey, float> progress;
  for (const SliderTween* component : world_.FindObjectsOfType<SliderTween>()) {
    const SliderTween::Handle handle = component->tweenHandle();
    if (!handle.alive()) continue;
    const SlotKey key = KeyOf(handle);
    const float now = handle.progress();
    // The way changes only when the progress does, so a paused tween keeps the way it had. From
    // 0.90 to 0.80 it is marked as going back; from 0.10 to 0.20 as going forwards. A tween seen
    // for the first time has no entry and counts as forwards.
    if (const auto last = lastProgress_.find(key); last != lastProgress_.end() && now != last->second)
      backwards_[key] = now < last->second;
    progress[key] = now;
  }
  lastProgress_.swap(progress);
  // This has to follow the swap: it keeps the ways of tweens found alive this frame and drops the
  // rest, so the map does not grow with tweens that have ended.
  std::erase_if(backwards_, [&](const auto& entry) { return !lastProgress_.contains(entry.first); });
}

InspectorSnapshot Inspector::Snapshot() const {
  InspectorSnapshot snapshot;
  snapshot.frame = frame_;
  snapshot.time = world_.clock().time;
  snapshot.timeScale = world_.clock().timeScale;
  snapshot.ends.assign(recentEnds_.begin(), recentEnds_.end());

  // Filled while the sequences are read and used when the tweens are listed, so the sequences must
  // come first; the other way round, no tween would be known as a part.
  std::set<SlotKey> partTweens;
  const std::vector<SliderTween*> components = world_.FindObjectsOfType<SliderTween>();
  for (const SliderTween::Table& table : SliderTween::tweens) {
    const auto* type = table->Get<std::string>("type");
    const auto* target = table->Get<engine::ObjectHandle>("target");
    if (!type || *type != "sequence" || !target) continue;
    engine::GameObject* owner = target->get();
    if (!owner || &owner->world() != &world_) continue;
    InspectedSequence sequence;
    sequence.object = ObjectPath(*owner);
    if (const auto* id = table->Get<std::string>("id")) sequence.id = *id;
    if (!ReadTimeline(*table, sequence, partTweens)) continue;
    // The table gives the timeline, but the handle and the pause come from the component, matched
    // by id and type. Without a match the handle stays a default one.
    for (const SliderTween* component : owner->GetComponents<SliderTween>())
      if (component->id == sequence.id && component->type == "sequence") {
        sequence.handle = component->tweenHandle();
        sequence.paused = component->isPaused;
      }
    snapshot.sequences.push_back(std::move(sequence));
  }

  for (const SliderTween* component : components) {
    const SliderTween::Handle handle = component->tweenHandle();
    if (!handle.alive()) continue;
    InspectedTween shown;
    shown.object = ObjectPath(component->gameObject());
    shown.kind = KindOf(*component);
    shown.id = component->id.str();
    shown.name = component->_name.str();
    shown.loop = LoopName(component->loopType);
    shown.progress = handle.progress();
    shown.time = component->time;
    shown.delay = component->delay;
    shown.paused = component->isPaused;
    shown.clock = ClockName(world_, handle);
    shown.inSequence = partTweens.contains(KeyOf(handle));
    // A part waits for its sequence, which places it, not for a delay of its own.
    shown.waiting = !component->isRunning && !shown.paused && !shown.inSequence;
    const auto way = backwards_.find(KeyOf(handle));
    const bool back = way != backwards_.end() && way->second;
    // Progress falls on the way back, so there it is itself the share still to run. A 2 s run at
    // 0.25 has 1.5 s left going forwards and 0.5 s going back; a waiting tween shows the full 2 s.
    shown.timeLeft = shown.waiting ? shown.time : shown.time * (back ? shown.progress : 1.0f - shown.progress);
    shown.handle = handle;
    snapshot.tweens.push_back(std::move(shown));
  }
  // By object, then kind: rows stay where they are from frame to frame.
  std::stable_sort(snapshot.tweens.begin(), snapshot.tweens.end(), [](const InspectedTween& a, const InspectedTween& b) {
    return std::tie(a.object, a.kind) < std::tie(b.object, b.kind);
  });
  // A part's kind, from its tween once the sequence has launched it.
  for (InspectedSequence& sequence : snapshot.sequences)
    for (InspectedPart& part : sequence.parts)
      if (part.kind.empty())
        for (const InspectedTween& shown : snapshot.tweens)
          if (shown.inSequence && shown.object == part.object) part.kind = shown.kind;

  // The sliders are read after the tweens because a slider's move is looked up among the rows
  // already made, with their progress and time left.
  for (const Pagewheel::SliderManager* slider : world_.FindObjectsOfType<Pagewheel::SliderManager>()) {
    InspectedSlider shown;
    shown.object = ObjectPath(slider->gameObject());
    shown.page = slider->currentSliderNumber;
    shown.pages = slider->sliderPagesCount;
    shown.control = std::string(Pagewheel::EnumName(slider->controlType));
    shown.endMode = std::string(Pagewheel::EnumName(slider->endSliderChangeType));
    shown.sliding = slider->sliding;
    shown.moves = slider->movemetnCount;
    shown.automatic = slider->controlType == Pagewheel::ControlType::Automatically;
    shown.waitShortest = slider->automaticTimeToChangeSlide.x;
    shown.waitLongest = slider->automaticTimeToChangeSlide.y;
    const engine::ComponentHandle handle = slider->handle();
    // A slider that no Observe has seen yet has no watch and shows 0 seconds waited.
    if (const auto watch = sliders_.find({handle.index, handle.serial}); watch != sliders_.end())
      shown.waited = watch->second.waited;
    // The page move is the move tween on the slider parent.
    if (const engine::Transform* parent = slider->sliderParent.get()) {
      const std::string parentPath = ObjectPath(parent->gameObject());
      for (const InspectedTween& move : snapshot.tweens)
        if (move.object == parentPath && move.kind == "moveto") {
          shown.moveProgress = move.progress;
          shown.moveTimeLeft = move.timeLeft;
        }
    }
    snapshot.sliders.push_back(std::move(shown));
  }
  return snapshot;
}

bool Inspector::Scrub(const InspectedSequence& sequence, float seconds) {
  if (!sequence.handle.alive()) return false;
  // Seconds from the start of the sequence, all runs before the current one included; a ping-pong's
  // way back shows its timeline from the end.
  const bool back = sequence.loop == "pingPong" && sequence.run % 2 == 1;
  // Position counts down on a way back, while the seek takes time that counts up, so the place is
  // mirrored within the run. With a 2 s cycle on run 1 of a ping-pong, a scrub to 0.5 gives local
  // 1.5 and a seek to 3.5 s; on run 0 it would seek to 0.5 s.
  const float local = back ? sequence.cycle - seconds : seconds;
  sequence.handle.Seek(static_cast<float>(sequence.run) * sequence.cycle + local);
  return true;
}

// The flag is the state the tween is in now, not the one wanted: true resumes, false pauses.
void Inspector::TogglePause(const SliderTween::Handle& handle, bool paused) {
  if (paused) handle.Resume();
  else handle.Pause();
}

// A fresh snapshot is taken so that the pause state is the present one and not what the caller
// last saw. Sequences are found here too, since their own components are among the listed tweens.
// The loop binds to a member of the temporary, which keeps the whole snapshot alive until the loop
// ends.
bool Inspector::TogglePause(std::uint32_t index, std::uint32_t generation) const {
  const SlotKey wanted{index, generation};
  for (const InspectedTween& tween : Snapshot().tweens)
    if (KeyOf(tween.handle) == wanted) {
      TogglePause(tween.handle, tween.paused);
      return true;
    }
  return false;
}

std::string InspectorJson(const InspectorSnapshot& snapshot) {
  using nlohmann::json;
  // Infinite lengths (a timeline that loops for ever) have no JSON number.
  auto number = [](float value) { return std::isfinite(value) ? json(value) : json(nullptr); };
  // What TogglePause(index, generation) takes back.
  auto slot = [](const SliderTween::Handle& handle) { return json::array({handle.slot().index, handle.slot().generation}); };
  json out = {{"frame", snapshot.frame}, {"time", snapshot.time}, {"timeScale", snapshot.timeScale}};
  // Each list is set to an array before it is filled, so an empty one is written as [] and a
  // reader can loop over it without testing for null.
  out["tweens"] = json::array();
  for (const InspectedTween& t : snapshot.tweens)
    out["tweens"].push_back({{"object", t.object}, {"kind", t.kind}, {"id", t.id}, {"name", t.name},
                             {"clock", t.clock}, {"loop", t.loop}, {"progress", number(t.progress)},
                             {"time", number(t.time)}, {"delay", number(t.delay)}, {"timeLeft", number(t.timeLeft)},
                             {"paused", t.paused}, {"waiting", t.waiting}, {"inSequence", t.inSequence},
                             {"slot", slot(t.handle)}});
  out["ends"] = json::array();
  for (const InspectedEnd& e : snapshot.ends)
    out["ends"].push_back({{"frame", e.frame}, {"time", e.time}, {"object", e.object}, {"kind", e.kind},
                           {"reason", e.reason}});
  out["sequences"] = json::array();
  for (const InspectedSequence& s : snapshot.sequences) {
    json parts = json::array();
    for (const InspectedPart& p : s.parts) {
      const char* place = p.place == InspectedPart::Place::before ? "before"
                          : p.place == InspectedPart::Place::inside ? "inside" : "after";
      parts.push_back({{"object", p.object}, {"kind", p.kind}, {"at", number(p.at)}, {"length", number(p.length)},
                       {"progress", number(p.progress)}, {"place", place}});
    }
    out["sequences"].push_back({{"object", s.object}, {"id", s.id}, {"position", number(s.position)},
                                {"cycle", number(s.cycle)}, {"run", s.run}, {"runs", s.runs}, {"loop", s.loop},
                                {"paused", s.paused}, {"parts", parts}, {"slot", slot(s.handle)}});
  }
  out["sliders"] = json::array();
  for (const InspectedSlider& s : snapshot.sliders)
    out["sliders"].push_back({{"object", s.object}, {"page", s.page}, {"pages", s.pages}, {"control", s.control},
                              {"endMode", s.endMode}, {"sliding", s.sliding}, {"moves", s.moves},
                              {"moveProgress", number(s.moveProgress)}, {"moveTimeLeft", number(s.moveTimeLeft)},
                              {"automatic", s.automatic}, {"waited", number(s.waited)},
                              {"waitShortest", number(s.waitShortest)}, {"waitLongest", number(s.waitLongest)}});
  return out.dump();
}

}  // namespace player
