// Slider start-up: checking the configuration, rescaling the page speed, wrapping and laying out
// the pages, connecting the on-screen controls and choosing the first page.
#include <cmath>
#include <functional>

#include "platform/engine/world.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace Pagewheel {

namespace {

// Copies the six rectangle layout values, always in this order.
void CopyRectLayout(const engine::RectTransform& from, engine::RectTransform& to) {
  to.SetAnchorMin(from.anchorMin());
  to.SetAnchorMax(from.anchorMax());
  to.SetAnchoredPosition(from.anchoredPosition());
  to.SetSizeDelta(from.sizeDelta());
  to.SetOffsetMin(from.offsetMin());
  to.SetOffsetMax(from.offsetMax());
}

// A transform whose object is destroyed or marked for destruction at the end of the frame: it
// still answers calls until then, but it is no page and no wrapper any more.
bool Gone(const engine::Transform* transform) { return !transform || transform->gameObject().destroyRequested(); }

template <class T>
bool Contains(const std::vector<TransformHandle>& list, const T& handle) {
  for (const TransformHandle& entry : list) {
    if (entry == handle) return true;
  }
  return false;
}

}  // namespace

void SliderManager::Start() {
  engine::Transform* parent = Parent();
  if (virtualPages && !HasPageSource()) {
    pageFill_ = [this](int page, engine::GameObject& pageObject) { FillFromSceneTemplate(page, pageObject); };
  }
  // A page source needs no pages of its own; real pages need at least two.
  if (!parent || (!HasPageSource() && LiveChildCount(*parent) < 2)) {
    engine::Debug::LogError("Slider Error : Please Assing a parent to the slider", this);
    SetEnabled(false);
    return;
  }
  engine::Camera* camera = cam.get();
  if (dontDestroyOnLoadFlag) {
    engine::DontDestroyOnLoad(gameObject());
    engine::DontDestroyOnLoad(parent->gameObject());
    if (camera && dontDestroyOnLoadCameraFlag) engine::DontDestroyOnLoad(camera->gameObject());
  }
  sliderPagesCount = HasPageSource() ? std::max(virtualPageCount, 0) : LiveChildCount(*parent);
  sliderParentStartPosition = parent->position();
  widthCentresStale_ = true;
  if (HasPageSource() && sliderPagesCount < 2) {
    engine::Debug::LogWarning(sliderPagesCount == 0
                                  ? "Slider Warning : the page source has no pages; the slider is empty"
                                  : "Slider Warning : the page source has one page; the slider shows it and does not page",
                              this);
  }

  // The configured speed is per frame and per unit of page step; turn it into world units per
  // second by the world's nominal frame time, not this frame's length, so that a page takes the
  // same seconds at any frame rate and whatever the length of the frame the slider starts in.
  const float stepLength = std::fabs(sliderMoveRange.x) + std::fabs(sliderMoveRange.y) + std::fabs(sliderMoveRange.z);
  float nominalFrame = gameObject().world().clock().nominalDeltaTime;
  // A nominal frame time of no length (or none at all) would stop or reverse every page move.
  if (!(nominalFrame > 0.0f) || !std::isfinite(nominalFrame)) {
    engine::Debug::LogWarning(
        "Slider Warning : the world's nominal frame time is not a positive number of seconds; the page speed uses 1/60 s",
        this);
    nominalFrame = 1.0f / 60.0f;
  }
  speed = nominalFrame * (speed * stepLength);
  tempPreResetSpeed = speed;

  if (!parent->gameObject().GetComponent<engine::RectTransform>()) {
    for (engine::Transform* child : parent->children()) {
      if (child->gameObject().GetComponent<engine::RectTransform>()) {
        engine::Debug::LogWarning(
            "Slider Warning : the slider parent has no rectangle transform, so its UI pages keep their own "
            "rectangle layout values",
            this);
        break;
      }
    }
  }
  if (HasPageSource()) {
    // The window places its pages itself, round the page in view.
    CheckChildsParents();
  } else {
    LayOutChildren();
    CheckChildsParents();
    LayOutChildren();
  }

  if (disableInActiveSlides) CheckToDisableOutsidePages();
  if (camera) camera->orthographic = cameraType == CameraType::Orthographic_2D;
  if (lockCameraOnSlider && !camera) {
    engine::Debug::LogWarning("Slider Warning : lockCameraOnSlider is set but no camera is assigned; the camera is not held",
                              this);
  }

  switch (controlType) {
    case ControlType::KeyBoard:
      if (positiveKey.empty() || negativeKey.empty()) {
        engine::Debug::LogError(" #Slider Error# :Please add two keyboard key for slider controllers !", this);
        SetEnabled(false);
        return;
      }
      break;
    case ControlType::Arrows:
      if (!positiveArrowObject.get() || !negativeArrowObject.get()) {
        engine::Debug::LogError(" #Slider Error# :Please add two ui images for arrow controllers !", this);
        SetEnabled(false);
        return;
      }
      ConnectClick(*positiveArrowObject.get(), [](SliderManager& slider) { slider.MoveSliderToRightOrLeft(true); });
      ConnectClick(*negativeArrowObject.get(), [](SliderManager& slider) { slider.MoveSliderToRightOrLeft(false); });
      if (endSliderChangeType == EndPageChangeType::LockAtTheEnd) CheckSliderArrows();
      break;
    case ControlType::Buttons:
      for (std::size_t i = 0; i < buttonList.size(); ++i) {
        engine::Image* button = buttonList[i].get();
        if (!button) {
          // Start-up goes on: the slider is still laid out and moved to its first page.
          engine::Debug::LogError(" #Slider Error# :Please add all images as needed for Button controllers !", this);
          SetEnabled(false);
          break;
        }
        const int page = static_cast<int>(i);
        ConnectClick(*button, [page](SliderManager& slider) { slider.MoveSliderToSelectedPage(page); });
      }
      break;
    case ControlType::Scroll:
      if (engine::Scrollbar* bar = scrollBar.get()) {
        bar->onValueChanged.AddListener([self = engine::Ref<SliderManager>(this)](float) {
          if (SliderManager* slider = self.get()) slider->OnScrollValueChange();
        });
      } else {
        engine::Debug::LogError(" #Slider Error# :Please assign a Scroll Bar !", this);
        SetEnabled(false);
        return;
      }
      break;
    case ControlType::Automatically:
    case ControlType::No_Controllers:
      break;
  }

  if (linkedSlider && !linkedMain_) LinkTo(linkedSlider.get());
  preSliderNumber = currentSliderNumber;
  // An empty page source stays on page 0 whatever was saved.
  const bool emptySource = HasPageSource() && sliderPagesCount == 0;
  if (std::optional<int> saved = saveSliderPosition && !emptySource ? ReadSavedPage() : std::nullopt) {
    currentSliderNumber = *saved;
    // Without fast loading the first move animates from page 0 to the remembered page.
    if (fastLoading) parent->SetPosition(parent->position() - PageOffset(currentSliderNumber));
  } else {
    currentSliderNumber = startSliderNumber;
    if (emptySource) {
      currentSliderNumber = 0;
    } else if (!PageInRange(currentSliderNumber)) {
      const int clamped = currentSliderNumber < 0 ? 0 : sliderPagesCount - 1;
      engine::Debug::LogError("Slider Error : startSliderNumber " + std::to_string(currentSliderNumber) +
                                  " is outside the " + std::to_string(sliderPagesCount) + " pages; page " +
                                  std::to_string(clamped) + " is shown",
                              this);
      currentSliderNumber = clamped;
    }
    parent->SetPosition(parent->position() - PageOffset(ViewPage()));
  }
  // The arrows were set before the starting page was known; set them for that page.
  if (controlType == ControlType::Arrows && endSliderChangeType == EndPageChangeType::LockAtTheEnd) {
    CheckSliderArrows();
  }

  if (showOnHandles) {
    bool missing = false;
    for (const engine::Ref<engine::Image>& handle : HandlesList) {
      if (!handle.get()) {
        engine::Debug::LogError("Slider Error : please assing UI images as your slider Handles", this);
        missing = true;
      }
    }
    if (missing) {
      SetEnabled(false);
      return;
    }
    if (handleCanMoveSlider) {
      for (std::size_t i = 0; i < HandlesList.size(); ++i) {
        const int page = static_cast<int>(i);
        ConnectClick(*HandlesList[i].get(), [page](SliderManager& slider) { slider.MoveSliderToSelectedPage(page); });
      }
    }
  }

  RememberChildren(*parent);
  started_ = true;
  CheckShowOnText();
  CheckSliderHandles();
  // An empty page source has no page to move to.
  if (emptySource) {
    UpdatePageWindow();
    return;
  }
  MoveSlider();
}

