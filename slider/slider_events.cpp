// Slider events and editing: the move callbacks, the per-page events, the saved page, adding,
// swapping and removing pages, and switching the slider off and on.
#include <string>
#include <utility>

#include "platform/engine/world.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace Pagewheel {

// The page-move tween calls this by name when a move begins. currentSliderNumber already holds the
// destination, so the page saved and the per-page event raised here belong to the page being moved
// to, not the one being left.
void SliderManager::OnStartEventStarter() {
  currentValueOfSliding = 0;
  OnStartSliding.Invoke();
  // Saving at the start of the move means the stored page is right even if the tween is stopped
  // before it ends.
  CheckSavingSliderValue();
  // Set after OnStartSliding but before the per-page event, so listeners of the first still see
  // the previous value of sliding.
  sliding = true;
  SpecialSlideEventStarter(currentSliderNumber);
}

void SliderManager::OnUpdateventStarter() {
  // A page source's window follows the slider parent step by step.
  if (HasPageSource()) UpdatePageWindow();
  OnUpdateSliding.Invoke();
  SpecialSlideEventUpdater(currentSliderNumber);
}

// Closes a move: progress is pinned to 1 and the slider-wide events run while sliding is still
// true. Only the per-page end event sees it false.
void SliderManager::OnEndEventStarter() {
  currentValueOfSliding = 1;
  OnEndSliding.Invoke();
  if (disableInActiveSlides) CheckToDisableOutsidePages();
  // The first-page and last-page tests are independent, so a slider with a single page raises both
  // events on arrival.
  if (currentSliderNumber == 0) OnSliderFirstSlide.Invoke();
  if (currentSliderNumber + 1 == sliderPagesCount) OnSliderLastSlide.Invoke();
  sliding = false;
  SpecialSlideEventEnder(currentSliderNumber);
}

// Entry n of the per-page events, or null when the list has no set entry there; the list may be
// shorter or longer than the page count, and an index it does not cover is quietly no event.
SlideEventClass* SliderManager::PageEvents(int SpecialSlideNumber) {
  if (SpecialSlideNumber < 0 || SpecialSlideNumber >= static_cast<int>(slideEventClass.size())) return nullptr;
  std::optional<SlideEventClass>& entry = slideEventClass[static_cast<std::size_t>(SpecialSlideNumber)];
  // The pointer refers into slideEventClass itself, so it must not be kept across a change to that
  // list.
  return entry ? &*entry : nullptr;
}

void SliderManager::SpecialSlideEventStarter(int SpecialSlideNumber) {
  if (SlideEventClass* events = PageEvents(SpecialSlideNumber)) events->OnStartSliding.Invoke();
}

void SliderManager::SpecialSlideEventUpdater(int SpecialSlideNumber) {
  if (SlideEventClass* events = PageEvents(SpecialSlideNumber)) events->OnUpdateSliding.Invoke();
}

void SliderManager::SpecialSlideEventEnder(int SpecialSlideNumber) {
  if (SlideEventClass* events = PageEvents(SpecialSlideNumber)) events->OnEndSliding.Invoke();
}

void SliderManager::CheckSavingSliderValue() {
  if (saveSliderPosition) engine::Prefs::SetInt(SavedPageKey(), currentSliderNumber);
}

// Writes the page whatever saveSliderPosition says; that flag governs only the save made at the
// start of each move.
void SliderManager::SaveSliderPositionManually() { engine::Prefs::SetInt(SavedPageKey(), currentSliderNumber); }

std::optional<int> SliderManager::ReadSavedPage() {
  const std::string key = SavedPageKey();
  if (!engine::Prefs::HasKey(key)) return std::nullopt;
  const int stored = engine::Prefs::GetInt(key);
  // The slider may have lost pages since the page was stored.
  if (sliderPagesCount > 0 && (stored < 0 || stored >= sliderPagesCount)) {
    const int clamped = stored < 0 ? 0 : sliderPagesCount - 1;
    engine::Debug::LogWarning("Slider Warning : the saved page " + std::to_string(stored) + " is outside the " +
                                  std::to_string(sliderPagesCount) + " pages; page " + std::to_string(clamped) +
                                  " is shown",
                              this);
    return clamped;
  }
  return stored;
}

// Goes to the saved page, or to page 0 when none is stored. The slow path hands over to
// MoveSlider; the fast path places the slider parent directly.
void SliderManager::LoadSliderPosition(bool thisFastLoading) {
  if (const std::optional<int> saved = ReadSavedPage()) {
    preSliderNumber = currentSliderNumber;
    currentSliderNumber = *saved;
  } else {
    currentSliderNumber = 0;
    preSliderNumber = 0;
  }
  if (!thisFastLoading) {
    MoveSlider();
    return;
  }
  // The tween stopped below makes no completion call, so OnEndEventStarter will not clear this
  // flag.
  sliding = false;
  if (engine::Transform* parent = Parent()) {
    // The running move has to stop before the parent is placed, or its next step would carry the
    // parent away again. The page window is updated last because it follows the parent's position.
    StopTweenOn(parent->gameObject());
    parent->SetPosition(PageTarget(ViewPage()));
    if (HasPageSource()) UpdatePageWindow();
  }
}

