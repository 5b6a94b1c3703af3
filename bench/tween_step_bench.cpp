// The frame step of many running tweens beside the naive loop, frame for frame: each iteration
// times one frame of the naive loop and one of the tweens, so the ratio is taken against a naive
// run interleaved with it on the same machine load. Sizes up to a million tweens.
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
// At 1/60 s a frame this is 72 frames. A run takes at most 61 steps, the starting one and 60 timed
// ones, about 1.02 s, so it is restarted before the end.
constexpr float kRunTime = 1.2f;
// Timed frames per run: the tweens (and the naive loop) start again, untimed, before any finishes.
constexpr int kFramesPerRun = 60;
constexpr float kPi = 3.14159265358979323846f;

struct Endpoints {
  std::vector<Vector3> from, to;
  explicit Endpoints(int count) {
    // The fixed seed gives both benchmarks and every repeat the same points, and a smaller count
    // gets the first points of a larger one.
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    for (int i = 0; i < count; ++i) {
      from.push_back({coordinate(generator), coordinate(generator), coordinate(generator)});
      to.push_back({coordinate(generator), coordinate(generator), coordinate(generator)});
    }
  }
};

// One scalar std::cos per tween per frame, the eased point written out.
struct NaiveTweens {
  std::vector<Vector3> from, delta, now;
  std::vector<float> elapsed;
  explicit NaiveTweens(const Endpoints& points) : from(points.from), now(points.from) {
    // Start and end are fixed for a run, so the difference is taken once and Step is left with
    // only the easing.
    for (std::size_t i = 0; i < from.size(); ++i) delta.push_back(points.to[i] - points.from[i]);
    elapsed.assign(from.size(), 0.0f);
  }
  // Only the clocks go back; now keeps its old points until the next Step overwrites them.
  void Rewind() { std::fill(elapsed.begin(), elapsed.end(), 0.0f); }
  void Step(float dt) {
    for (std::size_t i = 0; i < from.size(); ++i) {
      elapsed[i] += dt;
      // Half a cosine wave from 0 to 1: at 0.6 s the ratio is 0.5, the cosine about 0, and the
      // fraction 0.5. Nothing clamps the ratio, so past kRunTime the point would travel back; the
      // caller must rewind before that.
      const float fraction = -0.5f * (std::cos(kPi * (elapsed[i] / kRunTime)) - 1.0f);
      // Computed afresh from the start point, so rounding does not build up in the position from
      // frame to frame.
      now[i] = from[i] + delta[i] * fraction;
    }
  }
};

// Answers the value tweens' "onupdate" with the current value.
class ValueReceiver : public engine::Component {
 public:
  Vector3 last;
  std::span<const engine::MessageMethod> Messages() const override { return kMessages; }

 private:
  void OnValue(Vector3 value) { last = value; }
  // The name must match the "onupdate" entry that launchAll puts in the value tweens' table.
  static constexpr engine::MessageMethod kMessages[] = {engine::Message<&ValueReceiver::OnValue>("OnValue")};
};

enum class Kind { Move, Value };

// Launches one tween per object, then in each iteration times a naive frame and a world step back
// to back. Only the world step counts as the benchmark's time; the naive total feeds the counters.
void StepBesideNaive(benchmark::State& state, Kind kind) {
  const int count = static_cast<int>(state.range(0));
  const Endpoints points(count);
  NaiveTweens naive(points);
  auto world = std::make_unique<engine::World>();
  world->log().SetEcho(false);
  SliderTween::tweens.clear();
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& object = world->CreateGameObject("Tweened");
    if (kind == Kind::Value) object.AddComponent<ValueReceiver>();
    objects.push_back(&object);
  }
  const auto launchAll = [&] {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      engine::GameObject& object = *objects[i];
      if (kind == Kind::Move) {
        // The move's table holds no start point, so the object is put back first; after a restart
        // it would otherwise set off from where the last run left it. Value tweens carry their own
        // "from".
        object.transform().SetPosition(points.from[i]);
        SliderTween::MoveTo(object, SliderTween::Set("position", points.to[i], "time", kRunTime, "easetype",
                                                     "easeInOutSine"));
      } else {
        SliderTween::ValueTo(object, SliderTween::Set("from", points.from[i], "to", points.to[i], "time", kRunTime,
                                                      "easetype", "easeInOutSine", "onupdate", "OnValue"));
      }
    }
    world->Step(kFrame);  // starts every tween
  };
  launchAll();
  int framesInRun = 0;
  double naiveNanoseconds = 0, tweenNanoseconds = 0;
  for (auto _ : state) {
    // The restart comes before the first clock reading, so it stays out of both totals. The first
    // run has 59 timed frames and later ones 60, as the restarting iteration times a frame too.
    if (++framesInRun == kFramesPerRun) {
      for (engine::GameObject* object : objects) SliderTween::Stop(*object);
      // A step of zero length lets the world process the stops without moving time on, before new
      // tweens are launched on the same objects.
      world->Step(0.0f);
      launchAll();
      naive.Rewind();
      framesInRun = 0;
    }
    const auto start = Clock::now();
    naive.Step(kFrame);
    // Makes the naive results count as used, so the optimizer cannot drop the loop being timed.
    benchmark::DoNotOptimize(naive.now.data());
    benchmark::ClobberMemory();
    // One reading ends the naive frame and begins the tween frame, so nothing runs untimed between
    // them.
    const auto middle = Clock::now();
    world->Step(kFrame);
    const auto end = Clock::now();
    naiveNanoseconds += std::chrono::duration<double, std::nano>(middle - start).count();
    const double spent = std::chrono::duration<double, std::nano>(end - middle).count();
    tweenNanoseconds += spent;
    // Google Benchmark expects seconds here: 2,000,000 ns is reported as 0.002.
    state.SetIterationTime(spent * 1e-9);
  }
  const double frames = static_cast<double>(state.iterations());
  // Total time over frames, then over tweens: 10,000,000 ns in 50 frames of 1000 tweens is 200 ns
  // each.
  state.counters["ns_per_tween"] = tweenNanoseconds / frames / count;
  state.counters["naive_ns"] = naiveNanoseconds / frames / count;
  // Both totals cover the same frames and count, so these cancel out; 2 means the tweens took
  // twice as long as the naive loop.
  state.counters["x_naive"] = tweenNanoseconds / naiveNanoseconds;
  world.reset();
  SliderTween::tweens.clear();
}

void BM_MoveToStepBesideNaive(benchmark::State& state) { StepBesideNaive(state, Kind::Move); }
void BM_ValueToOnUpdateStepBesideNaive(benchmark::State& state) { StepBesideNaive(state, Kind::Value); }

}  // namespace

// UseManualTime makes the reported time come from SetIterationTime; without it the naive frame and
// the restarts would be included.
BENCHMARK(BM_MoveToStepBesideNaive)->Arg(1000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueToOnUpdateStepBesideNaive)->Arg(1000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
