// Page indicators: the page-number text formats, handle pictures, end arrows and page visibility.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/slider/slider_scene.h"

namespace engine = pagewheel::engine;

namespace {

using namespace Pagewheel;

using SliderIndicators = SliderScene;

TEST_F(SliderIndicators, PageTextFormats) {
  struct Row {
    ShowOnTextTypes format;
    int page;
    int count;
    const char* text;
  };
  // Type4 is page times 100 divided by count, printed with up to six significant digits and no
  // trailing zeros: 1 of 8 gives 12.5, 2 of 3 gives 66.6667. A count of 0 gives "0 %" with no
  // division result to print.
  const Row rows[] = {
      {ShowOnTextTypes::Type1, 3, 4, "3 of 4"},
      {ShowOnTextTypes::Type2, 3, 4, "3 / 4"},
      {ShowOnTextTypes::Type3, 3, 4, "3"},
      {ShowOnTextTypes::Type4, 3, 4, "75 %"},
      {ShowOnTextTypes::Type4, 1, 8, "12.5 %"},
      {ShowOnTextTypes::Type4, 8, 8, "100 %"},
      {ShowOnTextTypes::Type4, 1, 3, "33.3333 %"},
      {ShowOnTextTypes::Type4, 3, 5, "60 %"},
      {ShowOnTextTypes::Type4, 2, 3, "66.6667 %"},
      {ShowOnTextTypes::Type4, 1, 7, "14.2857 %"},
      {ShowOnTextTypes::Type4, 1, 0, "0 %"},
      {ShowOnTextTypes::Type5, 3, 4, "Three"},
      {ShowOnTextTypes::Type5, 45, 50, "Fourty Five"},
      {ShowOnTextTypes::Type6, 3, 4, "Three of Four"},
      {ShowOnTextTypes::Type6, 21, 21, "Twenty One of Twenty One"},
  };
  engine::Text& label = world.CreateGameObject("Label").AddComponent<engine::Text>();
  // The slider is created bare, without Build and without running a frame. Writing the text needs
  // just the label, the format, the current page and the page count, which are set by hand.
  SliderManager& s = world.CreateGameObject("Slider").AddComponent<SliderManager>();
  s.showPageNumberText = engine::Ref<engine::Text>(&label);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    s.showOnTextTypes = row.format;
    // The rows count pages from 1 as the label does, while the slider counts from 0.
    s.currentSliderNumber = row.page - 1;
    s.sliderPagesCount = row.count;
    s.CheckShowOnText();
    EXPECT_EQ(label.text, row.text);
  }
}

TEST_F(SliderIndicators, NoLabelWritesNothingAndReportsNothing) {
  SliderManager& s = world.CreateGameObject("Slider").AddComponent<SliderManager>();
  s.sliderPagesCount = 3;
  s.CheckShowOnText();
  EXPECT_TRUE(world.log().entries().empty());
}

// Moves are immediate in these tests, so the arrows can be checked right after a step without
// running frames.
class SliderArrows : public SliderScene {
 protected:
  engine::Image* forward = nullptr;
  engine::Image* backward = nullptr;

  void StartWithArrows(EndPageChangeType mode, int startPage = 0) {
    forward = &world.CreateGameObject("Forward").AddComponent<engine::Image>();
    backward = &world.CreateGameObject("Backward").AddComponent<engine::Image>();
    Build(3, [&](SliderManager& s) {
      s.controlType = ControlType::Arrows;
      s.endSliderChangeType = mode;
      s.movementType = MovementType::Immediate;
      s.positiveArrowObject = engine::Ref<engine::Image>(forward);
      s.negativeArrowObject = engine::Ref<engine::Image>(backward);
      s.startSliderNumber = startPage;
    });
    // Lets start-up run, which has to set the arrows for the starting page before the first check.
    Frame();
  }
  bool ForwardShown() const { return forward->gameObject().activeSelf(); }
  bool BackwardShown() const { return backward->gameObject().activeSelf(); }
};

