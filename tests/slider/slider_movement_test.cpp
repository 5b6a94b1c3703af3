// Page movement: the move request and its table, single steps in the three end modes, the
// continuous wrap in both directions, jumps and the scrollbar.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/slider/slider_scene.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using namespace Pagewheel;
using engine::Vector3;

// Adds the resting state from which these tests start. The page step is 15 along x and the parent
// moves against it, so page p is in view when the parent stands at -15 * p.
class SliderMovement : public SliderScene {
 protected:
  // A started slider of pageCount pages resting on startPage.
  void RestOn(int pageCount, int startPage, const std::function<void(SliderManager&)>& configure = {}) {
    Build(pageCount, [&](SliderManager& s) {
      // Set before configure runs. A configure that changes the start page would fail the position
      // check below, which uses startPage.
      s.startSliderNumber = startPage;
      // The default argument is an empty function, and calling one throws.
      if (configure) configure(s);
    });
    Settle();
    ExpectNear(ParentPosition(), {-15.0f * startPage, 0, 0});
  }

  // The result of Get is dereferenced unchecked, so call this after a move that made a tween with
  // a speed. An Immediate move makes none.
  static float NewestSpeed() { return *NewestTable().Get<float>("speed"); }
};

TEST_F(SliderMovement, MoveRequestsATweenWithTheElevenKeysInOrder) {
  RestOn(3, 0);
  // MoveSlider takes its target from currentSliderNumber, so setting the field is enough to aim at
  // page 2, which is at -30.
  slider->currentSliderNumber = 2;
  slider->MoveSlider();
  const tween::ArgumentTable& table = NewestTable();
  const std::string keys[] = {"position", "easetype", "looptype", "delay", "speed", "onstart", "onstarttarget",
                              "oncomplete", "oncompletetarget", "onupdate", "onupdatetarget"};
  // The tween adds keys of its own, so the table may be longer than eleven. The assert ends the
  // test before the loop could index past a shorter table.
  ASSERT_GE(table.size(), std::size(keys));
  for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(table.at(i).key, keys[i]);
  // What follows the eleven keys may come in any order but must be one of these four.
  for (std::size_t i = std::size(keys); i < table.size(); ++i) {
    const std::string& key = table.at(i).key;
    EXPECT_TRUE(key == "type" || key == "method" || key == "id" || key == "target") << key;
  }
  ExpectNear(*table.Get<Vector3>("position"), {-30, 0, 0});
  EXPECT_EQ(*table.Get<std::string>("easetype"), "easeInOutSine");
  EXPECT_EQ(*table.Get<std::string>("looptype"), "none");
  EXPECT_FLOAT_EQ(*table.Get<float>("delay"), 0);
  EXPECT_FLOAT_EQ(*table.Get<float>("speed"), 100);
  EXPECT_EQ(*table.Get<std::string>("onstart"), "OnStartEventStarter");
  EXPECT_EQ(*table.Get<std::string>("onupdate"), "OnUpdateventStarter");
  EXPECT_EQ(*table.Get<std::string>("oncomplete"), "OnEndEventStarter");
  // The callbacks go to the slider's object, while the tween itself moves the parent, as the
  // "target" entry below shows.
  for (const char* target : {"onstarttarget", "oncompletetarget", "onupdatetarget"}) {
    EXPECT_EQ(*table.Get<engine::ObjectHandle>(target), sliderObject->handle()) << target;
  }
  EXPECT_EQ(*table.Get<std::string>("type"), "move");
  EXPECT_EQ(*table.Get<engine::ObjectHandle>("target"), parentObject->handle());
  // The table is read before the move runs out, because finished moves leave no table behind.
  Settle();
  ExpectNear(ParentPosition(), {-30, 0, 0});
}

