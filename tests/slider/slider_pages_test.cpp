// Page sources and page widths: a window of live page objects paging through many pages as real
// pages do, counts that change at run time and small counts; pages laid out centre to centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/slider/slider_scene.h"

namespace engine = pagewheel::engine;

namespace {

using namespace Pagewheel;
using engine::Vector3;

class SliderPageSource : public SliderScene {
 protected:
  // Pages filled so far, in order.
  std::vector<int> filled;

  // A slider with a page source of count pages whose fill names each page object "Item k".
  SliderManager& BuildSource(int count, const std::function<void(SliderManager&)>& configure = {}) {
    return Build(0, [&](SliderManager& s) {
      s.controlType = ControlType::No_Controllers;
      s.SetPageSource(count, [this](int page, engine::GameObject& object) {
        filled.push_back(page);
        object.setName("Item " + std::to_string(page));
      });
      if (configure) configure(s);
    });
  }

  // The live page objects, by the page each shows ("Item k"), active ones only.
  std::vector<std::string> ShownPages() const {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < slider->objectsofSlides.size(); ++i) {
      const engine::Transform* wrapper = slider->parentsofSlides[i].get();
      if (wrapper && wrapper->gameObject().activeSelf()) shown.push_back(slider->objectsofSlides[i].get()->gameObject().name());
    }
    std::sort(shown.begin(), shown.end());
    return shown;
  }

  // Every scene object under the slider parent, wrappers and pages included.
  int ObjectsUnderParent() const {
    int count = 0;
    std::function<void(const engine::Transform&)> visit = [&](const engine::Transform& t) {
      for (const engine::Transform* child : t.children()) {
        ++count;
        visit(*child);
      }
    };
    visit(parentObject->transform());
    return count;
  }
};

TEST_F(SliderPageSource, AHundredThousandPagesLiveAsAWindowOfPageObjects) {
  engine::Text& label = world.CreateGameObject("Label").AddComponent<engine::Text>();
  BuildSource(100000, [&](SliderManager& s) {
    s.movementType = MovementType::Immediate;
    s.showPageNumberText = engine::Ref<engine::Text>(&label);
  });
  Frame();
  EXPECT_EQ(slider->sliderPagesCount, 100000);
  EXPECT_EQ(label.text, "1 of 100000");
  // The slot before page 0 shows nothing; page 0 and page 1 live.
  EXPECT_EQ(ShownPages(), (std::vector<std::string>{"Item 0", "Item 1"}));
  EXPECT_EQ(ObjectsUnderParent(), 6);

  for (int i = 0; i < 5; ++i) slider->MoveSliderToRightOrLeft(true);
  EXPECT_EQ(ShownPages(), (std::vector<std::string>{"Item 4", "Item 5", "Item 6"}));
  ExpectNear(slider->PageObjectOf(5)->transform().position(), {0, 0, 0});
  ExpectNear(slider->PageObjectOf(6)->transform().position(), {15, 0, 0});
  EXPECT_EQ(slider->PageObjectOf(7), nullptr);

  slider->MoveSliderToSelectedPage(99999);
  Frame();
  EXPECT_EQ(label.text, "100000 of 100000");
  EXPECT_EQ(ShownPages(), (std::vector<std::string>{"Item 99998", "Item 99999"}));
  ExpectNear(slider->PageObjectOf(99999)->transform().position(), {0, 0, 0}, 0.2f);
  // Memory stays that of the window: no page object was made on the way.
  EXPECT_EQ(ObjectsUnderParent(), 6);
}

TEST_F(SliderPageSource, VisiblePagesAndOneOnEachSideLive) {
  BuildSource(1000, [](SliderManager& s) {
    s.visiblePages = 7;
    s.startSliderNumber = 500;
  });
  StartAndSettle();
  EXPECT_EQ(slider->parentsofSlides.size(), 9u);
  std::vector<std::string> expected;
  for (int page = 496; page <= 504; ++page) expected.push_back("Item " + std::to_string(page));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ShownPages(), expected);
}

TEST_F(SliderPageSource, AnimatedJumpIsFollowedByTheWindowFrameByFrame) {
  BuildSource(100);
  StartAndSettle();
  slider->MoveSliderToSelectedPage(40);
  for (int frame = 0; frame < 600 && (slider->sliding || !parentObject->GetComponents<SliderTween>().empty()); ++frame) {
    Frame();
    // Whatever the slider parent passes, the slot in view holds the page that belongs there.
    const int inView = static_cast<int>(std::lround(-ParentPosition().x / 15));
    engine::GameObject* shown = slider->PageObjectOf(inView);
    ASSERT_NE(shown, nullptr) << "frame " << frame;
    EXPECT_NEAR(shown->transform().position().x, (inView * 15) + ParentPosition().x, 1e-3f);
  }
  ExpectNear(slider->PageObjectOf(40)->transform().position(), {0, 0, 0});
}

