// Slider events and editing: the order of the move events, per-page events, the saved page,
// adding, swapping and removing pages, and switching the slider off and on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/slider/slider_scene.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using namespace Pagewheel;
using engine::Vector3;

// Tests call RestOn first and Listen afterwards, so the events of the start-up move stay out of
// the log. The log is then read in two halves, since the number of update lines depends on how
// many frames a move takes while the other lines have a fixed order.
class SliderEvents : public SliderScene {
 protected:
  std::vector<std::string> log;

  // Records every slider-wide event and the per-page events of the first entryCount pages.
  void Listen(int entryCount) {
    // The inner lambda copies the name, because the listener is called long after record has
    // returned.
    const auto record = [this](std::string name) { return [this, name] { log.push_back(name); }; };
    slider->OnStartSliding.AddListener(record("start"));
    slider->OnUpdateSliding.AddListener(record("update"));
    slider->OnEndSliding.AddListener(record("end"));
    slider->OnSliderFirstSlide.AddListener(record("first"));
    slider->OnSliderLastSlide.AddListener(record("last"));
    // The list length is chosen apart from the page count, so tests can make it shorter or longer
    // than the pages.
    slider->slideEventClass.resize(entryCount);
    for (int i = 0; i < entryCount; ++i) {
      // A slot in the list can be empty, so the entry has to be created before listeners are added
      // to it.
      auto& entry = slider->slideEventClass[i].emplace();
      entry.OnStartSliding.AddListener(record("page " + std::to_string(i) + " start"));
      entry.OnUpdateSliding.AddListener(record("page " + std::to_string(i) + " update"));
      entry.OnEndSliding.AddListener(record("page " + std::to_string(i) + " end"));
    }
  }

  // The log without its update lines, which Updates() checks on their own.
  std::vector<std::string> Condensed() const {
    std::vector<std::string> out;
    for (const std::string& line : log) {
      if (line.find("update") == std::string::npos) out.push_back(line);
    }
    return out;
  }

  // The update lines, which all come between the start and the end lines.
  std::vector<std::string> Updates() const {
    std::vector<std::string> out;
    // These flags are not cleared again, so this suits a log of one move: updates of a second move
    // after the first "end" would fail the check below.
    bool started = false, ended = false;
    for (const std::string& line : log) {
      if (line == "start") started = true;
      if (line == "end") ended = true;
      if (line.find("update") == std::string::npos) continue;
      EXPECT_TRUE(started && !ended) << line;
      out.push_back(line);
    }
    return out;
  }

  void RestOn(int pageCount, int page, const std::function<void(SliderManager&)>& configure = {}) {
    Build(pageCount, [&](SliderManager& s) {
      s.controlType = ControlType::No_Controllers;
      s.startSliderNumber = page;
      if (configure) configure(s);
    });
    Settle();
  }
};

TEST_F(SliderEvents, MoveOntoTheLastPageRaisesItsEventsInOrder) {
  // Starts on the middle page of three, so one step to the right lands on the last.
  RestOn(3, 1);
  Listen(3);
  slider->MoveSliderToRightOrLeft(true);
  Settle();
  // At the start the slider's event comes before the page's. At the end the slider's "end" and
  // "last" both come before the page's own end.
  EXPECT_EQ(Condensed(), (std::vector<std::string>{"start", "page 2 start", "end", "last", "page 2 end"}));
  // Each step raises the slider's update and then the page's.
  const std::vector<std::string> updates = Updates();
  // Makes sure there are enough lines for the alternation below to mean something; an empty list
  // would pass the loop unnoticed.
  ASSERT_GT(updates.size(), 2u);
  for (std::size_t i = 0; i < updates.size(); ++i) EXPECT_EQ(updates[i], i % 2 ? "page 2 update" : "update") << i;
  EXPECT_FALSE(slider->sliding);
}

TEST_F(SliderEvents, ShortPerPageListRaisesOnlyTheSliderEvents) {
  RestOn(3, 1);
  // Entries exist for pages 0 and 1 while the move goes to page 2, which therefore has none to
  // raise.
  Listen(2);
  slider->MoveSliderToRightOrLeft(true);
  Settle();
  EXPECT_EQ(Condensed(), (std::vector<std::string>{"start", "end", "last"}));
  for (const std::string& line : Updates()) EXPECT_EQ(line, "update");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SliderEvents, MoveOntoPageZeroRaisesTheFirstPageEvent) {
  RestOn(3, 1);
  Listen(1);
  slider->MoveSliderToSelectedPage(0);
  Settle();
  EXPECT_EQ(Condensed(), (std::vector<std::string>{"start", "page 0 start", "end", "first", "page 0 end"}));
  // The second update line is the page's, as the slider's own update comes first in each step.
  EXPECT_EQ(Updates().at(1), "page 0 update");
}

