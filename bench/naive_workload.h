// What the tween benchmarks share: the reference workload's endpoints, the naive loop they are
// measured against (three floats eased from a random start to a random end with one scalar
// std::cos per tween per frame) timed in runs of its own, and the peer that starts a tween
// component by hand.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

// Starts a tween component by hand, so a launch's start work is timed without stepping every
// live tween in the same frame.
struct SliderTweenTestPeer {
  static void Start(SliderTween& tween) { tween.Start(); }
};

namespace bench_workload {

using pagewheel::engine::Vector3;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRunTime = 1.2f;
// Timed frames per run: the tweens are launched again before any of them completes.
constexpr int kFramesPerRun = 60;
constexpr float kPi = 3.14159265358979323846f;

struct Endpoints {
  std::vector<Vector3> from, to;
};

inline Endpoints RandomEndpoints(int count, unsigned seed) {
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

// Times naive frames of its tweens; they start again every kFramesPerRun frames, untimed.
class InterleavedNaive {
 public:
  explicit InterleavedNaive(int count) : tweens_(RandomEndpoints(count, 7)) {}
  double TimeFrames(long long frames) {
    double nanoseconds = 0;
    for (long long i = 0; i < frames; ++i) {
      if (++frames_ % kFramesPerRun == 0) tweens_.Rewind();
      const auto start = Clock::now();
      tweens_.Step(kFrame);
      benchmark::DoNotOptimize(tweens_.now.data());
      benchmark::ClobberMemory();
      nanoseconds += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    return nanoseconds;
  }
  double TimeFrame() { return TimeFrames(1); }

 private:
  NaiveTweens tweens_;
  long long frames_ = 0;
};

}  // namespace bench_workload
