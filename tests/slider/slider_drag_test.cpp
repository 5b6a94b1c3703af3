// The slider's drag mode at 30, 60 and 144 frames a second: the pages follow a slow drag one to one
// (on screen through a camera too), a slow release settles on the nearest page, a fling pages on
// in its direction (by as many pages as its glide reaches with flingPages), a pull past an end
// gives less than the pointer and springs back, a press during a move catches the pages, the
// continuous end mode wraps, and every other way of paging moves by the same spring.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/slider/slider_scene.h"
#include "tests/test_names.h"

namespace engine = pagewheel::engine;
using Pagewheel::ControlType;
using Pagewheel::EndPageChangeType;
using Pagewheel::SliderManager;
using engine::Vector2;
using engine::Vector3;

namespace {

// A page is 100 units, and without a camera a unit is a screen pixel.
constexpr float kPage = 100.0f;

class SliderDrag : public SliderScene, public testing::WithParamInterface<float> {
 protected:
  float dt = 1.0f / GetParam();
  Vector2 pointer{400, 300};

  void StartOn(int page, int pages = 4, const std::function<void(SliderManager&)>& configure = {}) {
    Build(pages, [&](SliderManager& s) {
      s.controlType = ControlType::No_Controllers;
      s.endSliderChangeType = EndPageChangeType::LockAtTheEnd;
      s.sliderMoveRange = {kPage, 0, 0};
      s.startSliderNumber = page;
      s.dragFollow = true;
      if (configure) configure(s);
    });
    Run(1);
    SettleDrag();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  void SettleDrag(int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      world.Step(dt);
      if (parentObject->GetComponents<SliderTween>().empty()) return;
    }
    ADD_FAILURE() << "the pages did not settle";
  }
  int FramesFor(float seconds) const { return std::max(1, static_cast<int>(std::lround(seconds / dt))); }
  void Press() {
    world.input().PressPointer(pointer);
    Run(1);
  }
  // Moves the pointer by dx over the seconds, a frame at a time.
  void Drag(float dx, float seconds) {
    const int frames = FramesFor(seconds);
    for (int i = 0; i < frames; ++i) {
      pointer.x += dx / static_cast<float>(frames);
      world.input().MovePointer(pointer);
      Run(1);
    }
  }
  void Release() {
    world.input().ReleasePointer(pointer);
    Run(1);
  }
  float X() const { return ParentPosition().x; }
  float PageX(int page) const { return -kPage * static_cast<float>(page); }
};

TEST_P(SliderDrag, PagesFollowASlowDragOneToOneAndASlowReleaseSettlesOnTheNearestPage) {
  struct Row {
    float travel;
    int page;
  };
  StartOn(1);
  for (const Row row : {Row{-60, 2}, Row{-30, 1}, Row{45, 1}, Row{70, 0}}) {
    SCOPED_TRACE(testing::Message() << row.travel << " px");
    slider->MoveSliderToSelectedPage(1);
    SettleDrag();
    ASSERT_NEAR(X(), PageX(1), 1e-3f);
    Press();
    const float pressedAt = pointer.x;
    const int frames = FramesFor(1.0f);
    for (int i = 0; i < frames; ++i) {
      pointer.x = pressedAt + row.travel * static_cast<float>(i + 1) / static_cast<float>(frames);
      world.input().MovePointer(pointer);
      Run(1);
      EXPECT_NEAR(X(), PageX(1) + row.travel * static_cast<float>(i + 1) / static_cast<float>(frames), 1e-3f);
    }
    // Held still, then let go: no speed left, the nearest page wins.
    Run(FramesFor(0.2f));
    Release();
    SettleDrag();
    EXPECT_EQ(slider->currentSliderNumber, row.page);
    EXPECT_FLOAT_EQ(X(), PageX(row.page));
  }
}

TEST_P(SliderDrag, AFlingPagesOnInItsDirection) {
  StartOn(1, 6);
  // 40 px in 50 ms is 800 px a second: past flingSpeed, though short of half a page.
  Press();
  Drag(-40, 0.05f);
  const float released = X();
  Release();
  // Its first frame shows where it starts, as every tween's does.
  Run(2);
  EXPECT_LT(X(), released) << "the spring goes on at the release speed";
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 2);
  Press();
  Drag(40, 0.05f);
  Release();
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 1);
  // A slower flick of the same length settles back.
  Press();
  Drag(-40, 0.2f);
  Release();
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 1);
  // With flingPages a fast fling glides over several pages.
  slider->flingPages = true;
  Press();
  Drag(-120, 0.05f);
  Release();
  SettleDrag();
  EXPECT_GE(slider->currentSliderNumber, 4);
  EXPECT_FLOAT_EQ(X(), PageX(slider->currentSliderNumber));
}

TEST_P(SliderDrag, APullPastAnEndGivesLessThanThePointerAndSpringsBack) {
  StartOn(0, 3);
  Press();
  Drag(80, 0.5f);
  EXPECT_GT(X(), PageX(0) + 5.0f);
  EXPECT_LT(X(), PageX(0) + 40.0f);
  Drag(80, 0.5f);
  const float further = X();
  EXPECT_LT(further, PageX(0) + 60.0f) << "ever less the further it goes";
  Run(FramesFor(0.2f));
  Release();
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 0);
  EXPECT_FLOAT_EQ(X(), PageX(0));
  // And past the last page the other way, released with speed: it still springs back.
  slider->MoveSliderToSelectedPage(2);
  SettleDrag();
  Press();
  Drag(-100, 0.1f);
  EXPECT_GT(X(), PageX(2) - 50.0f);
  Release();
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 2);
  EXPECT_FLOAT_EQ(X(), PageX(2));
  // With no give at all the pages stay at the end.
  slider->rubberBand = 0;
  Press();
  Drag(-50, 0.3f);
  EXPECT_FLOAT_EQ(X(), PageX(2));
  Release();
  SettleDrag();
}

