// Page movement: single steps with the three end modes and the continuous wrap, jumps to a page,
// the scrollbar, and the move request itself.
#include <cmath>
#include <utility>

#include "platform/engine/world.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace Pagewheel {

// Carries out the move to whatever page the caller has already put in currentSliderNumber. The
// marks, the wrapper's visibility and the handles are brought up to date first; then one of four
// routes takes the slider parent to the target: a direct set, a landing at once with events, a
// spring, or a tween.
void SliderManager::MoveSlider() {
  engine::Transform* parent = Parent();
  if (!parent) {
    engine::Debug::LogError("Slider Error : Please Assing a parent to the slider", this);
    return;
  }
  movemetnCount += 1;
  // The step flag is read and cleared in one go, so a later jump to a page is not reported to
  // linked sliders as a single step.
  const bool singleStep = std::exchange(stepChange_, false);
  if (HasPageSource()) RefreshCurrentMark();
  if (disableInActiveSlides) {
    // The arriving page is visible while it moves in; the end of the move hides the others.
    if (engine::Transform* wrapper = WrapperOf(currentSliderNumber)) wrapper->gameObject().SetActive(true);
  }
  CheckShowOnText();
  CheckSliderHandles();

  const engine::Vector3 target = PageTarget(ViewPage());
  if (movementType == MovementType::Immediate) {
    parent->SetPosition(target);
    // The window is worked out from where the slider parent stands, so it is updated after the
    // position is set.
    if (HasPageSource()) UpdatePageWindow();
    NotifyLinked(singleStep, stepForward_);
    return;
  }
  if (MovesLandAtOnce()) {
    // Reduced motion: the move lands at once, with the events of any move.
    StopTweenOn(parent->gameObject());
    parent->SetPosition(target);
    if (HasPageSource()) UpdatePageWindow();
    OnStartEventStarter();
    OnUpdateventStarter();
    OnEndEventStarter();
    NotifyLinked(singleStep, stepForward_);
    return;
  }
  if (dragFollow) {
    SpringToPage(*parent, target);
    return;
  }
  // The tween receives its callbacks as method names in strings and its ease type as the
  // enumerator's name, so renaming either one also changes what is passed here.
  const SliderTween::Table table = SliderTween::Set(
      "position", target, "easeType", std::string(EnumName(movementType)), "loopType", "none", "delay", delay,
      "speed", speed, "onstart", "OnStartEventStarter", "onstarttarget", gameObject(), "oncomplete",
      "OnEndEventStarter", "oncompletetarget", gameObject(), "onupdate", "OnUpdateventStarter", "onupdatetarget",
      gameObject());
  SliderTween::MoveTo(parent->gameObject(), table);
  if (HasPageSource()) UpdatePageWindow();
  NotifyLinked(singleStep, stepForward_);
}

bool SliderManager::MovesLandAtOnce() const { return gameObject().world().reducedMotion(); }

