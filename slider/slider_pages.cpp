// Page geometry and page sources: where each page stands (one page step apart, or centre to centre
// by page widths), and the window of live page objects that shows a page source of any length.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/world.h"
#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;

namespace Pagewheel {

namespace {

// The page step's direction; along x when the step has no length.
engine::Vector3 StepDirection(engine::Vector3 step) {
  const float length = step.magnitude();
  return length > 0 ? step / length : engine::Vector3{1, 0, 0};
}

// Visits the texts on the object itself and then goes down through its children, so texts at any
// depth are reached.
template <class Visit>
void ForEachText(engine::Transform& transform, const Visit& visit) {
  for (engine::Text* text : transform.gameObject().GetComponents<engine::Text>()) visit(*text);
  for (engine::Transform* child : transform.children()) ForEachText(*child, visit);
}

}  // namespace

// ---- Geometry ----

const std::vector<double>& SliderManager::WidthCentres() const {
  // Entry k + 1 is the centre of page k relative to page 0, for k from -1 to N: page -1 is the last
  // page standing before page 0 and page N is page 0 after the last, as a continuous wrap shows them.
  const int count = std::max(sliderPagesCount, 1);
  // The size check catches a changed page count by itself; changed widths of the same count need
  // the stale flag.
  if (!widthCentresStale_ && widthCentres_.size() == static_cast<std::size_t>(count) + 2) return widthCentres_;
  const double step = sliderMoveRange.magnitude();
  // A page with no width given, or one that is zero, negative or not finite, counts as one page
  // step wide.
  const auto width = [&](int page) {
    const std::size_t index = static_cast<std::size_t>(page);
    const float given = index < pageWidths.size() ? pageWidths[index] : 0.0f;
    return given > 0 && std::isfinite(given) ? static_cast<double>(given) : step;
  };
  widthCentres_.assign(static_cast<std::size_t>(count) + 2, 0.0);
  const double firstHalf = width(0) / 2;
  double edge = 0;
  for (int page = 0; page < count; ++page) {
    // The edge runs from page 0's near side, and taking off half of page 0 makes its centre zero.
    // Widths 100, 200, 100 give centres 0, 150 and 300.
    widthCentres_[static_cast<std::size_t>(page) + 1] = edge + width(page) / 2 - firstHalf;
    edge += width(page);
  }
  const double lastHalf = width(count - 1) / 2;
  // Page -1 is the last page, so its centre lies half of each end page before page 0. With widths
  // 100, 200, 100 the two outer entries become -100 and 400.
  widthCentres_.front() = -(lastHalf + firstHalf);
  widthCentres_.back() = widthCentres_[static_cast<std::size_t>(count)] + lastHalf + firstHalf;
  widthCentresStale_ = false;
  return widthCentres_;
}

// Offset of a page or slot from page 0 along the step direction. Without widths it is a plain
// multiple of the step; with widths it comes from the centre table.
engine::Vector3 SliderManager::PageOffset(int page) const {
  if (pageWidths.empty()) return sliderMoveRange * static_cast<float>(page);
  const std::vector<double>& centres = WidthCentres();
  const int last = static_cast<int>(centres.size()) - 2;
  const double step = sliderMoveRange.magnitude();
  double centre = 0;
  // The table covers -1 to N only, so slots further out go on in whole page steps. With outer
  // entries -100 and 400, N = 3 and a step of 100, slot -2 is at -200 and slot 5 at 600.
  if (page < -1) centre = centres.front() + (page + 1) * step;
  else if (page > last) centre = centres.back() + (page - last) * step;
  else centre = centres[static_cast<std::size_t>(page + 1)];
  return StepDirection(sliderMoveRange) * static_cast<float>(centre);
}

// Tells the slot from where the slider parent really stands, not from the selected page, so it
// gives the slot being passed during a move. The result may be -1 or N, the two slots a wrap uses.
int SliderManager::PageInView() const {
  const engine::Transform* parent = Parent();
  if (!parent) return currentSliderNumber;
  // The parent moves against the page direction, so the difference is taken from the start
  // position to make later pages positive.
  const engine::Vector3 travelled = sliderParentStartPosition - parent->position();
  const int lastSlot = std::max(sliderPagesCount, 1);
  if (pageWidths.empty()) {
    const float stepSquared = engine::Vector3::Dot(sliderMoveRange, sliderMoveRange);
    // Written as a negation so that a NaN step falls back to the current page as well as a zero
    // one.
    if (!(stepSquared > 0)) return currentSliderNumber;
    // Projecting on the step counts page steps: a travel of 260 with a step of 100 gives 2.6 and
    // rounds to slot 3.
    const float slot = std::round(engine::Vector3::Dot(travelled, sliderMoveRange) / stepSquared);
    return static_cast<int>(std::clamp(slot, -1.0f, static_cast<float>(lastSlot)));
  }
  const std::vector<double>& centres = WidthCentres();
  const double along = engine::Vector3::Dot(travelled, StepDirection(sliderMoveRange));
  const auto after = std::lower_bound(centres.begin(), centres.end(), along);
  std::ptrdiff_t index = after - centres.begin();
  // Picks the nearer of the two centres around the position; a tie goes to the later one. With
  // centres 0 and 150, a position of 70 gives page 0 and 75 gives page 1.
  if (after == centres.end() || (after != centres.begin() && along - *(after - 1) < *after - along)) --index;
  // Entry 0 of the table stands for page -1, hence the shift by one.
  return static_cast<int>(index) - 1;
}

int SliderManager::ViewPage() const { return ViewPageFor(currentSliderNumber); }

// On a linked slider showing several pages, keeps the view filled at the ends. With 10 pages and 5
// visible the result stays within 2 to 7, so page 0 is viewed from 2 and page 9 from 7.
int SliderManager::ViewPageFor(int page) const {
  if (!linkedMain_ || visiblePages <= 1) return page;
  const int half = (visiblePages - 1) / 2;
  // The inner max keeps the upper bound from falling below the lower one when there are fewer
  // pages than visible places; std::clamp requires that order.
  return std::clamp(page, half, std::max(half, sliderPagesCount - 1 - visiblePages / 2));
}

// Takes new widths at any time; an empty list goes back to even steps. Before start-up they are
// only stored, and afterwards the pages are laid out again at once.
void SliderManager::SetPageWidths(std::vector<float> widths) {
  pageWidths = std::move(widths);
  widthCentresStale_ = true;
  engine::Transform* parent = Parent();
  if (!parent || !started_) return;
  // Lay the pages out again from where the current page stands, and stand the current page where
  // page 0 stood at start-up.
  if (HasPageSource()) {
    // The slots and pages may stay the same while their positions change, so the entries are
    // dropped to force each one to be placed again.
    for (WindowEntry& entry : window_) entry.placed = false;
    windowStale_ = true;
  } else {
    const engine::Vector3 origin = parent->position();
    for (std::size_t i = 0; i < parentsofSlides.size(); ++i) {
      if (engine::Transform* wrapper = parentsofSlides[i].get())
        wrapper->SetPosition(origin + PageOffset(static_cast<int>(i)));
    }
  }
  // The wrappers were laid out from the parent's old position, so the parent moves only after them
  // and carries them along.
  parent->SetPosition(PageTarget(ViewPage()));
  if (HasPageSource()) UpdatePageWindow();
}

// ---- Page sources ----

int SliderManager::PageAtSlot(int slot) const {
  // Gives the page shown at a slot, or -1 for an empty one. After a wrap to the right with 5
  // pages, slot -1 shows page 4 and slot 4 stays empty, so no page appears twice. After a wrap to
  // the left, slot 5 shows page 0 and slot 0 is empty.
  const int count = sliderPagesCount;
  if (count <= 0) return -1;
  if (endSliderChangeType == EndPageChangeType::continuous && continueseModActive && count > 1) {
    if (premovingDirectionWasRight) {
      if (slot == -1) return count - 1;
      if (slot == count - 1) return -1;
    } else {
      if (slot == count) return 0;
      if (slot == 0) return -1;
    }
  }
  return slot >= 0 && slot < count ? slot : -1;
}

void SliderManager::SetPageSource(int count, PageFill fill) {
  if (!fill) {
    engine::Debug::LogError("Slider Error : SetPageSource was given no fill", this);
    return;
  }
  // Read before the new fill is stored, so that a first source can be told from a replacement.
  const bool hadSource = HasPageSource();
  pageFill_ = std::move(fill);
  // Before start-up the count is taken by the start hook; at run time the window is built now.
  if (!started_ && !hadSource) {
    virtualPageCount = std::max(count, 0);
    return;
  }
  // Only a first source builds the window. A replacement keeps the objects, and SetPageCount has
  // them filled again by the new fill.
  if (!hadSource) BuildPageWindow();
  SetPageCount(count);
}

// Changes the length of the page source; a negative count becomes 0. Before start-up only the
// number is kept. At run time all entries are dropped, so the pages in the window are filled
// afresh even when the count is unchanged.
void SliderManager::SetPageCount(int count) {
  if (!HasPageSource()) {
    engine::Debug::LogError("Slider Error : SetPageCount needs a page source (SetPageSource)", this);
    return;
  }
  count = std::max(count, 0);
  virtualPageCount = count;
  if (!started_) return;
  const int before = sliderPagesCount;
  sliderPagesCount = count;
  widthCentresStale_ = true;
  // Warns only on the drop from two or more pages, so repeated calls with a small count do not
  // repeat the message.
  if (count < 2 && before >= 2) {
    engine::Debug::LogWarning(count == 0 ? "Slider Warning : the page source has no pages; the slider is empty"
                                         : "Slider Warning : the page source has one page; the slider shows it and does not page",
                              this);
  }
  // A wrap in progress belongs to the old count.
  continueseModActive = false;
  for (WindowEntry& entry : window_) entry.placed = false;
  windowStale_ = true;
  if (count == 0) {
    currentSliderNumber = 0;
    CheckShowOnText();
    // With no pages PageAtSlot gives -1 for every slot, so this pass hides the wrappers.
    UpdatePageWindow();
    return;
  }
  CheckSliderArrows();
  if (currentSliderNumber >= count) {
    // The current page no longer exists, so the slider moves to the last one: going from 10 pages
    // to 6 while on page 8 leaves previous 8 and current 5. MoveSlider then updates the text and
    // the window itself.
    preSliderNumber = currentSliderNumber;
    currentSliderNumber = count - 1;
    MoveSlider();
    return;
  }
  CheckShowOnText();
  UpdatePageWindow();
}

// Runs the fill again for the pages now in the window, without moving them. Other pages need
// nothing, as they are filled when they enter it.
void SliderManager::RefreshPages() {
  for (std::size_t i = 0; i < window_.size(); ++i) {
    if (window_[i].placed && window_[i].page >= 0) FillPage(i);
  }
}

void SliderManager::BuildPageWindow() {
  engine::Transform* parent = Parent();
  if (!parent) return;
  // One spare on each side of the visible pages lets a neighbour be ready before it comes into
  // view: 3 visible pages need 5 objects.
  const int wanted = std::max(visiblePages, 1) + 2;
  int have = static_cast<int>(parentsofSlides.size());
  for (const engine::Transform* child : parent->children()) {
    const TransformHandle handle(*child);
    // Children not yet wrapped count as pages too, so new objects are made only for the shortfall.
    // Those about to be destroyed are left out.
    if (!child->gameObject().destroyRequested() &&
        std::find(parentsofSlides.begin(), parentsofSlides.end(), handle) == parentsofSlides.end())
      ++have;
  }
  for (; have < wanted; ++have) engine::CreateGameObject("Page").transform().SetParent(parent, false);
  WrapPages();
  // Entry i belongs to wrapper i and page object i, so the window must be sized again whenever the
  // wrappers are rebuilt.
  window_.assign(parentsofSlides.size(), WindowEntry{});
  windowStale_ = true;
  textTemplates_.clear();
  for (const TransformHandle& page : objectsofSlides) {
    // The texts are saved before the first fill, because filling overwrites them and the "{n}"
    // marks would be lost.
    if (engine::Transform* transform = page.get())
      ForEachText(*transform, [&](engine::Text& text) { textTemplates_.emplace_back(&text, text.text); });
  }
}

// Shares the few page objects among the slots around the view. Entries that still show the right
// page at the right slot are kept untouched; the others are moved, shown or hidden, and filled
// again.
void SliderManager::UpdatePageWindow() {
  engine::Transform* parent = Parent();
  if (!parent || !HasPageSource()) return;
  const int entries = static_cast<int>(std::min(window_.size(), parentsofSlides.size()));
  // The slots in view and one on each side, taken round the slot the slider parent is nearest.
  const int visible = std::max(visiblePages, 1);
  // With 3 visible pages and slot 4 in view this gives 2, and 5 entries then cover slots 2 to 6.
  const int first = PageInView() - (visible - 1) / 2 - 1;
  const WindowLayout layout{first, sliderPagesCount, endSliderChangeType, continueseModActive, premovingDirectionWasRight};
  // Makes repeated calls cheap while the view stays near one slot. The wrap flags are part of the
  // comparison because they change which page a slot shows.
  if (!windowStale_ && layout == windowLayout_) return;
  windowLayout_ = layout;
  windowStale_ = false;
  const int last = first + std::max(entries, visible + 2) - 1;
  const auto wanted = [&](const WindowEntry& entry) {
    // The page is compared as well as the slot, since a wrap or a new count can give the same slot
    // another page.
    return entry.placed && entry.slot >= first && entry.slot <= last && entry.page == PageAtSlot(entry.slot);
  };
  int free = 0;
  for (int slot = first; slot <= last; ++slot) {
    bool shown = false;
    for (int i = 0; i < entries && !shown; ++i) shown = wanted(window_[i]) && window_[i].slot == slot;
    if (shown) continue;
    while (free < entries && wanted(window_[free])) ++free;
    if (free == entries) break;
    WindowEntry& entry = window_[free];
    entry = {slot, PageAtSlot(slot), true};
    engine::Transform* wrapper = parentsofSlides[free].get();
    if (!wrapper) continue;
    // Placing it once is enough, as the wrapper then travels with its parent.
    wrapper->SetPosition(parent->position() + PageOffset(slot));
    // An empty slot keeps its entry, but hidden. With disableInActiveSlides only the current page
    // is shown.
    const bool active = entry.page >= 0 && (!disableInActiveSlides || entry.page == currentSliderNumber);
    wrapper->gameObject().SetActive(active);
    if (entry.page >= 0) FillPage(static_cast<std::size_t>(free));
  }
  // Entries the window moved away from show nothing until they are needed again.
  for (int i = 0; i < entries; ++i) {
    if (!window_[i].placed || wanted(window_[i])) continue;
    window_[i].placed = false;
    if (engine::Transform* wrapper = parentsofSlides[i].get()) wrapper->gameObject().SetActive(false);
  }
}

// The fill may draw the current page differently, so the page that loses the mark and the one that
// gains it are filled again. Either may be outside the window, in which case it is filled on
// entry.
void SliderManager::RefreshCurrentMark() {
  if (markedPage_ == currentSliderNumber) return;
  const int unmarked = std::exchange(markedPage_, currentSliderNumber);
  for (std::size_t i = 0; i < window_.size(); ++i) {
    if (window_[i].placed && window_[i].page >= 0 && (window_[i].page == unmarked || window_[i].page == currentSliderNumber))
      FillPage(i);
  }
}

// Takes a place in the window, not a page number. Callers pass only entries that hold a real page,
// so the fill never gets -1 from here.
void SliderManager::FillPage(std::size_t windowIndex) {
  if (windowIndex >= objectsofSlides.size()) return;
  if (engine::Transform* page = objectsofSlides[windowIndex].get()) pageFill_(window_[windowIndex].page, page->gameObject());
}

// Without a page source the page number is the index of its wrapper. With one, the window is
// searched, and the result is null for a page that has no entry at the moment.
engine::Transform* SliderManager::WrapperOf(int page) const {
  if (!HasPageSource()) {
    return page >= 0 && page < static_cast<int>(parentsofSlides.size()) ? parentsofSlides[page].get() : nullptr;
  }
  if (page < 0) return nullptr;
  for (std::size_t i = 0; i < window_.size() && i < parentsofSlides.size(); ++i) {
    // An entry that was dropped keeps its old page number, so the placed flag has to be checked
    // too.
    if (window_[i].placed && window_[i].page == page) return parentsofSlides[i].get();
  }
  return nullptr;
}

engine::GameObject* SliderManager::PageObjectOf(int page) const {
  if (!HasPageSource()) {
    const bool listed = page >= 0 && page < static_cast<int>(objectsofSlides.size());
    engine::Transform* transform = listed ? objectsofSlides[page].get() : nullptr;
    return transform ? &transform->gameObject() : nullptr;
  }
  for (std::size_t i = 0; i < window_.size() && i < objectsofSlides.size(); ++i) {
    if (!window_[i].placed || window_[i].page != page) continue;
    if (engine::Transform* transform = objectsofSlides[i].get()) return &transform->gameObject();
  }
  return nullptr;
}

// Returns true when the operation must not go on, having logged the reason; the caller is expected
// to stop then.
bool SliderManager::RefusedForPageSource(std::string_view operation) {
  if (!HasPageSource()) return false;
  engine::Debug::LogError("Slider Error : " + std::string(operation) +
                              " does not work on a slider with a page source; change its count with SetPageCount",
                          this);
  return true;
}

// Fills a page from the texts saved in BuildPageWindow. It starts from the saved string each time,
// so an object can serve one page after another. Pages count from 0 but are shown from 1: page 4
// turns "Page {n}" into "Page 5".
void SliderManager::FillFromSceneTemplate(int page, engine::GameObject& pageObject) {
  const std::string number = std::to_string(page + 1);
  ForEachText(pageObject.transform(), [&](engine::Text& text) {
    const engine::Ref<engine::Text> handle(&text);
    for (const auto& [templateText, templateString] : textTemplates_) {
      // A text that was not there when the templates were saved matches nothing and keeps its
      // content.
      if (!(templateText == handle)) continue;
      std::string filled = templateString;
      // The search goes on behind the inserted number, so each mark is replaced once and the loop
      // ends.
      for (std::size_t at = filled.find("{n}"); at != std::string::npos; at = filled.find("{n}", at + number.size()))
        filled.replace(at, 3, number);
      text.text = std::move(filled);
      break;
    }
  });
  // An object named "Current" in the page shows on the current page only.
  for (engine::Transform* child : pageObject.transform().children()) {
    // Only direct children are looked at. This stays right after a move because RefreshCurrentMark
    // fills both the old and the new current page again.
    if (child->gameObject().name() == "Current") child->gameObject().SetActive(page == currentSliderNumber);
  }
}

}  // namespace Pagewheel