TEST_F(SliderMovement, ImmediateMovementPlacesAtOnceWithoutEvents) {
  RestOn(3, 0, [](SliderManager& s) { s.movementType = MovementType::Immediate; });
  int events = 0;
  for (auto* event : {&slider->OnStartSliding, &slider->OnUpdateSliding, &slider->OnEndSliding}) {
    event->AddListener([&] { ++events; });
  }
  // Read after RestOn, so that moves made while starting do not count.
  const int count = slider->movemetnCount;
  slider->MoveSliderToSelectedPage(2);
  ExpectNear(ParentPosition(), {-30, 0, 0});
  EXPECT_EQ(slider->movemetnCount, count + 1);
  EXPECT_TRUE(parentObject->GetComponents<SliderTween>().empty());
  // Gives an event raised late, from a frame update, the chance to show up.
  Frame(5);
  EXPECT_EQ(events, 0);
}

// The parent jumps to 15 and the last wrapper to local -15, so page 2 stays in view at 15 - 15 = 0
// while page 0 waits at 15. The parent then slides to 0 like in any other step.
TEST_F(SliderMovement, ContinuousForwardWrapBringsPageZeroInFromBeyondTheLast) {
  RestOn(3, 2);
  slider->MoveSliderToRightOrLeft(true);
  EXPECT_EQ(slider->currentSliderNumber, 0);
  // After a wrap this holds the number the step ran to, one past the last page, and not the page
  // left, which was 2.
  EXPECT_EQ(slider->preSliderNumber, 3);
  EXPECT_TRUE(slider->continueseModActive);
  // The view does not jump: page 2 still stands at the start position.
  ExpectNear(ParentPosition(), {15, 0, 0});
  ExpectNear(WrapperPosition(2), {0, 0, 0});
  ExpectNear(WrapperPosition(0), {15, 0, 0});
  Settle();
  ExpectNear(ParentPosition(), {0, 0, 0});
  // The wrapper stays displaced after the move has ended; the next single step puts it back.
  ExpectNear(WrapperPosition(2), {-15, 0, 0});

  slider->MoveSliderToRightOrLeft(true);
  EXPECT_FALSE(slider->continueseModActive);
  // Back at local 30 while the parent still stands at 0. Once the move has run, the same wrapper
  // is at 30 - 15 = 15.
  ExpectNear(WrapperPosition(2), {30, 0, 0});
  EXPECT_EQ(slider->currentSliderNumber, 1);
  Settle();
  ExpectNear(ParentPosition(), {-15, 0, 0});
  ExpectNear(WrapperPosition(2), {15, 0, 0});
}

// The mirror case: the parent jumps to -45 and wrapper 0 to local 45, which keeps page 0 in view.
// The move then ends at -30, with wrapper 0 at 45 - 30 = 15.
TEST_F(SliderMovement, ContinuousBackwardWrapBringsTheLastPageInFromBeforePageZero) {
  RestOn(3, 0);
  slider->MoveSliderToRightOrLeft(false);
  EXPECT_EQ(slider->currentSliderNumber, 2);
  EXPECT_EQ(slider->preSliderNumber, -1);
  ExpectNear(ParentPosition(), {-45, 0, 0});
  ExpectNear(WrapperPosition(0), {0, 0, 0});
  Settle();
  ExpectNear(ParentPosition(), {-30, 0, 0});
  ExpectNear(WrapperPosition(0), {15, 0, 0});

  // A backward step puts page 0 back in its own slot.
  slider->MoveSliderToRightOrLeft(false);
  EXPECT_FALSE(slider->continueseModActive);
  // The wrapper is at local 0 again and the move has not run yet, so its world position equals the
  // parent's, -30.
  ExpectNear(WrapperPosition(0), {-30, 0, 0});
  Settle();
  ExpectNear(ParentPosition(), {-15, 0, 0});
}

