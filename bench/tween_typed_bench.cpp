// The typed front door's costs: a typed MoveTo launch beside 100,000 live tweens (its start work
// included) next to the same launch in table form, the bytes one live typed MoveTo holds, and a
// handle's alive() and progress(). Each time comes with its ratio ("x_naive") to a naive loop's
// per-tween step (three floats eased with one cos) measured in the same repetition.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/naive_workload.h"
#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace {

using namespace bench_workload;
constexpr int kLive = 100000;
constexpr int kBatch = 1024;

double Since(Clock::time_point start) { return std::chrono::duration<double, std::nano>(Clock::now() - start).count(); }

// Nanoseconds per tween of one naive frame step over the live tweens' count.
double NaiveStep(InterleavedNaive& naive) { return naive.TimeFrame() / kLive; }

Vector3 Goal(std::size_t i) { return {static_cast<float>(i % 97), static_cast<float>(i % 13), 1.0f}; }

void LaunchTyped(engine::GameObject& object, std::size_t i) {
  SliderTween::Move(object).To(Goal(i)).Time(kRunTime).Ease(SliderTween::EaseType::easeInOutSine).Start();
}

void LaunchTable(engine::GameObject& object, std::size_t i) {
  SliderTween::MoveTo(object, SliderTween::Set("position", Goal(i), "time", kRunTime, "easetype", "easeInOutSine"));
}

// A world of live, running MoveTo tweens and a batch of fresh objects to launch on.
struct LiveWorld {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::vector<engine::GameObject*> live, fresh;
  explicit LiveWorld(int count) {
    world->log().SetEcho(false);
    SliderTween::tweens.clear();
    for (int i = 0; i < count; ++i) live.push_back(&world->CreateGameObject("Live"));
    for (int i = 0; i < kBatch; ++i) fresh.push_back(&world->CreateGameObject("Fresh"));
  }
  ~LiveWorld() {
    SliderTween::tweens.clear();
    world.reset();
  }
};

// One launch beside the live tweens, its start work included, timed in batches on fresh objects.
template <void (*LaunchOne)(engine::GameObject&, std::size_t)>
void Launches(benchmark::State& state) {
  LiveWorld scene(kLive);
  InterleavedNaive naive(kLive);
  for (std::size_t i = 0; i < scene.live.size(); ++i) LaunchOne(*scene.live[i], i);
  scene.world->Step(kFrame);
  double launchNanoseconds = 0, ratios = 0;
  long long repetitions = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < scene.fresh.size(); ++i) {
      LaunchOne(*scene.fresh[i], i);
      SliderTweenTestPeer::Start(*scene.fresh[i]->GetComponent<SliderTween>());
    }
    const double spent = Since(start);
    state.SetIterationTime(spent * 1e-9);
    state.PauseTiming();
    const double perLaunch = spent / kBatch;
    launchNanoseconds += perLaunch;
    ratios += perLaunch / NaiveStep(naive);
    ++repetitions;
    for (engine::GameObject* object : scene.fresh) SliderTween::Stop(*object);
    scene.world->Step(0.0f);
    state.ResumeTiming();
  }
  state.counters["ns_per_launch"] = launchNanoseconds / static_cast<double>(repetitions);
  state.counters["x_naive"] = ratios / static_cast<double>(repetitions);
}

void BM_TypedMoveToLaunch(benchmark::State& state) { Launches<&LaunchTyped>(state); }
void BM_TableMoveToLaunch(benchmark::State& state) { Launches<&LaunchTable>(state); }

// Bytes one live, running typed MoveTo holds: heap bytes in use and shared-slab bytes in use
// after the launches and their first frame, less what was in use before.
void BM_TypedMoveToFootprint(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    LiveWorld scene(count);
    scene.world->Step(kFrame);
    const std::size_t heapBefore = mallinfo2().uordblks + engine::MappedChunkBytes();
    const engine::StorageUse slabsBefore = engine::ComponentStorageUse();
    for (std::size_t i = 0; i < scene.live.size(); ++i) LaunchTyped(*scene.live[i], i);
    scene.world->Step(kFrame);
    const engine::StorageUse slabsAfter = engine::ComponentStorageUse();
    // Chunks mapped beside the heap (engine::AllocateChunk) count as heap bytes. Slab chunks are
    // counted by what of them is in use, not by what they reserve.
    const double heap = static_cast<double>(mallinfo2().uordblks + engine::MappedChunkBytes()) -
                        static_cast<double>(heapBefore) -
                        (static_cast<double>(slabsAfter.reservedBytes) - static_cast<double>(slabsBefore.reservedBytes));
    const double slabs = static_cast<double>(slabsAfter.usedBytes) - static_cast<double>(slabsBefore.usedBytes);
    state.counters["bytes_per_tween"] = (heap + slabs) / count;
  }
}

// A handle's questions over many live tweens' handles, each asked once per handle.
template <bool Progress>
void HandleQuestions(benchmark::State& state) {
  LiveWorld scene(kLive);
  InterleavedNaive naive(kLive);
  std::vector<SliderTween::Handle> handles;
  handles.reserve(scene.live.size());
  for (std::size_t i = 0; i < scene.live.size(); ++i)
    handles.push_back(SliderTween::Move(*scene.live[i]).To(Goal(i)).Time(1000).Start());
  scene.world->Step(kFrame);
  double nanoseconds = 0, ratios = 0;
  long long repetitions = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    float sum = 0;
    for (const SliderTween::Handle& handle : handles) {
      if constexpr (Progress) {
        sum += handle.progress();
      } else {
        sum += handle.alive() ? 1.0f : 0.0f;
      }
    }
    benchmark::DoNotOptimize(sum);
    const double spent = Since(start);
    state.SetIterationTime(spent * 1e-9);
    state.PauseTiming();
    const double perCall = spent / static_cast<double>(handles.size());
    nanoseconds += perCall;
    ratios += perCall / NaiveStep(naive);
    ++repetitions;
    state.ResumeTiming();
  }
  state.counters["ns_per_call"] = nanoseconds / static_cast<double>(repetitions);
  state.counters["x_naive"] = ratios / static_cast<double>(repetitions);
}

void BM_HandleAlive(benchmark::State& state) { HandleQuestions<false>(state); }
void BM_HandleProgress(benchmark::State& state) { HandleQuestions<true>(state); }

}  // namespace

// The footprint first, into memory no earlier benchmark has used.
BENCHMARK(BM_TypedMoveToFootprint)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedMoveToLaunch)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableMoveToLaunch)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandleAlive)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandleProgress)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
