// The paged slider: a component that wraps each child of one transform (the slider parent) in a
// page wrapper, lays the pages out one page step apart and moves the slider parent page by page.
//
// Sections: configuration and run-time fields (scene data, in declaration order); start-up and
// layout (slider_startup.cpp); page movement (slider_movement.cpp); the frame update
// (slider_update.cpp); indicators (slider_indicators.cpp); slide effects (slider_effects.cpp);
// events, editing and the saved page (slider_events.cpp).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui.h"
#include "slider/slider_enums.h"

struct SliderManagerTestPeer;

namespace Pagewheel {

// A transform named in the scene data: the handle of its scene object; it reports gone once the
// object is destroyed. A scene object or a transform converts to it: `slider.sliderParent = &pages;`.
using TransformHandle = pagewheel::engine::TransformHandle;

// Per-page events, part of the scene data; entry i of slideEventClass belongs to page i.
struct SlideEventClass {
  pagewheel::engine::Action OnStartSliding;
  pagewheel::engine::Action OnUpdateSliding;
  pagewheel::engine::Action OnEndSliding;

  template <class Visitor>
  void VisitFields(Visitor& visit) {
    visit("OnStartSliding", OnStartSliding);
    visit("OnUpdateSliding", OnUpdateSliding);
    visit("OnEndSliding", OnEndSliding);
  }
};

class SliderManager : public pagewheel::engine::Behaviour {
 public:
  // The parameterless event the slider raises; listeners come from the scene data or other code.
  using ExampleEvent = pagewheel::engine::Action;

  SliderManager() = default;

  // ---- Configuration and run-time state (scene fields, in declaration order) ----
  bool dontDestroyOnLoadFlag = false;
  bool dontDestroyOnLoadCameraFlag = false;
  MovementType movementType = MovementType::easeInOutSine;
  EndPageChangeType endSliderChangeType = EndPageChangeType::continuous;
  ControlType controlType = ControlType::Automatically;
  CameraType cameraType = CameraType::Orthographic_2D;
  ShowOnTextTypes showOnTextTypes = ShowOnTextTypes::Type1;
  AutomaticType automaticType = AutomaticType::Ping_Pong;
  Pagewheel::animationSelection animationSelection = Pagewheel::animationSelection::None;
  // Accepted as configuration; nothing reads it.
  Pagewheel::animationSelection preAnimationSelection = Pagewheel::animationSelection::None;
  // Accepted as configuration; nothing reads it.
  Pagewheel::animationSelection afterAnimationSelection = Pagewheel::animationSelection::None;
  AnimationType animationType = AnimationType::linear;
  pagewheel::engine::Vector3 animationDirection{0.5f, 0.5f, 0.5f};
  Pagewheel::animationTime animationTime = Pagewheel::animationTime::Specified;
  Pagewheel::animationAlwaysTimeFormat animationAlwaysTimeFormat = Pagewheel::animationAlwaysTimeFormat::pingPong;
  float alwaysanimationTimeDelay = 0;
  float animationEffectSpeed = 2;
  pagewheel::engine::Ref<pagewheel::engine::Camera> cam;
  // Accepted as configuration; nothing reads it.
  bool ignoreTimeScale = false;
  float delay = 0;
  // Page speed as configured; start-up rewrites it into world units per second.
  float speed = 50;
  bool disableInActiveSlides = false;
  pagewheel::engine::Ref<pagewheel::engine::Image> positiveArrowObject;
  pagewheel::engine::Ref<pagewheel::engine::Image> negativeArrowObject;
  std::string positiveKey = "d";
  std::string negativeKey = "a";
  std::vector<pagewheel::engine::Ref<pagewheel::engine::Image>> buttonList;
  pagewheel::engine::Vector3 sliderMoveRange{15, 0, 0};
  bool swipeEnabled = false;
  // Screen pixels of horizontal travel a swipe must exceed.
  float dragDistanceNeed = 250;
  // Seconds a swipe's press must stay below.
  float sliderMoveTimeNeed = 0.3f;
  int currentSliderNumber = 0;
  // The page before the last change; -1 or the page count after a step past an end.
  int preSliderNumber = 0;
  int sliderPagesCount = 0;
  pagewheel::engine::Ref<pagewheel::engine::Text> showPageNumberText;
  pagewheel::engine::Ref<pagewheel::engine::Scrollbar> scrollBar;
  TransformHandle sliderParent;
  bool saveSliderPosition = false;
  bool fastLoading = false;
  // Shortest (x) and longest (y) wait between automatic page changes, in seconds.
  pagewheel::engine::Vector2 automaticTimeToChangeSlide{1, 3};
  bool sliding = false;
  int startSliderNumber = 0;
  int movemetnCount = 0;
  float totalTimeSliding = 0;
  bool showOnHandles = false;
  bool handleCanMoveSlider = false;
  std::vector<pagewheel::engine::Ref<pagewheel::engine::Image>> HandlesList;
  std::shared_ptr<pagewheel::engine::Sprite> activeHandelSprite;
  std::shared_ptr<pagewheel::engine::Sprite> disttActiveHandelSprite;
  ExampleEvent OnStartSliding;
  ExampleEvent OnUpdateSliding;
  ExampleEvent OnEndSliding;
  ExampleEvent OnSliderFirstSlide;
  ExampleEvent OnSliderLastSlide;
  // Per-page events; entry i belongs to page i and may be empty.
  std::vector<std::optional<SlideEventClass>> slideEventClass;
  std::vector<TransformHandle> parentsofSlides;
  std::vector<TransformHandle> objectsofSlides;
  float resetSpeedScaleFactor = 1;
  bool reseting = false;
  bool lockCameraOnSlider = false;
  pagewheel::engine::Vector3 cameraOffset{0, 0, -10};
  bool continueseModActive = false;
  bool premovingDirectionWasRight = false;
  // Move progress, 0 to 1, at which the once-per-arrival effect starts.
  float selectedCurrentValueOfSliding = 1;
  // ---- Drag mode (slider_drag.cpp; an opt-in setting like those below): off by default, and then
  // the swipe rule holds ----
  // The pages follow the pointer while it is pressed and every page move is a spring.
  bool dragFollow = false;
  // Screen pixels a second above which a release pages on in the flick's direction.
  float flingSpeed = 500;
  // A fling pages on as far as a friction glide from its speed would reach (else by one page).
  bool flingPages = false;
  // How much the pages give past the first or last page: 0 not at all, 1 as much as the pointer
  // at first (always less the further they go).
  float rubberBand = 0.55f;