TEST_F(SliderMovement, ContinuousForwardWrapFollowedAtOnceByABackwardStep) {
  RestOn(3, 2);
  slider->MoveSliderToRightOrLeft(true);
  // No frame runs between the two steps, so the second wrap starts from the displaced layout the
  // first one left.
  slider->MoveSliderToRightOrLeft(false);
  EXPECT_TRUE(slider->continueseModActive);
  EXPECT_EQ(slider->currentSliderNumber, 2);
  EXPECT_EQ(slider->preSliderNumber, -1);
  ExpectNear(ParentPosition(), {-45, 0, 0});
  // The last wrapper is back in its own slot although the first move had not yet run; only the
  // first wrapper is displaced, and no two pages share a slot.
  ExpectNear(Wrapper(1).localPosition(), {15, 0, 0});
  ExpectNear(Wrapper(2).localPosition(), {30, 0, 0});
  // Local 45 under a parent at -45. The other two wrappers are checked in local coordinates, where
  // their own slots are 15 and 30.
  ExpectNear(WrapperPosition(0), {0, 0, 0});
  Settle();
  ExpectNear(ParentPosition(), {-30, 0, 0});
  ExpectNear(WrapperPosition(2), {0, 0, 0});
}

TEST_F(SliderMovement, StepAfterAJumpFromAWrapPutsTheWrapperBackInItsOwnSlot) {
  RestOn(3, 2);
  slider->MoveSliderToRightOrLeft(true);
  Settle();
  // A jump leaves the displaced wrapper where it is, so page 2 is still at local -15 afterwards.
  slider->MoveSliderToSelectedPage(1);
  Settle();
  ExpectNear(Wrapper(2).localPosition(), {-15, 0, 0});
  // This step goes from page 1 to page 0 without wrapping, and it must restore the wrapper all the
  // same.
  slider->MoveSliderToRightOrLeft(false);
  EXPECT_EQ(slider->currentSliderNumber, 0);
  ExpectNear(Wrapper(2).localPosition(), {30, 0, 0});
  Settle();
  ExpectNear(ParentPosition(), {0, 0, 0});
}

TEST_F(SliderMovement, ContinuousWrapStopsTheRunningMoveWithoutItsEnd) {
  RestOn(3, 1);
  int ends = 0;
  // Added after RestOn, so the end of a move made while starting is not counted.
  slider->OnEndSliding.AddListener([&] { ++ends; });
  slider->MoveSliderToRightOrLeft(true);
  Frame(2);
  slider->MoveSliderToRightOrLeft(true);
  Settle();
  // Two moves were started but one end is raised: the move to page 2 is cut short by the wrap and
  // must not report an end.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(slider->currentSliderNumber, 0);
  ExpectNear(ParentPosition(), {0, 0, 0});
}

TEST_F(SliderMovement, StoppedMovesLeaveNoTableInTheRegistry) {
  RestOn(3, 0);
  for (int step = 0; step < 12; ++step) {
    // Three steps forward and one back, repeated. From page 0 this gives 1, 2, 0, 2, 0, 1 and so
    // on, which mixes plain steps with wraps in both directions.
    slider->MoveSliderToRightOrLeft(step % 4 != 3);
    // Two frames are too few for a move to finish, so the next step meets one still running.
    Frame(2);
  }
  Settle();
  EXPECT_EQ(SliderTween::tweens.size(), 0u);
  EXPECT_EQ(SliderTween::Count(*parentObject), 0);
}

TEST_F(SliderMovement, StoppedMoveTakesOnlyItsOwnTableAwayWhenAnotherTweenSharesItsId) {
  RestOn(3, 1);
  slider->MoveSliderToRightOrLeft(false);
  Frame();
  // Copied now, because the next tween made becomes the newest table.
  const std::string moveId = *NewestTable().Get<std::string>("id");
  // A caller may give any id, also one a running move already has.
  engine::GameObject& other = world.CreateGameObject("Other");
  // Ten seconds keep this tween running past the end of the test, so its table must still be there
  // in the last check.
  SliderTween::ScaleTo(other, SliderTween::Set("scale", Vector3(2, 2, 2), "time", 10.0f, "id", moveId));
  Frame();
  slider->MoveSliderToRightOrLeft(false);  // the wrap stops the running move directly
  // Removal by id alone would take this table as well, since both tweens carry the same id.
  EXPECT_EQ(SliderTween::Count("scale"), 1) << "the other tween keeps its table";
  EXPECT_EQ(SliderTween::Count("move"), 1) << "only the new move's table is left";
  SliderTween::Pause();
  EXPECT_TRUE(other.GetComponent<SliderTween>()->isPaused) << "the other tween is still reached through the registry";
  // The pause also holds the slider's move, which could not finish in Settle without this.
  SliderTween::Resume();
  Settle();
  EXPECT_EQ(SliderTween::Count("move"), 0);
  EXPECT_EQ(SliderTween::Count(), 1);
}

