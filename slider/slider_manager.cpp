// The slider's shared helpers: page targets, the saved-page key, error lines for page indexes,
// stopping a tween without its completion call, and the table of methods callable by name.
#include "platform/engine/world.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"

#include <string>

namespace engine = pagewheel::engine;

namespace Pagewheel {

namespace {
constexpr std::string_view kSavedPageKeyPrefix = "Slider_Current_Position_Value";

// Operations with one argument or none; the tween engine reaches the three move callbacks here.
const engine::MessageMethod kSliderMessages[] = {
    engine::Message<&SliderManager::OnStartEventStarter>("OnStartEventStarter"),
    engine::Message<&SliderManager::OnUpdateventStarter>("OnUpdateventStarter"),
    engine::Message<&SliderManager::OnEndEventStarter>("OnEndEventStarter"),
    engine::Message<&SliderManager::CheckChildsParents>("CheckChildsParents"),
    engine::Message<&SliderManager::MoveSliderToRightOrLeft>("MoveSliderToRightOrLeft"),
    engine::Message<&SliderManager::MoveSlider>("MoveSlider"),
    engine::Message<&SliderManager::MoveSliderToSelectedPage>("MoveSliderToSelectedPage"),
    engine::Message<&SliderManager::OnScrollValueChange>("OnScrollValueChange"),
    engine::Message<&SliderManager::CheckToDisableOutsidePages>("CheckToDisableOutsidePages"),
    engine::Message<&SliderManager::CheckSliderArrows>("CheckSliderArrows"),
    engine::Message<&SliderManager::CheckSliderHandles>("CheckSliderHandles"),
    engine::Message<&SliderManager::CheckShowOnText>("CheckShowOnText"),
    engine::Message<&SliderManager::RunAnimationEffectOnce>("RunAnimationEffectOnce"),
    engine::Message<&SliderManager::RunAnimationEffectforAlways>("RunAnimationEffectforAlways"),
    engine::Message<&SliderManager::SpecialSlideEventStarter>("SpecialSlideEventStarter"),
    engine::Message<&SliderManager::SpecialSlideEventUpdater>("SpecialSlideEventUpdater"),
    engine::Message<&SliderManager::SpecialSlideEventEnder>("SpecialSlideEventEnder"),
    engine::Message<&SliderManager::CheckSavingSliderValue>("CheckSavingSliderValue"),
    engine::Message<&SliderManager::DisActiveSlider>("DisActiveSlider"),
    engine::Message<&SliderManager::SaveSliderPositionManually>("SaveSliderPositionManually"),
    engine::Message<&SliderManager::LoadSliderPosition>("LoadSliderPosition"),
};
}  // namespace

std::span<const engine::MessageMethod> SliderManager::Messages() const { return kSliderMessages; }

std::string SliderManager::SavedPageKey() const {
  return std::string(kSavedPageKeyPrefix) + std::to_string(gameObject().GetInstanceID());
}

engine::Vector3 SliderManager::PageTarget(int page) const {
  return sliderParentStartPosition - PageOffset(page);
}

engine::Transform* SliderManager::Parent() const { return sliderParent.get(); }

void SliderManager::ReportPageOutOfRange(std::string_view operation, int page) {
  engine::Debug::LogError("Slider Error : " + std::string(operation) + " was given page " + std::to_string(page) +
                              ", but the slider has " + std::to_string(sliderPagesCount) + " pages",
                          this);
}

void SliderManager::StopTweenOn(engine::GameObject& object) {
  // A tween already waiting for destruction is skipped, so a second stop in one frame reaches the
  // move that replaced it.
  for (SliderTween* tween : object.GetComponents<SliderTween>()) {
    if (tween->destroyRequested()) continue;
    // Its own table leaves the registry as a disposed tween's does; otherwise every wrap and every
    // cut-off effect would leave a table behind for good.
    tween->Halt();
    return;
  }
}

}  // namespace Pagewheel
