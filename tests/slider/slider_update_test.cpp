// The slider's frame update: swipes, typed keys, automatic paging, pages added at run time,
// the camera hold, move progress, and switching to automatic paging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/slider/slider_scene.h"

namespace engine = pagewheel::engine;

namespace {

using namespace Pagewheel;
using engine::Vector3;

// Build adds a new slider to the same world and destroys nothing, so a test that loops over rows
// leaves the earlier sliders alive. The fixture's slider pointer is overwritten by each Build, so
// the checks read the newest one.
class SliderUpdate : public SliderScene {
 protected:
  // A started slider of three pages on page 1 that pages at once, with no control of its own.
  void StartOnMiddlePage(const std::function<void(SliderManager&)>& configure = {}) {
    // These defaults are set before the caller's configure runs, so a test can override them.
    // TypedKeysStepAtMostOncePerFrame, for example, replaces No_Controllers with KeyBoard here.
    Build(3, [&](SliderManager& s) {
      s.controlType = ControlType::No_Controllers;
      s.movementType = MovementType::Immediate;
      s.startSliderNumber = 1;
      if (configure) configure(s);
    });
    // The first frame starts the slider, so everything configured above has to be in place before
    // it.
    Frame();
  }

  // Presses at x = 100, holds for heldFrames frames (the press frame included), releases at
  // 100 + travel on the next frame.
  void Swipe(int heldFrames, float travel) {
    // The press needs a frame of its own so that the slider sees the pointer go down at x = 100
    // before it moves.
    world.input().PressPointer({100, 50});
    Frame();
    // With heldFrames at 12 this loop adds 11 frames to the press frame, so the pointer is down
    // for 12/60 = 0.2 s. With heldFrames at 1 it is skipped and the release follows the press
    // directly.
    for (int i = 1; i < heldFrames; ++i) {
      world.input().MovePointer({100 + travel / 2, 50});
      Frame();
    }
    // The full travel is reached only here; the held frames stopped at half of it. A travel of 300
    // goes from 100 to 250 and then to 400.
    world.input().ReleasePointer({100 + travel, 50});
    Frame();
  }
};

TEST_F(SliderUpdate, QuickWideSwipesStepTowardsTheTravel) {
  struct Row {
    const char* name;
    int heldFrames;
    float travel;
    int page;
  };
  // From page 1 a forward step gives 2 and a backward step gives 0, so 1 means the swipe was not
  // accepted. The distance limit is exclusive: 250 px does nothing and 251 px pages. For time, 12
  // frames (0.2 s) pass and 20 frames (0.33 s) do not.
  const Row rows[] = {
      {"0.2 s, 300 px right", 12, 300, 2},  {"0.2 s, 300 px left", 12, -300, 0},
      {"exactly 250 px", 12, 250, 1},       {"251 px", 12, 251, 2},
      {"0.33 s is too long", 20, 300, 1},   {"one frame, 1000 px left", 1, -1000, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartOnMiddlePage([](SliderManager& s) { s.swipeEnabled = true; });
    Swipe(row.heldFrames, row.travel);
    EXPECT_EQ(slider->currentSliderNumber, row.page);
  }
}

TEST_F(SliderUpdate, SwipesNeedSwipeEnabledAndWorkWithEveryControl) {
  // No configure step is passed, so swipeEnabled keeps its default. The swipe below is wide and
  // quick enough to page, so staying on page 1 comes from that setting.
  StartOnMiddlePage();
  Swipe(5, 400);
  EXPECT_EQ(slider->currentSliderNumber, 1);

  StartOnMiddlePage([](SliderManager& s) {
    s.swipeEnabled = true;
    s.controlType = ControlType::KeyBoard;
  });
  // Five frames are about 0.08 s, and 400 px is well over the distance limit, so neither limit can
  // be what decides the result.
  Swipe(5, 400);
  EXPECT_EQ(slider->currentSliderNumber, 2);
  // The held time starts again with every press.
  Swipe(5, -400);
  EXPECT_EQ(slider->currentSliderNumber, 1);
}

TEST_F(SliderUpdate, SwipesWaitForAContinuousArrowMoveToEnd) {
  engine::Image& forward = world.CreateGameObject("Forward").AddComponent<engine::Image>();
  engine::Image& backward = world.CreateGameObject("Backward").AddComponent<engine::Image>();
  // The movement type is left at its default because the test needs a move that lasts several
  // frames. StartOnMiddlePage would set Immediate, and there would be no running move to swipe
  // into.
  Build(3, [&](SliderManager& s) {
    s.swipeEnabled = true;
    s.controlType = ControlType::Arrows;
    s.positiveArrowObject = engine::Ref<engine::Image>(&forward);
    s.negativeArrowObject = engine::Ref<engine::Image>(&backward);
  });
  Settle();
  // This requests the step from page 0 to page 1, whose move takes about 9 frames.
  slider->MoveSliderToRightOrLeft(true);
  Frame();
  ASSERT_TRUE(slider->sliding);
  // Three held frames and the release make four, so together with the frame above the swipe is
  // over by the fifth frame of the move. It is dropped, not queued: the page is still 1.
  Swipe(3, 400);
  EXPECT_EQ(slider->currentSliderNumber, 1);
  Settle();
  // The same swipe is repeated once the move has ended, which shows that the running move was the
  // reason for the first refusal.
  Swipe(3, 400);
  EXPECT_EQ(slider->currentSliderNumber, 2);
}

TEST_F(SliderUpdate, TypedKeysStepAtMostOncePerFrame) {
  struct Row {
    const char* typed;
    int page;
  };
  // The first matching character decides and the rest of the frame's text is dropped: "xad" skips
  // x, steps back on a and ignores d, while "da" steps forward. "dd" ends on 2, where two steps
  // would have wrapped to 0. "D" does nothing, so case matters.
  const Row rows[] = {{"xad", 0}, {"D", 1}, {"dd", 2}, {"da", 2}, {"q", 1}, {"", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    StartOnMiddlePage([](SliderManager& s) { s.controlType = ControlType::KeyBoard; });
    world.input().Type(row.typed);
    Frame();
    EXPECT_EQ(slider->currentSliderNumber, row.page);
    // A second frame without typing shows that the unused characters, such as the second d of
    // "dd", are not kept for later.
    Frame();
    EXPECT_EQ(slider->currentSliderNumber, row.page);
  }
}

TEST_F(SliderUpdate, PadDpadAndShouldersActAsTheKeys) {
  using engine::PadButton;
  struct Row {
    const char* what;
    std::vector<PadButton> pressed;
    const char* typed;
    ControlType control;
    int page;
  };
  // Each row starts on page 1 of three. With two forward buttons down, two steps would wrap round
  // to page 0, so the expected 2 proves a single step. In the row that mixes both inputs, the
  // typed a gives 0 although the pad asks for 2.
  const Row rows[] = {
      {"d-pad right", {PadButton::Right}, "", ControlType::KeyBoard, 2},
      {"right shoulder", {PadButton::RightShoulder}, "", ControlType::KeyBoard, 2},
      {"d-pad left", {PadButton::Left}, "", ControlType::KeyBoard, 0},
      {"left shoulder", {PadButton::LeftShoulder}, "", ControlType::KeyBoard, 0},
      {"other buttons do nothing", {PadButton::Up, PadButton::South, PadButton::Start}, "", ControlType::KeyBoard, 1},
      {"a typed key wins over the pad", {PadButton::Right}, "a", ControlType::KeyBoard, 0},
      {"one step per frame with both", {PadButton::Right, PadButton::RightShoulder}, "", ControlType::KeyBoard, 2},
      {"only under the keyboard control", {PadButton::Right}, "", ControlType::No_Controllers, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    StartOnMiddlePage([&](SliderManager& s) { s.controlType = row.control; });
    world.input().ConnectPad();
    // The buttons are pressed and the text typed before one shared frame, so the slider meets both
    // in the same update.
    for (PadButton button : row.pressed) world.input().PressPadButton(button);
    world.input().Type(row.typed);
    Frame();
    EXPECT_EQ(slider->currentSliderNumber, row.page);
    // A button held on does not step again.
    Frame();
    EXPECT_EQ(slider->currentSliderNumber, row.page);
    // The pad is taken away before the next row builds its slider and connects it again.
    world.input().DisconnectPad();
  }
}

// The wait range is left at the slider's default, so the bounds of 1 and 3 seconds below also pin
// that default.
TEST_F(SliderUpdate, AutomaticChangeComesBetweenTheWaitsAfterTheMoveEnded) {
  // The wait is drawn at random, so several fixed seeds try different waits while each run stays
  // repeatable.
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    Build(3, [](SliderManager& s) { s.automaticType = AutomaticType::Increase; });
    Frame();
    int framesSinceEnd = 0;
    int changes = 0;
    // The cap of 1200 frames is 20 s. Two waits of at most 3 s with their short moves fit easily,
    // so a slider that stops paging ends the loop and fails the count below.
    for (int frame = 0; frame < 1200 && changes < 2; ++frame) {
      // Both values are read before the frame so that a rise of the counter can be matched with
      // the state the slider was in just before the change.
      const int moves = slider->movemetnCount;
      const bool wasSliding = slider->sliding;
      Frame();
      if (slider->movemetnCount != moves) {
        EXPECT_FALSE(wasSliding);
        const float waited = framesSinceEnd * kFrame;
        // The timer can act only on whole frames, so the bounds are widened by one frame on each
        // side.
        EXPECT_GE(waited, 1.0f - kFrame);
        EXPECT_LE(waited, 3.0f + kFrame);
        ++changes;
      }
      // The count is held at zero while a move runs, so it measures the wait from the end of a
      // move and not from its request.
      framesSinceEnd = slider->sliding ? 0 : framesSinceEnd + 1;
    }
    EXPECT_EQ(changes, 2);
  }
}

TEST_F(SliderUpdate, AutomaticRulesVisitPagesInTheirOrder) {
  struct Row {
    const char* name;
    AutomaticType rule;
    int pageCount;
    std::vector<int> pages;
  };
  // The lists begin after page 0, since the first frame already makes a change. Ping-pong turns at
  // the ends without repeating them (0, 1, 2, 1, 0), while the wrapping rules jump: increase goes
  // from 2 to 0, and decrease goes from 0 to 2 at once.
  const Row rows[] = {
      {"ping-pong of three", AutomaticType::Ping_Pong, 3, {1, 2, 1, 0, 1, 2, 1}},
      {"ping-pong of two", AutomaticType::Ping_Pong, 2, {1, 0, 1, 0}},
      {"increase wraps", AutomaticType::Increase, 3, {1, 2, 0, 1}},
      {"decrease wraps", AutomaticType::Deacrease, 3, {2, 1, 0, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // With no wait and no tween, every frame makes one change.
    Build(row.pageCount, [&](SliderManager& s) {
      s.movementType = MovementType::Immediate;
      s.automaticType = row.rule;
      s.automaticTimeToChangeSlide = {0, 0};
    });
    std::vector<int> visited;
    // The length of the expected list sets how many frames run, so a longer list needs no other
    // change.
    for (std::size_t i = 0; i < row.pages.size(); ++i) {
      Frame();
      visited.push_back(slider->currentSliderNumber);
    }
    EXPECT_EQ(visited, row.pages);
  }
}

TEST_F(SliderUpdate, RandomRuleMayPickTheCurrentPageAndStillMoves) {
  // The fixed seed makes the twenty picks below the same in every run, so the check for a repeat
  // cannot fail by chance.
  engine::Random::InitState(7);
  Build(2, [](SliderManager& s) {
    s.movementType = MovementType::Immediate;
    s.automaticType = AutomaticType::Random;
    s.automaticTimeToChangeSlide = {0, 0};
  });
  Frame();
  bool repeated = false;
  for (int i = 0; i < 20; ++i) {
    const int page = slider->currentSliderNumber;
    const int moves = slider->movemetnCount;
    Frame();
    // The counter has to rise by one even when the picked page is the one already shown; a pick of
    // the same page counts as a move.
    EXPECT_EQ(slider->movemetnCount, moves + 1);
    // The previous page number is updated on every change too, so after a repeated pick it equals
    // the current one.
    EXPECT_EQ(slider->preSliderNumber, page);
    ASSERT_GE(slider->currentSliderNumber, 0);
    ASSERT_LT(slider->currentSliderNumber, 2);
    repeated = repeated || slider->currentSliderNumber == page;
  }
  EXPECT_TRUE(repeated);
}

TEST_F(SliderUpdate, PageAddedAtRunTimeIsWrappedCountedAndLaidOut) {
  engine::Text& label = world.CreateGameObject("Label").AddComponent<engine::Text>();
  engine::Image& forward = world.CreateGameObject("Forward").AddComponent<engine::Image>();
  engine::Image& backward = world.CreateGameObject("Backward").AddComponent<engine::Image>();
  Build(3, [&](SliderManager& s) {
    s.controlType = ControlType::Arrows;
    s.movementType = MovementType::Immediate;
    // Page 2 is the last of the three, so the added page is what makes a forward step possible
    // without wrapping.
    s.startSliderNumber = 2;
    s.showPageNumberText = engine::Ref<engine::Text>(&label);
    s.positiveArrowObject = engine::Ref<engine::Image>(&forward);
    s.negativeArrowObject = engine::Ref<engine::Image>(&backward);
  });
  Frame();
  // The arrow is switched off by hand, so finding it active later shows that the slider itself
  // turned it on again.
  forward.gameObject().SetActive(false);
  engine::GameObject& added = world.CreateGameObject("Added Page");
  // The page is placed far from the layout so that the zero local position at the end can come
  // only from the slider.
  added.transform().SetPosition({100, 100, 100});
  slider->AddSlideToSlilder(&added);
  // The new page is not counted during the call; the next frame's update takes it in, wraps it and
  // lays it out.
  EXPECT_EQ(slider->sliderPagesCount, 3);
  Frame();
  EXPECT_EQ(slider->sliderPagesCount, 4);
  ASSERT_EQ(slider->parentsofSlides.size(), 4u);
  EXPECT_EQ(slider->objectsofSlides[3], TransformHandle(added.transform()));
  EXPECT_EQ(Wrapper(3).gameObject().name(), "Slide 3");
  // The label counts from one, so page index 2 reads as 3, and the total already includes the new
  // page.
  EXPECT_EQ(label.text, "3 of 4");
  EXPECT_TRUE(forward.gameObject().activeSelf());
  // Pages lie 15 units apart and the current page 2 sits at the origin, so the four wrappers are
  // at -30, -15, 0 and 15.
  for (int i = 0; i < 4; ++i) ExpectNear(WrapperPosition(i), {-30.0f + 15.0f * i, 0, 0});
  ExpectNear(added.transform().localPosition(), {0, 0, 0});
}

class SliderPages : public SliderScene {
 protected:
  // The slider's lists agree with the scene: one wrapper per child of the slider parent, each
  // holding its listed page, the page count the same, and the last page reachable.
  void ExpectPagesInStep(int pageCount) {
    EXPECT_EQ(slider->sliderPagesCount, pageCount);
    // The sizes are asserted before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(slider->parentsofSlides.size(), static_cast<std::size_t>(pageCount));
    ASSERT_EQ(slider->objectsofSlides.size(), static_cast<std::size_t>(pageCount));
    EXPECT_EQ(parentObject->transform().childCount(), pageCount);
    for (int i = 0; i < pageCount; ++i) {
      engine::Transform* wrapper = slider->parentsofSlides[i].get();
      engine::Transform* page = slider->objectsofSlides[i].get();
      ASSERT_NE(wrapper, nullptr) << "wrapper " << i;
      ASSERT_NE(page, nullptr) << "page " << i;
      EXPECT_EQ(wrapper->parent(), &parentObject->transform()) << "wrapper " << i;
      EXPECT_EQ(page->parent(), wrapper) << "page " << i;
      EXPECT_EQ(wrapper->childCount(), 1) << "wrapper " << i;
    }
    // The log is cleared so that the count below covers only errors from the page request. That
    // request really changes the page, so call this helper last in a test.
    world.log().Clear();
    slider->MoveSliderToSelectedPage(pageCount - 1);
    EXPECT_EQ(Errors(), 0) << "the last page is refused";
  }
};

struct PageChange {
  // This becomes the case name unchanged, so it may hold only characters GoogleTest accepts:
  // letters, digits and underscores.
  const char* name;
  // Runs between two frames, on a slider that has already started with four pages.
  std::function<void(engine::World&, SliderManager&)> change;
  int pagesAfter;
};

// The page checks come from SliderPages and the change to apply comes from the parameter, so a new
// case needs only another PageChange entry.
class PageListsInStep : public SliderPages, public ::testing::WithParamInterface<PageChange> {};

// Pages taken away and added at the same time, or while the slider is off, are noticed by what
// they are, not by how many children there are; a wrapper marked for destruction is gone already.
TEST_P(PageListsInStep, AfterTheChangeAndAFrame) {
  Build(4, [](SliderManager& s) {
    s.controlType = ControlType::No_Controllers;
    s.movementType = MovementType::Immediate;
  });
  Frame();
  GetParam().change(world, *slider);
  Frame(2);
  ExpectPagesInStep(GetParam().pagesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageListsInStep,
    ::testing::Values(
        PageChange{"RemovedAndAddedInOneFrame",
                   [](engine::World& world, SliderManager& slider) {
                     // Four pages less one plus one is four again, so comparing child counts
                     // before and after would show no difference.
                     slider.RemoveSlide(1, true);
                     slider.AddSlideToSlilder(&world.CreateGameObject("Added"));
                   },
                   4},
        PageChange{"RemovedThenLaidOutInTheSameFrame",
                   [](engine::World&, SliderManager& slider) {
                     // The layout pass is called directly, before a frame has passed since the
                     // removal, so it must skip the removed wrapper by itself.
                     slider.RemoveSlide(1, true);
                     slider.CheckChildsParents();
                   },
                   3},
        PageChange{"RemovedAddedAndLaidOutInTheSameFrame",
                   [](engine::World& world, SliderManager& slider) {
                     slider.RemoveSlide(0, true);
                     slider.AddSlideToSlilder(&world.CreateGameObject("Added"));
                     slider.CheckChildsParents();
                   },
                   4},
        PageChange{"RemovedAndAddedWhileSwitchedOff",
                   [](engine::World& world, SliderManager& slider) {
                     // The slider is off during both stepped frames, so its update cannot see the
                     // stage with three pages. By the time it is on again there are four, one of
                     // them new.
                     slider.DisActiveSlider();
                     slider.RemoveSlide(2, true);
                     world.StepFrames(1);
                     slider.AddSlideToSlilder(&world.CreateGameObject("Added"));
                     world.StepFrames(1);
                     slider.ActiveSlider(false, false);
                   },
                   4}),
    [](const ::testing::TestParamInfo<PageChange>& info) { return std::string(info.param.name); });

TEST_F(SliderPages, PagesChangedAfterAFailedStartUpAreNoticedOnceSwitchedOn) {
  Build(4, [](SliderManager& s) {
    s.controlType = ControlType::KeyBoard;
    s.positiveKey = "";
    s.movementType = MovementType::Immediate;
  });
  Frame();
  // The rest of the test depends on the start-up having switched the slider off, so this is an
  // assertion and not a mere expectation.
  ASSERT_FALSE(slider->enabled());
  // The key is set before the slider is switched on again below.
  slider->positiveKey = "d";
  slider->RemoveSlide(3, true);
  slider->AddSlideToSlilder(&world.CreateGameObject("Added"));
  // This frame passes with the slider still disabled, so the swap of pages is over before its
  // update runs again.
  Frame();
  slider->ActiveSlider(false, false);
  Frame();
  ExpectPagesInStep(4);
}

TEST_F(SliderUpdate, CameraIsHeldOnTheCurrentPageEveryFrame) {
  engine::Camera& camera = world.CreateGameObject("Camera").AddComponent<engine::Camera>();
  Build(3, [&](SliderManager& s) {
    s.lockCameraOnSlider = true;
    s.cam = engine::Ref<engine::Camera>(&camera);
    s.controlType = ControlType::No_Controllers;
  });
  // The parent is moved before the first frame, so the slider starts from (5, 1, 0), and the
  // camera's expected x and y are taken from there.
  parentObject->transform().SetPosition({5, 1, 0});
  for (int page : {2, 0, 1}) {
    // The page number is written directly, without a move, so the first frame checks the hold
    // while the parent has not yet been sent to that page.
    slider->currentSliderNumber = page;
    for (int i = 0; i < 4; ++i) {
      Frame();
      // The move is requested after the first frame, and the other three frames check the camera
      // while it runs. The expected position is the same for all pages because the parent slides
      // and the camera stays.
      if (i == 0) slider->MoveSlider();
      ExpectNear(camera.transform().position(), {5, 1, -10});
    }
  }
}

TEST_F(SliderUpdate, MoveProgressRunsFromZeroToOne) {
  Build(3, [](SliderManager& s) { s.controlType = ControlType::No_Controllers; });
  Settle();
  // Starting up may already have added sliding time, so the test measures the increase from here.
  const float timeBefore = slider->totalTimeSliding;
  slider->MoveSliderToRightOrLeft(true);
  float last = 0;
  int movingFrames = 0;
  while (true) {
    Frame();
    // The loop leaves before reading the progress of the frame that ends the move, so that frame
    // is not in movingFrames. A move of 9 frames leaves the count at 8, and the time below is (8 +
    // 1) / 60 = 0.15 s.
    if (!slider->sliding) break;
    const float progress = Peer::currentValueOfSliding(*slider);
    EXPECT_GE(progress, last);
    EXPECT_LE(progress, 1.0f);
    last = progress;
    ++movingFrames;
    // Stops the endless loop if the move does not end.
    ASSERT_LT(movingFrames, 100);
  }
  EXPECT_FLOAT_EQ(Peer::currentValueOfSliding(*slider), 1);
  // The slider updates before the move in each frame, so it also counts the frame the move ends in.
  const float slidingTime = (movingFrames + 1) * kFrame;
  EXPECT_NEAR(slider->totalTimeSliding - timeBefore, slidingTime, 1e-4f);
  // Idle frames must add nothing to the sliding time, so the same total is expected again.
  Frame(3);
  EXPECT_NEAR(slider->totalTimeSliding - timeBefore, slidingTime, 1e-4f);
}

TEST_F(SliderUpdate, WrapProgressBeginsNearTheEnd) {
  Build(4, [](SliderManager& s) {
    s.controlType = ControlType::No_Controllers;
    s.startSliderNumber = 3;
  });
  Settle();
  // Index 3 is the last of the four pages, so a step to the right wraps to page 0.
  slider->MoveSliderToRightOrLeft(true);
  Frame(2);
  // A wrap of four pages starts at 1 - 1/4 of the way from the target of page 4.
  EXPECT_GE(Peer::currentValueOfSliding(*slider), 0.75f - 1e-4f);
  // The upper bound shows that the move has only just begun and has not jumped to its end.
  EXPECT_LT(Peer::currentValueOfSliding(*slider), 0.8f);
}

TEST_F(SliderUpdate, StartAutomaticSliderSwitchesToTimedPaging) {
  StartOnMiddlePage([](SliderManager& s) { s.controlType = ControlType::KeyBoard; });
  // Five frames without typing leave the page alone, so the change seen later comes from the
  // switch to automatic paging.
  Frame(5);
  EXPECT_EQ(slider->currentSliderNumber, 1);
  // A wait of zero makes the change due in the very next frame, and the decreasing rule takes page
  // 1 to 0.
  slider->StartAutomaticSlider({0, 0}, AutomaticType::Deacrease);
  EXPECT_EQ(slider->controlType, ControlType::Automatically);
  EXPECT_EQ(slider->automaticType, AutomaticType::Deacrease);
  Frame();
  EXPECT_EQ(slider->currentSliderNumber, 0);
}

TEST_F(SliderUpdate, DestroyedSliderParentStopsTheUpdateQuietly) {
  Build(3, [](SliderManager& s) {
    s.swipeEnabled = true;
    s.automaticTimeToChangeSlide = {0, 0};
  });
  Frame(3);
  // Only the slider parent is destroyed; the slider is on an object of its own and goes on
  // updating. The fixture's parentObject must not be used after this, which rules out Settle and
  // ParentPosition.
  world.Destroy(*parentObject);
  Frame(5);
  world.input().Type("d");
  Frame();
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SliderUpdate, SwipeDirectionAndAxisOptions) {
  struct Row {
    const char* name;
    bool natural;
    bool alongAxis;
    Vector3 step;
    engine::Vector2 travel;
    int page;
  };
  // Natural swiping pages forward when the drag goes against the layout step: with a step of -15
  // in x, a drag of +300 is next. Without the axis option only x travel counts, even for a
  // vertical step. With it, the larger part of the step picks the axis, so (15, 10, 0) uses x.
  const Row rows[] = {
      {"natural: a drag left is next", true, false, {15, 0, 0}, {-300, 0}, 2},
      {"natural: a drag right is back", true, false, {15, 0, 0}, {300, 0}, 0},
      {"natural, pages laid out leftwards", true, false, {-15, 0, 0}, {300, 0}, 2},
      {"vertical step, x still counts without the axis option", false, false, {0, 15, 0}, {300, 0}, 2},
      {"along the axis: up is forward", false, true, {0, 15, 0}, {0, 300}, 2},
      {"along the axis: x travel is no swipe", false, true, {0, 15, 0}, {300, 0}, 1},
      {"along the axis, natural, menu laid out downwards: up is next", true, true, {0, -15, 0}, {0, 300}, 2},
      {"along the axis, natural, menu laid out downwards: down is back", true, true, {0, -15, 0}, {0, -300}, 0},
      {"along the axis, exactly the distance is no swipe", false, true, {0, 15, 0}, {0, 250}, 1},
      {"along the axis of a mostly horizontal step", false, true, {15, 10, 0}, {300, 0}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartOnMiddlePage([&](SliderManager& s) {
      s.swipeEnabled = true;
      s.naturalSwipeDirection = row.natural;
      s.swipeAlongMoveAxis = row.alongAxis;
      s.sliderMoveRange = row.step;
    });
    // Starting at (400, 300) keeps each release point at or above zero: a travel of -300 ends at x
    // = 100, or at y = 0.
    world.input().PressPointer({400, 300});
    Frame();
    world.input().ReleasePointer(engine::Vector2{400, 300} + row.travel);
    Frame();
    EXPECT_EQ(slider->currentSliderNumber, row.page);
  }
}

class SliderPoliteTimer : public SliderUpdate {
 protected:
  // Automatic paging forward every second exactly, moves of 9 frames; started and settled.
  void StartTimed(const std::function<void(SliderManager&)>& configure = {}) {
    // Ten pages leave room for a user's move to page 5 and an automatic step to 6 without reaching
    // the end and wrapping.
    Build(10, [&](SliderManager& s) {
      s.automaticType = AutomaticType::Increase;
      // Equal bounds take the chance out of the wait: it is one second, or 60 frames, which lets
      // the tests count frames.
      s.automaticTimeToChangeSlide = {1, 1};
      if (configure) configure(s);
    });
    Settle();
  }

  // Frames from now until the next automatic move is requested (at most 600).
  int FramesToNextChange() {
    // The counter rises when a move is requested, so the result is the frame in which the change
    // begins, counted from 1. A result of -1 means that 600 frames passed without one.
    const int moves = slider->movemetnCount;
    for (int frame = 1; frame <= 600; ++frame) {
      Frame();
      if (slider->movemetnCount != moves) return frame;
    }
    return -1;
  }

  // Frames of a user's move requested now, until it has ended.
  void UserMove(int page) {
    slider->MoveSliderToSelectedPage(page);
    Settle();
  }
};

TEST_F(SliderPoliteTimer, OffTheCountGoesOnThroughAUsersMove) {
  // The pause option is left at its default. A fresh wait after the move would take about 60
  // frames, well above the limit of 32 used below.
  StartTimed();
  Frame(30);
  UserMove(5);
  // Half a second was waited before the move: the rest comes at once after it.
  EXPECT_LE(FramesToNextChange(), 32);
}

TEST_F(SliderPoliteTimer, InputStopsTheCountAndAFreshWaitFollowsTheMove) {
  struct Row {
    const char* name;
    float resumeDelay;
    int framesAfterTheMove;
  };
  // The count starts again in the first quiet frame after the move, or after the delay, and
  // then waits a whole second.
  const Row rows[] = {{"no delay", 0, 61}, {"two seconds of quiet", 2, 181}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartTimed([&](SliderManager& s) {
      s.pauseAutomaticOnInput = true;
      s.automaticResumeDelay = row.resumeDelay;
    });
    // Half of the wait is used up first, so a count that was merely held would end after about 30
    // frames and not 61.
    Frame(30);
    UserMove(5);
    EXPECT_NEAR(FramesToNextChange(), row.framesAfterTheMove, 1);
    // The automatic step goes on from the page the user chose, so 5 is followed by 6.
    EXPECT_EQ(slider->currentSliderNumber, 6);
  }
}

TEST_F(SliderPoliteTimer, PointerKeysPadAndFocusHoldTheCount) {
  struct Row {
    const char* name;
    std::function<void(engine::InputState&)> begin;
    std::function<void(engine::InputState&)> end;
    // Frames from the end of the hold to the next change: a fresh wait after input, the rest of
    // the wait after a time without focus (which only holds the count).
    int framesAfter;
  };
  // Each hold begins 30 frames into a wait of 60. Input throws those 30 away, so a whole wait of
  // about 61 frames follows. Lost focus keeps them, so about 31 remain.
  const Row rows[] = {
      {"a pointer held", [](engine::InputState& in) { in.PressPointer({10, 10}); },
       [](engine::InputState& in) { in.ReleasePointer({10, 10}); }, 61},
      {"a pad button held", [](engine::InputState& in) { in.PressPadButton(engine::PadButton::South); },
       [](engine::InputState& in) { in.ReleasePadButton(engine::PadButton::South); }, 61},
      {"the window without focus", [](engine::InputState& in) { in.windowFocused = false; },
       [](engine::InputState& in) { in.windowFocused = true; }, 31},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartTimed([](SliderManager& s) { s.pauseAutomaticOnInput = true; });
    Frame(30);
    row.begin(world.input());
    const int moves = slider->movemetnCount;
    // Two seconds are twice the wait, so a count that was still running would have changed the
    // page in this time.
    Frame(120);
    EXPECT_EQ(slider->movemetnCount, moves);
    row.end(world.input());
    EXPECT_NEAR(FramesToNextChange(), row.framesAfter, 1);
  }
  // Typed keys count as input too: typing every frame holds the count.
  StartTimed([](SliderManager& s) { s.pauseAutomaticOnInput = true; });
  const int moves = slider->movemetnCount;
  for (int i = 0; i < 120; ++i) {
    // Typed text lasts for one frame, so it has to be typed again in each frame to keep the count
    // held.
    world.input().Type("x");
    Frame();
  }
  EXPECT_EQ(slider->movemetnCount, moves);
}

}  // namespace
