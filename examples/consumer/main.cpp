// A consumer of the installed or embedded libraries: one glide, and a page number in words, in a
// game whose own engine is `namespace engine` with a `World` of its own.
#include <cstdio>

#include "game_engine.h"
#include "platform/engine/engine.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"
#include "words/slider_utility.h"

int main() {
  engine::World game;
  pagewheel::engine::World world;
  pagewheel::engine::GameObject& box = world.CreateGameObject("box");
  SliderTween::MoveTo(box, pagewheel::engine::Vector3{5, 0, 0}, 1.0f);
  world.StepFrames(120);
  std::printf("%s, with pagewheel: box at x=%.2f, page %s\n", game.Name(), box.transform().position().x,
              sliderUtility::SliderUtility::ConvertWholeNumber("42").c_str());
  return 0;
}
