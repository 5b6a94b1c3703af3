// The reference tween workload beside a naive loop in the same program: N tweens, each moving three
// floats from a random start to a random end over 1.2 s with easeInOutSine, stepped at 1/60 s, as
// MoveTo on root objects and as ValueTo with "onupdate". Reports the frame step per tween, a launch
// with N live (its start work included), and the heap bytes and allocations of one live tween from
// a counting allocator; every time comes with its ratio ("x_naive") to the naive loop's per-tween step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

// ---- The counting allocator: live bytes and the number of allocations made ----
namespace {
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_liveBlocks{0};
constexpr std::size_t kHeader = 16;
}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  g_liveBytes += static_cast<long long>(size);
  ++g_allocations;
  ++g_liveBlocks;
  return static_cast<char*>(block) + kHeader;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  g_liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(block));
  --g_liveBlocks;
  std::free(block);
}
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { operator delete(pointer); }

// Aligned blocks (the tween records, slab chunks) are counted too: the size and the start of the
// block sit in the sixteen bytes before the pointer handed out.
void* operator new(std::size_t size, std::align_val_t alignment) {
  const std::size_t align = std::max(static_cast<std::size_t>(alignment), kHeader);
  void* block = std::aligned_alloc(align, (size + align + align - 1) / align * align);
  if (!block) throw std::bad_alloc();
  char* pointer = static_cast<char*>(block) + align;
  reinterpret_cast<std::size_t*>(pointer)[-2] = size;
  reinterpret_cast<void**>(pointer)[-1] = block;
  g_liveBytes += static_cast<long long>(size);
  ++g_allocations;
  ++g_liveBlocks;
  return pointer;
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* pointer, std::align_val_t) noexcept {
  if (!pointer) return;
  g_liveBytes -= static_cast<long long>(reinterpret_cast<std::size_t*>(pointer)[-2]);
  --g_liveBlocks;
  std::free(reinterpret_cast<void**>(pointer)[-1]);
}
void operator delete[](void* pointer, std::align_val_t alignment) noexcept { operator delete(pointer, alignment); }
void operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  operator delete(pointer, alignment);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  operator delete(pointer, alignment);
}

// Starts a tween component by hand, so a launch's start work is timed without stepping every
// live tween in the same frame.
struct SliderTweenTestPeer {
  static void Start(SliderTween& tween) { tween.Start(); }
};

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRunTime = 1.2f;
// Timed frames per run: the tweens are launched again before any of them completes.
constexpr int kFramesPerRun = 60;
constexpr float kPi = 3.14159265358979323846f;

struct Endpoints {
  std::vector<Vector3> from, to;
};

Endpoints RandomEndpoints(int count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
  Endpoints points;
  points.from.resize(static_cast<std::size_t>(count));
  points.to.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    points.from[static_cast<std::size_t>(i)] = {coordinate(generator), coordinate(generator), coordinate(generator)};
    points.to[static_cast<std::size_t>(i)] = {coordinate(generator), coordinate(generator), coordinate(generator)};
  }
  return points;
}

// ---- The naive loop: one scalar std::cos per tween per frame ----
struct NaiveTweens {
  std::vector<Vector3> from, delta, now;
  std::vector<float> elapsed;
  explicit NaiveTweens(const Endpoints& points) : from(points.from), now(points.from) {
    delta.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) delta[i] = points.to[i] - points.from[i];
    elapsed.assign(from.size(), 0.0f);
  }
  void Step(float dt) {
    const std::size_t n = from.size();
    for (std::size_t i = 0; i < n; ++i) {
      elapsed[i] += dt;
      const float fraction = -0.5f * (std::cos(kPi * (elapsed[i] / kRunTime)) - 1.0f);
      now[i] = from[i] + delta[i] * fraction;
    }
  }
  void Rewind() { std::fill(elapsed.begin(), elapsed.end(), 0.0f); }
};