  // ---- Opt-in settings for shops, menus and inventories (each off by default) ----
  // Input to the slider (pointer, its keys, the pad, paging calls) stops the automatic count; a
  // fresh wait is drawn once the user's move has ended, or after automaticResumeDelay seconds of
  // quiet when that is above 0. The count also holds while the window has no focus.
  bool pauseAutomaticOnInput = false;
  float automaticResumeDelay = 0;
  // Swipes follow the finger: a drag against the page step (left, for pages laid out rightwards)
  // steps forward.
  bool naturalSwipeDirection = false;
  // Swipes are measured along the page step's screen axis (vertical for a step of (0, 15, 0))
  // instead of along x.
  bool swipeAlongMoveAxis = false;
  // How many pages the slider shows at once: a page source keeps this many page objects and one on
  // each side; a linked slider keeps its current page centred among them where it can.
  int visiblePages = 1;
  // Widths of the pages along the page step; empty: every page is one page step wide.
  std::vector<float> pageWidths;
  // A page source made from the scene data: virtualPageCount pages shown by the slider parent's
  // children, whose texts have "{n}" replaced by the page number (see SetPageSource).
  bool virtualPages = false;
  int virtualPageCount = 0;
  // The slider this one follows and pages (see LinkTo).
  pagewheel::engine::Ref<SliderManager> linkedSlider;

  // ---- Start-up and layout ----
  // Brings objectsofSlides and parentsofSlides in line with the slider parent's children and
  // wraps every new page.
  void CheckChildsParents();

  // ---- Page movement ----
  void MoveSliderToRightOrLeft(bool IsRight);
  // Moves the slider parent to the target of currentSliderNumber, at once or by a move tween.
  void MoveSlider();
  // Jumps to a page; an index outside the pages is logged and changes nothing.
  void MoveSliderToSelectedPage(int SelectedNumber);
  void OnScrollValueChange();

  // ---- Frame update ----
  void StartAutomaticSlider(pagewheel::engine::Vector2 WaitingDelay, AutomaticType thisAutomaticType);

