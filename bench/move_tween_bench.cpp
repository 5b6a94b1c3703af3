// Speed of running move tweens: the frame step of many MoveTo tweens on root objects and on children
// of a turned, scaled parent, and the slider's own page move with its callbacks by name.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace {

using engine::Vector3;
// One 60 Hz frame in seconds, about 0.0167, so kLongTime amounts to some sixty million steps.
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween finishes while it is measured.
constexpr float kLongTime = 1.0e6f;

// Answers the slider's three page-move callbacks by name, as the slider component does.
class PageMoveReceiver : public engine::Behaviour {
 public:
  int starts = 0, updates = 0, ends = 0;
  std::span<const engine::MessageMethod> Messages() const override { return kMessages; }

 private:
  void OnStart() { ++starts; }
  void OnUpdate() { ++updates; }
  void OnEnd() { ++ends; }
  // Callbacks are looked up by these strings, so they must stay equal, letter for letter, to the
  // ones BM_SliderPageMoveFrame puts in its table, "OnUpdateventStarter" included.
  static constexpr engine::MessageMethod kMessages[] = {
      engine::Message<&PageMoveReceiver::OnStart>("OnStartEventStarter"),
      engine::Message<&PageMoveReceiver::OnUpdate>("OnUpdateventStarter"),
      engine::Message<&PageMoveReceiver::OnEnd>("OnEndEventStarter"),
  };
};

// A world with the tweens launched and started, cleaned up afterwards.
struct Scene {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  Scene() {
    world->log().SetEcho(false);
    // The tween list is static and shared by every world in the process, so each scene starts by
    // emptying it.
    SliderTween::tweens.clear();
  }
  ~Scene() {
    // The list outlives the world, so it is emptied while the tweened objects still exist, and
    // only then is the world destroyed.
    SliderTween::tweens.clear();
    world.reset();
  }
};

void ReportPerTween(benchmark::State& state, double tweens) {
  // The rate is tweens times iterations over elapsed time, and kInvert turns it into time per
  // tween per frame: 1000 tweens over 100 iterations in 0.01 s give 1e7 per second, shown as 100
  // ns.
  state.counters["per_tween"] =
      benchmark::Counter(tweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["tweens"] = tweens;
}

void MoveToFrames(benchmark::State& state, bool underTurnedParent) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  engine::Transform* parent = nullptr;
  if (underTurnedParent) {
    engine::GameObject& holder = scene.world->CreateGameObject("Parent");
    // An offset, a turn on all three axes and an unequal scale make local coordinates under this
    // parent differ from world ones.
    holder.transform().SetPosition({3, -2, 1});
    holder.transform().SetEulerAngles({15, 40, -10});
    holder.transform().SetLocalScale({2, 0.5f, 1.5f});
    parent = &holder.transform();
  }
  for (int i = 0; i < count; ++i) {
    engine::GameObject& object = scene.world->CreateGameObject("Mover");
    if (parent) object.transform().SetParent(parent, false);
    // Placed after parenting, so this call settles where the move starts. Rows hold 100 movers: i
    // = 250 gives (50, 2, 0). With z at 0, no mover starts on the target (50, 50, 50).
    object.transform().SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
    SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(50, 50, 50), "time", kLongTime, "easetype",
                                                 "easeInOutSine"));
  }
  scene.world->Step(kFrame);  // starts every tween
  for (auto _ : state) scene.world->Step(kFrame);
  ReportPerTween(state, count);
}

void BM_MoveToFrame(benchmark::State& state) { MoveToFrames(state, false); }

// Springs to a point, solved in closed form at each step; damped so lightly that none comes to
// rest while it is measured.
void BM_SpringFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& object = scene.world->CreateGameObject("Spring");
    object.transform().SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
    SliderTween::Spring(object).Position({50, 50, 50}).Stiffness(20).Damping(1e-6f).Start();
  }
  scene.world->Step(kFrame);  // starts every tween
  for (auto _ : state) scene.world->Step(kFrame);
  ReportPerTween(state, count);
}
void BM_MoveToFrameUnderTurnedScaledParent(benchmark::State& state) { MoveToFrames(state, true); }

// Moves that turn towards a look target after every frame.
void BM_MoveToWithLookTargetFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  engine::GameObject& goal = scene.world->CreateGameObject("Goal");
  // The movers start in the plane y = 0, so none begins at the goal, where there would be no
  // direction to look in.
  goal.transform().SetPosition({0, 100, 0});
  for (int i = 0; i < count; ++i) {
    engine::GameObject& object = scene.world->CreateGameObject("Mover");
    object.transform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    SliderTween::MoveTo(object, SliderTween::Set("position", Vector3(50, 50, 50), "time", kLongTime, "easetype",
                                                 "easeInOutSine", "looktarget", &goal.transform()));
  }
  // This untimed step starts the tweens, which keeps launch and start costs out of the loop below.
  scene.world->Step(kFrame);
  for (auto _ : state) scene.world->Step(kFrame);
  ReportPerTween(state, count);
}

// The slider's page move: an eleven-key table whose three callbacks reach a component by name.
void BM_SliderPageMoveFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  engine::GameObject& slider = scene.world->CreateGameObject("Slider");
  // One receiver serves all the movers, so its counters add up the callbacks of every page move in
  // the scene.
  PageMoveReceiver& receiver = slider.AddComponent<PageMoveReceiver>();
  for (int i = 0; i < count; ++i) {
    engine::GameObject& pages = scene.world->CreateGameObject("SliderParent");
    pages.transform().SetParent(&slider.transform(), false);
    // Arguments alternate key and value, so an entry must be added or removed as a pair. The
    // callback targets are named because the receiver sits on the slider, not on the object that
    // moves; with "islocal" the position is relative to that slider.
    SliderTween::MoveTo(pages, SliderTween::Set("position", Vector3(-1280, 0, 0), "time", kLongTime, "easetype",
                                                "easeInOutSine", "looptype", "none", "islocal", true, "onstart",
                                                "OnStartEventStarter", "onstarttarget", &slider, "onupdate",
                                                "OnUpdateventStarter", "onupdatetarget", &slider, "oncomplete",
                                                "OnEndEventStarter", "oncompletetarget", &slider));
  }
  scene.world->Step(kFrame);
  for (auto _ : state) scene.world->Step(kFrame);
  ReportPerTween(state, count);
  // Reading the counter here keeps the work of the callbacks observable to the optimizer.
  benchmark::DoNotOptimize(receiver.updates);
}

}  // namespace

BENCHMARK(BM_MoveToFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpringFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToFrameUnderTurnedScaledParent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToWithLookTargetFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliderPageMoveFrame)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
