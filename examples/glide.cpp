// The README's glide as a whole program: a box glides to (5, 0, 0) in 2 seconds and back, for
// ever, and its x is printed every quarter second for one round trip.
#include <cstdio>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

int main() {
  engine::World world;
  engine::GameObject& box = world.CreateGameObject("box");
  // Glide to (5, 0, 0) in 2 seconds, then come back, for ever.
  SliderTween::Move(box).To({5, 0, 0}).Time(2).Ease(SliderTween::EaseType::easeInOutSine)
      .Loop(SliderTween::LoopType::pingPong).Start();
  std::printf("t=0.00 x=%.3f\n", box.transform().position().x);
  for (int quarter = 1; quarter <= 16; ++quarter) {
    world.StepFrames(15);  // a quarter second at 60 frames per second
    std::printf("t=%.2f x=%.3f\n", quarter * 0.25, box.transform().position().x);
  }
  return 0;
}