// The same steps on a slider of five real pages and on a page source of five: in every frame each
// page the source shows stands where the real page stands, in every end mode.
TEST_F(SliderPageSource, StepsLookAsOnRealPagesInEveryEndMode) {
  const EndPageChangeType modes[] = {EndPageChangeType::continuous, EndPageChangeType::LockAtTheEnd,
                                     EndPageChangeType::Reset};
  for (EndPageChangeType mode : modes) {
    SCOPED_TRACE(EnumName(mode));
    filled.clear();
    SliderManager& real = Build(5, [&](SliderManager& s) {
      s.controlType = ControlType::No_Controllers;
      s.endSliderChangeType = mode;
    });
    pages.clear();
    engine::GameObject& sourceParent = world.CreateGameObject("Source Parent");
    SliderManager& source = world.CreateGameObject("Source").AddComponent<SliderManager>();
    source.sliderParent = TransformHandle(sourceParent.transform());
    source.speed = 400;
    source.controlType = ControlType::No_Controllers;
    source.endSliderChangeType = mode;
    source.SetPageSource(5, [](int page, engine::GameObject& object) { object.setName("Item " + std::to_string(page)); });
    Settle();
    const bool steps[] = {true, true, true, true, true, true, false, false, true, false, false, false, false, false};
    for (bool forward : steps) {
      real.MoveSliderToRightOrLeft(forward);
      source.MoveSliderToRightOrLeft(forward);
      for (int frame = 0; frame < 30; ++frame) {
        Frame();
        ASSERT_EQ(source.currentSliderNumber, real.currentSliderNumber);
        for (int page = 0; page < 5; ++page) {
          engine::GameObject* shown = source.PageObjectOf(page);
          if (!shown || !shown->activeInHierarchy()) continue;
          ExpectNear(shown->transform().position(), real.objectsofSlides[page].get()->position());
        }
      }
      // The page arrived at is live in the window.
      ASSERT_NE(source.PageObjectOf(source.currentSliderNumber), nullptr);
    }
    world.Destroy(sourceParent);
    world.Destroy(source.gameObject());
    world.Destroy(*parentObject);
    world.Destroy(*sliderObject);
    Frame();
  }
}

TEST_F(SliderPageSource, EventsSavedPageAndControlsWorkAsWithRealPages) {
  int pageEnds = 0;
  int lastPageEvents = 0;
  BuildSource(1000, [&](SliderManager& s) {
    // Long jumps in a second or so.
    s.speed = 40000;
    s.saveSliderPosition = true;
    s.slideEventClass.resize(701);
    s.slideEventClass[700].emplace();
    s.slideEventClass[700]->OnEndSliding.AddListener([&] { ++pageEnds; });
    s.OnSliderLastSlide.AddListener([&] { ++lastPageEvents; });
  });
  StartAndSettle();
  slider->MoveSliderToSelectedPage(700);
  Settle();
  EXPECT_EQ(pageEnds, 1);
  EXPECT_EQ(world.prefs().GetInt(slider->SavedPageKey()), 700);
  slider->MoveSliderToSelectedPage(999);
  Settle();
  EXPECT_EQ(lastPageEvents, 1);

  // A restart shows the saved page at once.
  const int savedKeyId = sliderObject->GetInstanceID();
  world.Destroy(*parentObject);
  world.Destroy(*sliderObject);
  Frame();
  BuildSource(1000, [&](SliderManager& s) {
    s.saveSliderPosition = true;
    s.fastLoading = true;
  });
  world.SetInstanceId(*sliderObject, savedKeyId);
  Frame();
  EXPECT_EQ(slider->currentSliderNumber, 999);
  ExpectNear(slider->PageObjectOf(999)->transform().position(), {0, 0, 0}, 0.01f);
}