void SliderManager::MoveSliderToRightOrLeft(bool IsRight) {
  engine::Transform* parent = Parent();
  if (!parent) {
    engine::Debug::LogError("Slider Error : Please Assing a parent to the slider", this);
    return;
  }
  if (PagesNowhere()) return;
  NoteUserInput();
  const int pageCount = sliderPagesCount;
  preSliderNumber = currentSliderNumber;
  // The number may leave the valid range for a moment: with 5 pages it becomes 5 or -1 at the
  // ends. The switch below brings it back before MoveSlider uses it.
  currentSliderNumber += IsRight ? 1 : -1;

  switch (endSliderChangeType) {
    case EndPageChangeType::LockAtTheEnd:
      if (IsRight && currentSliderNumber == pageCount) {
        currentSliderNumber = pageCount - 1;
        // The previous number is set to the slot past the end, not to a real page. With 5 pages, a
        // step right from page 4 leaves current 4 and previous 5, and the move still runs.
        preSliderNumber = pageCount;
      } else if (!IsRight && currentSliderNumber == -1) {
        currentSliderNumber = 0;
        preSliderNumber = -1;
      }
      CheckSliderArrows();
      break;

    case EndPageChangeType::Reset:
      if (IsRight && currentSliderNumber == pageCount) {
        currentSliderNumber = 0;
        preSliderNumber = pageCount;
        reseting = true;
        // The way back crosses all the pages, so it gets its own speed. It is scaled from the
        // stored normal speed, not from the present one, so repeated resets do not multiply up.
        speed = tempPreResetSpeed * resetSpeedScaleFactor;
      } else if (!IsRight && currentSliderNumber == -1) {
        reseting = true;
        currentSliderNumber = pageCount - 1;
        preSliderNumber = -1;
        speed = tempPreResetSpeed * resetSpeedScaleFactor;
      } else if (reseting) {
        // The first step that stays inside the range after a reset restores the normal speed.
        reseting = false;
        speed = tempPreResetSpeed;
      }
      break;

    case EndPageChangeType::continuous: {
      // For the length of a wrap one end wrapper stands beyond the other end; these put it back.
      // A page source's window shows the wrap by itself (PageAtSlot): no wrapper is displaced.
      const bool ownWrappers = !HasPageSource() && !parentsofSlides.empty();
      engine::Transform* firstWrapper = ownWrappers ? parentsofSlides.front().get() : nullptr;
      engine::Transform* lastWrapper = ownWrappers ? parentsofSlides.back().get() : nullptr;
      const engine::Vector3 lastSlotOffset = PageOffset(pageCount - 1);
      if (IsRight) {
        if (continueseModActive) {
          if (premovingDirectionWasRight) {
            continueseModActive = false;
            // After a wrap to the right the last wrapper still stands before page 0. Its own slot
            // is measured from the slider parent's present position, which holds even in mid-move.
            if (lastWrapper) lastWrapper->SetPosition(parent->position() + lastSlotOffset);
          } else if (firstWrapper) {
            // Its own slot wherever the slider parent stands, also when a move is still under way.
            firstWrapper->SetPosition(parent->position());
          }
        }
        if (currentSliderNumber == pageCount) {
          currentSliderNumber = 0;
          preSliderNumber = pageCount;
          continueseModActive = true;
          // A tween still running would go on writing positions from the old path over the jump
          // below.
          StopTweenOn(parent->gameObject());
          // The last page stays in view while page 0 is placed one step beyond it.
          parent->SetPosition(PageTarget(-1));
          // The parent is moved first because its children travel with it. With 5 pages, the last
          // wrapper now stands in view at slot -1, and MoveSlider then brings page 0 in from slot
          // 0.
          if (lastWrapper) lastWrapper->SetPosition(sliderParentStartPosition);
        }
      } else {
        if (continueseModActive) {
          if (premovingDirectionWasRight) {
            if (lastWrapper) lastWrapper->SetPosition(parent->position() + lastSlotOffset);
          } else {
            continueseModActive = false;
            if (firstWrapper) firstWrapper->SetPosition(parent->position());
          }
        }
        if (currentSliderNumber == -1) {
          currentSliderNumber = pageCount - 1;
          preSliderNumber = -1;
          continueseModActive = true;
          StopTweenOn(parent->gameObject());
          // The mirror case: with 5 pages, a step left from page 0 shows slot 5, where the first
          // wrapper is placed next, and the move then runs back to page 4.
          parent->SetPosition(PageTarget(pageCount));
          if (firstWrapper) firstWrapper->SetPosition(sliderParentStartPosition);
        }
      }
      break;
    }
  }

  // Set only after the switch, which needs the direction of the previous step, and before
  // MoveSlider, whose window update reads the new one through PageAtSlot.
  premovingDirectionWasRight = IsRight;
  stepChange_ = true;
  stepForward_ = IsRight;
  MoveSlider();
}

// Pages are counted from 0. A number out of range is reported and leaves the current and previous
// numbers as they were.
void SliderManager::MoveSliderToSelectedPage(int SelectedNumber) {
  if (PagesNowhere()) return;
  if (!PageInRange(SelectedNumber)) {
    ReportPageOutOfRange("MoveSliderToSelectedPage", SelectedNumber);
    return;
  }
  NoteUserInput();
  preSliderNumber = currentSliderNumber;
  currentSliderNumber = SelectedNumber;
  MoveSlider();
}

void SliderManager::OnScrollValueChange() {
  const engine::Scrollbar* bar = scrollBar.get();
  if (!bar) {
    engine::Debug::LogError(" #Slider Error# :Please assign a Scroll Bar !", this);
    return;
  }
  if (PagesNowhere()) return;
  NoteUserInput();
  preSliderNumber = currentSliderNumber;
  float value = bar->value();
  // NaN is replaced before the cast below, since converting it to an int is undefined.
  value = std::isnan(value) ? 0.0f : engine::Mathf::Clamp01(value);
  const int lastPage = sliderPagesCount > 0 ? sliderPagesCount - 1 : 0;
  // The cast cuts off the fraction, so the last page is reached only at the very end of the bar.
  // With 5 pages, 0.5 gives page 2, 0.9 gives 3.6 and so page 3, and 1.0 gives page 4.
  currentSliderNumber = static_cast<int>(value * static_cast<float>(lastPage));
  MoveSlider();
}

}  // namespace Pagewheel
