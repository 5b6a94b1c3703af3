// The slider's drag mode (dragFollow): while the pointer is pressed the pages follow it one to one
// on screen, giving less past the first and last page (a rubber band) or wrapping round in the
// continuous end mode; a press during a page move catches the pages where they stand; on release
// the pointer's speed over its last tenth of a second decides where they settle, and every page
// move of this mode (a release, keys, arrows, buttons, handles, the scrollbar, the game pad) is a
// spring that starts at the speed the pages have.
#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace Pagewheel {

namespace {

// How far back the release speed looks, in seconds.
constexpr float kSpeedWindow = 0.1f;
// Screen pixels the pointer may wander before a press counts as a drag.
constexpr float kTapSlop = 4.0f;
// How fast a fling's glide loses its speed (flingPages), per second.
constexpr float kFlingFriction = 4.0f;
// Which end page stands in beyond the other end is not known yet (SliderManager::dragStandIn_).
constexpr int kStandInUnknown = 2;

// Past an end by `over` pages, the pages show less the further they go: about rubberBand pages
// per page at first, never a whole page.
float Resist(float over, float strength) {
  if (!(strength > 0.0f)) return 0.0f;
  return 1.0f - 1.0f / (1.0f + strength * over);
}

}  // namespace

float SliderManager::PagesAt(engine::Vector3 position) const {
  const float step = sliderMoveRange.magnitude();
  if (!(step > 0.0f)) return 0.0f;
  return -engine::Vector3::Dot(position - sliderParentStartPosition, sliderMoveRange) / (step * step);
}

engine::Vector3 SliderManager::WorldTravel(engine::Vector3 from, engine::Vector3 to) const {
  const engine::Camera* camera = cam.get();
  if (!camera) camera = engine::Camera::main();
  // Without a camera the screen is the world, a pixel a unit.
  if (!camera) return to - from;
  // At the pages' depth, so a perspective camera moves them one to one on screen too.
  const engine::Transform* parent = Parent();
  const float depth = parent ? camera->WorldToScreenPoint(parent->position()).z : 0.0f;
  from.z = depth;
  to.z = depth;
  return camera->ScreenToWorldPoint(to) - camera->ScreenToWorldPoint(from);
}

void SliderManager::UpdateDrag() {
  engine::Transform* parent = Parent();
  if (!parent) return;
  dragClock_ += engine::Time::deltaTime();
  const engine::Vector3 pointer = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown(0)) PressDrag(*parent, pointer);
  if (!dragging_) return;
  if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0)) FollowPointer(*parent, pointer);
  if (engine::Input::GetMouseButtonUp(0)) ReleaseDrag(*parent, pointer);
}

void SliderManager::PressDrag(engine::Transform& parent, engine::Vector3 pointer) {
  // A page move under way stops where the pages stand: they are the pointer's from now on.
  dragCaught_ = false;
  for (SliderTween* tween : parent.gameObject().GetComponents<SliderTween>()) {
    if (!tween->destroyRequested()) dragCaught_ = true;
  }
  if (dragCaught_) StopTweenOn(parent.gameObject());
  dragging_ = true;
  dragMoved_ = false;
  dragPressPointer_ = pointer;
  dragPressParent_ = parent.position();
  // What a screen pixel across and up is in the world at the pages' depth, for this drag: the
  // camera's view is a linear map there, so the frames of the drag need not ask it again.
  dragPixelAcross_ = WorldTravel({0, 0, 0}, {1, 0, 0});
  dragPixelUp_ = WorldTravel({0, 0, 0}, {0, 1, 0});
  dragSamples_.clear();
  dragSamples_.push_back({dragClock_, pointer});
  // Where the end pages stand is not known: the drag's first frame places them.
  dragStandIn_ = kStandInUnknown;
}