// Each move's start requests another move, whose start requests another: the frame still ends,
// and over many frames nothing piles up.
TEST_F(SliderEvents, ListenerAnsweringEveryStartWithAMoveCannotHoldTheFrame) {
  // Lowers the limit on starts that are raised from within other starts. The listener below would
  // otherwise feed itself without end, as each move it requests raises the event it answers.
  world.maxStartsRaisedByStarts = 100;
  Build(3);
  slider->OnStartSliding.AddListener([this] { slider->MoveSlider(); });
  Frame();
  EXPECT_EQ(Errors("SliderTween on 'Slider Parent'"), 1);
  Frame(30);
  EXPECT_EQ(Errors(), 1) << "reported once";
  // The replaced tweens must be cleared away as the frames go by, leaving at most two on the
  // slider's parent and at most two in the tween list.
  EXPECT_LE(parentObject->GetComponents<SliderTween>().size(), 2u);
  EXPECT_LE(SliderTween::Count(), 2);
}

TEST_F(SliderEvents, LockedStepPastTheEndRaisesTheEventsAgain) {
  RestOn(3, 2, [](SliderManager& s) { s.endSliderChangeType = EndPageChangeType::LockAtTheEnd; });
  Listen(0);
  // The slider already rests on page 2, the last of three. The step has nowhere to go, yet it
  // counts as a move and raises start, end and last.
  slider->MoveSliderToRightOrLeft(true);
  Settle();
  EXPECT_EQ(Condensed(), (std::vector<std::string>{"start", "end", "last"}));
  EXPECT_EQ(slider->currentSliderNumber, 2);
}

TEST_F(SliderEvents, SupersededMoveMakesNoEndCall) {
  RestOn(3, 0);
  Listen(0);
  slider->MoveSliderToSelectedPage(1);
  // Leaves the first move unfinished, so the next request has to replace it while it runs.
  Frame(3);
  slider->MoveSliderToSelectedPage(2);
  Settle();
  int ends = 0;
  // Adds one for each "end" line, as a true comparison counts as 1.
  for (const std::string& line : log) ends += line == "end";
  EXPECT_EQ(ends, 1);
  // Pages are 15 apart and the parent moves against them, so page 2 rests at -30.
  ExpectNear(ParentPosition(), {-30, 0, 0});
}

// The per-page raisers go by the length of the event list, not by the page count, and say nothing
// about an index they have no entry for.
TEST_F(SliderEvents, PerPageRaisersGoByTheEventListAndIgnoreOtherIndexesQuietly) {
  RestOn(3, 0);
  Listen(5);
  // Empties the last slot but keeps it in the list, so index 4 is in range and still has no entry.
  slider->slideEventClass[4].reset();
  // Index 3 has an entry although the slider has just pages 0 to 2. It must be raised all the
  // same.
  for (int page : {3, 1}) {
    log.clear();
    slider->SpecialSlideEventStarter(page);
    slider->SpecialSlideEventUpdater(page);
    slider->SpecialSlideEventEnder(page);
    const std::string name = "page " + std::to_string(page);
    EXPECT_EQ(log, (std::vector<std::string>{name + " start", name + " update", name + " end"}))
        << "entry " << page << " is raised whatever the page count";
  }
  log.clear();
  // Drops whatever the scene logged before, so the check for an empty log covers just the calls
  // below.
  world.log().Clear();
  // Covers the ways to have no entry: below the list, an emptied slot, one past the end and far
  // past it.
  for (int page : {-1, 4, 5, 100}) {
    slider->SpecialSlideEventStarter(page);
    slider->SpecialSlideEventUpdater(page);
    slider->SpecialSlideEventEnder(page);
  }
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(world.log().entries().empty()) << "an index without an entry is no error";
}

TEST_F(SliderEvents, SavedPageIsStoredWhenAMoveStarts) {
  Build(5, [](SliderManager& s) {
    s.saveSliderPosition = true;
    s.controlType = ControlType::No_Controllers;
  });
  // The key ends in the object's instance id, so fixing the id makes the key predictable. It is
  // set before the start-up move settles, so that move stores its page under the same key.
  world.SetInstanceId(*sliderObject, -12);
  Settle();
  const std::string key = "Slider_Current_Position_Value-12";
  // The fallback of -1 tells a stored page 0 from nothing stored.
  EXPECT_EQ(engine::Prefs::GetInt(key, -1), 0);
  slider->MoveSliderToSelectedPage(4);
  // A single frame is enough, since the page is written when the move starts and not when it
  // arrives.
  Frame();
  EXPECT_EQ(engine::Prefs::GetInt(key, -1), 4);
  Settle();
  // Immediate moves store nothing; the manual save always does.
  slider->movementType = MovementType::Immediate;
  slider->MoveSliderToSelectedPage(1);
  EXPECT_EQ(engine::Prefs::GetInt(key, -1), 4);
  slider->saveSliderPosition = false;
  slider->SaveSliderPositionManually();
  // The manual save works with saveSliderPosition switched off, and it writes the page reached by
  // the immediate move, which had not been stored.
  EXPECT_EQ(engine::Prefs::GetInt(key, -1), 1);
}

