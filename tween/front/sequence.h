// SliderTween::Sequence: tweens placed on a timeline and run as one tween.
//   SliderTween::Sequence(card)
//       .Append(SliderTween::Move(card).To({4, 0, 0}).Time(0.5f))
//       .Join(SliderTween::Rotate(card).To({0, 90, 0}).Time(0.5f))
//       .AppendInterval(0.25f)
//       .AppendCallback([] { ... })
//       .Loop(LoopType::pingPong, 2)
//       .Start();
// Each frame the sequence places every part at its own time on the timeline, so a part that ends
// mid-frame hands the rest of that frame to the next one: a sequence of parts lasting 1.25 s ends
// when a single tween of 1.25 s would, at any frame rate. The sequence is a tween of type
// "sequence" on its object (its handle, end reason, pause, time scale, Stop by object, Count and
// the conflict rule work as for every tween); its parts are tweens on their own objects, launched
// when the sequence first reaches them and driven by it alone, and they end when it ends.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "tween/slider_tween.h"

namespace pagewheel::tween {

struct SequenceParts;

class Sequence : public typed::Settings<Sequence> {
  using Base = typed::Settings<Sequence>;
  friend Base;

 public:
  // A sequence run as a tween on the owner (which may be any object; Stop(owner) stops it).
  explicit Sequence(pagewheel::engine::GameObject& owner);
  Sequence(Sequence&&) noexcept;
  Sequence& operator=(Sequence&&) noexcept;
  // One timeline, one sequence: parts are tweens that run once.
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  // After everything placed so far (a part's delay is a wait before it, inside the sequence).
  template <class Op, class V>
  Sequence& Append(typed::Launch<Op, V>& part) { return Place(end_, part.TakePending()); }
  template <class Op, class V>
  Sequence& Append(typed::Launch<Op, V>&& part) { return Place(end_, part.TakePending()); }
  Sequence& Append(Sequence& nested) { return PlaceNested(end_, nested); }
  Sequence& Append(Sequence&& nested) { return PlaceNested(end_, nested); }
  // Beside the part placed last, starting when it starts.
  template <class Op, class V>
  Sequence& Join(typed::Launch<Op, V>& part) { return Place(lastStart_, part.TakePending()); }
  template <class Op, class V>
  Sequence& Join(typed::Launch<Op, V>&& part) { return Place(lastStart_, part.TakePending()); }
  Sequence& Join(Sequence& nested) { return PlaceNested(lastStart_, nested); }
  Sequence& Join(Sequence&& nested) { return PlaceNested(lastStart_, nested); }
  // At a time in seconds from the start of the sequence.
  template <class Op, class V>
  Sequence& Insert(float at, typed::Launch<Op, V>& part) { return Place(at, part.TakePending()); }
  template <class Op, class V>
  Sequence& Insert(float at, typed::Launch<Op, V>&& part) { return Place(at, part.TakePending()); }
  Sequence& Insert(float at, Sequence& nested) { return PlaceNested(at, nested); }
  Sequence& Insert(float at, Sequence&& nested) { return PlaceNested(at, nested); }
  // A pause of its own length at the end.
  Sequence& AppendInterval(float seconds);
  // fn() when the sequence passes this point (in either direction when it ping-pongs).
  template <class F>
  Sequence& AppendCallback(F&& fn) { return PlaceCallback(end_, std::function<void()>(std::forward<F>(fn))); }
  template <class F>
  Sequence& InsertCallback(float at, F&& fn) { return PlaceCallback(at, std::function<void()>(std::forward<F>(fn))); }

  // Runs it again (loop: from the start; pingPong: back the other way), runs times in all, or for
  // ever when runs is below 1. A part's own loop type is not used inside a sequence.
  Sequence& Loop(LoopType loop, int runs = 0);

  // The length of one run, and of all runs (infinite when it loops for ever).
  float duration() const;
  float totalDuration() const;

  // Launches it on its owner; the handle stands for it (null when the owner is gone).
  SliderTween::Handle Start();

 private:
  Sequence& Place(float at, typed::PendingLaunch part);
  Sequence& PlaceNested(float at, Sequence& nested);
  Sequence& PlaceCallback(float at, std::function<void()> fn);
  void Placed(float at, float length);

  std::shared_ptr<SequenceParts> parts_;
  float end_ = 0;
  float lastStart_ = 0;
};

}  // namespace pagewheel::tween