  // ---- Indicators ----
  void CheckToDisableOutsidePages();
  void CheckSliderArrows();
  void CheckSliderHandles();
  void CheckShowOnText();

  // ---- Slide effects ----
  void RunAnimationEffectOnce(TransformHandle objectToAnimate);
  void RunAnimationEffectforAlways(TransformHandle objectToAnimate);

  // ---- Events, editing, saved page ----
  // Move callbacks, called by name by the page-move tween.
  void OnStartEventStarter();
  void OnUpdateventStarter();
  void OnEndEventStarter();
  void SpecialSlideEventStarter(int SpecialSlideNumber);
  void SpecialSlideEventUpdater(int SpecialSlideNumber);
  void SpecialSlideEventEnder(int SpecialSlideNumber);
  void CheckSavingSliderValue();
  // Makes the object a page: it is wrapped and laid out on the next frame.
  void AddSlideToSlilder(pagewheel::engine::GameObject* ObjectToAdd);
  void SwapSlides(int firstSlideNumber, int secondSlideNumber, MovementType thisMovementType, float thisSpeed);
  // Takes a page out of the lists. Returns its wrapper, or null when destroyed or refused; the
  // pointer is good for the current call only.
  pagewheel::engine::GameObject* RemoveSlide(int sliderNumber, bool destroySlide);
  void DisActiveSlider();
  void ActiveSlider(bool resetSlider, bool fastReset);
  void SaveSliderPositionManually();
  void LoadSliderPosition(bool thisFastLoading);

  // ---- Page sources, page widths and linked sliders ----
  // Fills a live page object with the content of a page: called when the object comes to show the
  // page, and again when the page becomes or stops being the current one (so it can be marked).
  using PageFill = std::function<void(int page, pagewheel::engine::GameObject& pageObject)>;
  // Pages through count pages while only visiblePages + 2 page objects live: the slider parent's
  // children (if any) and objects the slider makes, each reused as the window of pages moves.
  // Before start-up it replaces the slider parent's children as pages; at run time it changes the
  // source and the count. A count of 0 shows an empty slider and 1 shows that page; neither pages.
  void SetPageSource(int count, PageFill fill);
  bool HasPageSource() const { return static_cast<bool>(pageFill_); }
  // A new number of pages for the page source (items bought, added, removed): the current page
  // stays when it still exists, else the last page is shown; the live pages are filled again.
  void SetPageCount(int count);
  // Fills every live page again (their content changed).
  void RefreshPages();
  // The live page object showing the page, or null when the page is not in the window. Without a
  // page source, entry `page` of objectsofSlides.
  pagewheel::engine::GameObject* PageObjectOf(int page) const;
  // Page widths along the page step: page i's centre stands at the sum of the widths before it
  // plus half its own; pages without an entry are one page step wide. Takes effect at once.
  void SetPageWidths(std::vector<float> widths);
  // This slider follows main's page (its view centred on it where it can be); a click or tap on
  // one of its pages pages main, and single steps of either are single steps of the other, so both
  // wrap together. Null unlinks.
  void LinkTo(SliderManager* main);

  // The preference key of the saved page: "Slider_Current_Position_Value" and the instance id.
  std::string SavedPageKey() const;

  // Methods reachable by name (the tween callbacks and scene event bindings).
  std::span<const pagewheel::engine::MessageMethod> Messages() const override;

  // The slider's own scene fields, in declaration order.
  template <class Visitor>
  void VisitFields(Visitor& visit);
  // The opt-in settings after them (scene files read both: VisitFields, then these).
  template <class Visitor>
  void VisitOptionFields(Visitor& visit);

 protected:
  void Start() override;
  void Update() override;

 private:
  friend struct ::SliderManagerTestPeer;

