// The quick start of docs/slider.md as one program: a game's own loop, at 144 frames a second,
// builds a five-page slider in code, listens to its events, feeds it keys and swipes, steps the
// world and draws the pages by reading where they stand, as the game's own renderer would.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/engine/engine.h"
#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;

namespace {

// What the game makes once: five pages under one parent, a text label and the slider. It keeps
// handles, not pointers: a handle's get() is null once its object is destroyed.
struct Carousel {
  engine::ObjectHandle pages;
  engine::Ref<engine::Text> label;
  engine::Ref<Pagewheel::SliderManager> slider;
};

Carousel BuildCarousel(engine::World& world) {
  Carousel c;
  // The slider parent: its children, in order, are the pages.
  engine::GameObject& pages = world.CreateGameObject("Pages");
  for (const char* name : {"Sun", "Moon", "Stars", "Clouds", "Rain"}) {
    engine::GameObject& page = world.CreateGameObject(name);
    page.transform().SetParent(&pages.transform(), false);
  }
  // The page text: the slider writes "Two of Five" and so on into a Text component.
  engine::GameObject& label = world.CreateGameObject("Page label");
  engine::Text& text = label.AddComponent<engine::Text>();

  auto& slider = world.CreateGameObject("Slider").AddComponent<Pagewheel::SliderManager>();
  slider.sliderParent = &pages;           // a game object, its transform or a handle
  slider.showPageNumberText = &text;      // the Text component (or its object, `label`)
  slider.showOnTextTypes = Pagewheel::ShowOnTextTypes::Type6;
  slider.controlType = Pagewheel::ControlType::KeyBoard;  // "d" forward, "a" back
  slider.swipeEnabled = true;             // and quick horizontal drags
  slider.sliderMoveRange = {15, 0, 0};    // pages stand 15 world units apart
  slider.speed = 50;                      // 1.2 s a page, at any frame rate
  c.pages = pages.handle();
  c.label = &text;
  c.slider = &slider;
  return c;
}

// Events are plain multicast events; a listener is any callable without arguments.
void ListenTo(Pagewheel::SliderManager& slider, const engine::World& world) {
  slider.OnStartSliding.AddListener([&slider, &world] {
    std::printf("t=%.3f  start   towards page %d\n", world.clock().time, slider.currentSliderNumber + 1);
  });
  slider.OnEndSliding.AddListener([&slider, &world] {
    std::printf("t=%.3f  end     on page %d\n", world.clock().time, slider.currentSliderNumber + 1);
  });
  slider.OnSliderFirstSlide.AddListener([] { std::printf("        (the first page)\n"); });
}

// The game's own renderer reads the scene after each step: every page wrapper's world position
// (and scale and rotation, which slide effects change), whether it is active, and the label's text.
void DrawPages(const Carousel& c) {
  const Pagewheel::SliderManager* slider = c.slider.get();
  const engine::Text* label = c.label.get();
  if (!slider || !label) return;
  std::printf("draw:");
  // Wrapper i holds page i; the two lists are always the same length.
  for (std::size_t i = 0; i < slider->parentsofSlides.size(); ++i) {
    const engine::Transform* wrapper = slider->parentsofSlides[i].get();
    const engine::Transform* page = slider->objectsofSlides[i].get();
    if (!wrapper || !page || !wrapper->gameObject().activeInHierarchy()) continue;
    const engine::Vector3 p = wrapper->position();
    // Only what stands inside the view, one page wide around where page 1 stood at start-up.
    if (std::fabs(p.x) < 15) std::printf("  %s at x=%.2f", page->gameObject().name().c_str(), p.x);
  }
  std::printf("  | \"%s\"\n", label->text.c_str());
}

}  // namespace

int main() {
  engine::World world;
  const Carousel carousel = BuildCarousel(world);
  ListenTo(*carousel.slider.get(), world);

  // The game's loop: gather this frame's input, step the world by the frame's length, draw.
  const float frameTime = 1.0f / 144;
  for (int frame = 0; frame < 144 * 9; ++frame) {
    const float t = frame * frameTime;
    engine::InputState& input = world.input();
    if (frame == 144 * 1) input.Type("d");        // a key press: one step forward
    if (frame == 144 * 3) input.Type("d");
    if (frame == 144 * 5) input.PressPointer({300, 360});  // a swipe towards greater x: forward
    if (frame == 144 * 5 + 10) input.ReleasePointer({900, 360});
    if (frame == 144 * 7) input.PressPointer({900, 360});  // and back towards smaller x
    if (frame == 144 * 7 + 10) input.ReleasePointer({300, 360});
    world.Step(frameTime);
    if (frame % 72 == 0) {
      std::printf("t=%.3f  ", t + frameTime);
      DrawPages(carousel);
    }
  }
  return 0;
}
