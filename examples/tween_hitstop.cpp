// Hit-stop: when a blow lands, the game's clock stops for a tenth of a second, so the knockback
// holds still on the frame of the hit, while the interface's tweens (here the score banner's pop)
// go on. The game's tweens run on a clock of their own; the banner's follow the world's time.
#include <cstdio>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;
using EaseType = SliderTween::EaseType;

int main() {
  engine::World world;
  engine::GameObject& enemy = world.CreateGameObject("enemy");
  engine::GameObject& banner = world.CreateGameObject("score banner");
  const auto now = [&world] { return world.clock().time; };

  const SliderTween::Clock game = SliderTween::Clock::Make(world);
  SliderTween::Move(enemy).To({3, 0, 0}).Time(0.5f).Ease(EaseType::linear).OnClock(game).Start().Then([&] {
    std::printf("knockback ended at t=%.3f\n", now());
  });
  SliderTween::Scale(banner).To({2, 2, 2}).Time(0.5f).Ease(EaseType::linear).Start().Then([&] {
    std::printf("banner pop ended at t=%.3f\n", now());
  });

  constexpr float kFrame = 1.0f / 60.0f;
  constexpr int kHitFrame = 12;
  constexpr int kStopFrames = 6;  // a tenth of a second at 60 frames per second
  for (int frame = 0; frame < 45; ++frame) {
    if (frame == kHitFrame) {
      game.Pause();
      std::printf("hit: game clock paused at t=%.3f\n", now());
    }
    if (frame == kHitFrame + kStopFrames) {
      game.Resume();
      std::printf("game clock resumed at t=%.3f\n", now());
    }
    world.Step(kFrame);
    std::printf("t=%.3f  enemy x %.3f  banner scale %.3f%s\n", now(), enemy.transform().position().x,
                banner.transform().localScale().x, game.paused() ? "  (hit-stop)" : "");
  }
  std::printf("running tweens: %d\n", SliderTween::Count());
  return 0;
}