void SliderManager::ConnectClick(engine::Image& image, std::function<void(SliderManager&)> action) {
  engine::GameObject& object = image.gameObject();
  engine::Button* button = object.GetComponent<engine::Button>();
  if (!button) button = &object.AddComponent<engine::Button>();
  // The listener holds a handle: a slider destroyed later is no longer called.
  button->onClick.AddListener([self = engine::Ref<SliderManager>(this), action = std::move(action)] {
    if (SliderManager* slider = self.get()) action(*slider);
  });
}

int SliderManager::LiveChildCount(const engine::Transform& parent) {
  int count = 0;
  for (const engine::Transform* child : parent.children()) count += Gone(child) ? 0 : 1;
  return count;
}

void SliderManager::RememberChildren(const engine::Transform& parent) {
  knownChildren_.clear();
  for (const engine::Transform* child : parent.children())
    if (!Gone(child)) knownChildren_.emplace_back(*child);
  currentParentChildAmount = static_cast<int>(knownChildren_.size());
}

bool SliderManager::ChildrenChanged(const engine::Transform& parent) const {
  std::size_t known = 0;
  for (const engine::Transform* child : parent.children()) {
    if (Gone(child)) continue;
    if (known == knownChildren_.size() || !(knownChildren_[known] == TransformHandle(*child))) return true;
    ++known;
  }
  return known != knownChildren_.size();
}