TEST_F(SliderArrows, LockAtTheEndShowsOnlyTheArrowsThatCanMove) {
  StartWithArrows(EndPageChangeType::LockAtTheEnd);
  EXPECT_FALSE(BackwardShown());
  EXPECT_TRUE(ForwardShown());
  struct Row {
    bool stepForward;
    int page;
    bool backwardShown;
    bool forwardShown;
  };
  // The rows build on each other, beginning at page 0: forward to 1, forward to 2, forward again
  // with no effect, then back to 1. The repeated row shows that a step against the lock changes
  // neither the page nor the arrows.
  const Row rows[] = {{true, 1, true, true}, {true, 2, true, false}, {true, 2, true, false}, {false, 1, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    slider->MoveSliderToRightOrLeft(row.stepForward);
    EXPECT_EQ(slider->currentSliderNumber, row.page);
    EXPECT_EQ(BackwardShown(), row.backwardShown);
    EXPECT_EQ(ForwardShown(), row.forwardShown);
  }
}

TEST_F(SliderArrows, LockAtTheEndArrowsMatchTheStartingPage) {
  struct Row {
    int startPage;
    bool backwardShown;
    bool forwardShown;
  };
  // Start-up alone must set the arrows, without a step having been made: on the last page forward
  // is hidden, on the middle page both show.
  const Row rows[] = {{2, true, false}, {1, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.startPage);
    StartWithArrows(EndPageChangeType::LockAtTheEnd, row.startPage);
    EXPECT_EQ(slider->currentSliderNumber, row.startPage);
    EXPECT_EQ(BackwardShown(), row.backwardShown);
    EXPECT_EQ(ForwardShown(), row.forwardShown);
  }
}

TEST_F(SliderArrows, ContinuousLeavesTheArrowsAsTheyAre) {
  StartWithArrows(EndPageChangeType::continuous);
  // Hidden by hand so the two arrows differ. If the slider touched them at all, switching both on
  // would show up here.
  backward->gameObject().SetActive(false);
  // Three forward steps from page 0 of three go past the last page, and the final step goes back,
  // so the ends are crossed as well.
  for (bool stepForward : {true, true, true, false}) {
    slider->MoveSliderToRightOrLeft(stepForward);
    EXPECT_TRUE(ForwardShown());
    EXPECT_FALSE(BackwardShown());
  }
}

TEST_F(SliderIndicators, HandleOfTheCurrentPageShowsTheActivePicture) {
  auto active = std::make_shared<engine::Sprite>();
  auto other = std::make_shared<engine::Sprite>();
  std::vector<engine::Image*> handles;
  for (int i = 0; i < 4; ++i) handles.push_back(&world.CreateGameObject("Handle").AddComponent<engine::Image>());
  Build(4, [&](SliderManager& s) {
    s.showOnHandles = true;
    s.activeHandelSprite = active;
    s.disttActiveHandelSprite = other;
    s.startSliderNumber = 2;
    s.controlType = ControlType::No_Controllers;
    // One handle per page, in page order: handle i stands for page i.
    for (engine::Image* h : handles) s.HandlesList.emplace_back(h);
  });
  Frame();
  // The pictures are compared as shared pointers, so it has to be the very sprite that was
  // configured.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(handles[i]->sprite, i == 2 ? active : other) << i;
  // The handles switch when the move is requested, not when it ends.
  slider->MoveSliderToSelectedPage(0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(handles[i]->sprite, i == 0 ? active : other) << i;
}

TEST_F(SliderIndicators, OnlyTheCurrentPageStaysActiveWhenConfigured) {
  Build(3, [](SliderManager& s) {
    s.disableInActiveSlides = true;
    s.controlType = ControlType::No_Controllers;
  });
  Settle();
  // Reads the wrappers anew on each call, so it can be used before, during and after the move.
  const auto shown = [&] {
    std::vector<bool> active;
    for (int i = 0; i < 3; ++i) active.push_back(Wrapper(i).gameObject().activeSelf());
    return active;
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  slider->MoveSliderToSelectedPage(2);
  // While the move runs, the page being left and the page coming in are both active. The page in
  // between stays off although the slider passes it.
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));
  Settle();
  // The old page is switched off once the move has ended, not when it is requested, or it would
  // vanish while still in view.
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
}

}  // namespace