TEST_F(SliderEvents, LoadingThePage) {
  RestOn(4, 1);
  Listen(0);
  // Without a stored page: page 0 at once, no event.
  slider->LoadSliderPosition(true);
  EXPECT_EQ(slider->currentSliderNumber, 0);
  EXPECT_EQ(slider->preSliderNumber, 0);
  ExpectNear(ParentPosition(), {0, 0, 0});
  // Runs a few frames so that an event raised late would still be caught.
  Frame(3);
  EXPECT_TRUE(log.empty());

  engine::Prefs::SetInt(slider->SavedPageKey(), 3);
  slider->LoadSliderPosition(false);
  // The page number changes as soon as the animated load is requested; the position follows during
  // Settle, ending at 3 times -15.
  EXPECT_EQ(slider->currentSliderNumber, 3);
  Settle();
  ExpectNear(ParentPosition(), {-45, 0, 0});
  EXPECT_EQ(Condensed(), (std::vector<std::string>{"start", "end", "last"}));

  // A stored page beyond the pages is clamped to the last one.
  engine::Prefs::SetInt(slider->SavedPageKey(), 9);
  // With four pages the highest index is 3, so 9 becomes 3 and is reported once as a warning.
  slider->LoadSliderPosition(true);
  EXPECT_EQ(slider->currentSliderNumber, 3);
  EXPECT_EQ(Warnings("the saved page 9"), 1);
}

TEST_F(SliderEvents, FastLoadStopsTheRunningMove) {
  RestOn(4, 0);
  engine::Prefs::SetInt(slider->SavedPageKey(), 2);
  slider->MoveSliderToSelectedPage(3);
  Frame(2);
  ASSERT_TRUE(slider->sliding);
  slider->LoadSliderPosition(true);
  EXPECT_FALSE(slider->sliding);
  // If the old move toward page 3 were still alive, these frames would carry the parent on toward
  // -45.
  Frame(20);
  ExpectNear(ParentPosition(), {-30, 0, 0});
}

TEST_F(SliderEvents, RemovingAPageOfFour) {
  RestOn(4, 0);
  // The handles are taken before the removal, because afterwards index 1 stands for the page that
  // used to be page 2.
  const engine::ObjectHandle removedWrapper = Wrapper(1).gameObject().handle();
  const engine::ObjectHandle removedPage = pages[1]->handle();
  EXPECT_EQ(slider->RemoveSlide(1, true), nullptr);
  EXPECT_EQ(slider->sliderPagesCount, 3);
  EXPECT_EQ(slider->parentsofSlides.size(), 3u);
  EXPECT_EQ(slider->objectsofSlides[1], TransformHandle(pages[2]->transform()));
  // Destruction is checked after a frame, not straight after the call.
  Frame();
  EXPECT_FALSE(removedWrapper.alive());
  EXPECT_FALSE(removedPage.alive());
  Frame();
  // The remaining pages close the gap: the wrapper that stood at 30 is now page 1 and must be at
  // 15.
  for (int i = 0; i < 3; ++i) ExpectNear(WrapperPosition(i), {15.0f * i, 0, 0});
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SliderEvents, RemovingWithoutDestroyingReturnsTheWrapper) {
  RestOn(3, 2);
  engine::GameObject* wrapper = slider->RemoveSlide(2, false);
  ASSERT_NE(wrapper, nullptr);
  // The wrapper comes back still attached to the slider's parent object, although the slider no
  // longer counts it as a page.
  EXPECT_EQ(wrapper->transform().parent(), &parentObject->transform());
  // The current page was the removed last one: it becomes the new last page.
  EXPECT_EQ(slider->currentSliderNumber, 1);
  EXPECT_EQ(slider->sliderPagesCount, 2);
}