void SliderManager::FollowPointer(engine::Transform& parent, engine::Vector3 pointer) {
  if (engine::Vector3::Distance(pointer, dragPressPointer_) > kTapSlop) dragMoved_ = true;
  dragSamples_.push_back({dragClock_, pointer});
  // Keep one sample older than the window, so the speed always spans a full window when it can.
  while (dragSamples_.size() > 2 && dragClock_ - dragSamples_[1].time >= kSpeedWindow)
    dragSamples_.erase(dragSamples_.begin());

  const float step = sliderMoveRange.magnitude();
  if (!(step > 0.0f)) return;
  const engine::Vector3 axis = sliderMoveRange * (1.0f / step);
  const engine::Vector3 travel =
      dragPixelAcross_ * (pointer.x - dragPressPointer_.x) + dragPixelUp_ * (pointer.y - dragPressPointer_.y);
  // Along the pages' axis only; the pages keep their place across it.
  const engine::Vector3 followed = dragPressParent_ + axis * engine::Vector3::Dot(travel, axis);
  float pages = PagesAt(followed);
  const int last = std::max(sliderPagesCount - 1, 0);
  if (endSliderChangeType == EndPageChangeType::continuous && sliderPagesCount > 1) {
    // Round and round: half a page past either end the pages are shown from the other end.
    const float count = static_cast<float>(sliderPagesCount);
    // A round back or on changes which end page stands in.
    if (pages >= count - 0.5f || pages < -0.5f) dragStandIn_ = kStandInUnknown;
    while (pages >= count - 0.5f) {
      pages -= count;
      dragPressParent_ = dragPressParent_ + sliderMoveRange * count;
    }
    while (pages < -0.5f) {
      pages += count;
      dragPressParent_ = dragPressParent_ - sliderMoveRange * count;
    }
  } else if (pages < 0.0f) {
    pages = -Resist(-pages, rubberBand);
  } else if (pages > static_cast<float>(last)) {
    pages = static_cast<float>(last) + Resist(pages - static_cast<float>(last), rubberBand);
  }
  const engine::Vector3 across = followed - axis * engine::Vector3::Dot(followed - sliderParentStartPosition, axis);
  const engine::Vector3 placed = across - sliderMoveRange * pages;
  parent.SetPosition(placed);
  // In the continuous mode an end page stands in for the one beyond the other end while shown
  // there. The wrappers are the slider parent's children and move with it: they are placed again
  // only when which end page stands in changes.
  const int standIn = pages > static_cast<float>(last) ? 1 : pages < 0.0f ? -1 : 0;
  if (endSliderChangeType == EndPageChangeType::continuous && !parentsofSlides.empty() && standIn != dragStandIn_) {
    dragStandIn_ = standIn;
    engine::Transform* first = parentsofSlides.front().get();
    engine::Transform* lastWrapper = parentsofSlides.back().get();
    const float count = static_cast<float>(sliderPagesCount);
    if (first) first->SetPosition(placed + sliderMoveRange * (standIn > 0 ? count : 0.0f));
    if (lastWrapper) lastWrapper->SetPosition(placed + sliderMoveRange * (standIn < 0 ? -1.0f : static_cast<float>(last)));
    continueseModActive = false;
  }
}

