// Slide effects: which tween each effect asks for, with which table, once per arrival or without
// end, and what a new once effect does to one still playing.
#include <gtest/gtest.h>

#include <string>

#include "tests/slider/slider_scene.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using namespace Pagewheel;
using engine::Vector3;

// Effects are checked from two sides: the tween components on a page's wrapper show what is
// playing, and the argument tables in SliderTween::tweens show what was asked for.
class SliderEffects : public SliderScene {
 protected:
  // The live tweens on wrapper i (those not waiting for destruction).
  std::vector<SliderTween*> LiveTweens(int i) const {
    std::vector<SliderTween*> live;
    for (SliderTween* tween : Wrapper(i).gameObject().GetComponents<SliderTween>()) {
      // A replaced tween is only marked for destruction, so without this test a caller counting
      // the tweens could still see the old one beside the new.
      if (!tween->destroyRequested()) live.push_back(tween);
    }
    return live;
  }
  // The registered table of the newest tween on wrapper i.
  const tween::ArgumentTable* TableOn(int i) const {
    // The search stops at the first match, so it gives the newest table only while new tables are
    // put at the front of the list. The list keeps ownership; the pointer is good only as long as
    // its table stays registered.
    for (const auto& table : SliderTween::tweens) {
      const auto* target = table->Get<engine::ObjectHandle>("target");
      if (target && *target == Wrapper(i).gameObject().handle()) return table.get();
    }
    return nullptr;
  }
  // configure runs last and can override the effect, its time and the controls. With no
  // controllers, pages move only when a test asks, and Settle lets the start-up move end before
  // the test body goes on.
  void StartWithEffect(animationSelection effect, animationTime when,
                       const std::function<void(SliderManager&)>& configure = {}) {
    Build(3, [&](SliderManager& s) {
      s.animationSelection = effect;
      s.animationTime = when;
      s.controlType = ControlType::No_Controllers;
      if (configure) configure(s);
    });
    Settle();
  }
};

