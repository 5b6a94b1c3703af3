// Slide effects: a punch or an additive rotation, scaling or displacement on a page wrapper,
// once per arrival or without end.
#include <string>

#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;

namespace Pagewheel {

namespace {

using TweenOperation = SliderTween::Handle (*)(engine::GameObject&, const SliderTween::Table&);

// The tween operation of each effect, by animationSelection value; null plays nothing.
constexpr TweenOperation kEffectOperations[] = {
    nullptr,                     // None
    &SliderTween::PunchRotation, // ImpulseRotate
    &SliderTween::PunchScale,    // ImpulseScale
    &SliderTween::PunchPosition, // ImpulsePosition
    &SliderTween::RotateAdd,     // ShortRotateUpdate
    &SliderTween::ScaleAdd,      // ShortScaleUpdate
    &SliderTween::MoveAdd,       // ShortPositionUpdate
    nullptr, nullptr, nullptr,   // ConstantRotate, ConstantScale, ConstantPosition
    nullptr, nullptr, nullptr,   // RotateTo, ScaleTo, PositionTo
};

TweenOperation EffectOperation(animationSelection selection) {
  const auto index = static_cast<std::size_t>(selection);
  return index < std::size(kEffectOperations) ? kEffectOperations[index] : nullptr;
}

}  // namespace

SliderTween::Table SliderManager::EffectTable(bool always) const {
  const SliderTween::BoxedValue loop = always ? SliderTween::BoxedValue(std::string(EnumName(animationAlwaysTimeFormat)))
                                              : SliderTween::BoxedValue(SliderTween::LoopType::none);
  return SliderTween::Set("amount", animationDirection, "easeType", std::string(EnumName(animationType)), "loopType",
                          loop, "delay", alwaysanimationTimeDelay, "speed", animationEffectSpeed);
}

void SliderManager::RunAnimationEffectOnce(TransformHandle objectToAnimate) {
  engine::Transform* transform = objectToAnimate.get();
  if (!transform) {
    engine::Debug::LogError("Slider Error : RunAnimationEffectOnce was given no object to animate", this);
    return;
  }
  // An effect still playing on the wrapper is cut off where it stands.
  StopTweenOn(transform->gameObject());
  if (const TweenOperation operation = EffectOperation(animationSelection)) {
    operation(transform->gameObject(), EffectTable(false));
  }
}

void SliderManager::RunAnimationEffectforAlways(TransformHandle objectToAnimate) {
  engine::Transform* transform = objectToAnimate.get();
  if (!transform) {
    engine::Debug::LogError("Slider Error : RunAnimationEffectforAlways was given no object to animate", this);
    return;
  }
  if (const TweenOperation operation = EffectOperation(animationSelection)) {
    operation(transform->gameObject(), EffectTable(true));
  }
}

}  // namespace Pagewheel