  // World position of the slider parent at which page k is shown.
  pagewheel::engine::Vector3 PageTarget(int page) const;
  // Where page k stands relative to page 0 (k may be -1 or N during a continuous wrap):
  // k × page step, or from centre to centre with page widths.
  pagewheel::engine::Vector3 PageOffset(int page) const;
  // The page whose slot is nearest to where the slider parent stands now.
  int PageInView() const;
  // The page the slider parent moves to for the current page: the current page itself, or for a
  // linked slider the page that keeps the current one centred where it can.
  int ViewPage() const;
  int ViewPageFor(int page) const;
  const std::vector<double>& WidthCentres() const;
  // The page shown at a slot of the layout (-1 to N), or -1 for none: mirrors the continuous wrap,
  // which shows the last page before page 0 (or page 0 after the last) while it runs.
  int PageAtSlot(int slot) const;
  // Wraps each new child of the slider parent and brings the two page lists in line with them.
  void WrapPages();
  // Page source: makes the window's page objects and wrappers.
  void BuildPageWindow();
  // Page source: gives every slot of the view and one on each side a live page object.
  void UpdatePageWindow();
  void FillPage(std::size_t windowIndex);
  // Page source: fills again the pages that became or stopped being the current one.
  void RefreshCurrentMark();
  // The wrapper showing the page, or null (without a page source, entry `page` of parentsofSlides).
  pagewheel::engine::Transform* WrapperOf(int page) const;
  // Logs that an editing operation does not apply to a page source; true when it does not.
  bool RefusedForPageSource(std::string_view operation);
  // Page sources with fewer than two pages do not page.
  bool PagesNowhere() const { return HasPageSource() && sliderPagesCount < 2; }
  // Fills page objects from the scene data: "{n}" in their texts becomes the page number.
  void FillFromSceneTemplate(int page, pagewheel::engine::GameObject& pageObject);
  // Linked sliders: tells the followers (or the followed slider) about a change of page.
  void NotifyLinked(bool singleStep, bool forward);
  void FollowPage(int page, bool singleStep, bool forward);
  void UpdateLinkedTap(float frameTime);
  // The polite timer: notes input to the slider, and says whether the automatic count holds.
  void NoteUserInput();
  bool AutomaticCountHeld(float frameTime);
  // Signed pointer travel from `from` to `to`, in screen pixels, along the swipe axis: positive
  // is a forward step under the configured direction rule, its size the distance that counts.
  float ForwardSwipeTravel(pagewheel::engine::Vector3 from, pagewheel::engine::Vector3 to) const;
  // Page moves land at once (reduced motion).
  bool MovesLandAtOnce() const;
  // The slider parent, or null when unset or gone.
  pagewheel::engine::Transform* Parent() const;
  // Places each child (or wrapper) of the slider parent one page step apart, copying the parent's
  // rectangle layout values to UI children when the parent has them.
  void LayOutChildren();
  // The slider parent's children that are not marked for destruction.
  static int LiveChildCount(const pagewheel::engine::Transform& parent);
  // Notes the slider parent's live children (and their number in currentParentChildAmount), so
  // that the frame update can tell when pages came or went.
  void RememberChildren(const pagewheel::engine::Transform& parent);
  // Whether the live children differ from those noted last, by identity and order.
  bool ChildrenChanged(const pagewheel::engine::Transform& parent) const;
  // Connects a click listener to the button on the image's object, adding a button when needed.
  void ConnectClick(pagewheel::engine::Image& image, std::function<void(SliderManager&)> action);
  // Stops the first live tween on the object without its completion call and takes its table
  // out of the tween registry.
  static void StopTweenOn(pagewheel::engine::GameObject& object);
  // Reads the saved page, clamped to the pages; empty when none is stored.
  std::optional<int> ReadSavedPage();
  bool PageInRange(int page) const { return page >= 0 && page < sliderPagesCount; }
  SlideEventClass* PageEvents(int SpecialSlideNumber);
  void ReportPageOutOfRange(std::string_view operation, int page);
  void UpdateCameraHold();
  void UpdateMoveProgress(float frameTime);
  void UpdateControls(float frameTime);
  void UpdatePageCount();
  void UpdateSwipe(float frameTime);
  // ---- Drag mode (slider_drag.cpp) ----
  void UpdateDrag();
  // The page move of drag mode: a spring to the target, at the release speed after a release.
  void SpringToPage(pagewheel::engine::Transform& parent, pagewheel::engine::Vector3 target);
  void PressDrag(pagewheel::engine::Transform& parent, pagewheel::engine::Vector3 pointer);
  void FollowPointer(pagewheel::engine::Transform& parent, pagewheel::engine::Vector3 pointer);
  void ReleaseDrag(pagewheel::engine::Transform& parent, pagewheel::engine::Vector3 pointer);
  // Where the slider parent stands, in pages from the first (fractional while between pages).
  float PagesAt(pagewheel::engine::Vector3 position) const;
  // World travel of the pointer from one screen point to another, through the slider's camera.
  pagewheel::engine::Vector3 WorldTravel(pagewheel::engine::Vector3 from, pagewheel::engine::Vector3 to) const;
  struct DragSample {
    float time = 0;
    pagewheel::engine::Vector3 pointer;
  };
  bool dragging_ = false;
  // A move was under way when the press came (the press caught it), or the pointer has moved.
  bool dragCaught_ = false;
  bool dragMoved_ = false;
  float dragClock_ = 0;
  pagewheel::engine::Vector3 dragPressPointer_{};
  pagewheel::engine::Vector3 dragPressParent_{};
  // In the continuous mode: the first page stands in after the last (1), the last before the
  // first (-1), neither (0), or not known yet (2).
  int dragStandIn_ = 2;
  pagewheel::engine::Vector3 dragPixelAcross_{1, 0, 0};
  pagewheel::engine::Vector3 dragPixelUp_{0, 1, 0};
  // The pointer over the last tenth of a second or so, oldest first.
  std::vector<DragSample> dragSamples_;
  // The speed the next page spring starts at (world units a second), set by a release.
  std::optional<pagewheel::engine::Vector3> releaseVelocity_;
  // Rounds of the continuous end mode the next page spring goes past its page (-1, 0 or 1).
  int releaseRound_ = 0;
  // The next page spring ends a drag of the continuous end mode: it lays the pages out again.
  bool releaseWraps_ = false;