TEST_F(SliderMovement, LockAtTheEndStaysOnTheEndPages) {
  struct Row {
    int start;
    bool forward;
    int current;
    int previous;
  };
  // A step refused at an end leaves current unchanged but puts the number it aimed for in
  // previous: 3 from page 2, -1 from page 0. The third row is an ordinary step, where previous is
  // the page left.
  const Row rows[] = {{2, true, 2, 3}, {0, false, 0, -1}, {1, true, 2, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.start);
    RestOn(3, row.start, [](SliderManager& s) { s.endSliderChangeType = EndPageChangeType::LockAtTheEnd; });
    slider->MoveSliderToRightOrLeft(row.forward);
    EXPECT_EQ(slider->currentSliderNumber, row.current);
    EXPECT_EQ(slider->preSliderNumber, row.previous);
    // A refused step still requests a move, aimed at the page already shown: -30 for page 2.
    ExpectNear(*NewestTable().Get<Vector3>("position"), {-15.0f * row.current, 0, 0});
  }
}

TEST_F(SliderMovement, ResetRunsBackAtTheScaledSpeedUntilTheNextStep) {
  RestOn(3, 2, [](SliderManager& s) {
    s.endSliderChangeType = EndPageChangeType::Reset;
    s.resetSpeedScaleFactor = 4;
  });
  slider->MoveSliderToRightOrLeft(true);
  EXPECT_EQ(slider->currentSliderNumber, 0);
  EXPECT_EQ(slider->preSliderNumber, 3);
  EXPECT_TRUE(slider->reseting);
  // The page speed 100 times the factor 4.
  EXPECT_FLOAT_EQ(NewestSpeed(), 400);
  Settle();
  ExpectNear(ParentPosition(), {0, 0, 0});

  // A jump keeps the reset speed; the next single step restores the page speed.
  slider->MoveSliderToSelectedPage(1);
  EXPECT_FLOAT_EQ(NewestSpeed(), 400);
  Settle();
  slider->MoveSliderToRightOrLeft(false);
  EXPECT_FALSE(slider->reseting);
  EXPECT_FLOAT_EQ(NewestSpeed(), 100);
  Settle();

  // Page 0 is current here, so this step runs off the front. The scaled speed applies in that
  // direction too, on the way to the last page.
  slider->MoveSliderToRightOrLeft(false);
  EXPECT_EQ(slider->currentSliderNumber, 2);
  EXPECT_EQ(slider->preSliderNumber, -1);
  EXPECT_FLOAT_EQ(NewestSpeed(), 400);
}

TEST_F(SliderMovement, JumpOutsideThePagesIsReportedAndChangesNothing) {
  RestOn(3, 1);
  // The valid pages are 0 to 2, so 3 is the first number past the end and -1 the first before the
  // start.
  for (int page : {3, -1, 100}) {
    SCOPED_TRACE(page);
    // Cleared for each page, or messages of earlier rounds would add to the counts of 1.
    world.log().Clear();
    const int count = slider->movemetnCount;
    const int previous = slider->preSliderNumber;
    slider->MoveSliderToSelectedPage(page);
    EXPECT_EQ(Errors("Slider Error"), 1);
    EXPECT_EQ(Errors("page " + std::to_string(page)), 1);
    EXPECT_EQ(Errors("3 pages"), 1);
    EXPECT_EQ(slider->currentSliderNumber, 1);
    EXPECT_EQ(slider->preSliderNumber, previous);
    EXPECT_EQ(slider->movemetnCount, count);
  }
}