TEST_F(SliderEvents, RemovingIsRefusedBelowThreePagesOrOutsideThem) {
  RestOn(2, 0);
  EXPECT_EQ(slider->RemoveSlide(0, true), nullptr);
  EXPECT_EQ(Errors("Slider Error: the slider childs cant be removed any more ! ( slider must have at least 2 childs "
                   "inside)"),
            1);
  EXPECT_EQ(slider->sliderPagesCount, 2);
  EXPECT_EQ(slider->parentsofSlides.size(), 2u);

  RestOn(3, 0);
  world.log().Clear();
  // Index 3 is one past the last of three pages, so both ends of the valid range are tried, and
  // each refusal is reported.
  for (int page : {3, -1}) EXPECT_EQ(slider->RemoveSlide(page, true), nullptr);
  EXPECT_EQ(Errors("RemoveSlide was given page"), 2);
  EXPECT_EQ(slider->sliderPagesCount, 3);
}

TEST_F(SliderEvents, SwappingPagesAtOnce) {
  RestOn(3, 0);
  // The positions are recorded first to show that the wrappers stay put and only the pages inside
  // them trade places.
  const Vector3 wrapper0 = WrapperPosition(0), wrapper2 = WrapperPosition(2);
  slider->SwapSlides(0, 2, MovementType::Immediate, 0);
  EXPECT_EQ(pages[0]->transform().parent(), &Wrapper(2));
  EXPECT_EQ(pages[2]->transform().parent(), &Wrapper(0));
  ExpectNear(pages[0]->transform().localPosition(), {0, 0, 0});
  ExpectNear(pages[2]->transform().position(), wrapper0);
  ExpectNear(WrapperPosition(2), wrapper2);
  // The slider's own list must follow the swap, since it is what says which object belongs to
  // which page.
  EXPECT_EQ(slider->objectsofSlides[0], TransformHandle(pages[2]->transform()));
  EXPECT_EQ(slider->objectsofSlides[2], TransformHandle(pages[0]->transform()));
}

TEST_F(SliderEvents, SwappingPagesWithAGlide) {
  RestOn(3, 0);
  slider->SwapSlides(0, 1, MovementType::linear, 30);
  // Both pages keep their world position at first, then glide to their new wrapper's origin.
  ExpectNear(pages[0]->transform().position(), {0, 0, 0});
  const tween::ArgumentTable& table = NewestTable();
  EXPECT_EQ(*table.Get<std::string>("easetype"), "linear");
  // The target is the origin of the new wrapper, which is why the glide is given in local
  // coordinates.
  EXPECT_EQ(*table.Get<bool>("islocal"), true);
  EXPECT_FLOAT_EQ(*table.Get<float>("speed"), 30);
  Frame(20);
  // At speed 30 the page covers 10 of its 15 units in 20 frames, half a unit per frame. The
  // tolerance of 0.6 therefore allows for one frame more or less.
  ExpectNear(pages[0]->transform().position(), {10, 0, 0}, 0.6f);
  Frame(20);
  ExpectNear(pages[0]->transform().position(), {15, 0, 0});
  ExpectNear(pages[1]->transform().position(), {0, 0, 0});
  EXPECT_EQ(slider->objectsofSlides[0], TransformHandle(pages[1]->transform()));
}

TEST_F(SliderEvents, SwappingOutsideThePagesIsReported) {
  RestOn(3, 0);
  // Index 3 is one past the last of three pages. The call must report it and leave page 0 in its
  // wrapper.
  slider->SwapSlides(0, 3, MovementType::Immediate, 0);
  EXPECT_EQ(Errors("SwapSlides was given page 3"), 1);
  EXPECT_EQ(pages[0]->transform().parent(), &Wrapper(0));
}

TEST_F(SliderEvents, SwitchingTheSliderOffAndOn) {
  RestOn(3, 1, [](SliderManager& s) {
    s.controlType = ControlType::KeyBoard;
    s.movementType = MovementType::Immediate;
  });
  slider->DisActiveSlider();
  EXPECT_FALSE(parentObject->activeSelf());
  EXPECT_FALSE(slider->enabled());
  // "d" is a step forward for the keyboard control. While the slider is off it must be ignored, so
  // the page stays 1.
  world.input().Type("d");
  Frame();
  EXPECT_EQ(slider->currentSliderNumber, 1);

  // Stores a page other than the current one, so that switching on shows whether the stored page
  // was loaded.
  engine::Prefs::SetInt(slider->SavedPageKey(), 2);
  slider->ActiveSlider(true, true);
  EXPECT_TRUE(parentObject->activeSelf());
  EXPECT_TRUE(slider->enabled());
  EXPECT_EQ(slider->currentSliderNumber, 2);
  // The position is already right without a frame in between, as the load happens at once.
  ExpectNear(ParentPosition(), {-30, 0, 0});
  // "a" steps back from page 2 to page 1, which shows that input is being read again.
  world.input().Type("a");
  Frame();
  EXPECT_EQ(slider->currentSliderNumber, 1);
}

}  // namespace