TEST_F(SliderEffects, EachEffectAsksForItsTween) {
  struct Row {
    animationSelection effect;
    const char* type;
    const char* method;
  };
  const Row rows[] = {
      {animationSelection::ImpulseRotate, "punch", "rotation"},
      {animationSelection::ImpulseScale, "punch", "scale"},
      {animationSelection::ImpulsePosition, "punch", "position"},
      {animationSelection::ShortRotateUpdate, "rotate", "add"},
      {animationSelection::ShortScaleUpdate, "scale", "add"},
      {animationSelection::ShortPositionUpdate, "move", "add"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(EnumName(row.effect));
    StartWithEffect(row.effect, animationTime::Specified);
    // Calling the effect directly needs no page move, so the table found on page 1 comes from this
    // call and not from an arrival.
    slider->RunAnimationEffectOnce(slider->parentsofSlides[1]);
    const tween::ArgumentTable* table = TableOn(1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(*table->Get<std::string>("type"), row.type);
    EXPECT_EQ(*table->Get<std::string>("method"), row.method);
  }
}

TEST_F(SliderEffects, OnceTableInOrder) {
  StartWithEffect(animationSelection::ShortPositionUpdate, animationTime::Specified, [](SliderManager& s) {
    s.animationDirection = {0, 3, 4};
    s.alwaysanimationTimeDelay = 0.5f;
    s.animationType = AnimationType::easeOutBounce;
  });
  slider->RunAnimationEffectOnce(slider->parentsofSlides[0]);
  const tween::ArgumentTable& table = *TableOn(0);
  const char* keys[] = {"amount", "easetype", "looptype", "delay", "speed"};
  // The keys are compared by position, so moving one fails the test even if its value is right:
  // index 3 has to be "delay". Entries after the fifth are not looked at.
  for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(table.at(i).key, keys[i]);
  EXPECT_EQ(*table.Get<Vector3>("amount"), Vector3(0, 3, 4));
  EXPECT_EQ(*table.Get<std::string>("easetype"), "easeOutBounce");
  // Values are read by their stored type: a once effect holds the loop type as the enum, while an
  // Always effect holds it under the same key as a string.
  EXPECT_EQ(*table.Get<tween::LoopType>("looptype"), tween::LoopType::none);
  EXPECT_FLOAT_EQ(*table.Get<float>("delay"), 0.5f);
  EXPECT_FLOAT_EQ(*table.Get<float>("speed"), 2);
}

TEST_F(SliderEffects, ArrivalOnAPagePlaysTheOnceEffect) {
  StartWithEffect(animationSelection::ImpulseScale, animationTime::Specified);
  // The first move of start-up arms nothing.
  EXPECT_TRUE(LiveTweens(0).empty());
  slider->MoveSliderToSelectedPage(2);
  Settle();
  Frame();
  ASSERT_EQ(LiveTweens(2).size(), 1u);
  EXPECT_EQ(*TableOn(2)->Get<Vector3>("amount"), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(LiveTweens(1).empty());
  Frame(2);
  EXPECT_FLOAT_EQ(LiveTweens(2)[0]->time, 1);
  // The punch lasts 1 second, so these 62 frames have to outlast it. A shorter frame step in the
  // scene would call for higher counts here and in the drift test.
  Frame(62);
  EXPECT_TRUE(LiveTweens(2).empty());
  // A punch ends at the scale it began with, unlike the additive effects, which leave the page
  // changed.
  ExpectNear(Wrapper(2).localScale(), {1, 1, 1});
}

TEST_F(SliderEffects, FirstMoveToARememberedPagePlaysTheOnceEffect) {
  // Without fast loading the first move of start-up animates to the remembered page, and that
  // arrival is one the effect plays for.
  StartWithEffect(animationSelection::ImpulseScale, animationTime::Specified, [](SliderManager& s) {
    // The page has to be saved while the slider is being configured, because the start-up move is
    // what reads it.
    s.saveSliderPosition = true;
    engine::Prefs::SetInt(s.SavedPageKey(), 2);
  });
  EXPECT_EQ(slider->movemetnCount, 1);
  Frame();
  EXPECT_EQ(LiveTweens(2).size(), 1u);
  EXPECT_TRUE(LiveTweens(0).empty());
}

TEST_F(SliderEffects, ShortDisplacementDriftsFurtherWithEveryArrival) {
  StartWithEffect(animationSelection::ShortPositionUpdate, animationTime::Specified,
                  [](SliderManager& s) { s.animationDirection = {0, 3, 4}; });
  for (int arrival = 1; arrival <= 2; ++arrival) {
    SCOPED_TRACE(arrival);
    slider->MoveSliderToSelectedPage(1);
    Settle();
    Frame(3);
    ASSERT_EQ(LiveTweens(1).size(), 1u);
    // The duration comes from length over speed: the direction (0, 3, 4) is 5 units long, and at
    // speed 2 that takes 2.5 seconds.
    EXPECT_FLOAT_EQ(LiveTweens(1)[0]->time, 2.5f);
    Frame(160);
    // Page 1 rests at x = 15 and each arrival adds the whole direction to where the page stands,
    // with nothing taken back: (15, 3, 4) after the first, (15, 6, 8) after the second.
    ExpectNear(Wrapper(1).localPosition(), Vector3(15, 0, 0) + Vector3(0, 3, 4) * static_cast<float>(arrival));
    // Going away to page 0 makes the next move to page 1 a new arrival.
    slider->MoveSliderToSelectedPage(0);
    Settle();
    Frame(160);
  }
}

TEST_F(SliderEffects, LowerThresholdStartsTheEffectWhileThePageMovesIn) {
  StartWithEffect(animationSelection::ImpulseRotate, animationTime::Specified,
                  [](SliderManager& s) { s.selectedCurrentValueOfSliding = 0.5f; });
  slider->MoveSliderToSelectedPage(1);
  bool startedWhileSliding = false;
  // The overlap has to be caught frame by frame, since once the slide is over an early start looks
  // the same as one at arrival.
  for (int i = 0; i < 30 && !startedWhileSliding; ++i) {
    Frame();
    startedWhileSliding = slider->sliding && !LiveTweens(1).empty();
  }
  EXPECT_TRUE(startedWhileSliding);
}

TEST_F(SliderEffects, AlwaysEffectRunsOnEveryWrapperAndOnPagesAddedLater) {
  StartWithEffect(animationSelection::ShortRotateUpdate, animationTime::Always,
                  [](SliderManager& s) { s.animationAlwaysTimeFormat = animationAlwaysTimeFormat::pingPong; });
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(LiveTweens(i).size(), 1u);
    EXPECT_EQ(*TableOn(i)->Get<std::string>("looptype"), "pingPong");
    EXPECT_EQ(LiveTweens(i)[0]->loopType, tween::LoopType::pingPong);
  }
  // Build made wrappers 0 to 2, so the added page gets wrapper 3.
  slider->AddSlideToSlilder(&world.CreateGameObject("Late Page"));
  Frame();
  ASSERT_EQ(LiveTweens(3).size(), 1u);
  EXPECT_EQ(*TableOn(3)->Get<std::string>("type"), "rotate");
  // The endless effects stay through later moves: no wrapper gets a second one.
  slider->MoveSliderToSelectedPage(2);
  Settle();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LiveTweens(i).size(), 1u) << i;
}

TEST_F(SliderEffects, EffectsWithoutABehaviourAskForNothing) {
  // Both times are needed because they ask at different moments: Always without waiting for an
  // arrival, Specified on one.
  for (animationTime when : {animationTime::Always, animationTime::Specified}) {
    for (animationSelection effect : {animationSelection::None, animationSelection::ConstantScale,
                                      animationSelection::PositionTo}) {
      SCOPED_TRACE(EnumName(effect));
      StartWithEffect(effect, when);
      slider->MoveSliderToSelectedPage(1);
      Settle();
      Frame(2);
      slider->RunAnimationEffectforAlways(slider->parentsofSlides[2]);
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(LiveTweens(i).empty()) << i;
    }
  }
}

TEST_F(SliderEffects, NewOnceEffectCutsOffTheOnePlaying) {
  StartWithEffect(animationSelection::ShortScaleUpdate, animationTime::Specified);
  slider->RunAnimationEffectOnce(slider->parentsofSlides[1]);
  Frame(20);
  SliderTween* first = LiveTweens(1).at(0);
  const Vector3 scaleThen = Wrapper(1).localScale();
  slider->RunAnimationEffectOnce(slider->parentsofSlides[1]);
  // These checks come before the next Frame because the old tween is only marked so far; its
  // pointer must not be used once the destruction is carried out.
  EXPECT_FALSE(first->isRunning);
  EXPECT_TRUE(first->destroyRequested());
  ASSERT_EQ(LiveTweens(1).size(), 1u);
  EXPECT_NE(LiveTweens(1)[0], first);
  // The new effect starts from where the old one stood.
  Frame();
  // The wide tolerance leaves room for what the new effect changes in its first frame.
  ExpectNear(Wrapper(1).localScale(), scaleThen, 0.05f);
}

TEST_F(SliderEffects, EffectOnAGoneObjectIsReported) {
  StartWithEffect(animationSelection::ImpulseScale, animationTime::Specified);
  slider->RunAnimationEffectOnce(TransformHandle{});
  slider->RunAnimationEffectforAlways(TransformHandle{});
  EXPECT_EQ(Errors("no object to animate"), 2);
}

TEST_F(SliderEffects, ReducedMotionLeavesTheEffectsOut) {
  // Set before the build, because an Always effect is asked for during start-up.
  world.SetReducedMotion(true);
  StartWithEffect(animationSelection::ShortRotateUpdate, animationTime::Always);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(LiveTweens(i).empty()) << i;
  // Switching the running slider to a once effect covers the other path too, by an arrival on page
  // 2 and by a direct call on page 1.
  slider->animationTime = animationTime::Specified;
  slider->animationSelection = animationSelection::ImpulseScale;
  slider->MoveSliderToSelectedPage(2);
  Frame(5);
  slider->RunAnimationEffectOnce(slider->parentsofSlides[1]);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(LiveTweens(i).empty()) << i;
  // Leaving an effect out for reduced motion is silent, unlike asking for one on a gone object,
  // which reports an error.
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
