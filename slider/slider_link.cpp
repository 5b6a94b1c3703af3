// Linked sliders: a follower (a page-number strip, thumbnails) follows the page of the slider it is
// linked to; a tap on one of its pages, or a step of its own, pages that slider.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine/world.h"
#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;

namespace Pagewheel {

namespace {

// A press that travelled less than this share of the swipe distance is a tap.
constexpr float kTapShareOfSwipe = 0.1f;

}  // namespace

void SliderManager::LinkTo(SliderManager* main) {
  if (main == this) {
    engine::Debug::LogError("Slider Error : a slider cannot be linked to itself", this);
    return;
  }
  if (SliderManager* previous = linkedMain_.get()) {
    std::erase(previous->followers_, engine::Ref<SliderManager>(this));
  }
  linkedMain_ = engine::Ref<SliderManager>(main);
  linkedSlider = linkedMain_;
  if (!main) return;
  main->followers_.emplace_back(this);
  if (main->started_) FollowPage(main->currentSliderNumber, false, false);
}

void SliderManager::NotifyLinked(bool singleStep, bool forward) {
  if (followers_.empty() && !linkedMain_) return;
  // Each side skips a page it already shows, so a change travels once each way and stops.
  std::erase_if(followers_, [](const engine::Ref<SliderManager>& follower) { return !follower.get(); });
  for (const engine::Ref<SliderManager>& follower : std::vector(followers_)) {
    if (SliderManager* slider = follower.get()) slider->FollowPage(currentSliderNumber, singleStep, forward);
  }
  if (SliderManager* main = linkedMain_.get(); main && !following_) main->FollowPage(currentSliderNumber, singleStep, forward);
}

void SliderManager::FollowPage(int page, bool singleStep, bool forward) {
  if (!started_) {
    // Not started yet: start on that page.
    startSliderNumber = page;
    return;
  }
  if (page == currentSliderNumber || !PageInRange(page)) return;
  // A follower's move is not input of its user; the followed slider's is.
  following_ = static_cast<bool>(linkedMain_);
  const int count = sliderPagesCount;
  const int next = currentSliderNumber + (forward ? 1 : -1);
  const bool wraps = endSliderChangeType == EndPageChangeType::continuous && (next + count) % count == page;
  // A strip that keeps its page centred glides back instead of wrapping.
  const bool strip = linkedMain_ && visiblePages > 1;
  if (singleStep && (next == page || (wraps && !strip))) {
    MoveSliderToRightOrLeft(forward);
  } else {
    // A strip that follows a long jump (a wrap of a long shop) comes in from a strip's width
    // before its new place instead of gliding past every page between.
    const int from = PageInView(), to = ViewPageFor(page);
    engine::Transform* parent = Parent();
    if (strip && parent && std::abs(to - from) > visiblePages + 1 && !MovesLandAtOnce()) {
      StopTweenOn(parent->gameObject());
      parent->SetPosition(PageTarget(to > from ? to - visiblePages : to + visiblePages));
      if (HasPageSource()) UpdatePageWindow();
    }
    MoveSliderToSelectedPage(page);
  }
  following_ = false;
}

void SliderManager::UpdateLinkedTap(float frameTime) {
  SliderManager* main = linkedMain_.get();
  if (!main) return;
  if (engine::Input::GetMouseButtonDown(0)) {
    tapStart_ = engine::Input::mousePosition();
    tapTime_ = 0;
  }
  if (engine::Input::GetMouseButton(0)) tapTime_ += frameTime;
  if (!engine::Input::GetMouseButtonUp(0)) return;
  const engine::Vector3 at = engine::Input::mousePosition();
  if (engine::Vector3::Distance(at, tapStart_) > dragDistanceNeed * kTapShareOfSwipe) return;

  const engine::Camera* camera = cam.get() ? cam.get() : engine::Camera::main();
  const engine::Vector3 direction =
      sliderMoveRange.magnitude() > 0 ? sliderMoveRange / sliderMoveRange.magnitude() : engine::Vector3{1, 0, 0};
  const auto underPointer = [&](int page, engine::GameObject& pageObject) {
    if (const auto* rect = pageObject.GetComponent<engine::RectTransform>()) return rect->worldRect().Contains({at.x, at.y});
    if (!camera) return false;
    const engine::Vector3 position = pageObject.transform().position();
    const float depth = engine::Vector3::Dot(position - camera->transform().position(), camera->transform().forward());
    const engine::Vector3 local = camera->ScreenToWorldPoint({at.x, at.y, depth}) - position;
    if (const auto* sprite = pageObject.GetComponent<engine::SpriteRenderer>()) {
      return std::fabs(local.x) <= sprite->size.x / 2 && std::fabs(local.y) <= sprite->size.y / 2;
    }
    const float halfWidth = (PageOffset(page + 1) - PageOffset(page)).magnitude() / 2;
    return std::fabs(engine::Vector3::Dot(local, direction)) <= halfWidth;
  };
  // The live pages: the window's, or every page.
  const int live = HasPageSource() ? static_cast<int>(window_.size()) : sliderPagesCount;
  for (int i = 0; i < live; ++i) {
    const int page = HasPageSource() ? (window_[i].placed ? window_[i].page : -1) : i;
    engine::GameObject* pageObject = page >= 0 ? PageObjectOf(page) : nullptr;
    if (!pageObject || !pageObject->activeInHierarchy() || !underPointer(page, *pageObject)) continue;
    if (page < main->sliderPagesCount) main->MoveSliderToSelectedPage(page);
    return;
  }
}

}  // namespace Pagewheel