  pagewheel::engine::Vector3 startClickOrTouchPos{};
  pagewheel::engine::Vector3 endClickOrTouchPos{};
  float sliderMoveTimeNeedOnClickOrTouchTemp = 0;
  int currentParentChildAmount = 0;
  // The slider parent's live children as noted at start-up and at the last re-layout.
  std::vector<TransformHandle> knownChildren_;
  bool selectedAutomaticSlideChangeTime = false;
  float selectedAutomaticSlideChangeTimeValue = 0;
  float automaticTimerTemp = 0;
  bool automaticPingPongIncreasing = true;
  float tempPreResetSpeed = 0;
  pagewheel::engine::Vector3 sliderParentStartPosition{};
  bool specifiedAnimationActive = false;
  float currentValueOfSliding = 0;
  bool createdspecifeActivation = false;

  // Start-up has laid the pages out: later settings take effect at once.
  bool started_ = false;
  // Page source: the fill, and which slot of the layout each window entry shows (and its page).
  PageFill pageFill_;
  struct WindowEntry {
    int slot = 0;
    int page = -1;
    bool placed = false;
  };
  std::vector<WindowEntry> window_;
  // What the window was last laid out for; the same again (most frames of a move) costs nothing.
  struct WindowLayout {
    int firstSlot = 0;
    int pageCount = 0;
    EndPageChangeType endMode = EndPageChangeType::continuous;
    bool wrapping = false;
    bool wrapForward = false;
    bool operator==(const WindowLayout&) const = default;
  };
  WindowLayout windowLayout_;
  bool windowStale_ = true;
  // The page last filled as the current one.
  int markedPage_ = -1;
  // Texts of the scene's page objects as loaded, the templates of FillFromSceneTemplate.
  std::vector<std::pair<pagewheel::engine::Ref<pagewheel::engine::Text>, std::string>> textTemplates_;
  // Page widths: the centre of each page relative to page 0, for the page count it was made for.
  mutable std::vector<double> widthCentres_;
  mutable bool widthCentresStale_ = true;
  // Linked sliders.
  pagewheel::engine::Ref<SliderManager> linkedMain_;
  std::vector<pagewheel::engine::Ref<SliderManager>> followers_;
  bool following_ = false;
  bool stepChange_ = false;
  bool stepForward_ = false;
  pagewheel::engine::Vector3 tapStart_{};
  float tapTime_ = 0;
  // Polite timer: input seen this frame, the count held by input, and quiet time since.
  bool automaticStepping_ = false;
  bool inputNoted_ = false;
  bool automaticHeldByInput_ = false;
  float quietTime_ = 0;
};

template <class Visitor>
void SliderManager::VisitFields(Visitor& visit) {
  visit("dontDestroyOnLoadFlag", dontDestroyOnLoadFlag);
  visit("dontDestroyOnLoadCameraFlag", dontDestroyOnLoadCameraFlag);
  visit("movementType", movementType);
  visit("endSliderChangeType", endSliderChangeType);
  visit("controlType", controlType);
  visit("cameraType", cameraType);
  visit("showOnTextTypes", showOnTextTypes);
  visit("automaticType", automaticType);
  visit("animationSelection", animationSelection);
  visit("preAnimationSelection", preAnimationSelection);
  visit("afterAnimationSelection", afterAnimationSelection);
  visit("animationType", animationType);
  visit("animationDirection", animationDirection);
  visit("animationTime", animationTime);
  visit("animationAlwaysTimeFormat", animationAlwaysTimeFormat);
  visit("alwaysanimationTimeDelay", alwaysanimationTimeDelay);
  visit("animationEffectSpeed", animationEffectSpeed);
  visit("cam", cam);
  visit("ignoreTimeScale", ignoreTimeScale);
  visit("delay", delay);
  visit("speed", speed);
  visit("disableInActiveSlides", disableInActiveSlides);
  visit("positiveArrowObject", positiveArrowObject);
  visit("negativeArrowObject", negativeArrowObject);
  visit("positiveKey", positiveKey);
  visit("negativeKey", negativeKey);
  visit("buttonList", buttonList);
  visit("sliderMoveRange", sliderMoveRange);
  visit("swipeEnabled", swipeEnabled);
  visit("dragDistanceNeed", dragDistanceNeed);
  visit("sliderMoveTimeNeed", sliderMoveTimeNeed);
  visit("currentSliderNumber", currentSliderNumber);
  visit("preSliderNumber", preSliderNumber);
  visit("sliderPagesCount", sliderPagesCount);
  visit("showPageNumberText", showPageNumberText);
  visit("scrollBar", scrollBar);
  visit("sliderParent", sliderParent);
  visit("saveSliderPosition", saveSliderPosition);
  visit("fastLoading", fastLoading);
  visit("automaticTimeToChangeSlide", automaticTimeToChangeSlide);
  visit("sliding", sliding);
  visit("startSliderNumber", startSliderNumber);
  visit("movemetnCount", movemetnCount);
  visit("totalTimeSliding", totalTimeSliding);
  visit("showOnHandles", showOnHandles);
  visit("handleCanMoveSlider", handleCanMoveSlider);
  visit("HandlesList", HandlesList);
  visit("activeHandelSprite", activeHandelSprite);
  visit("disttActiveHandelSprite", disttActiveHandelSprite);
  visit("OnStartSliding", OnStartSliding);
  visit("OnUpdateSliding", OnUpdateSliding);
  visit("OnEndSliding", OnEndSliding);
  visit("OnSliderFirstSlide", OnSliderFirstSlide);
  visit("OnSliderLastSlide", OnSliderLastSlide);
  visit("slideEventClass", slideEventClass);
  visit("parentsofSlides", parentsofSlides);
  visit("objectsofSlides", objectsofSlides);
  visit("resetSpeedScaleFactor", resetSpeedScaleFactor);
  visit("reseting", reseting);
  visit("lockCameraOnSlider", lockCameraOnSlider);
  visit("cameraOffset", cameraOffset);
  visit("continueseModActive", continueseModActive);
  visit("premovingDirectionWasRight", premovingDirectionWasRight);
  visit("selectedCurrentValueOfSliding", selectedCurrentValueOfSliding);
}

template <class Visitor>
void SliderManager::VisitOptionFields(Visitor& visit) {
  visit("pauseAutomaticOnInput", pauseAutomaticOnInput);
  visit("automaticResumeDelay", automaticResumeDelay);
  visit("naturalSwipeDirection", naturalSwipeDirection);
  visit("swipeAlongMoveAxis", swipeAlongMoveAxis);
  visit("visiblePages", visiblePages);
  visit("pageWidths", pageWidths);
  visit("virtualPages", virtualPages);
  visit("virtualPageCount", virtualPageCount);
  visit("linkedSlider", linkedSlider);
  visit("dragFollow", dragFollow);
  visit("flingSpeed", flingSpeed);
  visit("flingPages", flingPages);
  visit("rubberBand", rubberBand);
}

}  // namespace Pagewheel
