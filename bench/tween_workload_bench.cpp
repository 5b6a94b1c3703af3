// The reference tween workload beside a naive loop in the same program: N tweens, each moving three
// floats from a random start to a random end over 1.2 s with easeInOutSine, stepped at 1/60 s, as
// MoveTo on root objects and as ValueTo with "onupdate". Reports the frame step per tween, a launch
// with N live (its start work included), and the heap bytes and allocations of one live tween,
// counted in a fresh process. Every time comes with its ratio ("x_naive") to the naive loop's
// per-tween step, timed in runs interleaved with its own in the same repetition, so both see the
// same machine.
#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <sys/resource.h>

#include "platform/engine/engine.h"
#include "bench/naive_workload.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace {

using namespace bench_workload;

// Times one frame per iteration; every kFramesPerRun frames the run starts again, untimed, before
// any tween has finished. Each run of frames is followed by as many timed naive frames of as many
// tweens, at the restart, where the caches are disturbed anyway; x_naive is the ratio of the two
// sums of this repetition.
template <class Restart, class Frame>
void TimeFrames(benchmark::State& state, int count, Restart restart, Frame frame) {
  InterleavedNaive naive(count);
  double nanoseconds = 0, naiveNanoseconds = 0;
  long long frames = 0, framesSinceNaive = 0;
  int framesInRun = 0;
  for (auto _ : state) {
    if (++framesInRun == kFramesPerRun) {
      naiveNanoseconds += naive.TimeFrames(framesSinceNaive);
      framesSinceNaive = 0;
      restart();
      framesInRun = 0;
    }
    const auto start = Clock::now();
    frame();
    const double spent = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.SetIterationTime(spent * 1e-9);
    nanoseconds += spent;
    ++frames;
    ++framesSinceNaive;
  }
  naiveNanoseconds += naive.TimeFrames(framesSinceNaive);
  const double perTween = nanoseconds / static_cast<double>(frames) / count;
  state.counters["ns_per_tween"] = perTween;
  state.counters["naive_ns_per_tween"] = naiveNanoseconds / static_cast<double>(frames) / count;
  state.counters["x_naive"] = nanoseconds / naiveNanoseconds;
}

// Its x_naive, against a second naive loop interleaved with it, shows the method's own noise.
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