void SliderManager::ReleaseDrag(engine::Transform& parent, engine::Vector3 pointer) {
  dragging_ = false;
  // A tap on a page that was not moving leaves the slider as it is.
  if (!dragMoved_ && !dragCaught_) return;
  // The release frame's own sample counts only when the pointer moved in it: a finger lifted
  // straight after a flick keeps the flick's speed.
  if (dragSamples_.size() > 2 && dragSamples_.back().pointer == dragSamples_[dragSamples_.size() - 2].pointer)
    dragSamples_.pop_back();
  pointer = dragSamples_.back().pointer;
  const float now = dragSamples_.back().time;
  const DragSample& oldest = dragSamples_.front();
  const float span = now - oldest.time;
  // The release speed in world units a second, along the pages' axis.
  const float step = sliderMoveRange.magnitude();
  if (!(step > 0.0f)) return;
  const engine::Vector3 axis = sliderMoveRange * (1.0f / step);
  const engine::Vector3 worldSpeed = span > 0.0f ? WorldTravel(oldest.pointer, pointer) * (1.0f / span) : engine::Vector3{};
  const engine::Vector3 velocity = axis * engine::Vector3::Dot(worldSpeed, axis);
  // Pages a second: the slider parent moves against the page numbers.
  const float pageSpeed = -engine::Vector3::Dot(worldSpeed, axis) / step;
  const float pages = PagesAt(parent.position());
  int target = static_cast<int>(std::lround(pages));
  // The flick's screen speed along the pages' direction on screen (the camera shows the pages'
  // plane at one scale, so a world unit is as many pixels in every direction of it).
  const engine::Vector3 onScreen = WorldTravel({0, 0, 0}, {1, 0, 0});
  const float pixelsPerUnit = onScreen.magnitude() > 0.0f ? 1.0f / onScreen.magnitude() : 1.0f;
  const float flick = std::fabs(pageSpeed) * step * pixelsPerUnit;
  if (flick > flingSpeed && pageSpeed != 0.0f) {
    const bool forward = pageSpeed > 0.0f;
    // The next page in the flick's direction from where the pages stand.
    int next = forward ? static_cast<int>(std::floor(pages + 1e-3f)) + 1 : static_cast<int>(std::ceil(pages - 1e-3f)) - 1;
    if (flingPages) {
      const int glide = static_cast<int>(std::lround(pages + pageSpeed / kFlingFriction));
      next = forward ? std::max(next, glide) : std::min(next, glide);
    }
    target = next;
  }
  const int count = sliderPagesCount;
  if (count <= 0) return;
  preSliderNumber = currentSliderNumber;
  releaseVelocity_ = velocity;
  if (endSliderChangeType == EndPageChangeType::continuous && count > 1) {
    // Beyond an end the spring goes on to the slot past it, a round from the page it shows; once
    // there, the pages are laid out as before.
    releaseWraps_ = true;
    releaseRound_ = target < 0 ? -1 : target >= count ? 1 : 0;
    currentSliderNumber = ((target % count) + count) % count;
  } else {
    currentSliderNumber = std::clamp(target, 0, count - 1);
  }
  MoveSlider();
}

void SliderManager::SpringToPage(engine::Transform& parent, engine::Vector3 target) {
  const float step = sliderMoveRange.magnitude();
  const float rest = std::max(step, 1e-3f);
  // About as long as a page move at the slider's speed, and at least a few frames.
  const float duration = std::clamp(speed > 0.0f ? 2.0f * step / speed : 0.5f, 0.15f, 1.5f);
  const int round = releaseRound_;
  const bool wraps = releaseWraps_;
  releaseRound_ = 0;
  releaseWraps_ = false;
  using Key = SliderTween::CallbackKey;
  auto spring = SliderTween::Spring(parent.gameObject())
                    .Position(target - sliderMoveRange * static_cast<float>(sliderPagesCount * round))
                    .Duration(duration)
                    .Bounce(0)
                    .Rest(rest * 1e-4f, rest * 1e-3f)
                    .Delay(delay)
                    .Call(Key::onstart, "OnStartEventStarter", gameObject())
                    .Call(Key::onupdate, "OnUpdateventStarter", gameObject())
                    .Call(Key::oncomplete, "OnEndEventStarter", gameObject());
  if (releaseVelocity_) spring.Velocity(*releaseVelocity_);
  releaseVelocity_.reset();
  if (wraps) {
    // Once there, the pages move back by the round, which shows the same, and an end page that
    // stood in beyond the other end goes back to its own place.
    const engine::TransformHandle moved(parent);
    const std::vector<TransformHandle> wrappers = parentsofSlides;
    const engine::Vector3 step3 = sliderMoveRange;
    spring.OnEnd([moved, wrappers, target, step3](SliderTween::EndReason reason) {
      engine::Transform* pages = moved.get();
      if (!pages || reason != SliderTween::EndReason::completed) return;
      pages->SetPosition(target);
      for (std::size_t i = 0; i < wrappers.size(); ++i)
        if (engine::Transform* wrapper = wrappers[i].get()) wrapper->SetPosition(target + step3 * static_cast<float>(i));
    });
  }
  spring.Start();
}

}  // namespace Pagewheel