// Nanoseconds per tween per frame of the naive loop at a size: the median of several timed runs.
double NaiveNanosecondsPerTween(int count) {
  static std::map<int, double> measured;
  if (auto found = measured.find(count); found != measured.end()) return found->second;
  NaiveTweens tweens(RandomEndpoints(count, 7));
  const int frames = std::max(20, 2000000 / count);
  std::vector<double> samples;
  for (int run = 0; run < 7; ++run) {
    tweens.Rewind();
    const auto start = Clock::now();
    for (int f = 0; f < frames; ++f) {
      tweens.Step(kFrame / static_cast<float>(frames) * 60.0f);
      benchmark::DoNotOptimize(tweens.now.data());
      benchmark::ClobberMemory();
    }
    samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / frames / count);
  }
  std::sort(samples.begin(), samples.end());
  return measured[count] = samples[samples.size() / 2];
}

void ReportStep(benchmark::State& state, int count, double nanoseconds, long long frames) {
  const double perTween = nanoseconds / static_cast<double>(frames) / count;
  state.counters["ns_per_tween"] = perTween;
  state.counters["x_naive"] = perTween / NaiveNanosecondsPerTween(count);
}

// Times one frame per iteration; every kFramesPerRun frames the run starts again, untimed, before
// any tween has finished.
template <class Restart, class Frame>
void TimeFrames(benchmark::State& state, int count, Restart restart, Frame frame) {
  double nanoseconds = 0;
  long long frames = 0;
  int framesInRun = 0;
  for (auto _ : state) {
    if (++framesInRun == kFramesPerRun) {
      restart();
      framesInRun = 0;
    }
    const auto start = Clock::now();
    frame();
    const double spent = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.SetIterationTime(spent * 1e-9);
    nanoseconds += spent;
    ++frames;
  }
  ReportStep(state, count, nanoseconds, frames);
}

void BM_NaiveCosLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  NaiveTweens tweens(RandomEndpoints(count, 7));
  TimeFrames(
      state, count, [&] { tweens.Rewind(); },
      [&] {
        tweens.Step(kFrame);
        benchmark::DoNotOptimize(tweens.now.data());
        benchmark::ClobberMemory();
      });
}

// ---- The tween engine on the same workload ----

// Answers the value tweens' "onupdate" with the current value.
class ValueReceiver : public engine::Component {
 public:
  Vector3 last;
  std::span<const engine::MessageMethod> Messages() const override { return kMessages; }

 private:
  void OnValue(Vector3 value) { last = value; }
  static constexpr engine::MessageMethod kMessages[] = {engine::Message<&ValueReceiver::OnValue>("OnValue")};
};

enum class Kind { Move, Value };

// The objects of the workload; each run launches one tween on each.
struct Workload {
  Kind kind;
  Endpoints points;
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  std::vector<engine::GameObject*> objects;

  Workload(Kind k, int count, unsigned seed = 11) : kind(k), points(RandomEndpoints(count, seed)) {
    world->log().SetEcho(false);
    SliderTween::tweens.clear();
    objects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) objects.push_back(&MakeObject());
  }
  ~Workload() {
    SliderTween::tweens.clear();
    world.reset();
  }

  engine::GameObject& MakeObject() {
    engine::GameObject& object = world->CreateGameObject("Tweened");
    if (kind == Kind::Value) object.AddComponent<ValueReceiver>();
    return object;
  }

  void LaunchOn(engine::GameObject& object, std::size_t i) {
    if (kind == Kind::Move) {
      object.transform().SetPosition(points.from[i]);
      SliderTween::MoveTo(object, SliderTween::Set("position", points.to[i], "time", kRunTime, "easetype",
                                                   "easeInOutSine"));
    } else {
      SliderTween::ValueTo(object, SliderTween::Set("from", points.from[i], "to", points.to[i], "time", kRunTime,
                                                    "easetype", "easeInOutSine", "onupdate", "OnValue"));
    }
  }

  // Launches every tween and runs the frame that starts them.
  void LaunchAll() {
    for (std::size_t i = 0; i < objects.size(); ++i) LaunchOn(*objects[i], i);
    world->Step(kFrame);
  }
  void StopAll() {
    for (engine::GameObject* object : objects) SliderTween::Stop(*object);
    world->Step(0.0f);
  }
};