// TypedMove: the MoveTo workload launched through the typed front door.
enum class Kind { Move, Value, TypedMove };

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
    if (kind == Kind::TypedMove) {
      object.transform().SetPosition(points.from[i]);
      SliderTween::Move(object).To(points.to[i]).Time(kRunTime).Ease(SliderTween::EaseType::easeInOutSine).Start();
    } else if (kind == Kind::Move) {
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

// The naive step of the launch figures' reference size, timed once after each batch of launches.
constexpr int kNaiveLaunchReference = 100000;

// N live tweens, objects with no tween yet to launch on, and the naive loop of the reference size.
struct LaunchSetting {
  Workload workload;
  std::vector<engine::GameObject*> fresh;
  InterleavedNaive naive{kNaiveLaunchReference};
  LaunchSetting(Kind kind, int live, int objects) : workload(kind, live) {
    workload.LaunchAll();
    for (int i = 0; i < objects; ++i) fresh.push_back(&workload.MakeObject());
  }
};

// Nanoseconds to launch and start a tween on each of objects[first, first + count).
double TimeLaunches(Workload& workload, const std::vector<engine::GameObject*>& objects, std::size_t first,
                    std::size_t count) {
  const auto start = Clock::now();
  for (std::size_t i = first; i < first + count; ++i) {
    workload.LaunchOn(*objects[i], i % workload.points.from.size());
    SliderTweenTestPeer::Start(*objects[i]->GetComponent<SliderTween>());
  }
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// The same, the launch call alone (the start work left to the next frame).
double TimeLaunchCalls(Workload& workload, const std::vector<engine::GameObject*>& objects, std::size_t first,
                       std::size_t count) {
  const auto start = Clock::now();
  for (std::size_t i = first; i < first + count; ++i) workload.LaunchOn(*objects[i], i % workload.points.from.size());
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// One launch beside N live tweens: building the table, the launch and the start work of the next
// frame (conflict check and targets), timed in batches on fresh objects whose tweens are stopped
// after each batch (so later batches reuse the blocks earlier ones freed).
void Launches(benchmark::State& state, Kind kind) {
  constexpr int kBatch = 1024;
  LaunchSetting setting(kind, static_cast<int>(state.range(0)), kBatch);
  auto& [workload, fresh, naive] = setting;
  double nanoseconds = 0, naiveNanoseconds = 0;
  long long launches = 0, naiveFrames = 0;
  for (auto _ : state) {
    const double spent = TimeLaunches(workload, fresh, 0, fresh.size());
    state.SetIterationTime(spent * 1e-9);
    nanoseconds += spent;
    launches += kBatch;
    naiveNanoseconds += naive.TimeFrame();
    ++naiveFrames;
    for (engine::GameObject* object : fresh) SliderTween::Stop(*object);
    workload.world->Step(0.0f);
  }
  const double perLaunch = nanoseconds / static_cast<double>(launches);
  state.counters["ns_per_launch"] = perLaunch;
  state.counters["x_naive"] = perLaunch / (naiveNanoseconds / static_cast<double>(naiveFrames) / kNaiveLaunchReference);
}

void BM_MoveToLaunch(benchmark::State& state) { Launches(state, Kind::Move); }
void BM_ValueToOnUpdateLaunch(benchmark::State& state) { Launches(state, Kind::Value); }

Kind KindNamed(const std::string& name) {
  return name == "value" ? Kind::Value : name == "typed" ? Kind::TypedMove : Kind::Move;
}
const char* NameOf(Kind kind) { return kind == Kind::Value ? "value" : kind == Kind::TypedMove ? "typed" : "move"; }

// Reads "kind:number" as a fresh task's argument.
std::pair<Kind, int> KindAndCount(const std::string& argument) {
  const std::size_t colon = argument.find(':');
  return {KindNamed(argument.substr(0, colon)), std::atoi(argument.c_str() + colon + 1)};
}

// In a fresh process: launches beside N live tweens as a game makes them, each on a new object,
// none stopped, so every table, component and record lands in memory never used before (page
// faults included); the objects are made before timing. Start work included, and beside it (in
// a second fresh process) the launch call alone: call_ns_per_launch, call_x_naive. Beside the
// times, the page faults the timed launches took (faults_per_launch, call_faults_per_launch).
constexpr int kFreshLaunches = 16 * 1024;
long long MinorFaults() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_minflt;
}
void FreshLaunchTask(const std::string& argument, bench_support::Figures& figures, bool callOnly) {
  const auto [kind, live] = KindAndCount(argument);
  constexpr int kBatch = 1024;
  LaunchSetting setting(kind, live, kFreshLaunches);
  auto& [workload, fresh, naive] = setting;
  double nanoseconds = 0, naiveNanoseconds = 0;
  long long naiveFrames = 0, faults = 0;
  for (std::size_t first = 0; first < fresh.size(); first += kBatch) {
    const long long faultsBefore = MinorFaults();
    nanoseconds += callOnly ? TimeLaunchCalls(workload, fresh, first, kBatch) : TimeLaunches(workload, fresh, first, kBatch);
    faults += MinorFaults() - faultsBefore;
    naiveNanoseconds += naive.TimeFrame();
    ++naiveFrames;
  }
  const double perLaunch = nanoseconds / kFreshLaunches;
  figures["seconds"] = nanoseconds * 1e-9;
  figures["ns_per_launch"] = perLaunch;
  figures["faults_per_launch"] = static_cast<double>(faults) / kFreshLaunches;
  figures["x_naive"] = perLaunch / (naiveNanoseconds / static_cast<double>(naiveFrames) / kNaiveLaunchReference);
}

void FreshLaunches(benchmark::State& state, Kind kind) {
  const std::string argument = std::string(NameOf(kind)) + ":" + std::to_string(state.range(0));
  for (auto _ : state) {
    bench_support::Figures figures = bench_support::RunInFreshProcess("launch-fresh", argument);
    const bench_support::Figures calls = bench_support::RunInFreshProcess("launch-call-fresh", argument);
    state.SetIterationTime(figures.empty() ? 0.0 : figures["seconds"]);
    figures.erase("seconds");
    if (!calls.empty()) {
      figures["call_ns_per_launch"] = calls.at("ns_per_launch");
      figures["call_x_naive"] = calls.at("x_naive");
      figures["call_faults_per_launch"] = calls.at("faults_per_launch");
    }
    bench_support::ReportFresh(state, figures);
  }
}

void BM_MoveToLaunchIntoFreshMemory(benchmark::State& state) { FreshLaunches(state, Kind::Move); }
void BM_TypedMoveToLaunchIntoFreshMemory(benchmark::State& state) { FreshLaunches(state, Kind::TypedMove); }

// In a fresh process: the bytes and heap blocks N live, running tweens hold (their objects and
// receivers made before counting), and the allocations their launches and starts made.
//   bytes_per_tween       heap blocks outside the shared slabs plus the slab blocks in use
//   heap_bytes_per_tween  every byte taken from the heap or the mapped chunks, slab chunks whole
//   allocations_per_tween heap allocations the launch and the first frames made
//   blocks_per_tween      heap blocks still held; slab_blocks_per_tween and slab_bytes_per_tween
//                         the slab blocks in use and their bytes
//   allocations_per_warm_launch  heap allocations of a launch and its first frame once warm: the
//                         tweens of a batch stopped and launched again on the same objects
void FootprintTask(const std::string& argument, bench_support::Figures& figures) {
  const auto [kind, count] = KindAndCount(argument);
  Workload workload(kind, count);
  workload.world->Step(kFrame);
  const long long bytesBefore = bench_support::liveBytes.load();
  const long long allocationsBefore = bench_support::allocations.load();
  const long long blocksBefore = bench_support::liveBlocks.load();
  const engine::StorageUse slabsBefore = engine::ComponentStorageUse();
  const long long mappedBefore = static_cast<long long>(engine::MappedChunkBytes());
  workload.LaunchAll();
  workload.world->Step(kFrame);
  const engine::StorageUse slabsAfter = engine::ComponentStorageUse();
  // Chunks mapped beside the heap (engine::AllocateChunk) count as the heap's bytes would; the
  // slabs' chunks among them, or among the heap's, are counted by the blocks in use instead.
  const long long heapBytes = bench_support::liveBytes.load() - bytesBefore +
                              (static_cast<long long>(engine::MappedChunkBytes()) - mappedBefore);
  const long long chunkBytes = static_cast<long long>(slabsAfter.reservedBytes - slabsBefore.reservedBytes);
  const long long slabBytes = static_cast<long long>(slabsAfter.usedBytes) - static_cast<long long>(slabsBefore.usedBytes);
  const double n = count;
  figures["bytes_per_tween"] = static_cast<double>(heapBytes - chunkBytes + slabBytes) / n;
  figures["heap_bytes_per_tween"] = static_cast<double>(heapBytes) / n;
  figures["allocations_per_tween"] = static_cast<double>(bench_support::allocations.load() - allocationsBefore) / n;
  figures["blocks_per_tween"] = static_cast<double>(bench_support::liveBlocks.load() - blocksBefore) / n;
  figures["slab_bytes_per_tween"] = static_cast<double>(slabBytes) / n;
  figures["slab_blocks_per_tween"] =
      (static_cast<double>(slabsAfter.usedBlocks) - static_cast<double>(slabsBefore.usedBlocks)) / n;
  // Warm: a batch stopped and launched again twice (the blocks the first time freed reused), the
  // second launches and their first frame counted.
  const std::size_t batch = std::min<std::size_t>(1024, workload.objects.size());
  long long warmAllocations = 0;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < batch; ++i) SliderTween::Stop(*workload.objects[i]);
    workload.world->Step(0.0f);
    const long long before = bench_support::allocations.load();
    for (std::size_t i = 0; i < batch; ++i) workload.LaunchOn(*workload.objects[i], i);
    workload.world->Step(kFrame);
    warmAllocations = bench_support::allocations.load() - before;
  }
  figures["allocations_per_warm_launch"] = static_cast<double>(warmAllocations) / static_cast<double>(batch);
}