void SliderManager::AddSlideToSlilder(engine::GameObject* ObjectToAdd) {
  if (RefusedForPageSource("AddSlideToSlilder")) return;
  engine::Transform* parent = Parent();
  if (!ObjectToAdd || !parent) {
    engine::Debug::LogError(ObjectToAdd ? "Slider Error : Please Assing a parent to the slider"
                                        : "Slider Error : AddSlideToSlilder was given no object to add",
                            this);
    return;
  }
  // Only the parent changes here. The page lists and sliderPagesCount catch up once the frame
  // update notices the new child.
  ObjectToAdd->transform().SetParent(parent, true);
}

// Exchanges two page objects between their wrappers. The wrappers keep their places and their
// order in parentsofSlides, so only objectsofSlides is swapped.
void SliderManager::SwapSlides(int firstSlideNumber, int secondSlideNumber, MovementType thisMovementType,
                               float thisSpeed) {
  if (RefusedForPageSource("SwapSlides")) return;
  // Both lists are indexed below, so the shorter one sets the limit: with lists of 5 and 4
  // entries, page 4 is refused even if sliderPagesCount is 5.
  const int listed = static_cast<int>(std::min(objectsofSlides.size(), parentsofSlides.size()));
  const auto listedPage = [&](int page) { return PageInRange(page) && page < listed; };
  if (!listedPage(firstSlideNumber) || !listedPage(secondSlideNumber)) {
    const int wrong = listedPage(firstSlideNumber) ? secondSlideNumber : firstSlideNumber;
    return ReportPageOutOfRange("SwapSlides", wrong);
  }
  engine::Transform* first = objectsofSlides[firstSlideNumber].get();
  engine::Transform* second = objectsofSlides[secondSlideNumber].get();
  engine::Transform* firstWrapper = parentsofSlides[firstSlideNumber].get();
  engine::Transform* secondWrapper = parentsofSlides[secondSlideNumber].get();
  // A handle reads as null once its object is destroyed, so all four are checked before anything
  // is reparented.
  if (!first || !second || !firstWrapper || !secondWrapper) {
    engine::Debug::LogError("Slider Error : SwapSlides found a page of " + std::to_string(firstSlideNumber) + " or " +
                                std::to_string(secondSlideNumber) + " destroyed",
                            this);
    return;
  }
  first->SetParent(secondWrapper, true);
  second->SetParent(firstWrapper, true);
  if (thisMovementType == MovementType::Immediate) {
    first->SetLocalPosition(engine::Vector3::zero());
    second->SetLocalPosition(engine::Vector3::zero());
    std::swap(objectsofSlides[firstSlideNumber], objectsofSlides[secondSlideNumber]);
    return;
  }
  // The list is swapped before the glide starts, so lookups by page number already give the new
  // order while the objects are still travelling.
  std::swap(objectsofSlides[firstSlideNumber], objectsofSlides[secondSlideNumber]);
  // Each page glides to its new wrapper's origin; the speed is used as given.
  for (engine::Transform* page : {second, first}) {
    SliderTween::MoveTo(page->gameObject(),
                        SliderTween::Set("position", engine::Vector3::zero(), "easeType",
                                         std::string(EnumName(thisMovementType)), "islocal", true, "speed", thisSpeed));
  }
}

// Takes the page's wrapper and object out of the lists, then destroys the wrapper or hands it to
// the caller.
engine::GameObject* SliderManager::RemoveSlide(int sliderNumber, bool destroySlide) {
  if (RefusedForPageSource("RemoveSlide")) return nullptr;
  // Three pages is the fewest that allows a removal, since two must remain.
  if (sliderPagesCount < 3) {
    engine::Debug::LogError(
        "Slider Error: the slider childs cant be removed any more ! ( slider must have at least 2 childs inside)", this);
    return nullptr;
  }
  if (!PageInRange(sliderNumber) || sliderNumber >= static_cast<int>(parentsofSlides.size())) {
    ReportPageOutOfRange("RemoveSlide", sliderNumber);
    return nullptr;
  }
  // Fetched before the erase, which drops the list's handle to it.
  engine::Transform* wrapper = parentsofSlides[sliderNumber].get();
  parentsofSlides.erase(parentsofSlides.begin() + sliderNumber);
  if (sliderNumber < static_cast<int>(objectsofSlides.size())) objectsofSlides.erase(objectsofSlides.begin() + sliderNumber);
  // Removing a page from 5 while page 4 is current leaves 4 pages, so the current number drops to
  // 3.
  sliderPagesCount -= 1;
  // The current page must stay one of the pages.
  if (currentSliderNumber >= sliderPagesCount) currentSliderNumber = sliderPagesCount - 1;
  // A wrapper that was already destroyed still has its entries removed above; there is just
  // nothing left to destroy or return.
  if (!wrapper) return nullptr;
  if (destroySlide) {
    engine::Destroy(wrapper->gameObject());
    return nullptr;
  }
  return &wrapper->gameObject();
}

// Hides the pages and disables this component; ActiveSlider undoes both.
void SliderManager::DisActiveSlider() {
  if (engine::Transform* parent = Parent()) parent->gameObject().SetActive(false);
  SetEnabled(false);
}

void SliderManager::ActiveSlider(bool resetSlider, bool fastReset) {
  SetEnabled(true);
  if (engine::Transform* parent = Parent()) parent->gameObject().SetActive(true);
  // Resetting means returning to the saved page, which is page 0 only when nothing is stored;
  // without a reset the slider keeps its current page.
  if (resetSlider) LoadSliderPosition(fastReset);
}

}  // namespace Pagewheel
