// Page indicators: the page-number text in its six formats, the handle pictures, the arrows at
// the ends and the visibility of the pages.
#include <charconv>
#include <string>

#include "platform/compat/charconv.h"
#include "slider/slider_manager.h"
#include "words/slider_utility.h"

namespace engine = pagewheel::engine;

namespace Pagewheel {

namespace {

std::string Words(int number) { return sliderUtility::SliderUtility::ConvertWholeNumber(std::to_string(number)); }

// At most six significant digits with trailing zeros dropped, and a point whatever the locale:
// 3 / 5 * 100 in single precision is 60.000004, which a reader wants to see as 60.
std::string PercentText(float value) {
  char buffer[64];
  const auto result = pagewheel::compat::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

}  // namespace

void SliderManager::CheckShowOnText() {
  engine::Text* label = showPageNumberText.get();
  if (!label) return;
  const int page = currentSliderNumber + 1;
  const int count = sliderPagesCount;
  // An empty page source has no page to number.
  if (count == 0 && HasPageSource()) {
    label->text.clear();
    return;
  }
  switch (showOnTextTypes) {
    case ShowOnTextTypes::Type1:
      label->text = std::to_string(page) + " of " + std::to_string(count);
      break;
    case ShowOnTextTypes::Type2:
      label->text = std::to_string(page) + " / " + std::to_string(count);
      break;
    case ShowOnTextTypes::Type3:
      label->text = std::to_string(page);
      break;
    case ShowOnTextTypes::Type4: {
      // A slider without pages (before start-up) shows 0 rather than dividing by zero.
      const float percent =
          count > 0 ? static_cast<float>(page) / static_cast<float>(count) * 100.0f : 0.0f;
      label->text = PercentText(percent) + " %";
      break;
    }
    case ShowOnTextTypes::Type5:
      label->text = Words(page);
      break;
    case ShowOnTextTypes::Type6:
      label->text = Words(page) + " of " + Words(count);
      break;
  }
}

void SliderManager::CheckSliderHandles() {
  if (!showOnHandles) return;
  for (std::size_t i = 0; i < HandlesList.size(); ++i) {
    engine::Image* handle = HandlesList[i].get();
    if (!handle) continue;
    handle->sprite = static_cast<int>(i) == currentSliderNumber ? activeHandelSprite : disttActiveHandelSprite;
  }
}

void SliderManager::CheckSliderArrows() {
  if (controlType != ControlType::Arrows) return;
  if (engine::Image* backward = negativeArrowObject.get()) backward->gameObject().SetActive(currentSliderNumber != 0);
  if (engine::Image* forward = positiveArrowObject.get()) {
    forward->gameObject().SetActive(currentSliderNumber != sliderPagesCount - 1);
  }
}

void SliderManager::CheckToDisableOutsidePages() {
  const engine::Transform* parent = Parent();
  if (!parent) return;
  if (HasPageSource()) {
    for (std::size_t i = 0; i < window_.size() && i < parentsofSlides.size(); ++i) {
      const bool current = window_[i].placed && window_[i].page == currentSliderNumber;
      if (engine::Transform* wrapper = parentsofSlides[i].get()) wrapper->gameObject().SetActive(current);
    }
    return;
  }
  const int count = std::min(parent->childCount(), static_cast<int>(parentsofSlides.size()));
  for (int i = 0; i < count; ++i) {
    if (engine::Transform* wrapper = parentsofSlides[i].get()) wrapper->gameObject().SetActive(i == currentSliderNumber);
  }
}

}  // namespace Pagewheel