void SliderManager::LayOutChildren() {
  engine::Transform* parent = Parent();
  if (!parent) return;
  const engine::RectTransform* parentRect = parent->gameObject().GetComponent<engine::RectTransform>();
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    if (auto* childRect = child->gameObject().GetComponent<engine::RectTransform>(); childRect && parentRect) {
      CopyRectLayout(*parentRect, *childRect);
    }
    child->SetPosition(parent->position() + PageOffset(i));
  }
}

void SliderManager::CheckChildsParents() {
  if (!Parent()) {
    engine::Debug::LogError("Slider Error : Please Assing a parent to the slider", this);
    return;
  }
  if (HasPageSource()) {
    // The window's own objects; pages come from the source, not from new children.
    if (window_.empty()) BuildPageWindow();
  } else {
    WrapPages();
  }
  if (animationSelection != Pagewheel::animationSelection::None &&
      animationTime == Pagewheel::animationTime::Always) {
    for (const TransformHandle& wrapper : parentsofSlides) {
      const engine::Transform* transform = wrapper.get();
      if (transform && !transform->gameObject().GetComponent<SliderTween>()) RunAnimationEffectforAlways(wrapper);
    }
  }
}

void SliderManager::WrapPages() {
  engine::Transform* parent = Parent();
  if (!parent) return;
  // Wrappers taken out of the slider parent (or destroyed) are no longer pages. A page that left
  // with its wrapper leaves the page list at the same index, so the two lists stay paired: were it
  // dropped only after the wrapping below, the page after it would be wrapped a second time and its
  // old wrapper would stay listed, empty.
  // A page is gone with its wrapper, and so is one that is itself marked for destruction.
  const auto pageGone = [parent](const TransformHandle& page) {
    const engine::Transform* transform = page.get();
    return Gone(transform) || Gone(transform->parent()) || transform->parent()->parent() != parent;
  };
  for (std::size_t i = 0; i < parentsofSlides.size();) {
    const engine::Transform* wrapper = parentsofSlides[i].get();
    if (!Gone(wrapper) && wrapper->parent() == parent) {
      ++i;
      continue;
    }
    parentsofSlides.erase(parentsofSlides.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < objectsofSlides.size() && pageGone(objectsofSlides[i])) {
      objectsofSlides.erase(objectsofSlides.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  for (engine::Transform* child : parent->children()) {
    // A wrapper taken out of the lists and marked for destruction is no new page.
    if (Gone(child)) continue;
    const TransformHandle handle(*child);
    if (!Contains(objectsofSlides, handle) && !Contains(parentsofSlides, handle)) objectsofSlides.push_back(handle);
  }
  parentsofSlides.resize(objectsofSlides.size());

  for (std::size_t i = 0; i < parentsofSlides.size(); ++i) {
    if (parentsofSlides[i]) continue;
    engine::Transform* page = objectsofSlides[i].get();
    if (!page) continue;
    engine::GameObject& wrapper = engine::CreateGameObject("Slide");
    engine::Transform& wrapperTransform = wrapper.transform();
    engine::RectTransform* pageRect = page->gameObject().GetComponent<engine::RectTransform>();
    engine::RectTransform* wrapperRect = nullptr;
    if (pageRect) {
      wrapperRect = &wrapper.AddComponent<engine::RectTransform>();
      CopyRectLayout(*pageRect, *wrapperRect);
    } else {
      wrapperTransform.SetPosition(page->position());
    }
    wrapperTransform.SetParent(parent, false);
    page->SetParent(&wrapperTransform, true);
    if (pageRect) {
      pageRect->SetAnchorMin(wrapperRect->anchorMin());
      pageRect->SetAnchorMax(wrapperRect->anchorMax());
      pageRect->SetAnchoredPosition(wrapperRect->anchoredPosition());
      pageRect->SetSizeDelta(wrapperRect->sizeDelta());
      pageRect->SetOffsetMin({0, 0});
      pageRect->SetOffsetMax({0, 0});
    } else {
      page->SetLocalPosition(engine::Vector3::zero());
    }
    wrapper.setName("Slide " + std::to_string(i));
    parentsofSlides[i] = TransformHandle(wrapperTransform);
  }

  // Pages whose wrapper left the slider parent are no longer pages.
  std::erase_if(objectsofSlides, pageGone);
}

}  // namespace Pagewheel
