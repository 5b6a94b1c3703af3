// The cosine of a run of values, as a tween pass over records of one curve would take it: the C
// library's std::cos one value at a time (the naive loop's), our exact Cos one at a time, and
// exact Cos8 eight lanes at a time (the same bits as Cos). The values are easeInOutSine's
// arguments pi * t for t in [0, 1]; each reports the time per value.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine/exact_math.h"

namespace {

namespace exact = pagewheel::engine::exact;

std::vector<float> Arguments(std::size_t count) {
  std::vector<float> values(count);
  for (std::size_t i = 0; i < count; ++i)
    values[i] = 3.1415927f * (static_cast<float>(i % 997) / 996.0f);
  return values;
}

template <class Kernel>
void RunCosine(benchmark::State& state, Kernel kernel) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<float> in = Arguments(count);
  std::vector<float> out(count);
  for (auto _ : state) {
    kernel(in.data(), out.data(), count);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Seconds per value (printed as "5.4n" for 5.4 ns).
  state.counters["per_value"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StdCos(benchmark::State& state) {
  RunCosine(state, [](const float* in, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = std::cos(in[i]);
  });
}

void BM_ExactCos(benchmark::State& state) {
  RunCosine(state, [](const float* in, float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = exact::Cos(in[i]);
  });
}

void BM_ExactCos8(benchmark::State& state) {
  RunCosine(state, [](const float* in, float* out, std::size_t n) {
    std::size_t i = 0;
    for (; i + exact::kLanes <= n; i += exact::kLanes) {
      float lanesIn[exact::kLanes], lanesOut[exact::kLanes];
      for (int k = 0; k < exact::kLanes; ++k) lanesIn[k] = in[i + static_cast<std::size_t>(k)];
      exact::Cos8(lanesIn, lanesOut);
      for (int k = 0; k < exact::kLanes; ++k) out[i + static_cast<std::size_t>(k)] = lanesOut[k];
    }
    for (; i < n; ++i) out[i] = exact::Cos(in[i]);
  });
}

// The same lanes as the pass takes them: many at once, through the code this processor runs best.
void BM_ExactCosLanes(benchmark::State& state) {
  RunCosine(state, [](const float* in, float* out, std::size_t n) {
    const std::size_t whole = n / exact::kLanes * exact::kLanes;
    exact::CosLanes(in, out, whole);
    for (std::size_t i = whole; i < n; ++i) out[i] = exact::Cos(in[i]);
  });
}

}  // namespace

BENCHMARK(BM_StdCos)->Arg(1000)->Arg(100000);
BENCHMARK(BM_ExactCos)->Arg(1000)->Arg(100000);
BENCHMARK(BM_ExactCos8)->Arg(1000)->Arg(100000);
BENCHMARK(BM_ExactCosLanes)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();
