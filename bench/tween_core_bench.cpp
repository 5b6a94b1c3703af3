// Speed and size of the tween engine core: the frame step of many running value tweens, the cost
// of launching and of disposing one tween beside many live ones, and the bytes one live tween takes.
#include "bench/bench_support.h"

#include <any>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

// Starts a tween component by hand, so a launch can be timed without stepping every live tween.
struct SliderTweenTestPeer {
  static void Start(SliderTween& tween) { tween.Start(); }
};

namespace {

// The receiver of the value tweens' "onupdate": counts what it gets.
class Counter : public engine::Component {
 public:
  float sum = 0;
  void OnValue(float value) { sum += value; }
  std::span<const engine::MessageMethod> Messages() const override { return kMessages; }

 private:
  static constexpr engine::MessageMethod kMessages[] = {engine::Message<&Counter::OnValue>("OnValue")};
};

SliderTween::Table LongValueTable() {
  return SliderTween::Set("from", 0.0f, "to", 1.0f, "time", 1.0e9f, "onupdate", "OnValue");
}

// N objects, each with a receiver and one running float value tween.
void LaunchRunning(engine::World& world, int count) {
  for (int i = 0; i < count; ++i) {
    engine::GameObject& object = world.CreateGameObject("Tweened");
    object.AddComponent<Counter>();
    SliderTween::ValueTo(object, LongValueTable());
  }
  world.Step(1.0f / 60.0f);
}

// N more objects with a receiver each and no tween yet.
std::vector<engine::GameObject*> FreshReceivers(engine::World& world, int count) {
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < count; ++i) {
    objects.push_back(&world.CreateGameObject("Fresh"));
    objects.back()->AddComponent<Counter>();
  }
  return objects;
}

void BM_FrameStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  SliderTween::tweens.clear();
  {
    engine::World world;
    world.log().SetEcho(false);
    LaunchRunning(world, count);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
  }
  SliderTween::tweens.clear();
}
BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Building a tween's table, and building and cleaning it: the first two parts of a launch.
void BM_Set(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LongValueTable());
}
BENCHMARK(BM_Set);

void BM_SetAndClean(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SliderTween::CleansetValues(LongValueTable()));
}
BENCHMARK(BM_SetAndClean);

// Set, clean, launch and the first start (conflict check and target generation) of one tween,
// beside a number of live ones.
void BM_Launch(benchmark::State& state) {
  const int live = static_cast<int>(state.range(0));
  constexpr int kBatch = 4096;
  SliderTween::tweens.clear();
  {
    engine::World world;
    world.log().SetEcho(false);
    LaunchRunning(world, live);
    const std::vector<engine::GameObject*> pool = FreshReceivers(world, kBatch);
    int next = 0;
    for (auto _ : state) {
      engine::GameObject& object = *pool[static_cast<std::size_t>(next)];
      SliderTween::ValueTo(object, LongValueTable());
      SliderTweenTestPeer::Start(*object.GetComponent<SliderTween>());
      if (++next == kBatch) {
        state.PauseTiming();
        for (engine::GameObject* fresh : pool) SliderTween::Stop(*fresh);
        world.Step(0.0f);
        next = 0;
        state.ResumeTiming();
      }
    }
    for (engine::GameObject* fresh : pool) SliderTween::Stop(*fresh);
  }
  SliderTween::tweens.clear();
}
BENCHMARK(BM_Launch)->Arg(100)->Arg(100000)->Unit(benchmark::kNanosecond);

// Disposing of one tween (by stopping its object's tweens), beside a number of live ones.
void BM_Dispose(benchmark::State& state) {
  const int live = static_cast<int>(state.range(0));
  constexpr int kBatch = 4096;
  SliderTween::tweens.clear();
  {
    engine::World world;
    world.log().SetEcho(false);
    LaunchRunning(world, live);
    const std::vector<engine::GameObject*> pool = FreshReceivers(world, kBatch);
    auto refill = [&] {
      for (engine::GameObject* fresh : pool) SliderTween::ValueTo(*fresh, LongValueTable());
    };
    refill();
    int next = 0;
    for (auto _ : state) {
      SliderTween::Stop(*pool[static_cast<std::size_t>(next)]);
      if (++next == kBatch) {
        state.PauseTiming();
        world.Step(0.0f);
        refill();
        next = 0;
        state.ResumeTiming();
      }
    }
  }
  SliderTween::tweens.clear();
}
BENCHMARK(BM_Dispose)->Arg(100)->Arg(100000)->Unit(benchmark::kNanosecond);

// In a fresh process, heap bytes one running value tween takes: its component, its table and its
// registry entry (the objects and receivers are made before counting), slab chunks counted whole.
void BytesPerTweenTask(const std::string&, bench_support::Figures& figures) {
  constexpr int kCount = 10000;
  engine::World world;
  world.log().SetEcho(false);
  const std::vector<engine::GameObject*> objects = FreshReceivers(world, kCount);
  world.Step(1.0f / 60.0f);
  const long long before = bench_support::liveBytes.load();
  const long long allocationsBefore = bench_support::allocations.load();
  for (engine::GameObject* object : objects) SliderTween::ValueTo(*object, LongValueTable());
  world.Step(1.0f / 60.0f);
  world.Step(1.0f / 60.0f);
  figures["bytes_per_tween"] = static_cast<double>(bench_support::liveBytes.load() - before) / kCount;
  figures["allocations_per_tween"] = static_cast<double>(bench_support::allocations.load() - allocationsBefore) / kCount;
  SliderTween::tweens.clear();
}

void BM_BytesPerTween(benchmark::State& state) {
  for (auto _ : state) bench_support::ReportFresh(state, bench_support::RunInFreshProcess("bytes", ""));
}
BENCHMARK(BM_BytesPerTween)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench_support::FreshTasks()["bytes"] = BytesPerTweenTask;
  return bench_support::Main(argc, argv);
}
