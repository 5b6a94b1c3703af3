// Slider start-up: the configuration checks and their error lines, the page layout, the speed
// rescaling, the control listeners and the starting page.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "tests/slider/slider_scene.h"

namespace engine = pagewheel::engine;

namespace {

using namespace Pagewheel;
using engine::Vector3;

using SliderStartup = SliderScene;

// One frame is enough to start the slider, and the layout runs in it. Each page moves into a new
// wrapper under the parent, and the wrappers, not the pages, carry the spacing.
TEST_F(SliderStartup, ThreePagesAreWrappedAndLaidOutOneStepApart) {
  Build(3);
  Frame();
  const engine::Transform& parent = parentObject->transform();
  ASSERT_EQ(parent.childCount(), 3);
  EXPECT_EQ(slider->sliderPagesCount, 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const engine::Transform* wrapper = parent.GetChild(i);
    EXPECT_EQ(wrapper->gameObject().name(), "Slide " + std::to_string(i));
    EXPECT_EQ(slider->parentsofSlides[i], TransformHandle(*wrapper));
    EXPECT_EQ(slider->objectsofSlides[i], TransformHandle(pages[i]->transform()));
    ASSERT_EQ(wrapper->childCount(), 1);
    EXPECT_EQ(wrapper->GetChild(0), &pages[i]->transform());
    // AddPage put the page at (3, 4, 5); inside its wrapper it must sit at zero, or it would
    // appear off its slot.
    EXPECT_EQ(pages[i]->transform().localPosition(), Vector3::zero());
    ExpectNear(wrapper->position(), {15.0f * i, 0, 0});
  }
}

// The default movement is a tween, yet the start page stands in place after one frame, so start-up
// must place the parent itself and not leave it to the first move.
TEST_F(SliderStartup, StartPageIsPlacedBeforeTheFirstMove) {
  Build(3, [](SliderManager& s) { s.startSliderNumber = 2; });
  Frame();
  EXPECT_EQ(slider->currentSliderNumber, 2);
  EXPECT_EQ(slider->preSliderNumber, 0);
  EXPECT_EQ(slider->movemetnCount, 1);
  ExpectNear(ParentPosition(), {-30, 0, 0});
  // Recorded before the parent was shifted. Page positions are measured from this point (0 - 2 *
  // 15 = -30), so taking it afterwards would displace the whole slider.
  ExpectNear(Peer::startPosition(*slider), {0, 0, 0});
}

// 7 is out of range for three pages and becomes 2, the last index. The error is a report, not a
// stop: the slider still goes to that page.
TEST_F(SliderStartup, StartPageOutsideThePagesIsClampedAndReported) {
  Build(3, [](SliderManager& s) { s.startSliderNumber = 7; });
  Frame();
  EXPECT_EQ(Errors("startSliderNumber 7"), 1);
  EXPECT_EQ(slider->currentSliderNumber, 2);
  ExpectNear(ParentPosition(), {-30, 0, 0});
}

// At the default nominal frame time of 1/60 s the factor is 0.25, so 50 becomes 12.5. The second
// copy must hold the rescaled value as well, not the configured 50.
TEST_F(SliderStartup, SpeedIsRewrittenIntoWorldUnitsPerSecond) {
  Build(3, [](SliderManager& s) { s.speed = 50; });
  Frame();
  EXPECT_FLOAT_EQ(slider->speed, 12.5f);
  EXPECT_FLOAT_EQ(Peer::tempPreResetSpeed(*slider), 12.5f);
}

// A page move lasts the same seconds whatever the frame rate and however long the frame the slider
// started in: the page speed is rescaled by the world's nominal frame time, not by that frame.
struct FrameRate {
  const char* name;
  // Length of the frame that starts the slider; frameTime applies to the frames after it. Keeping
  // the two apart shows that start-up does not take its own frame as the measure.
  float firstFrame;
  float frameTime;
  // The world's nominal frame time; 0 leaves the default (1/60 s).
  float nominal;
  float expectedSpeed;
  // One step of 15 units at the expected speed: 15 / 12.5 = 1.2 s, and 15 / 25 = 0.6 s for the
  // last row.
  float expectedPageSeconds;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const FrameRate& rate, std::ostream* out) { *out << rate.name; }

class PageSpeedAtFrameRates : public SliderScene, public ::testing::WithParamInterface<FrameRate> {};

TEST_P(PageSpeedAtFrameRates, OnePageTakesTheSameSeconds) {
  const FrameRate& rate = GetParam();
  if (rate.nominal > 0) world.clock().nominalDeltaTime = rate.nominal;
  Build(5, [](SliderManager& s) {
    s.speed = 50;
    s.controlType = ControlType::KeyBoard;
  });
  double started = -1, ended = -1;
  slider->OnStartSliding.AddListener([&] { started = world.clock().time; });
  slider->OnEndSliding.AddListener([&] { ended = world.clock().time; });
  // The start-up frame. The loop below waits out the start-up move, with a limit so that a stuck
  // slider fails instead of hanging.
  world.Step(rate.firstFrame);
  EXPECT_FLOAT_EQ(slider->speed, rate.expectedSpeed);
  EXPECT_FLOAT_EQ(Peer::tempPreResetSpeed(*slider), rate.expectedSpeed);
  for (int i = 0; i < 2000 && slider->sliding; ++i) world.Step(rate.frameTime);
  ASSERT_FALSE(slider->sliding);

  world.input().Type("d");
  // The start-up move raised the same events, so its times are wiped; -1 means not yet raised and
  // is also the loop's signal to go on.
  started = ended = -1;
  for (int i = 0; i < 5000 && ended < 0; ++i) world.Step(rate.frameTime);
  ASSERT_GE(started, 0);
  ASSERT_GE(ended, 0);
  EXPECT_EQ(slider->currentSliderNumber, 1);
  // The move starts and ends on frame boundaries, so it may take up to a frame longer.
  EXPECT_GE(ended - started, rate.expectedPageSeconds - 1e-4);
  EXPECT_LE(ended - started, rate.expectedPageSeconds + rate.frameTime + 1e-4);
}

// The lambda turns the row's name into part of the test's name, which GoogleTest requires to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, PageSpeedAtFrameRates,
    ::testing::Values(FrameRate{"At60Fps", 1.0f / 60, 1.0f / 60, 0, 12.5f, 1.2f},
                      FrameRate{"At30Fps", 1.0f / 30, 1.0f / 30, 0, 12.5f, 1.2f},
                      FrameRate{"At144Fps", 1.0f / 144, 1.0f / 144, 0, 12.5f, 1.2f},
                      FrameRate{"AfterAShortFirstFrame", 0.00095f, 1.0f / 60, 0, 12.5f, 1.2f},
                      FrameRate{"AfterALongFirstFrame", 0.25f, 1.0f / 60, 0, 12.5f, 1.2f},
                      FrameRate{"At144FpsAfterALongFirstFrame", 0.25f, 1.0f / 144, 0, 12.5f, 1.2f},
                      // A game made for 30 frames a second says so; its pages then move twice as fast.
                      FrameRate{"GameMadeFor30FpsAt60Fps", 1.0f / 60, 1.0f / 60, 1.0f / 30, 25.0f, 0.6f}),
    [](const ::testing::TestParamInfo<FrameRate>& info) { return std::string(info.param.name); });

