// Slide effects: a punch or an additive rotation, scaling or displacement on a page wrapper,
// once per arrival or without end.
#include <string>

#include "platform/engine/world.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"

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

// Effect tables: the once form with loop none, the always form with the configured repetition.
SliderTween::Table EffectTable(const SliderManager& slider, bool always) {
  const SliderTween::BoxedValue loop = always
                                           ? SliderTween::BoxedValue(std::string(EnumName(slider.animationAlwaysTimeFormat)))
                                           : SliderTween::BoxedValue(SliderTween::LoopType::none);
  return SliderTween::Set("amount", slider.animationDirection, "easeType", std::string(EnumName(slider.animationType)),
                          "loopType", loop, "delay", slider.alwaysanimationTimeDelay, "speed",
                          slider.animationEffectSpeed);
}

}  // namespace

void SliderManager::RunAnimationEffectOnce(TransformHandle objectToAnimate) {
  engine::Transform* transform = objectToAnimate.get();
  if (!transform) {
    engine::Debug::LogError("Slider Error : RunAnimationEffectOnce was given no object to animate", this);
    return;
  }
  // An effect still playing on the wrapper is cut off where it stands.
  StopTweenOn(transform->gameObject());
  // Slide effects are decoration: reduced motion leaves them out.
  if (gameObject().world().reducedMotion()) return;
  if (const TweenOperation operation = EffectOperation(animationSelection)) {
    operation(transform->gameObject(), EffectTable(*this, false));
  }
}

void SliderManager::RunAnimationEffectforAlways(TransformHandle objectToAnimate) {
  engine::Transform* transform = objectToAnimate.get();
  if (!transform) {
    engine::Debug::LogError("Slider Error : RunAnimationEffectforAlways was given no object to animate", this);
    return;
  }
  if (gameObject().world().reducedMotion()) return;
  if (const TweenOperation operation = EffectOperation(animationSelection)) {
    operation(transform->gameObject(), EffectTable(*this, true));
  }
}

}  // namespace Pagewheel
