// The slider component's construction defaults, its scene fields, the saved-page key and the
// methods it offers to calls by name.
#include "slider/slider_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace engine = pagewheel::engine;

namespace {

using namespace Pagewheel;

// No frame is stepped, so the values read here are those that construction alone leaves. A changed
// initializer in the component fails here and has to be changed in both places.
TEST(SliderManagerDefaults, ComponentWithoutSceneData) {
  engine::World world;
  SliderManager& s = world.CreateGameObject("Slider").AddComponent<SliderManager>();
  EXPECT_EQ(s.sliderMoveRange, engine::Vector3(15, 0, 0));
  EXPECT_FLOAT_EQ(s.speed, 50);
  EXPECT_EQ(s.positiveKey, "d");
  EXPECT_EQ(s.negativeKey, "a");
  EXPECT_FLOAT_EQ(s.dragDistanceNeed, 250);
  EXPECT_FLOAT_EQ(s.sliderMoveTimeNeed, 0.3f);
  EXPECT_EQ(s.automaticTimeToChangeSlide, engine::Vector2(1, 3));
  EXPECT_EQ(s.cameraOffset, engine::Vector3(0, 0, -10));
  EXPECT_EQ(s.animationDirection, engine::Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(s.animationEffectSpeed, 2);
  EXPECT_FLOAT_EQ(s.selectedCurrentValueOfSliding, 1);
  EXPECT_FLOAT_EQ(s.resetSpeedScaleFactor, 1);
  EXPECT_EQ(s.movementType, MovementType::easeInOutSine);
  EXPECT_EQ(s.endSliderChangeType, EndPageChangeType::continuous);
  EXPECT_EQ(s.controlType, ControlType::Automatically);
  EXPECT_EQ(s.automaticType, AutomaticType::Ping_Pong);
  EXPECT_EQ(s.animationType, AnimationType::linear);
  EXPECT_EQ(s.animationTime, animationTime::Specified);
  EXPECT_EQ(s.animationAlwaysTimeFormat, animationAlwaysTimeFormat::pingPong);
  // An object field that nobody has set reads as false, the same state a null assignment gives it.
  EXPECT_FALSE(s.sliderParent);
  EXPECT_TRUE(s.buttonList.empty());
  EXPECT_EQ(s.OnStartSliding.listenerCount(), 0);
}

// The listener sits on the start event alone while the other two are raised. Were two of the
// members to share one event, started would be 1 before the start event is raised.
TEST(SliderManagerDefaults, EachSlideEventClassHoldsThreeDistinctEmptyEvents) {
  SlideEventClass entry;
  int started = 0;
  entry.OnStartSliding.AddListener([&] { ++started; });
  entry.OnUpdateSliding.Invoke();
  entry.OnEndSliding.Invoke();
  EXPECT_EQ(started, 0);
  entry.OnStartSliding.Invoke();
  EXPECT_EQ(started, 1);
  // A fresh instance must have no listener even though entry got one, which rules out state shared
  // between instances.
  EXPECT_EQ(SlideEventClass{}.OnStartSliding.listenerCount(), 0);
}

// Collects the names a VisitFields call hands out.
struct NameCollector {
  // Kept in call order and with duplicates, so comparing against a list catches a moved, missing
  // or twice visited field.
  std::vector<std::string> names;
  template <class T>
  void operator()(std::string_view name, T&) {
    // The view is copied into a string, so the collected names do not depend on how long the
    // visited text lives.
    names.emplace_back(name);
  }
};

TEST(SliderManagerFields, VisitedInDeclarationOrderWithTheirSceneNames) {
  engine::World world;
  SliderManager& s = world.CreateGameObject("Slider").AddComponent<SliderManager>();
  NameCollector collect;
  s.VisitFields(collect);
  // Names are matched letter for letter and by place. A field newly handed out by VisitFields must
  // be added here at its position, and spellings such as "movemetnCount" must stay the same on
  // both sides.
  const std::vector<std::string> expected = {
      "dontDestroyOnLoadFlag", "dontDestroyOnLoadCameraFlag", "movementType", "endSliderChangeType",
      "controlType", "cameraType", "showOnTextTypes", "automaticType", "animationSelection",
      "preAnimationSelection", "afterAnimationSelection", "animationType", "animationDirection", "animationTime",
      "animationAlwaysTimeFormat", "alwaysanimationTimeDelay", "animationEffectSpeed", "cam", "ignoreTimeScale",
      "delay", "speed", "disableInActiveSlides", "positiveArrowObject", "negativeArrowObject", "positiveKey",
      "negativeKey", "buttonList", "sliderMoveRange", "swipeEnabled", "dragDistanceNeed", "sliderMoveTimeNeed",
      "currentSliderNumber", "preSliderNumber", "sliderPagesCount", "showPageNumberText", "scrollBar",
      "sliderParent", "saveSliderPosition", "fastLoading", "automaticTimeToChangeSlide", "sliding",
      "startSliderNumber", "movemetnCount", "totalTimeSliding", "showOnHandles", "handleCanMoveSlider",
      "HandlesList", "activeHandelSprite", "disttActiveHandelSprite", "OnStartSliding", "OnUpdateSliding",
      "OnEndSliding", "OnSliderFirstSlide", "OnSliderLastSlide", "slideEventClass", "parentsofSlides",
      "objectsofSlides", "resetSpeedScaleFactor", "reseting", "lockCameraOnSlider", "cameraOffset",
      "continueseModActive", "premovingDirectionWasRight", "selectedCurrentValueOfSliding", "dragFollow",
      "flingSpeed", "flingPages", "rubberBand"};
  EXPECT_EQ(collect.names, expected);

  // The long list holds "slideEventClass" as one name and nothing of its content. The three events
  // inside an entry are handed out by the entry's own VisitFields.
  SlideEventClass entry;
  NameCollector entryNames;
  entry.VisitFields(entryNames);
  EXPECT_EQ(entryNames.names, (std::vector<std::string>{"OnStartSliding", "OnUpdateSliding", "OnEndSliding"}));
}

// Writes two fields the way a scene loader would.
struct FieldWriter {
  // For a float this overload is preferred to the template below, as a plain function wins over an
  // equally good template.
  void operator()(std::string_view name, float& value) {
    // Other float fields arrive here too, dragDistanceNeed for one, so the name has to decide
    // which one is written.
    if (name == "speed") value = 7;
  }
  void operator()(std::string_view name, ControlType& value) {
    if (name == "controlType") value = ControlType::Scroll;
  }
  // Takes the fields of all other types and leaves them alone. Without it the VisitFields call
  // would not compile, since it passes types that neither overload above accepts.
  template <class T>
  void operator()(std::string_view, T&) {}
};

// Shows that the visitor gets references to the fields and not copies. Both written values differ
// from the construction defaults, 50 and Automatically, so untouched fields cannot pass.
TEST(SliderManagerFields, VisitorWritesReachTheFields) {
  engine::World world;
  SliderManager& s = world.CreateGameObject("Slider").AddComponent<SliderManager>();
  FieldWriter writer;
  s.VisitFields(writer);
  EXPECT_FLOAT_EQ(s.speed, 7);
  EXPECT_EQ(s.controlType, ControlType::Scroll);
}

// The expected key is a full literal, so a change of the prefix or of the number format shows up.
struct SavedKeyRow {
  int instanceId;
  const char* key;
};

// Object fields take what code has at hand: the game object, its transform or its component, by
// reference or pointer, as well as a handle. A null pointer, or an object without the component,
// leaves the field empty.
TEST(SliderManagerFields, ObjectFieldsTakeGameObjectsTransformsAndComponents) {
  engine::World world;
  engine::GameObject& pages = world.CreateGameObject("Pages");
  engine::GameObject& label = world.CreateGameObject("Label");
  engine::Text& text = label.AddComponent<engine::Text>();
  engine::GameObject& arrow = world.CreateGameObject("Arrow");
  engine::Image& image = arrow.AddComponent<engine::Image>();
  SliderManager& s = world.CreateGameObject("Slider").AddComponent<SliderManager>();
  // Each entry is another way to write the same assignment. The lambdas capture by reference and
  // run later, in the loop, against the same slider.
  const std::function<void()> parentAssignments[] = {
      [&] { s.sliderParent = &pages; },
      [&] { s.sliderParent = pages; },
      [&] { s.sliderParent = pages.transform(); },
      [&] { s.sliderParent = &pages.transform(); },
      [&] { s.sliderParent = TransformHandle(pages.handle()); },
  };
  for (std::size_t i = 0; i < std::size(parentAssignments); ++i) {
    SCOPED_TRACE(i);
    // Emptied before each form, or the value left by the previous form would let a failing
    // assignment pass.
    s.sliderParent = nullptr;
    EXPECT_FALSE(s.sliderParent);
    parentAssignments[i]();
    // Whatever form was given, the field must resolve to the one Transform of pages, so addresses
    // are compared.
    EXPECT_EQ(s.sliderParent.get(), &pages.transform());
  }
  // The field holds a Text, so assigning the game object has to find that component on it.
  s.showPageNumberText = label;
  EXPECT_EQ(s.showPageNumberText.get(), &text);
  s.positiveArrowObject = &arrow;
  s.negativeArrowObject = &image;
  EXPECT_EQ(s.positiveArrowObject.get(), &image);
  EXPECT_EQ(s.negativeArrowObject.get(), &image);
  // One list mixes a game object, a pointer to it and a pointer to its Image. All three entries
  // must end up at the same component.
  s.buttonList = {arrow, &arrow, &image};
  for (const engine::Ref<engine::Image>& button : s.buttonList) EXPECT_EQ(button.get(), &image);
  // The field still refers to the Text of label here. A failed lookup must clear it rather than
  // keep the old reference.
  s.showPageNumberText = pages;  // no Text there
  EXPECT_FALSE(s.showPageNumberText);
  // The cast makes this a null game object pointer. A bare nullptr has a type of its own and is
  // tried in the loop above.
  s.cam = static_cast<engine::GameObject*>(nullptr);
  EXPECT_FALSE(s.cam);
  s.objectsofSlides = {pages, &label};
  EXPECT_EQ(s.objectsofSlides[1].get(), &label.transform());
}

// A slider whose parent was given as a game object pages like any other.
TEST(SliderManagerFields, ParentGivenAsAGameObjectIsLaidOutAndPaged) {
  engine::World world;
  world.log().SetEcho(false);
  engine::GameObject& pages = world.CreateGameObject("Pages");
  for (int i = 0; i < 3; ++i) world.CreateGameObject("Page").transform().SetParent(&pages.transform(), false);
  SliderManager& s = world.CreateGameObject("Slider").AddComponent<SliderManager>();
  s.sliderParent = &pages;
  s.controlType = ControlType::No_Controllers;
  // With Immediate the jump below places the parent within the call, so no frame is needed before
  // the position is read.
  s.movementType = MovementType::Immediate;
  // The pages are counted when the component starts, so a frame has to run before sliderPagesCount
  // is read.
  world.StepFrames(1);
  EXPECT_EQ(s.sliderPagesCount, 3);
  s.MoveSliderToSelectedPage(2);
  // The page step is 15 along x and the parent moves against it: page 2 is in view at -2 * 15 =
  // -30.
  EXPECT_EQ(pages.transform().position(), engine::Vector3(-30, 0, 0));
}

TEST(SliderManagerSavedPage, KeyIsThePrefixAndTheInstanceIdInDecimal) {
  // A negative id brings its own minus sign, with no separator before it, and 0 is written as a
  // digit rather than left out.
  const SavedKeyRow rows[] = {
      {-12, "Slider_Current_Position_Value-12"},
      {7, "Slider_Current_Position_Value7"},
      {0, "Slider_Current_Position_Value0"},
  };
  engine::World world;
  for (const SavedKeyRow& row : rows) {
    engine::GameObject& object = world.CreateGameObject("Slider");
    // The key contains the instance id, so the id must be set before SavedPageKey is read.
    world.SetInstanceId(object, row.instanceId);
    EXPECT_EQ(object.AddComponent<SliderManager>().SavedPageKey(), row.key);
  }
}

// The names are looked up as strings, so renaming a method without its registered name breaks
// callers at run time and not at compile time. A move's tween table uses the first three as its
// callbacks.
TEST(SliderManagerMessages, MoveCallbacksAndOperationsAreReachableByName) {
  engine::World world;
  world.log().SetEcho(false);
  // Set before anything is saved, so that the save further down writes to a file in the test's
  // temporary directory.
  world.SetPrefsFile(std::filesystem::path(::testing::TempDir()) / "slider-messages.prefs");
  engine::GameObject& object = world.CreateGameObject("Slider");
  SliderManager& s = object.AddComponent<SliderManager>();
  // No parent is given and no frame runs, so the page count is written by hand.
  s.sliderPagesCount = 3;
  std::vector<std::string> raised;
  s.OnStartSliding.AddListener([&] { raised.push_back("start"); });
  s.OnUpdateSliding.AddListener([&] { raised.push_back("update"); });
  s.OnEndSliding.AddListener([&] { raised.push_back("end"); });
  for (const char* name : {"OnStartEventStarter", "OnUpdateventStarter", "OnEndEventStarter"}) {
    EXPECT_EQ(object.SendMessage(name), 1) << name;
  }
  // Each name raises its own event once and neither of the others.
  EXPECT_EQ(raised, (std::vector<std::string>{"start", "update", "end"}));

  EXPECT_EQ(object.SendMessage("SaveSliderPositionManually"), 1);
  EXPECT_TRUE(engine::Prefs::HasKey(s.SavedPageKey()));
}

}  // namespace
