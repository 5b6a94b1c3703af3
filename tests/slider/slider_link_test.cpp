// Linked sliders: a page-number strip that follows the main slider's page, centred where it can
// be, pages the main slider when one of its pages is tapped, and wraps with it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/slider/slider_scene.h"

namespace engine = pagewheel::engine;

namespace {

using namespace Pagewheel;
using engine::Vector3;

class SliderLink : public SliderScene {
 protected:
  engine::GameObject* stripParent = nullptr;
  SliderManager* strip = nullptr;

  // The main slider: a page source of mainCount pages (or real pages), no controls of its own.
  void BuildMain(int mainCount, bool realPages, EndPageChangeType mode = EndPageChangeType::continuous) {
    Build(realPages ? mainCount : 0, [&](SliderManager& s) {
      s.controlType = ControlType::No_Controllers;
      s.endSliderChangeType = mode;
      if (!realPages) s.SetPageSource(mainCount, [](int, engine::GameObject&) {});
    });
  }

  // A strip of stripCount pages two units apart at y = -3, each a sprite of 1.8 × 1, showing
  // `visible` pages; linked to the main slider.
  SliderManager& BuildStrip(int stripCount, int visible, EndPageChangeType mode = EndPageChangeType::continuous) {
    stripParent = &world.CreateGameObject("Strip");
    stripParent->transform().SetPosition({0, -3, 0});
    strip = &world.CreateGameObject("Strip Slider").AddComponent<SliderManager>();
    strip->sliderParent = TransformHandle(stripParent->transform());
    strip->sliderMoveRange = {2, 0, 0};
    strip->speed = 400;
    strip->visiblePages = visible;
    strip->controlType = ControlType::No_Controllers;
    strip->endSliderChangeType = mode;
    strip->SetPageSource(stripCount, [](int, engine::GameObject& page) {
      if (!page.GetComponent<engine::SpriteRenderer>()) page.AddComponent<engine::SpriteRenderer>().size = {1.8f, 1};
    });
    strip->LinkTo(slider);
    return *strip;
  }

  // The strip's parent position along x, in page steps: minus the page it centres.
  float StripCentre() const { return -stripParent->transform().position().x / 2; }

  void Tap(engine::Vector2 at) {
    world.input().PressPointer(at);
    Frame();
    world.input().ReleasePointer(at);
    Frame();
  }

  void SettleBoth() {
    for (int i = 0; i < 600; ++i) {
      Frame();
      if (!slider->sliding && !strip->sliding && parentObject->GetComponents<SliderTween>().empty() &&
          stripParent->GetComponents<SliderTween>().empty())
        return;
    }
    ADD_FAILURE() << "the sliders did not settle";
  }
};

TEST_F(SliderLink, StripFollowsTheMainPageCentredWhereItCanBe) {
  BuildMain(100, false);
  BuildStrip(100, 5);
  SettleBoth();
  struct Row {
    int mainPage;
    float centre;
  };
  // Five pages show: the strip centres its page, but not beyond the first or last two.
  const Row rows[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {50, 50}, {97, 97}, {98, 97}, {99, 97}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mainPage);
    slider->MoveSliderToSelectedPage(row.mainPage);
    Frame();
    // A long jump comes in from a strip's width away, not across every page between.
    EXPECT_LE(std::fabs(StripCentre() - row.centre), 6.0f);
    SettleBoth();
    EXPECT_EQ(strip->currentSliderNumber, row.mainPage);
    EXPECT_NEAR(StripCentre(), row.centre, 1e-3f);
    EXPECT_NE(strip->PageObjectOf(row.mainPage), nullptr);
  }
}

TEST_F(SliderLink, TapOnAStripPagePagesTheMainSlider) {
  // The camera sees 10 units of height over 720 pixels: 72 pixels a unit, the origin at (640, 360).
  engine::GameObject& cameraObject = world.CreateGameObject("Camera");
  cameraObject.transform().SetPosition({0, 0, -10});
  cameraObject.AddComponent<engine::Camera>();
  BuildMain(20, true);
  BuildStrip(20, 5);
  SettleBoth();
  // The strip rests with page 2 in the middle; page 3 stands at x = 2, page 0 at x = -4.
  Tap({640 + 2 * 72, 360 - 3 * 72});
  SettleBoth();
  EXPECT_EQ(slider->currentSliderNumber, 3);
  EXPECT_EQ(strip->currentSliderNumber, 3);
  Tap({640 - 4 * 72, 360 - 3 * 72});
  SettleBoth();
  EXPECT_EQ(slider->currentSliderNumber, 1);
  // Between two pages, above the strip, or a press that travels: no page.
  Tap({640 + 1 * 72, 360 - 3 * 72});
  Tap({640, 360});
  world.input().PressPointer({640, 360 - 3 * 72});
  Frame();
  world.input().ReleasePointer({640 + 72, 360 - 3 * 72});
  Frame();
  SettleBoth();
  EXPECT_EQ(slider->currentSliderNumber, 1);
}

TEST_F(SliderLink, SingleStepsOfEitherAreStepsOfTheOtherAndWrapTogether) {
  BuildMain(5, true);
  BuildStrip(5, 1);
  SettleBoth();
  slider->MoveSliderToRightOrLeft(false);
  // The strip wrapped as the main slider did: from before its first page to its last.
  EXPECT_EQ(strip->currentSliderNumber, 4);
  EXPECT_EQ(strip->preSliderNumber, -1);
  EXPECT_TRUE(strip->continueseModActive);
  SettleBoth();
  // A step of the strip's own pages the main slider, which wraps too.
  strip->MoveSliderToRightOrLeft(true);
  EXPECT_EQ(slider->currentSliderNumber, 0);
  EXPECT_EQ(slider->preSliderNumber, 5);
  SettleBoth();
  EXPECT_EQ(strip->currentSliderNumber, 0);
  ExpectNear(ParentPosition(), {0, 0, 0});
  ExpectNear(stripParent->transform().position(), {0, -3, 0});
  // A jump is a jump for both.
  slider->MoveSliderToSelectedPage(3);
  EXPECT_EQ(strip->currentSliderNumber, 3);
  EXPECT_EQ(strip->preSliderNumber, 0);
}

TEST_F(SliderLink, StripLinkedBeforeStartUpStartsOnTheMainPageAndUnlinks) {
  Build(10, [](SliderManager& s) {
    s.controlType = ControlType::No_Controllers;
    s.startSliderNumber = 6;
  });
  BuildStrip(10, 1);
  SettleBoth();
  EXPECT_EQ(strip->currentSliderNumber, 6);
  strip->LinkTo(nullptr);
  slider->MoveSliderToSelectedPage(2);
  SettleBoth();
  EXPECT_EQ(strip->currentSliderNumber, 6);
  slider->LinkTo(slider);
  EXPECT_EQ(Errors("a slider cannot be linked to itself"), 1);
}

}  // namespace