void Footprint(benchmark::State& state, Kind kind) {
  const std::string argument = std::string(NameOf(kind)) + ":" + std::to_string(state.range(0));
  for (auto _ : state) bench_support::ReportFresh(state, bench_support::RunInFreshProcess("footprint", argument));
}

void BM_MoveToFootprint(benchmark::State& state) { Footprint(state, Kind::Move); }
void BM_TypedMoveToFootprint(benchmark::State& state) { Footprint(state, Kind::TypedMove); }
void BM_ValueToOnUpdateFootprint(benchmark::State& state) { Footprint(state, Kind::Value); }

}  // namespace

BENCHMARK(BM_NaiveCosLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToStep)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueToOnUpdateStep)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToLaunch)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueToOnUpdateLaunch)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToLaunchIntoFreshMemory)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypedMoveToLaunchIntoFreshMemory)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveToFootprint)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedMoveToFootprint)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueToOnUpdateFootprint)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  bench_support::FreshTasks()["launch-fresh"] = [](const std::string& argument, bench_support::Figures& figures) {
    FreshLaunchTask(argument, figures, false);
  };
  bench_support::FreshTasks()["launch-call-fresh"] = [](const std::string& argument, bench_support::Figures& figures) {
    FreshLaunchTask(argument, figures, true);
  };
  bench_support::FreshTasks()["footprint"] = FootprintTask;
  return bench_support::Main(argc, argv);
}
