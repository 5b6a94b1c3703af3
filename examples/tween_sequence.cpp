// A sequence of tweens chained by callbacks: a card moves, then grows, then turns. Each tween
// names methods of a director component that the tween engine calls by name when it starts, while
// it runs and when it completes; each completion launches the next step.
#include <cstdio>
#include <span>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

class Director : public engine::Behaviour {
 public:
  engine::GameObject* card = nullptr;
  int updates = 0;

  void Begin() {
    SliderTween::MoveTo(*card, SliderTween::Set("name", "move", "position", engine::Vector3{4, 0, 0}, "time", 0.5f,
                                                "easetype", "linear", "onstart", "Started", "onstarttarget",
                                                gameObject(), "onstartparams", "move", "oncomplete", "MoveDone",
                                                "oncompletetarget", gameObject()));
  }

  std::span<const engine::MessageMethod> Messages() const override;

 private:
  void Report(const char* what) const {
    const engine::Transform& t = card->transform();
    std::printf("t=%.2f  %-10s position (%.2f, %.2f, %.2f)  scale %.2f  turn %.1f\n",
                engine::World::Current().clock().time, what, t.position().x, t.position().y, t.position().z,
                t.localScale().x, t.eulerAngles().y);
  }
  void Started(const std::string& step) { std::printf("start %s\n", step.c_str()); }
  void MoveDone() {
    Report("moved");
    SliderTween::ScaleTo(*card, SliderTween::Set("name", "grow", "scale", engine::Vector3{2, 2, 2}, "time", 0.25f,
                                                 "easetype", "linear", "onstart", "Started", "onstarttarget",
                                                 gameObject(), "onstartparams", "grow", "oncomplete", "GrowDone",
                                                 "oncompletetarget", gameObject()));
  }
  void GrowDone() {
    Report("grown");
    SliderTween::RotateTo(*card, SliderTween::Set("name", "turn", "rotation", engine::Vector3{0, 90, 0}, "time", 0.5f,
                                                  "easetype", "easeInOutSine", "onstart", "Started", "onstarttarget",
                                                  gameObject(), "onstartparams", "turn", "onupdate", "Turning",
                                                  "onupdatetarget", gameObject(), "oncomplete", "TurnDone",
                                                  "oncompletetarget", gameObject()));
  }
  void Turning() {
    // Every tenth frame of the turn, to keep the output short.
    if (++updates % 10 == 0) Report("turning");
  }
  void TurnDone() { Report("turned"); }

  // The methods the tweens call by name; filled in below the class, where it is complete.
  static const engine::MessageMethod kMessages[];
};

constexpr engine::MessageMethod Director::kMessages[] = {
    engine::Message<&Director::Started>("Started"),   engine::Message<&Director::MoveDone>("MoveDone"),
    engine::Message<&Director::GrowDone>("GrowDone"), engine::Message<&Director::Turning>("Turning"),
    engine::Message<&Director::TurnDone>("TurnDone"),
};

std::span<const engine::MessageMethod> Director::Messages() const { return kMessages; }

int main() {
  engine::World world;
  engine::GameObject& card = world.CreateGameObject("card");
  Director& director = world.CreateGameObject("director").AddComponent<Director>();
  director.card = &card;
  director.Begin();
  std::printf("running tweens: %d\n", SliderTween::Count());
  world.StepFrames(90);  // one and a half seconds at 60 frames per second
  std::printf("running tweens: %d\n", SliderTween::Count());
  return 0;
}
