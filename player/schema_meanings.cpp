// What each scene-file field means, in a sentence, for the generated reference. Types and defaults
// come from the components themselves; only the meaning is written here. An entry with an empty
// field is the component's (or enumeration's) own one-line summary.
#include "player/schema_meanings.h"

namespace player::detail {

namespace {

// Keeps the hand-written sentences of the scene-file reference in one constant table and gives two
// ways to read it: the whole table as a view, or one entry found by its owner and field. The pair
// of names is the key, so a field name such as `OnStartSliding` can stand under both
// `SliderManager` and `SlideEventClass` with different sentences. Keys are compared letter by
// letter, so odd spellings such as `disttActiveHandelSprite` are part of the key and can't be
// tidied here alone. Both functions hand out references into this array, not copies, and nothing
// changes it at run time.
const SchemaMeaning kMeanings[] = {
    // ---- Engine components ----
    {"Camera", "", "What the renderer looks through, along its object's +Z axis. The first active camera draws."},
    {"Camera", "orthographic", "Orthographic (true) or perspective (false) projection."},
    {"Camera", "orthographicSize", "Orthographic cameras: half the view's height, in world units."},
    {"Camera", "fieldOfView", "Perspective cameras: the vertical field of view, in degrees."},
    {"Camera", "nearClipPlane", "Nearest distance drawn, in world units."},
    {"Camera", "farClipPlane", "Farthest distance drawn, in world units."},
    {"Camera", "backgroundColor", "Colour the frame is cleared to."},

    {"Canvas", "", "Marks the root of a screen-space UI: its rectangle is the screen, one unit per pixel, "
                   "lower-left corner at the origin. UI objects (those with a \"rect\") go under it."},

    {"Image", "", "A UI picture, drawn in its object's rectangle. A slider's arrows, page buttons and handles are images."},
    {"Image", "sprite", "The picture; null draws a plain rectangle of `color`."},
    {"Image", "color", "Tint multiplied with the picture."},
    {"Image", "raycastTarget", "Whether pointer presses stop at this picture (and reach a button on it)."},

    {"ClipRect", "", "Clips the drawing of its UI object's children, and theirs, to the object's rectangle (a "
                     "viewport pages slide through); pointer presses are not clipped."},

    {"Button", "", "Makes a UI object clickable: a pointer press and release over its rectangle is a click."},
    {"Button", "interactable", "Whether clicks are taken."},
    {"Button", "onClick", "Raised on each click."},

    {"Scrollbar", "", "A UI scrollbar with a value from 0 to 1, changed by dragging the pointer along it."},
    {"Scrollbar", "direction", "Which end of the bar is 0."},
    {"Scrollbar", "size", "The handle's length as a fraction of the bar, 0 to 1."},
    {"Scrollbar", "numberOfSteps", "0 or 1: any value; more: the value snaps to this many evenly spaced steps."},
    {"Scrollbar", "interactable", "Whether the pointer can drag it."},
    {"Scrollbar", "value", "The starting value, 0 to 1 (snapped to the steps)."},
    {"Scrollbar", "onValueChanged", "Raised with the new value each time it changes; a listener without an argument receives it."},

    {"Text", "", "A UI text label, laid out with pango in DejaVu Sans."},
    {"Text", "text", "What it says. A slider's page-number text is written here."},
    {"Text", "fontSize", "Font size in screen pixels."},
    {"Text", "color", "Colour of the letters."},
    {"Text", "alignment", "Horizontal alignment in the rectangle."},

    {"SpriteRenderer", "", "A picture in the world (not the UI), centred on its object and seen by the camera."},
    {"SpriteRenderer", "sprite", "The picture; null draws a plain rectangle of `color`."},
    {"SpriteRenderer", "color", "Tint multiplied with the picture."},
    {"SpriteRenderer", "size", "Width and height in world units (before the object's scale)."},
    {"SpriteRenderer", "sortingOrder", "Drawing order among sprites: higher is drawn later, on top."},

    {"Rigidbody", "", "A rigid body: an object that has one advances its tweens in physics steps (every 0.02 s) instead of frames."},
    {"Rigidbody", "isKinematic", "Moved only by code and tweens, never by forces."},
    {"Rigidbody", "useGravity", "Accepted and kept; the engine applies no forces."},

    // ---- The player's own helper ----
    {"KeyTrigger", "", "Raises `onTyped` when a given character is typed, so a scene can bind a key to any method by name."},
    {"KeyTrigger", "key", "The character, one letter; letter case counts. Empty: never raised."},
    {"KeyTrigger", "onTyped", "Raised at most once per frame when the character is among those typed in it."},

    // ---- Start-up hooks ----
    {"AdsStartup", "", "Initialises the shared ads service once, when the component starts."},
    {"HashTableSortKeysfromValues", "", "An empty behaviour the game's scene data refers to; it does nothing."},

    // ---- The slider ----
    {"SliderManager", "", "The paged slider: wraps each child of `sliderParent` in a page wrapper, lays the pages out "
                          "`sliderMoveRange` apart and moves the slider parent page by page. See [slider.md](slider.md)."},
    {"SliderManager", "dontDestroyOnLoadFlag", "Keep the slider's object and the slider parent alive when another scene is loaded."},
    {"SliderManager", "dontDestroyOnLoadCameraFlag", "With `dontDestroyOnLoadFlag`, keep the camera `cam` alive too."},
    {"SliderManager", "movementType", "Easing curve of a page move; `Immediate` places the slider parent at once, with no move events."},
    {"SliderManager", "endSliderChangeType", "What a single step past the first or last page does: wrap round, stay, or run back."},
    {"SliderManager", "controlType", "Which control pages the slider (swipes and handles work with every control)."},
    {"SliderManager", "cameraType", "Projection given to `cam` at start-up."},
    {"SliderManager", "showOnTextTypes", "Format of the page-number text written into `showPageNumberText`."},
    {"SliderManager", "automaticType", "Paging rule of the `Automatically` control."},
    {"SliderManager", "animationSelection", "Slide effect played on the pages (punches and short additive moves; `None` plays nothing)."},
    {"SliderManager", "preAnimationSelection", "Accepted and kept; nothing reads it."},
    {"SliderManager", "afterAnimationSelection", "Accepted and kept; nothing reads it."},
    {"SliderManager", "animationType", "Easing curve of the additive slide effects (punches use their own curve)."},
    {"SliderManager", "animationDirection", "Size of the slide effect: degrees, scale units or world units per axis."},
    {"SliderManager", "animationTime", "Whether slide effects run on every page all the time, or once on each page arrival."},
    {"SliderManager", "animationAlwaysTimeFormat", "Repetition of the always-running effects."},
    {"SliderManager", "alwaysanimationTimeDelay", "Seconds waited before each run of a slide effect."},
    {"SliderManager", "animationEffectSpeed", "Speed of the additive slide effects: they last the length of `animationDirection` divided by this, in seconds."},
    {"SliderManager", "cam", "The camera the slider sets up and, with `lockCameraOnSlider`, holds on the current page."},
    {"SliderManager", "ignoreTimeScale", "Accepted and kept; nothing reads it."},
    {"SliderManager", "delay", "Seconds waited before each page move starts."},
    {"SliderManager", "speed", "Page speed. At start-up it becomes world units per second: the world's nominal frame time (1/60 s) × speed × "
                               "(|x| + |y| + |z| of the page step); 50 with a step of 15 makes a one-page move last 1.2 s at any frame rate."},
    {"SliderManager", "disableInActiveSlides", "Keep only the current page's wrapper active; the arriving page shows during the move."},
    {"SliderManager", "positiveArrowObject", "The forward arrow (`Arrows` control); a click steps forward."},
    {"SliderManager", "negativeArrowObject", "The backward arrow (`Arrows` control); a click steps back."},
    {"SliderManager", "positiveKey", "The typed character that steps forward (`KeyBoard` control); letter case counts."},
    {"SliderManager", "negativeKey", "The typed character that steps back (`KeyBoard` control)."},
    {"SliderManager", "buttonList", "Page buttons (`Buttons` control): a click on entry i moves to page i."},
    {"SliderManager", "sliderMoveRange", "The page step: where page i stands relative to page 0, divided by i, in world units."},
    {"SliderManager", "swipeEnabled", "Quick horizontal swipes step the slider, whatever the control."},
    {"SliderManager", "dragDistanceNeed", "Horizontal pointer travel, in screen pixels, that a swipe must exceed."},
    {"SliderManager", "sliderMoveTimeNeed", "A swipe's press must last less than this many seconds."},
    {"SliderManager", "currentSliderNumber", "The current page, counted from 0 (page texts count from 1). Set at start-up from "
                                             "`startSliderNumber` or the saved page."},
    {"SliderManager", "preSliderNumber", "The page before the last change; -1 or the page count after a step past an end."},
    {"SliderManager", "sliderPagesCount", "The number of pages; set at start-up from the slider parent's children."},
    {"SliderManager", "showPageNumberText", "The label the page-number text is written into; null writes none."},
    {"SliderManager", "scrollBar", "The scrollbar that selects the page (`Scroll` control): value v picks page v × (pages − 1), rounded down."},
    {"SliderManager", "sliderParent", "The object whose children are the pages. It needs at least two children."},
    {"SliderManager", "saveSliderPosition", "Remember the current page between runs (in the preferences file)."},
    {"SliderManager", "fastLoading", "Show a remembered page at once instead of moving to it."},
    {"SliderManager", "automaticTimeToChangeSlide", "Shortest (x) and longest (y) wait, in seconds, between automatic page changes; "
                                                    "each wait is drawn at random between them."},
    {"SliderManager", "sliding", "Run-time state: a page move has started and not yet ended."},
    {"SliderManager", "startSliderNumber", "The page shown at start-up when no remembered page is used, counted from 0."},
    {"SliderManager", "movemetnCount", "Run-time state: page moves requested so far."},
    {"SliderManager", "totalTimeSliding", "Run-time state: seconds spent moving so far."},
    {"SliderManager", "showOnHandles", "Show the handles: the current page's handle gets `activeHandelSprite`, the others "
                                       "`disttActiveHandelSprite`."},
    {"SliderManager", "handleCanMoveSlider", "Handles also act as page buttons: a click on handle i moves to page i."},
    {"SliderManager", "HandlesList", "The handles; handle i stands for page i."},
    {"SliderManager", "activeHandelSprite", "Picture of the current page's handle."},
    {"SliderManager", "disttActiveHandelSprite", "Picture of every other handle."},
    {"SliderManager", "OnStartSliding", "Raised when a page move starts (after `delay`)."},
    {"SliderManager", "OnUpdateSliding", "Raised after every step of a page move."},
    {"SliderManager", "OnEndSliding", "Raised when a page move ends."},
    {"SliderManager", "OnSliderFirstSlide", "Raised when a move ends on the first page."},
    {"SliderManager", "OnSliderLastSlide", "Raised when a move ends on the last page."},
    {"SliderManager", "slideEventClass", "Per-page events: entry i is raised for moves towards page i; null entries and a "
                                         "shorter list are allowed."},
    {"SliderManager", "parentsofSlides", "Run-time state: the page wrappers, in page order."},
    {"SliderManager", "objectsofSlides", "Run-time state: each page's own object, in page order."},
    {"SliderManager", "resetSpeedScaleFactor", "`Reset` end mode: factor on the page speed for the run back to the other end."},
    {"SliderManager", "reseting", "Run-time state: the reset speed is in force."},
    {"SliderManager", "lockCameraOnSlider", "Hold `cam` at the start position + `cameraOffset` every frame, on the current page."},
    {"SliderManager", "cameraOffset", "Camera position relative to the start position, with `lockCameraOnSlider`."},
    {"SliderManager", "continueseModActive", "Run-time state: a wrap of the `continuous` end mode has moved a page out of its slot."},
    {"SliderManager", "premovingDirectionWasRight", "Run-time state: the last single step went forward."},
    {"SliderManager", "selectedCurrentValueOfSliding", "Move progress, 0 to 1, at which the once-per-arrival effect starts; "
                                                       "1 is on arrival."},
    {"SliderManager", "pauseAutomaticOnInput", "Input to the slider (pointer, keys, pad, paging calls) stops the automatic count; "
                                               "a fresh wait is drawn once the user's move ends. The count also holds while the "
                                               "window has no focus."},
    {"SliderManager", "automaticResumeDelay", "With `pauseAutomaticOnInput`: seconds of quiet after the user's move before the "
                                              "fresh wait starts; 0 starts it at once."},
    {"SliderManager", "naturalSwipeDirection", "Swipes follow the finger: a drag against the page step (left, for pages laid "
                                               "out rightwards) steps forward."},
    {"SliderManager", "swipeAlongMoveAxis", "Swipes are measured along the page step's screen axis (vertical for a step of "
                                            "(0, 15, 0)) instead of along x."},
    {"SliderManager", "visiblePages", "How many pages show at once: a page source keeps this many page objects and one on "
                                      "each side; a linked slider keeps its current page centred among them where it can."},
    {"SliderManager", "pageWidths", "Widths of the pages along the page step; page i's centre stands at the sum of the widths "
                                    "before it plus half its own. Missing or empty entries are one page step wide."},
    {"SliderManager", "virtualPages", "Page through `virtualPageCount` pages with only `visiblePages` + 2 page objects: the "
                                      "slider parent's children, reused as the pages move; \"{n}\" in their texts becomes the "
                                      "page number, and a child named \"Current\" shows on the current page only."},
    {"SliderManager", "virtualPageCount", "With `virtualPages`: the number of pages; 0 is an empty slider, 1 a page that does "
                                          "not page."},
    {"SliderManager", "linkedSlider", "The slider this one follows: it shows that slider's page, and a tap on one of its pages "
                                      "(or a step of its own) pages that slider."},
    {"SliderManager", "dragFollow", "Drag mode: the pages follow the pointer while it is pressed, a release settles them by a "
                                    "spring from its speed, and every page move is a spring. Off: the swipe rule above."},
    {"SliderManager", "flingSpeed", "Drag mode: screen pixels a second above which a release pages on in the flick's direction."},
    {"SliderManager", "flingPages", "Drag mode: a fling pages on as far as a friction glide from its speed reaches, not by one page."},
    {"SliderManager", "rubberBand", "Drag mode: how much the pages give past the first or last page, 0 (not at all) to 1."},

    {"SlideEventClass", "", "The events of one page, an entry of `slideEventClass`."},
    {"SlideEventClass", "OnStartSliding", "Raised when a move towards this page starts."},
    {"SlideEventClass", "OnUpdateSliding", "Raised on every step of such a move."},
    {"SlideEventClass", "OnEndSliding", "Raised when such a move ends."},

    // ---- The object's "rect" ----
    {"rect", "anchorMin", "Lower-left anchor, as a fraction of the parent's rectangle (0 to 1 per axis)."},
    {"rect", "anchorMax", "Upper-right anchor; equal anchors pin a point, different ones stretch with the parent."},
    {"rect", "pivot", "The point of the rectangle that `anchoredPosition` places, as a fraction of its size."},
    {"rect", "sizeDelta", "Size in pixels beyond the anchors' span (the plain size when the anchors are equal)."},
    {"rect", "anchoredPosition", "Where the pivot stands relative to the anchors, in pixels, y up."},
    {"rect", "offsetMin", "Lower-left corner relative to the lower-left anchor; given after the size, it wins over it."},
    {"rect", "offsetMax", "Upper-right corner relative to the upper-right anchor; a stretched element takes its margins from "
                          "the two offsets."},

    // ---- Enumerations ----
    {"MovementType", "", "Easing of a page move: `Immediate` or a curve name ([the curves](easing.png))."},
    {"EndPageChangeType", "", "`continuous` wraps round seamlessly, `LockAtTheEnd` stays on the end page, `Reset` runs back "
                              "to the other end at `resetSpeedScaleFactor` times the speed."},
    {"ControlType", "", "`Automatically` pages on a timer, `KeyBoard` by typed keys, `Arrows` by two arrows, `Buttons` by one "
                        "button per page, `Scroll` by a scrollbar, `No_Controllers` by none of these."},
    {"CameraType", "", "Projection given to the slider's camera."},
    {"ShowOnTextTypes", "", "Page-number formats, for page 3 of 4: `Type1` \"3 of 4\", `Type2` \"3 / 4\", `Type3` \"3\", "
                            "`Type4` \"75 %\", `Type5` \"Three\", `Type6` \"Three of Four\"."},
    {"AutomaticType", "", "`Increase` steps forward, `Deacrease` back, `Ping_Pong` forward to the end and back, `Random` "
                          "jumps to a page drawn at random (perhaps the same one)."},
    {"animationSelection", "", "The slide effect. Values 1 to 6 play an effect; `None` and values 7 to 12 play nothing."},
    {"AnimationType", "", "Easing of the additive slide effects: the curve names ([the curves](easing.png))."},
    {"animationTime", "", "`Always`: every page plays the effect without end; `Specified`: the arriving page plays it once."},
    {"animationAlwaysTimeFormat", "", "`loop` starts each run from the start again; `pingPong` runs back and forth."},
    {"ScrollbarDirection", "", "The end of a scrollbar that stands for 0."},
    {"TextAlignment", "", "Horizontal alignment of a text label."},
};

}  // namespace

// The array converts to a span that carries its address and its length, so an entry added to or
// removed from the table is counted without a number to update anywhere. The span owns nothing and
// copies nothing; it stays valid for the whole run because the array has static storage. Walking
// it gives the entries in the order they are written above, summaries with an empty field mixed in
// among the field entries, so a caller that wants only fields has to skip those whose field is
// empty.
std::span<const SchemaMeaning> SchemaMeanings() { return kMeanings; }

// Looks up one entry by its exact owner and field; both must match, including letter case. An
// empty field is an ordinary key here, not a wildcard: ("Image", "") gives the summary of `Image`,
// while ("Image", "color") gives the tint sentence, and neither stands in for the other. The
// result points into the static table, so it stays valid after the call, must not be freed, and is
// the same pointer each time for the same pair. The two arguments are only read during the call
// and are not kept.
const SchemaMeaning* FindSchemaMeaning(std::string_view owner, std::string_view field) {
  // A plain scan from the top, so the table needs no sort order and can stay grouped by subject.
  // The first match wins: a second entry with the same pair would never be found here, though it
  // would still appear in the span. Comparing the owner as well matters where names repeat:
  // ("animationSelection", "") passes the `SliderManager` entry whose field is
  // `animationSelection`, since its owner differs, and stops at the enumeration's own entry near
  // the end. The loop variable has to be a reference, because the address returned must be the
  // array element's, not that of a copy that dies with the loop.
  for (const SchemaMeaning& meaning : kMeanings)
    if (meaning.owner == owner && meaning.field == field) return &meaning;
  // Null is the normal answer for a pair with nothing written down, so callers must test it before
  // reading the entry. There is no fallback to the owner's summary or to a like-named field
  // elsewhere: ("Image", "size") gives null although `SpriteRenderer` and `Scrollbar` both have a
  // `size`, and ("camera", "fieldOfView") gives null because of the small c. The same holds for
  // ("rect", ""), as the table describes the fields of `rect` but has no summary for it.
  return nullptr;
}

}  // namespace player::detail