// A nominal frame time that is no length of time is refused with a warning; 1/60 s stands in.
TEST_F(SliderStartup, ANominalFrameTimeOfNoLengthFallsBackToASixtiethWithAWarning) {
  // A plain check for greater than zero would let infinity through, so it has a row of its own
  // beside zero, a negative value and NaN.
  for (float nominal : {0.0f, -0.02f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(nominal);
    // Hides the fixture's world: each value gets a fresh slider and an empty log, and the echo has
    // to be switched off again.
    engine::World world;
    world.log().SetEcho(false);
    world.clock().nominalDeltaTime = nominal;
    engine::GameObject& parent = world.CreateGameObject("Pages");
    for (int i = 0; i < 3; ++i) world.CreateGameObject("Page").transform().SetParent(&parent.transform());
    SliderManager& s = world.CreateGameObject("Slider").AddComponent<SliderManager>();
    s.sliderParent = TransformHandle(parent.transform());
    s.speed = 50;
    world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(s.speed, 12.5f);
    EXPECT_EQ(world.log().Count(engine::LogType::Warning, "nominal frame time is not a positive number"), 1);
  }
}

TEST_F(SliderStartup, ParentMissingOrWithOneChildIsAnError) {
  // A missing parent and a parent with a single child are refused alike, with the same message: a
  // slider needs at least two pages.
  for (bool withParent : {false, true}) {
    SCOPED_TRACE(withParent);
    world.log().Clear();
    engine::GameObject& parent = world.CreateGameObject("Lonely Parent");
    world.CreateGameObject("Only Page").transform().SetParent(&parent.transform());
    engine::GameObject& object = world.CreateGameObject("Slider");
    SliderManager& s = object.AddComponent<SliderManager>();
    if (withParent) s.sliderParent = TransformHandle(parent.transform());
    Frame();
    EXPECT_EQ(Errors(), 1);
    ASSERT_EQ(world.log().entries().size(), 1u);
    const engine::LogEntry& line = world.log().entries()[0];
    EXPECT_EQ(line.message, "Slider Error : Please Assing a parent to the slider");
    EXPECT_EQ(line.contextId, s.GetInstanceID());
    EXPECT_FALSE(s.enabled());
    // The check comes before the layout, so no wrapper was made and the page is still the parent's
    // direct child.
    EXPECT_TRUE(s.parentsofSlides.empty());
    EXPECT_EQ(parent.transform().GetChild(0)->gameObject().name(), "Only Page");
  }
}

struct ControlFailure {
  const char* name;
  ControlType control;
  std::function<void(SliderManager&)> configure;
  const char* line;
};

TEST_F(SliderStartup, ControlConfigurationFailuresStopStartUp) {
  const ControlFailure rows[] = {
      {"empty forward key", ControlType::KeyBoard, [](SliderManager& s) { s.positiveKey = ""; },
       " #Slider Error# :Please add two keyboard key for slider controllers !"},
      {"empty backward key", ControlType::KeyBoard, [](SliderManager& s) { s.negativeKey = ""; },
       " #Slider Error# :Please add two keyboard key for slider controllers !"},
      {"no arrows", ControlType::Arrows, [](SliderManager&) {},
       " #Slider Error# :Please add two ui images for arrow controllers !"},
      {"no scrollbar", ControlType::Scroll, [](SliderManager&) {}, " #Slider Error# :Please assign a Scroll Bar !"},
  };
  for (const ControlFailure& row : rows) {
    SCOPED_TRACE(row.name);
    world.log().Clear();
    // The slider of the previous row is still in the world, but it has disabled itself and adds
    // nothing to the cleared log.
    Build(3, [&](SliderManager& s) {
      s.controlType = row.control;
      row.configure(s);
    });
    Frame();
    ASSERT_EQ(world.log().entries().size(), 1u);
    EXPECT_EQ(world.log().entries()[0].message, row.line);
    EXPECT_EQ(world.log().entries()[0].contextId, slider->GetInstanceID());
    EXPECT_FALSE(slider->enabled());
    // The layout ran before the controls were checked, but no move was requested.
    EXPECT_EQ(slider->sliderPagesCount, 3);
    EXPECT_EQ(slider->movemetnCount, 0);
  }
}

// Unlike the control failures above, a gap in the buttons does not stop the start-up move: the
// slider reports once, is disabled, and still shows page 1.
TEST_F(SliderStartup, ButtonsWithAGapStillLayOutAndMove) {
  engine::GameObject& first = world.CreateGameObject("Button 0");
  engine::GameObject& third = world.CreateGameObject("Button 2");
  engine::Image& firstImage = first.AddComponent<engine::Image>();
  engine::Image& thirdImage = third.AddComponent<engine::Image>();
  Build(3, [&](SliderManager& s) {
    s.controlType = ControlType::Buttons;
    s.startSliderNumber = 1;
    s.movementType = MovementType::Immediate;
    s.buttonList = {engine::Ref<engine::Image>(&firstImage), {}, engine::Ref<engine::Image>(&thirdImage)};
  });
  Frame();
  EXPECT_EQ(Errors(" #Slider Error# :Please add all images as needed for Button controllers !"), 1);
  EXPECT_EQ(Errors(), 1);
  EXPECT_FALSE(slider->enabled());
  EXPECT_EQ(slider->movemetnCount, 1);
  ExpectNear(ParentPosition(), {-15, 0, 0});
  // Wiring ends at the gap, so the third image got no button although it is present.
  EXPECT_EQ(third.GetComponent<engine::Button>(), nullptr);

  // The first button was wired before the gap. Its listener calls into the slider without waiting
  // for a frame, so the click works on the disabled component, and Immediate movement shows the
  // result at once.
  first.GetComponent<engine::Button>()->Click();
  EXPECT_EQ(slider->currentSliderNumber, 0);
  ExpectNear(ParentPosition(), {0, 0, 0});
}

TEST_F(SliderStartup, ArrowsAndHandlesListenOnButtonsFoundOrAdded) {
  engine::GameObject& forward = world.CreateGameObject("Forward");
  engine::GameObject& backward = world.CreateGameObject("Backward");
  engine::Image& forwardImage = forward.AddComponent<engine::Image>();
  engine::Image& backwardImage = backward.AddComponent<engine::Image>();
  // An existing button keeps its own listener.
  int ownClicks = 0;
  backward.AddComponent<engine::Button>().onClick.AddListener([&] { ++ownClicks; });
  std::vector<engine::Image*> handles;
  for (int i = 0; i < 3; ++i) handles.push_back(&world.CreateGameObject("Handle").AddComponent<engine::Image>());
  Build(3, [&](SliderManager& s) {
    s.controlType = ControlType::Arrows;
    s.endSliderChangeType = EndPageChangeType::LockAtTheEnd;
    s.movementType = MovementType::Immediate;
    s.positiveArrowObject = engine::Ref<engine::Image>(&forwardImage);
    s.negativeArrowObject = engine::Ref<engine::Image>(&backwardImage);
    s.showOnHandles = true;
    s.handleCanMoveSlider = true;
    for (engine::Image* h : handles) s.HandlesList.emplace_back(h);
  });
  Frame();
  EXPECT_EQ(Errors(), 0);
  // Forward had an Image and no Button, so start-up must have added one; Backward's existing
  // button is reused.
  ASSERT_NE(forward.GetComponent<engine::Button>(), nullptr);
  forward.GetComponent<engine::Button>()->Click();
  EXPECT_EQ(slider->currentSliderNumber, 1);
  backward.GetComponent<engine::Button>()->Click();
  EXPECT_EQ(slider->currentSliderNumber, 0);
  EXPECT_EQ(ownClicks, 1);
  handles[2]->gameObject().GetComponent<engine::Button>()->Click();
  EXPECT_EQ(slider->currentSliderNumber, 2);
  ExpectNear(ParentPosition(), {-30, 0, 0});
}

TEST_F(SliderStartup, ScrollbarListenerMovesTheSlider) {
  engine::Scrollbar& bar = world.CreateGameObject("Bar").AddComponent<engine::Scrollbar>();
  Build(5, [&](SliderManager& s) {
    s.controlType = ControlType::Scroll;
    s.movementType = MovementType::Immediate;
    s.scrollBar = engine::Ref<engine::Scrollbar>(&bar);
  });
  Frame();
  // SetValue notifies the listeners, and that is how the slider hears of it: 0.6 * 4 = 2.4,
  // rounded down to page 2.
  bar.SetValue(0.6f);
  EXPECT_EQ(slider->currentSliderNumber, 2);
  ExpectNear(ParentPosition(), {-30, 0, 0});
}

TEST_F(SliderStartup, MissingHandlesAreReportedOncePerEntry) {
  engine::Image& present = world.CreateGameObject("Handle").AddComponent<engine::Image>();
  Build(4, [&](SliderManager& s) {
    s.showOnHandles = true;
    // Two of the four entries are empty and each is reported, so the check runs on past the first
    // gap. A repeated image is accepted.
    s.HandlesList = {engine::Ref<engine::Image>(&present), {}, engine::Ref<engine::Image>(&present), {}};
  });
  Frame();
  EXPECT_EQ(Errors("Slider Error : please assing UI images as your slider Handles"), 2);
  EXPECT_FALSE(slider->enabled());
  EXPECT_EQ(slider->movemetnCount, 0);
}

TEST_F(SliderStartup, RememberedPageWithoutFastLoadingAnimatesFromPageZero) {
  Build(4, [](SliderManager& s) { s.saveSliderPosition = true; });
  // Written between Build and the first frame: the key is asked of the component, which must
  // exist, and start-up reads the page in that frame.
  engine::Prefs::SetInt(slider->SavedPageKey(), 3);
  Frame();
  EXPECT_EQ(slider->currentSliderNumber, 3);
  ExpectNear(ParentPosition(), {0, 0, 0}, 1.0f);
  EXPECT_FALSE(parentObject->GetComponents<SliderTween>().empty());
  Settle();
  ExpectNear(ParentPosition(), {-45, 0, 0});
}

TEST_F(SliderStartup, RememberedPageWithFastLoadingIsShownAtOnce) {
  Build(4, [](SliderManager& s) {
    s.saveSliderPosition = true;
    s.fastLoading = true;
  });
  engine::Prefs::SetInt(slider->SavedPageKey(), 2);
  Frame();
  EXPECT_EQ(slider->currentSliderNumber, 2);
  ExpectNear(ParentPosition(), {-30, 0, 0});
}

// A saved number can outlive the page count it was saved under, so 9 is brought down to 2 and
// logged as a warning, where a bad startSliderNumber is an error.
TEST_F(SliderStartup, RememberedPageBeyondThePagesIsClampedToTheLast) {
  Build(3, [](SliderManager& s) {
    s.saveSliderPosition = true;
    s.fastLoading = true;
  });
  engine::Prefs::SetInt(slider->SavedPageKey(), 9);
  Frame();
  EXPECT_EQ(slider->currentSliderNumber, 2);
  EXPECT_EQ(Warnings("the saved page 9"), 1);
  ExpectNear(ParentPosition(), {-30, 0, 0});
}

TEST_F(SliderStartup, SecondLayoutPassWithNothingChangedChangesNothing) {
  Build(3);
  Frame();
  // auto copies the vectors here, so the comparison below is with the state before the second pass
  // and not with itself.
  const auto wrappers = slider->parentsofSlides;
  const auto objects = slider->objectsofSlides;
  slider->CheckChildsParents();
  EXPECT_EQ(slider->parentsofSlides, wrappers);
  EXPECT_EQ(slider->objectsofSlides, objects);
  EXPECT_EQ(parentObject->transform().childCount(), 3);
}

TEST_F(SliderStartup, CameraIsConfiguredAndAMissingCameraHoldIsReported) {
  engine::Camera& camera = world.CreateGameObject("Camera").AddComponent<engine::Camera>();
  Build(3, [&](SliderManager& s) {
    s.cam = engine::Ref<engine::Camera>(&camera);
    s.cameraType = CameraType::Perspective_3D;
  });
  Frame();
  EXPECT_FALSE(camera.orthographic);
  EXPECT_EQ(Warnings(), 0);

  Build(3, [](SliderManager& s) { s.lockCameraOnSlider = true; });
  // Three frames and still one warning: the missing camera is reported once and not per frame.
  Frame(3);
  EXPECT_EQ(Warnings("lockCameraOnSlider"), 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SliderStartup, KeepAliveAcrossSceneLoads) {
  engine::Camera& camera = world.CreateGameObject("Camera").AddComponent<engine::Camera>();
  Build(3, [&](SliderManager& s) {
    s.dontDestroyOnLoadFlag = true;
    s.dontDestroyOnLoadCameraFlag = true;
    s.cam = engine::Ref<engine::Camera>(&camera);
  });
  Frame();
  EXPECT_TRUE(sliderObject->persistent());
  // The parent has no flag of its own; it must survive along with the slider, or the kept slider
  // would lose its pages.
  EXPECT_TRUE(parentObject->persistent());
  EXPECT_TRUE(camera.gameObject().persistent());
}

TEST_F(SliderStartup, WrapperTakenAwayByOtherCodeTakesItsPageOutOfTheLists) {
  for (bool destroyed : {true, false}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "moved away");
    // The pages list keeps growing over both rounds, so the second round's pages begin at index 4.
    const std::size_t firstPage = pages.size();
    Build(4, [](SliderManager& s) { s.controlType = ControlType::No_Controllers; });
    Settle();
    engine::GameObject& elsewhere = world.CreateGameObject("Elsewhere");
    if (destroyed) {
      world.Destroy(Wrapper(1).gameObject());
    } else {
      Wrapper(1).SetParent(&elsewhere.transform(), true);
    }
    // The test calls no layout method; the slider has to notice the lost wrapper in its own
    // frames.
    Frame(3);
    // No page is wrapped twice and no empty wrapper stays listed.
    EXPECT_EQ(parentObject->transform().childCount(), 3);
    EXPECT_EQ(slider->sliderPagesCount, 3);
    ASSERT_EQ(slider->parentsofSlides.size(), 3u);
    ASSERT_EQ(slider->objectsofSlides.size(), 3u);
    // Page 1 left with its wrapper. The rest close the gap: page 2 takes slot 1 and page 3 slot 2,
    // at 15 and 30 from the parent.
    const int remaining[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      engine::Transform& page = pages[firstPage + remaining[i]]->transform();
      EXPECT_EQ(slider->objectsofSlides[i], TransformHandle(page));
      ASSERT_EQ(Wrapper(i).childCount(), 1);
      EXPECT_EQ(Wrapper(i).GetChild(0), &page);
      ExpectNear(WrapperPosition(i), ParentPosition() + Vector3(15.0f * i, 0, 0));
    }
  }
}

class UiSliderStartup : public SliderScene {
 protected:
  engine::RectTransform& MakeUi(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 size) {
    engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta(size);
    return rect;
  }
};

TEST_F(UiSliderStartup, UiPagesTakeTheParentsRectangleAndAreStillLaidOut) {
  Build(2);
  world.CreateGameObject("Canvas").AddComponent<engine::Canvas>();
  // The rectangles are added after Build but before the first frame, since the layout reads them
  // when the slider starts.
  MakeUi(*parentObject, {0.5f, 0.5f}, {300, 200});
  for (engine::GameObject* page : pages) MakeUi(*page, {0, 0}, {10, 10});
  Frame();
  EXPECT_EQ(Warnings(), 0);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto* wrapperRect = Wrapper(i).gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(wrapperRect, nullptr);
    // The parent's 300 by 200, not the page's own 10 by 10.
    EXPECT_EQ(wrapperRect->sizeDelta(), engine::Vector2(300, 200));
    EXPECT_EQ(pages[i]->GetComponent<engine::RectTransform>()->anchorMin(), engine::Vector2(0.5f, 0.5f));
    ExpectNear(WrapperPosition(i), ParentPosition() + Vector3(15.0f * i, 0, 0));
  }
}

TEST_F(UiSliderStartup, UiPagesUnderAPlainParentKeepTheirRectangleWithOneWarning) {
  Build(2);
  for (engine::GameObject* page : pages) MakeUi(*page, {0, 0}, {10, 10});
  Frame(2);
  // Two pages and two frames, but one warning.
  EXPECT_EQ(Warnings("no rectangle transform"), 1);
  EXPECT_EQ(Errors(), 0);
  // The wrapper takes the page's own rectangle; the page then fills the wrapper (zero offsets).
  EXPECT_EQ(Wrapper(1).gameObject().GetComponent<engine::RectTransform>()->sizeDelta(), engine::Vector2(10, 10));
  EXPECT_EQ(pages[1]->GetComponent<engine::RectTransform>()->offsetMin(), engine::Vector2(0, 0));
  // The copied rectangle must not cost the wrapper its slot: page 1 still stands one step of 15
  // along.
  ExpectNear(WrapperPosition(1), {15, 0, 0});
}

}  // namespace