TEST_P(SliderDrag, APressDuringAMoveCatchesThePagesWithinAFrame) {
  StartOn(0);
  slider->MoveSliderToRightOrLeft(true);
  Run(FramesFor(0.1f));
  const float moving = X();
  ASSERT_LT(moving, PageX(0) - 1.0f);
  ASSERT_GT(moving, PageX(1) + 1.0f);
  Press();
  const float caught = X();
  // Within a frame's travel of where the press found them, and then held.
  EXPECT_NEAR(caught, moving, kPage * 20.0f * dt);
  Run(FramesFor(0.3f));
  EXPECT_FLOAT_EQ(X(), caught);
  EXPECT_TRUE(parentObject->GetComponents<SliderTween>().empty());
  // The caught pages go where the drag takes them.
  Drag(-10, 0.3f);
  EXPECT_NEAR(X(), caught - 10.0f, 1e-3f);
  Run(FramesFor(0.2f));
  Release();
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 1);
}

TEST_P(SliderDrag, ThroughAnOrthographicCameraThePagesMoveWithThePointerOnScreen) {
  engine::GameObject& eye = world.CreateGameObject("Camera");
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  eye.transform().SetPosition({0, 0, -10});
  camera.orthographicSize = 300;
  StartOn(1, 4, [&](SliderManager& s) { s.cam = &camera; });
  const Vector3 before = camera.WorldToScreenPoint(ParentPosition());
  Press();
  Drag(-37, 0.5f);
  const Vector3 after = camera.WorldToScreenPoint(ParentPosition());
  EXPECT_NEAR(after.x - before.x, -37.0f, 1e-2f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  Release();
  SettleDrag();
}

TEST_P(SliderDrag, TheContinuousModeWrapsTheDrag) {
  StartOn(2, 3, [](SliderManager& s) { s.endSliderChangeType = EndPageChangeType::continuous; });
  // Past the last page page 0 comes in after it; half a page on, the pages are shown a round
  // back, the last page standing in before page 0.
  Press();
  Drag(-30, 0.3f);
  EXPECT_NEAR(WrapperPosition(0).x, X() + 3 * kPage, 1e-3f);
  Drag(-40, 0.3f);
  EXPECT_NEAR(X(), PageX(0) + 30.0f, 1e-2f);
  EXPECT_NEAR(WrapperPosition(2).x, X() - kPage, 1e-3f);
  EXPECT_NEAR(WrapperPosition(0).x, X(), 1e-3f);
  Run(FramesFor(0.2f));
  Release();
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 0);
  EXPECT_FLOAT_EQ(X(), PageX(0));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(WrapperPosition(i).x, X() + i * kPage, 1e-3f) << "page " << i;
  // A fling back past page 0 ends on the last page, laid out as before.
  Press();
  Drag(40, 0.05f);
  Release();
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 2);
  EXPECT_FLOAT_EQ(X(), PageX(2));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(WrapperPosition(i).x, X() + i * kPage, 1e-3f) << "page " << i;
}

TEST_P(SliderDrag, EventsAndTheSavedPageFollowTheReleaseAndOtherControlsUseTheSpring) {
  int starts = 0, ends = 0;
  StartOn(0, 4, [&](SliderManager& s) {
    s.saveSliderPosition = true;
    s.controlType = ControlType::KeyBoard;
    s.OnStartSliding.AddListener([&] { ++starts; });
    s.OnEndSliding.AddListener([&] { ++ends; });
  });
  starts = ends = 0;
  // A tap that moves nothing is no page move.
  Press();
  Release();
  Run(2);
  EXPECT_EQ(starts, 0);
  Press();
  Drag(-80, 0.5f);
  EXPECT_EQ(starts, 0) << "no page event while the pages follow the pointer";
  Release();
  Run(2);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(engine::Prefs::GetInt(slider->SavedPageKey()), 1);
  SettleDrag();
  EXPECT_EQ(ends, 1);
  // A key press pages by a spring too.
  world.input().Type("d");
  Run(2);
  const auto tweens = parentObject->GetComponents<SliderTween>();
  ASSERT_EQ(tweens.size(), 1u);
  EXPECT_EQ(static_cast<const std::string&>(tweens[0]->type), "spring");
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 2);
  EXPECT_FLOAT_EQ(X(), PageX(2));
}

TEST_P(SliderDrag, TheAutomaticControlWaitsWhileThePagesAreHeld) {
  StartOn(1, 4, [](SliderManager& s) {
    s.controlType = ControlType::Automatically;
    s.automaticType = Pagewheel::AutomaticType::Increase;
    s.automaticTimeToChangeSlide = {1, 1};
  });
  Press();
  Drag(-20, 0.2f);
  Run(FramesFor(3.0f));
  EXPECT_EQ(slider->currentSliderNumber, 1);
  EXPECT_NEAR(X(), PageX(1) - 20.0f, 1e-3f);
  Release();
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 1);
  // Let go, it pages on its own again.
  Run(FramesFor(1.5f));
  SettleDrag();
  EXPECT_EQ(slider->currentSliderNumber, 2);
}

INSTANTIATE_TEST_SUITE_P(Rates, SliderDrag, testing::Values(30.0f, 60.0f, 144.0f),
                         [](const testing::TestParamInfo<float>& info) { return NumberName(info.param) + "_Hz"; });

}  // namespace
