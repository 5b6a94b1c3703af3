// A consumer of the installed or embedded libraries: one glide, and a page number in words.
#include <cstdio>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"
#include "words/slider_utility.h"

const char* GameEngineName();

int main() {
  engine::World world;
  engine::GameObject& box = world.CreateGameObject("box");
  SliderTween::MoveTo(box, engine::Vector3{5, 0, 0}, 1.0f);
  world.StepFrames(120);
  std::printf("%s, with pagewheel: box at x=%.2f, page %s\n", GameEngineName(), box.transform().position().x,
              sliderUtility::SliderUtility::ConvertWholeNumber("42").c_str());
  return 0;
}
