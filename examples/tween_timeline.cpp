// A card moves, grows and turns as one sequence, while a routine waits for the sequence to end and
// then sends the card home. The parts hand each other the time left in a frame, so the sequence of
// 0.5 + 0.25 + 0.5 s ends in the frame a single 1.25 s tween started with it ends.
#include <cstdio>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;
using engine::Vector3;
using EaseType = SliderTween::EaseType;

class Director : public engine::Behaviour {
 public:
  engine::GameObject* card = nullptr;
  engine::GameObject* reference = nullptr;

  void Start() override { StartRoutine("Play", Play()); }

 private:
  static float Now() { return engine::World::Current().clock().time; }

  void Report(const char* what) const {
    const engine::Transform& t = card->transform();
    std::printf("t=%.3f  %-7s position (%.2f, %.2f, %.2f)  scale %.2f  turn %.1f\n", Now(), what, t.position().x,
                t.position().y, t.position().z, t.localScale().x, t.eulerAngles().y);
  }

  engine::Routine Play() {
    const SliderTween::Handle show =
        SliderTween::Sequence(*card)
            .Append(SliderTween::Move(*card).To({4, 0, 0}).Time(0.5f).Ease(EaseType::linear).OnComplete([this] { Report("moved"); }))
            .Append(SliderTween::Scale(*card).To({2, 2, 2}).Time(0.25f).Ease(EaseType::linear).OnComplete([this] { Report("grown"); }))
            .Append(SliderTween::Rotate(*card).To({0, 90, 0}).Time(0.5f).Ease(EaseType::easeInOutSine).OnComplete([this] { Report("turned"); }))
            .Start();
    // The yardstick: one tween as long as the whole sequence, started with it.
    SliderTween::Move(*reference).To({1, 0, 0}).Time(1.25f).Start().Then([] {
      std::printf("a single 1.25 s tween ended at t=%.3f\n", Now());
    });
    std::printf("sequence of %.2f s started\n", 1.25f);

    const SliderTween::EndReason why = co_await show;
    std::printf("sequence ended (%s) at t=%.3f\n", pagewheel::tween::EndReasonName(why).data(), Now());
    const SliderTween::EndReason home = co_await SliderTween::Move(*card).To({0, 0, 0}).Time(0.5f).Start();
    std::printf("home (%s) at t=%.3f\n", pagewheel::tween::EndReasonName(home).data(), Now());
    Report("home");
  }
};

int main() {
  engine::World world;
  engine::GameObject& card = world.CreateGameObject("card");
  Director& director = world.CreateGameObject("director").AddComponent<Director>();
  director.card = &card;
  director.reference = &world.CreateGameObject("reference");
  world.StepFrames(150);  // two and a half seconds at 60 frames per second
  std::printf("running tweens: %d\n", SliderTween::Count());
  return 0;
}