TEST_F(SliderMovement, ScrollbarValueSelectsThePage) {
  engine::Scrollbar& bar = world.CreateGameObject("Bar").AddComponent<engine::Scrollbar>();
  RestOn(5, 0, [&](SliderManager& s) {
    s.movementType = MovementType::Immediate;
    s.scrollBar = engine::Ref<engine::Scrollbar>(&bar);
  });
  struct Row {
    float value;
    int page;
  };
  // The page is the value times 4, the page count less one, rounded down: 0.2499 gives 0.9996 and
  // page 0, 0.6 gives 2.4 and page 2, and 1 alone reaches page 4. A value that is not a number
  // selects page 0.
  const Row rows[] = {{0, 0},     {0.2499f, 0}, {0.25f, 1}, {0.6f, 2},
                      {0.99f, 3}, {1, 4},       {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    // A known starting page for each row. For 0.99 it is also the target, and the move is still
    // counted.
    slider->currentSliderNumber = 3;
    // Sets the value without raising the bar's own event, so the handler runs once, by the call
    // below. Otherwise the count could rise by two.
    bar.SetValueWithoutNotify(row.value);
    const int count = slider->movemetnCount;
    slider->OnScrollValueChange();
    EXPECT_EQ(slider->currentSliderNumber, row.page);
    EXPECT_EQ(slider->preSliderNumber, 3);
    EXPECT_EQ(slider->movemetnCount, count + 1);
    ExpectNear(ParentPosition(), {-15.0f * row.page, 0, 0});
  }
}

TEST_F(SliderMovement, ReducedMotionLandsMovesAtOnceWithTheirEvents) {
  RestOn(3, 0, [](SliderManager& s) {
    // One entry per page. Entries 0 and 1 stay empty, so page 2 alone has events of its own.
    s.slideEventClass.resize(3);
    s.slideEventClass[2].emplace();
  });
  std::vector<std::string> raised;
  slider->OnStartSliding.AddListener([&] { raised.push_back("start"); });
  slider->OnUpdateSliding.AddListener([&] { raised.push_back("update"); });
  slider->OnEndSliding.AddListener([&] { raised.push_back("end"); });
  slider->OnSliderLastSlide.AddListener([&] { raised.push_back("last"); });
  slider->slideEventClass[2]->OnEndSliding.AddListener([&] { raised.push_back("page 2 end"); });
  world.SetReducedMotion(true);
  // A move still running when the setting comes is cut short too.
  slider->MoveSliderToSelectedPage(1);
  Frame(2);
  // Drops what the move to page 1 raised, so the list below belongs to the jump to page 2.
  raised.clear();
  slider->MoveSliderToSelectedPage(2);
  ExpectNear(ParentPosition(), {-30, 0, 0});
  // The order is part of the contract: the general start, a single update and the end, then the
  // last-slide event, then the page's own end. All are raised before the call returns.
  EXPECT_EQ(raised, (std::vector<std::string>{"start", "update", "end", "last", "page 2 end"}));
  EXPECT_FALSE(slider->sliding);
  // Further frames must not move the parent again.
  Frame(30);
  ExpectNear(ParentPosition(), {-30, 0, 0});
  EXPECT_TRUE(parentObject->GetComponents<SliderTween>().empty());
  // A continuous wrap lands as well.
  slider->MoveSliderToRightOrLeft(true);
  ExpectNear(ParentPosition(), {0, 0, 0});
  EXPECT_EQ(slider->currentSliderNumber, 0);
  world.SetReducedMotion(false);
  // With the setting off again, the step leaves a running tween on the parent instead of landing
  // within the call.
  slider->MoveSliderToRightOrLeft(true);
  EXPECT_FALSE(parentObject->GetComponents<SliderTween>().empty());
}

}  // namespace
