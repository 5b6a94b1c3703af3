// The slider's frame update: camera hold, move progress and the arrival effect, keyboard and
// automatic paging, re-layout when the page count changes, and swipes; plus StartAutomaticSlider.
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/world.h"
#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;

namespace Pagewheel {

void SliderManager::Update() {
  engine::Transform* parent = Parent();
  if (!parent || parent->childCount() < 2) return;
  const float frameTime = engine::Time::deltaTime();
  UpdateCameraHold();
  if (HasPageSource()) UpdatePageWindow();
  UpdateMoveProgress(frameTime);
  UpdateControls(frameTime);
  UpdatePageCount();
  if (dragFollow) {
    UpdateDrag();
  } else {
    UpdateSwipe(frameTime);
  }
  UpdateLinkedTap(frameTime);
}

void SliderManager::UpdateCameraHold() {
  if (!lockCameraOnSlider) return;
  // Start-up reports a missing camera once; the hold simply does nothing without one.
  if (engine::Camera* camera = cam.get()) camera->transform().SetPosition(sliderParentStartPosition + cameraOffset);
}

void SliderManager::UpdateMoveProgress(float frameTime) {
  if (sliding) {
    totalTimeSliding += frameTime;
    // The first move of start-up arms no effect, unless it animates to a remembered page.
    if ((movemetnCount > 1 || (saveSliderPosition && !fastLoading)) &&
        animationTime == Pagewheel::animationTime::Specified && !specifiedAnimationActive &&
        !createdspecifeActivation) {
      specifiedAnimationActive = true;
      createdspecifeActivation = true;
    }
    const float distance = engine::Vector3::Distance(PageTarget(preSliderNumber), PageTarget(currentSliderNumber));
    if (distance != 0) {
      const engine::Transform* parent = Parent();
      currentValueOfSliding =
          1 - engine::Vector3::Distance(parent->position(), PageTarget(currentSliderNumber)) / distance;
    }
  } else {
    createdspecifeActivation = false;
  }

  if (animationTime == Pagewheel::animationTime::Specified && currentValueOfSliding >= selectedCurrentValueOfSliding &&
      specifiedAnimationActive) {
    specifiedAnimationActive = false;
    if (HasPageSource()) {
      if (engine::Transform* wrapper = WrapperOf(currentSliderNumber)) RunAnimationEffectOnce(TransformHandle(wrapper));
    } else if (currentSliderNumber >= 0 && currentSliderNumber < static_cast<int>(parentsofSlides.size())) {
      RunAnimationEffectOnce(parentsofSlides[currentSliderNumber]);
    }
  }
}

void SliderManager::UpdateControls(float frameTime) {
  switch (controlType) {
    case ControlType::KeyBoard: {
      // At most one step per frame: the first typed character that matches a key wins; without
      // one, a game pad's d-pad or shoulder button pressed this frame acts as the key.
      bool stepped = false;
      for (const char typed : engine::Input::inputString()) {
        const std::string character(1, typed);
        if (character == positiveKey || character == negativeKey) {
          MoveSliderToRightOrLeft(character == positiveKey);
          stepped = true;
          break;
        }
      }
      if (stepped) break;
      using engine::PadButton;
      if (engine::Input::GetPadButtonDown(PadButton::Right) || engine::Input::GetPadButtonDown(PadButton::RightShoulder))
        MoveSliderToRightOrLeft(true);
      else if (engine::Input::GetPadButtonDown(PadButton::Left) ||
               engine::Input::GetPadButtonDown(PadButton::LeftShoulder))
        MoveSliderToRightOrLeft(false);
      break;
    }

    case ControlType::Automatically: {
      // Off, the polite timer never holds the count.
      const bool held = pauseAutomaticOnInput && AutomaticCountHeld(frameTime);
      if (!selectedAutomaticSlideChangeTime) {
        selectedAutomaticSlideChangeTime = true;
        selectedAutomaticSlideChangeTimeValue =
            engine::Random::Range(automaticTimeToChangeSlide.x, automaticTimeToChangeSlide.y);
      }
      // The wait is measured from the end of the previous move; in drag mode it waits while the
      // pages are held.
      if (!sliding && !held && !dragging_) automaticTimerTemp += frameTime;
      if (automaticTimerTemp >= selectedAutomaticSlideChangeTimeValue && !sliding && !held && !dragging_) {
        automaticTimerTemp = 0;
        selectedAutomaticSlideChangeTime = false;
        automaticStepping_ = true;
        switch (automaticType) {
          case AutomaticType::Increase:
            MoveSliderToRightOrLeft(true);
            break;
          case AutomaticType::Deacrease:
            MoveSliderToRightOrLeft(false);
            break;
          case AutomaticType::Ping_Pong:
            // The direction turns on the step that enters an end page.
            if (automaticPingPongIncreasing) {
              if (currentSliderNumber + 2 == sliderPagesCount) automaticPingPongIncreasing = false;
              MoveSliderToRightOrLeft(true);
            } else {
              if (currentSliderNumber == 1) automaticPingPongIncreasing = true;
              MoveSliderToRightOrLeft(false);
            }
            break;
          case AutomaticType::Random:
            if (PagesNowhere()) break;
            preSliderNumber = currentSliderNumber;
            currentSliderNumber = engine::Random::Range(0, sliderPagesCount);
            MoveSlider();
            break;
        }
        automaticStepping_ = false;
      }
      break;
    }

    case ControlType::Arrows:
    case ControlType::Buttons:
    case ControlType::Scroll:
    case ControlType::No_Controllers:
      break;
  }
}

void SliderManager::UpdatePageCount() {
  engine::Transform* parent = Parent();
  // A page source's window objects are the slider's own; new children are no pages.
  if (HasPageSource()) return;
  // Compared by identity: a page removed and another added in one frame (or while the slider was
  // off) leave the number of children as it was.
  if (!parent || !ChildrenChanged(*parent)) return;
  RememberChildren(*parent);
  sliderPagesCount = currentParentChildAmount;
  widthCentresStale_ = true;
  CheckChildsParents();
  CheckShowOnText();
  CheckSliderArrows();
  for (std::size_t i = 0; i < parentsofSlides.size(); ++i) {
    if (engine::Transform* wrapper = parentsofSlides[i].get()) {
      wrapper->SetPosition(parent->position() + PageOffset(static_cast<int>(i)));
    }
  }
}

void SliderManager::UpdateSwipe(float frameTime) {
  if (!swipeEnabled) return;
  // A swipe during a continuous move of the arrows control would wrap in the middle of a glide.
  if (sliding && endSliderChangeType == EndPageChangeType::continuous && controlType == ControlType::Arrows) return;
  if (engine::Input::GetMouseButtonDown(0)) startClickOrTouchPos = engine::Input::mousePosition();
  if (engine::Input::GetMouseButton(0)) {
    sliderMoveTimeNeedOnClickOrTouchTemp += frameTime;
    endClickOrTouchPos = engine::Input::mousePosition();
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    if (sliderMoveTimeNeedOnClickOrTouchTemp < sliderMoveTimeNeed) {
      endClickOrTouchPos = engine::Input::mousePosition();
      const float travel = ForwardSwipeTravel(startClickOrTouchPos, endClickOrTouchPos);
      if (std::fabs(travel) > dragDistanceNeed) MoveSliderToRightOrLeft(travel >= 0);
    }
    sliderMoveTimeNeedOnClickOrTouchTemp = 0;
  }
}

float SliderManager::ForwardSwipeTravel(engine::Vector3 from, engine::Vector3 to) const {
  // Along x unless swipes follow a page step that runs more up than across.
  const bool vertical = swipeAlongMoveAxis && std::fabs(sliderMoveRange.y) > std::fabs(sliderMoveRange.x);
  const float travel = vertical ? to.y - from.y : to.x - from.x;
  if (!naturalSwipeDirection) return travel;
  // The pages follow the finger: a drag against the page step brings the next page in.
  const float stepAlongAxis = vertical ? sliderMoveRange.y : sliderMoveRange.x;
  return stepAlongAxis < 0 ? travel : -travel;
}

void SliderManager::NoteUserInput() {
  if (!automaticStepping_ && !following_) inputNoted_ = true;
}

bool SliderManager::AutomaticCountHeld(float frameTime) {
  using engine::Input::GetMouseButton, engine::Input::GetMouseButtonDown, engine::Input::GetMouseButtonUp;
  const engine::InputState& input = gameObject().world().input();
  const bool inputSeen = std::exchange(inputNoted_, false) || GetMouseButtonDown(0) || GetMouseButton(0) ||
                          GetMouseButtonUp(0) || !input.typed.empty() || input.padDown != 0 || input.padHeld != 0;
  if (inputSeen) {
    automaticHeldByInput_ = true;
    automaticTimerTemp = 0;
    quietTime_ = 0;
  } else if (automaticHeldByInput_ && !sliding) {
    // Quiet is counted from the end of the user's move; then a fresh wait is drawn.
    quietTime_ += frameTime;
    if (quietTime_ >= automaticResumeDelay) {
      automaticHeldByInput_ = false;
      selectedAutomaticSlideChangeTime = false;
      automaticTimerTemp = 0;
    }
  }
  return automaticHeldByInput_ || !engine::Input::windowFocused();
}

void SliderManager::StartAutomaticSlider(engine::Vector2 WaitingDelay, AutomaticType thisAutomaticType) {
  automaticTimeToChangeSlide = WaitingDelay;
  automaticType = thisAutomaticType;
  controlType = ControlType::Automatically;
}

}  // namespace Pagewheel