TEST_F(SliderPageSource, CountChangesAtRunTime) {
  engine::Text& label = world.CreateGameObject("Label").AddComponent<engine::Text>();
  BuildSource(10, [&](SliderManager& s) {
    s.startSliderNumber = 9;
    s.showPageNumberText = engine::Ref<engine::Text>(&label);
  });
  StartAndSettle();
  // Items bought: the last page went away, so the new last page is shown.
  slider->SetPageCount(5);
  EXPECT_EQ(slider->currentSliderNumber, 4);
  EXPECT_EQ(label.text, "5 of 5");
  Settle();
  ExpectNear(slider->PageObjectOf(4)->transform().position(), {0, 0, 0});
  EXPECT_EQ(slider->PageObjectOf(5), nullptr);
  // Items added: the page stays, the text counts them.
  slider->SetPageCount(20);
  EXPECT_EQ(slider->currentSliderNumber, 4);
  EXPECT_EQ(label.text, "5 of 20");
  EXPECT_NE(slider->PageObjectOf(5), nullptr);
  // Content changed in place: every live page is filled again.
  filled.clear();
  slider->RefreshPages();
  std::sort(filled.begin(), filled.end());
  EXPECT_EQ(filled, (std::vector<int>{3, 4, 5}));
}

TEST_F(SliderPageSource, SmallCountsShowWhatTheyHaveAndPageNowhere) {
  struct Row {
    int count;
    const char* warning;
    std::vector<std::string> shown;
    const char* text;
  };
  const Row rows[] = {
      {1, "Slider Warning : the page source has one page; the slider shows it and does not page", {"Item 0"}, "1 of 1"},
      {0, "Slider Warning : the page source has no pages; the slider is empty", {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    world.log().Clear();
    engine::Text& label = world.CreateGameObject("Label").AddComponent<engine::Text>();
    int starts = 0;
    BuildSource(row.count, [&](SliderManager& s) {
      s.showPageNumberText = engine::Ref<engine::Text>(&label);
      s.endSliderChangeType = EndPageChangeType::continuous;
      s.automaticType = AutomaticType::Increase;
      s.controlType = ControlType::Automatically;
      s.automaticTimeToChangeSlide = {0.1f, 0.1f};
      s.swipeEnabled = true;
    });
    StartAndSettle();
    slider->OnStartSliding.AddListener([&] { ++starts; });
    EXPECT_TRUE(slider->enabled());
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(Warnings(row.warning), 1);
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(ShownPages(), row.shown);
    EXPECT_EQ(label.text, row.text);
    // No step, jump or timer pages it.
    slider->MoveSliderToRightOrLeft(true);
    slider->MoveSliderToRightOrLeft(false);
    slider->MoveSliderToSelectedPage(0);
    Frame(60);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(slider->currentSliderNumber, 0);
    EXPECT_EQ(ShownPages(), row.shown);
    // Items come in: it pages again.
    slider->SetPageCount(3);
    slider->MoveSliderToSelectedPage(2);
    Settle();
    EXPECT_EQ(slider->currentSliderNumber, 2);
    world.Destroy(*sliderObject);
    world.Destroy(*parentObject);
    Frame();
  }
}

TEST_F(SliderPageSource, EditingOperationsOfRealPagesAreRefused) {
  BuildSource(10);
  StartAndSettle();
  engine::GameObject& extra = world.CreateGameObject("Extra");
  slider->AddSlideToSlilder(&extra);
  slider->SwapSlides(0, 1, MovementType::Immediate, 0);
  EXPECT_EQ(slider->RemoveSlide(1, true), nullptr);
  EXPECT_EQ(Errors("does not work on a slider with a page source"), 3);
  EXPECT_EQ(slider->sliderPagesCount, 10);
}

TEST_F(SliderPageSource, SceneDataSourceFillsTextTemplates) {
  Build(0, [](SliderManager& s) {
    s.controlType = ControlType::No_Controllers;
    s.virtualPages = true;
    s.virtualPageCount = 500;
    s.startSliderNumber = 41;
  });
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& page = AddPage("Card " + std::to_string(i));
    engine::GameObject& title = world.CreateGameObject("Title");
    title.transform().SetParent(&page.transform(), false);
    title.AddComponent<engine::Text>().text = "Item {n} of the shop";
    engine::GameObject& current = world.CreateGameObject("Current");
    current.transform().SetParent(&page.transform(), false);
  }
  StartAndSettle();
  EXPECT_EQ(slider->parentsofSlides.size(), 3u);
  const auto title = [&](int page) {
    return slider->PageObjectOf(page)->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text;
  };
  const auto marked = [&](int page) { return slider->PageObjectOf(page)->transform().GetChild(1)->gameObject().activeSelf(); };
  EXPECT_EQ(title(41), "Item 42 of the shop");
  EXPECT_EQ(title(42), "Item 43 of the shop");
  EXPECT_TRUE(marked(41));
  EXPECT_FALSE(marked(42));
  slider->MoveSliderToRightOrLeft(true);
  Settle();
  EXPECT_FALSE(marked(41));
  EXPECT_TRUE(marked(42));
  EXPECT_EQ(title(43), "Item 44 of the shop");
}

TEST_F(SliderPageSource, SourceGivenAtRunTimeTakesOverTheRealPages) {
  Build(4, [](SliderManager& s) {
    s.controlType = ControlType::No_Controllers;
    s.startSliderNumber = 3;
  });
  StartAndSettle();
  slider->SetPageSource(50, [this](int page, engine::GameObject& object) {
    filled.push_back(page);
    object.setName("Item " + std::to_string(page));
  });
  // The four wrappers are the window now; the current page 3 stays and shows its neighbours.
  EXPECT_EQ(slider->sliderPagesCount, 50);
  EXPECT_EQ(slider->parentsofSlides.size(), 4u);
  EXPECT_EQ(ShownPages(), (std::vector<std::string>{"Item 2", "Item 3", "Item 4", "Item 5"}));
  slider->MoveSliderToSelectedPage(30);
  Settle();
  ExpectNear(slider->PageObjectOf(30)->transform().position(), {0, 0, 0});
  EXPECT_EQ(slider->PageObjectOf(30)->name(), "Item 30");
}

class SliderWidths : public SliderScene {};

TEST_F(SliderWidths, PagesStandCentreToCentreAndPageSoAndWrap) {
  // Centres relative to page 0: 0, 10 / 2 + 20 / 2 = 15, 10 + 20 + 30 / 2 - 10 / 2 = 40.
  Build(3, [](SliderManager& s) {
    s.controlType = ControlType::No_Controllers;
    s.movementType = MovementType::Immediate;
    s.pageWidths = {10, 20, 30};
  });
  Frame();
  ExpectNear(WrapperPosition(0), {0, 0, 0});
  ExpectNear(WrapperPosition(1), {15, 0, 0});
  ExpectNear(WrapperPosition(2), {40, 0, 0});
  slider->MoveSliderToRightOrLeft(true);
  ExpectNear(ParentPosition(), {-15, 0, 0});
  slider->MoveSliderToSelectedPage(2);
  ExpectNear(ParentPosition(), {-40, 0, 0});
  // A continuous wrap puts the last page (30 wide) just before page 0 (10 wide): 20 apart.
  slider->movementType = MovementType::easeInOutSine;
  slider->MoveSliderToRightOrLeft(true);
  ExpectNear(ParentPosition(), {20, 0, 0});
  ExpectNear(WrapperPosition(2), {0, 0, 0});
  Settle();
  ExpectNear(ParentPosition(), {0, 0, 0});
}

TEST_F(SliderWidths, WidthsSetAtRunTimeLayThePagesOutAgain) {
  Build(4, [](SliderManager& s) {
    s.controlType = ControlType::No_Controllers;
    s.movementType = MovementType::Immediate;
    s.sliderMoveRange = {0, -4, 0};
    s.startSliderNumber = 2;
  });
  Frame();
  ExpectNear(ParentPosition(), {0, 8, 0});
  // Missing entries are one page step wide; the direction is the page step's.
  slider->SetPageWidths({2, 6});
  ExpectNear(WrapperPosition(1) - WrapperPosition(0), {0, -4, 0});
  ExpectNear(WrapperPosition(2) - WrapperPosition(1), {0, -5, 0});
  ExpectNear(WrapperPosition(3) - WrapperPosition(2), {0, -4, 0});
  ExpectNear(WrapperPosition(2), {0, 0, 0});
}

TEST_F(SliderWidths, PageSourceWithWidthsShowsEachPageAtItsCentre) {
  Build(0, [](SliderManager& s) {
    s.controlType = ControlType::No_Controllers;
    s.movementType = MovementType::Immediate;
    s.SetPageSource(1000, [](int, engine::GameObject&) {});
    std::vector<float> widths(1000);
    for (int i = 0; i < 1000; ++i) widths[i] = static_cast<float>(1 + i % 3);
    s.pageWidths = widths;
  });
  Frame();
  slider->MoveSliderToSelectedPage(10);
  // Widths 1, 2, 3, 1, 2, 3, ...: pages 0 to 9 take 19 units; page 10 (2 wide) has its centre
  // at 19 + 1 - 0.5 from page 0's.
  ExpectNear(ParentPosition(), {-19.5f, 0, 0});
  ExpectNear(slider->PageObjectOf(10)->transform().position(), {0, 0, 0});
  ExpectNear(slider->PageObjectOf(11)->transform().position(), {1 + 1.5f, 0, 0});
  ExpectNear(slider->PageObjectOf(9)->transform().position(), {-(0.5f + 1), 0, 0});
}

}  // namespace
