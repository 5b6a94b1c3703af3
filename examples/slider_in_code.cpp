// A paged slider built in C++ without a scene file: five pages, moved by the keys "d" and "a",
// with the page text in words and the slider's events printed as they fire.
#include <cstdio>
#include <string>

#include "platform/engine/engine.h"
#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;

int main() {
  engine::World world;

  // The slider parent holds the pages; the slider lays them out one step of sliderMoveRange apart.
  engine::GameObject& pagesParent = world.CreateGameObject("Pages");
  for (int i = 0; i < 5; ++i) {
    engine::GameObject& page = world.CreateGameObject("Page " + std::to_string(i + 1));
    page.transform().SetParent(&pagesParent.transform(), false);
  }
  engine::Text& pageText = world.CreateGameObject("Page text").AddComponent<engine::Text>();

  Pagewheel::SliderManager& slider = world.CreateGameObject("Slider").AddComponent<Pagewheel::SliderManager>();
  slider.sliderParent = &pagesParent;
  slider.controlType = Pagewheel::ControlType::KeyBoard;
  slider.endSliderChangeType = Pagewheel::EndPageChangeType::continuous;
  slider.sliderMoveRange = {10, 0, 0};
  slider.speed = 400;  // per nominal frame (1/60 s) and unit of step: start-up makes it 66.7 units a second
  slider.showPageNumberText = &pageText;
  slider.showOnTextTypes = Pagewheel::ShowOnTextTypes::Type6;

  int frame = 0;
  auto say = [&](const char* what) {
    std::printf("frame %3d  %-13s page %d  parent x=%6.2f  text \"%s\"\n", frame, what,
                slider.currentSliderNumber + 1, pagesParent.transform().position().x, pageText.text.c_str());
  };
  slider.OnStartSliding.AddListener([&] { say("start sliding"); });
  slider.OnEndSliding.AddListener([&] { say("end sliding"); });
  slider.OnSliderFirstSlide.AddListener([&] { say("first page"); });
  slider.OnSliderLastSlide.AddListener([&] { say("last page"); });

  // Each press is typed on one frame; the frames between let the page move finish.
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) world.Step(1.0f / 60.0f);
  };
  run(30);
  for (const char* key : {"d", "d", "d", "d", "d", "a"}) {
    std::printf("-- key %s\n", key);
    world.input().Type(key);
    run(30);
  }
  say("finally");
  return 0;
}