void StepFrames(benchmark::State& state, Kind kind) {
  const int count = static_cast<int>(state.range(0));
  Workload workload(kind, count);
  workload.LaunchAll();
  TimeFrames(
      state, count,
      [&] {
        workload.StopAll();
        workload.LaunchAll();
      },
      [&] { workload.world->Step(kFrame); });
}

void BM_MoveToStep(benchmark::State& state) { StepFrames(state, Kind::Move); }
void BM_ValueToOnUpdateStep(benchmark::State& state) { StepFrames(state, Kind::Value); }

// One launch beside N live tweens: building the table, the launch and the start work of the next
// frame (conflict check and targets), timed in batches on fresh objects.
void Launches(benchmark::State& state, Kind kind) {
  const int live = static_cast<int>(state.range(0));
  constexpr int kBatch = 1024;
  Workload workload(kind, live);
  workload.LaunchAll();
  std::vector<engine::GameObject*> fresh;
  for (int i = 0; i < kBatch; ++i) fresh.push_back(&workload.MakeObject());
  double nanoseconds = 0;
  long long launches = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      workload.LaunchOn(*fresh[i], i % workload.points.from.size());
      SliderTweenTestPeer::Start(*fresh[i]->GetComponent<SliderTween>());
    }
    const double spent = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.SetIterationTime(spent * 1e-9);
    nanoseconds += spent;
    launches += kBatch;
    for (engine::GameObject* object : fresh) SliderTween::Stop(*object);
    workload.world->Step(0.0f);
  }
  const double perLaunch = nanoseconds / static_cast<double>(launches);
  state.counters["ns_per_launch"] = perLaunch;
  state.counters["x_naive"] = perLaunch / NaiveNanosecondsPerTween(100000);
}

void BM_MoveToLaunch(benchmark::State& state) { Launches(state, Kind::Move); }
void BM_ValueToOnUpdateLaunch(benchmark::State& state) { Launches(state, Kind::Value); }

// Bytes and heap blocks one live, running tween holds (its object and receiver made before
// counting), and the allocations its launch and start made. Blocks from the shared slabs
// (components, tables) count by what is in use, whatever earlier benchmarks left in the slabs'
// free lists; the chunks they come from count once, as heap allocations, when made.
void Footprint(benchmark::State& state, Kind kind) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Workload workload(kind, count);
    workload.world->Step(kFrame);
    const long long bytesBefore = g_liveBytes.load();
    const long long allocationsBefore = g_allocations.load();
    const long long blocksBefore = g_liveBlocks.load();
    const engine::StorageUse slabsBefore = engine::ComponentStorageUse();
    workload.LaunchAll();
    workload.world->Step(kFrame);
    const engine::StorageUse slabsAfter = engine::ComponentStorageUse();
    const long long heapBytes = g_liveBytes.load() - bytesBefore -
                                static_cast<long long>(slabsAfter.reservedBytes - slabsBefore.reservedBytes);
    const long long slabBytes = static_cast<long long>(slabsAfter.usedBytes) - static_cast<long long>(slabsBefore.usedBytes);
    state.counters["bytes_per_tween"] = static_cast<double>(heapBytes + slabBytes) / count;
    // Every allocation the launches and the first frames made, and the blocks still held.
    state.counters["allocations_per_tween"] = static_cast<double>(g_allocations.load() - allocationsBefore) / count;
    state.counters["blocks_per_tween"] = static_cast<double>(g_liveBlocks.load() - blocksBefore) / count;
  }
}

void BM_MoveToFootprint(benchmark::State& state) { Footprint(state, Kind::Move); }
void BM_ValueToOnUpdateFootprint(benchmark::State& state) { Footprint(state, Kind::Value); }

}  // namespace

BENCHMARK(BM_NaiveCosLoop)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToStep)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueToOnUpdateStep)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToLaunch)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueToOnUpdateLaunch)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToFootprint)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueToOnUpdateFootprint)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
