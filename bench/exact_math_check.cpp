// Compares the functions of platform/engine/exact_math.h with this machine's C library on every
// float of the ranges the curves and the engine use, and prints the count of floats whose results
// differ in any bit, with the largest difference in units in the last place; and exact::Cos8 and
// exact::CosLanes against exact::Cos lane by lane. Not a test: the C
// library is the reference only on the machine it ran on. Run by `./dev math-check`.
//   exact_math_check [threads]   (default 3)
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/exact_math.h"

namespace {

namespace exact = pagewheel::engine::exact;

// The float's position on a line where neighbours differ by one (negatives mirrored below zero).
std::int64_t Ordinal(float f) {
  const std::uint32_t bits = exact::detail::BitCast<std::uint32_t>(f);
  const std::int64_t magnitude = bits & 0x7fffffff;
  return (bits >> 31) ? -magnitude : magnitude;
}

struct Tally {
  std::uint64_t checked = 0, differ = 0;
  std::int64_t largestUlps = 0;
  float firstInput = 0, firstOurs = 0, firstLibrary = 0;
};

bool SameResult(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || exact::detail::BitCast<std::uint32_t>(a) == exact::detail::BitCast<std::uint32_t>(b);
}

// Every float of [low, high] (by ordinal), split over the threads.
Tally CompareRange(float low, float high, int threads, const std::function<float(float)>& ours,
                   const std::function<float(float)>& library) {
  const std::int64_t first = Ordinal(low), last = Ordinal(high);
  const std::int64_t count = last - first + 1;
  std::vector<Tally> tallies(static_cast<size_t>(threads));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      Tally& tally = tallies[static_cast<size_t>(t)];
      const std::int64_t begin = first + count * t / threads, end = first + count * (t + 1) / threads;
      for (std::int64_t o = begin; o < end; ++o) {
        const std::uint32_t bits = o < 0 ? (0x80000000u | static_cast<std::uint32_t>(-o)) : static_cast<std::uint32_t>(o);
        const float x = exact::detail::BitCast<float>(bits);
        const float a = ours(x), b = library(x);
        ++tally.checked;
        if (SameResult(a, b)) continue;
        if (tally.differ++ == 0) tally = {tally.checked, 1, 0, x, a, b};
        const std::int64_t ulps = Ordinal(a) - Ordinal(b);
        tally.largestUlps = std::max(tally.largestUlps, ulps < 0 ? -ulps : ulps);
      }
    });
  }
  for (auto& w : workers) w.join();
  Tally total;
  for (const Tally& t : tallies) {
    if (t.differ && !total.differ) { total.firstInput = t.firstInput; total.firstOurs = t.firstOurs; total.firstLibrary = t.firstLibrary; }
    total.checked += t.checked;
    total.differ += t.differ;
    total.largestUlps = std::max(total.largestUlps, t.largestUlps);
  }
  return total;
}

void Report(const char* what, const Tally& t) {
  std::printf("%-34s %11" PRIu64 " floats, %9" PRIu64 " differ", what, t.checked, t.differ);
  if (t.differ) std::printf(" (at most %" PRId64 " ulp; first %a: %a against %a)", t.largestUlps, t.firstInput, t.firstOurs, t.firstLibrary);
  std::printf("\n");
  std::fflush(stdout);  // each line as its range ends: the whole check takes minutes
}

}  // namespace

int main(int argc, char** argv) {
  const int threads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const float pi = 3.14159274f;
  auto cosine = [](float x) { return exact::Cos(x); };
  auto sine = [](float x) { return exact::Sin(x); };
  auto libraryCosine = [](float x) { return std::cos(x); };
  auto librarySine = [](float x) { return std::sin(x); };
  std::printf("Differences from the C library, bit for bit, on every float of each range:\n");
  const Tally cosInRange = CompareRange(-pi, pi, threads, cosine, libraryCosine);
  const Tally sinInRange = CompareRange(-pi, pi, threads, sine, librarySine);
  Report("cos [-pi, pi]", cosInRange);
  Report("sin [-pi, pi]", sinInRange);
  Report("cos (pi, 120)", CompareRange(std::nextafter(pi, 4.0f), std::nextafter(120.0f, 0.0f), threads, cosine, libraryCosine));
  Report("sin (pi, 120)", CompareRange(std::nextafter(pi, 4.0f), std::nextafter(120.0f, 0.0f), threads, sine, librarySine));
  Report("cos [120, 2^20]", CompareRange(120.0f, 0x1p20f, threads, cosine, libraryCosine));
  Report("sin [120, 2^20]", CompareRange(120.0f, 0x1p20f, threads, sine, librarySine));
  Report("exp2 [-150, 128]", CompareRange(-150.0f, 128.0f, threads, [](float x) { return exact::Exp2(x); },
                                          [](float x) { return std::exp2(x); }));
  Report("pow(x, 2.2) x in [0, 1]", CompareRange(0.0f, 1.0f, threads, [](float x) { return exact::Pow(x, 2.2f); },
                                                 [](float x) { return std::pow(x, 2.2f); }));
  Report("tan [-pi/2, pi/2]", CompareRange(-1.57079637f, 1.57079637f, threads, [](float x) { return exact::Tan(x); },
                                           [](float x) { return std::tan(x); }));
  Report("asin [-1, 1]", CompareRange(-1.0f, 1.0f, threads, [](float x) { return exact::Asin(x); },
                                      [](float x) { return std::asin(x); }));
  Report("acos [-1, 1]", CompareRange(-1.0f, 1.0f, threads, [](float x) { return exact::Acos(x); },
                                      [](float x) { return std::acos(x); }));
  Report("atan2(y, 0.75) y in [-4, 4]", CompareRange(-4.0f, 4.0f, threads, [](float y) { return exact::Atan2(y, 0.75f); },
                                                    [](float y) { return std::atan2(y, 0.75f); }));
  Report("atan2(-0.6, x) x in [-4, 4]", CompareRange(-4.0f, 4.0f, threads, [](float x) { return exact::Atan2(-0.6f, x); },
                                                    [](float x) { return std::atan2(-0.6f, x); }));
  // Cos8 against the scalar Cos, each float in a lane of its own among other values.
  auto eightLanes = [](float x) {
    float in[exact::kLanes] = {0.5f, -1.0f, 2.0f, 0.0f, 3.0f, -0.25f, 1.5f, 0.125f}, out[exact::kLanes];
    const int lane = static_cast<int>(exact::detail::BitCast<std::uint32_t>(x) & 7);
    in[lane] = x;
    exact::Cos8(in, out);
    return out[lane];
  };
  std::printf("Cos8 against Cos, bit for bit:\n");
  const Tally lanesInRange = CompareRange(-120.0f, 120.0f, threads, eightLanes, cosine);
  Report("cos8 [-120, 120]", lanesInRange);
  Report("cos8 [120, inf] and NaN", CompareRange(120.0f, exact::detail::BitCast<float>(0x7fc00000u), threads, eightLanes, cosine));
  // CosLanes (the pass's, AVX2 where this processor has it) the same way.
  auto manyLanes = [](float x) {
    float in[2 * exact::kLanes] = {0.5f, -1.0f, 2.0f, 0.0f, 3.0f, -0.25f, 1.5f, 0.125f,
                                   1.0f, 2.5f, -3.0f, 0.75f, 0.3f, -2.0f, 3.1f, 1.25f};
    float out[2 * exact::kLanes];
    const int lane = static_cast<int>(exact::detail::BitCast<std::uint32_t>(x) & 15);
    in[lane] = x;
    exact::CosLanes(in, out, 2 * exact::kLanes);
    return out[lane];
  };
  // And with every lane alike, so that each group of lanes takes the short ways a group of small
  // (or tiny) values, or of one parity, takes.
  auto alikeLanes = [](float x) {
    float in[exact::kLanes], out[exact::kLanes];
    for (float& lane : in) lane = x;
    exact::CosLanes(in, out, exact::kLanes);
    return out[exact::detail::BitCast<std::uint32_t>(x) & 7];
  };
  std::printf("CosLanes against Cos, bit for bit:\n");
  const Tally manyInRange = CompareRange(-120.0f, 120.0f, threads, manyLanes, cosine);
  Report("cos lanes [-120, 120]", manyInRange);
  const Tally alikeInRange = CompareRange(-120.0f, 120.0f, threads, alikeLanes, cosine);
  Report("cos lanes alike [-120, 120]", alikeInRange);
  Report("cos lanes [120, inf] and NaN",
         CompareRange(120.0f, exact::detail::BitCast<float>(0x7fc00000u), threads, manyLanes, cosine));
  return cosInRange.differ == 0 && sinInRange.differ == 0 && lanesInRange.differ == 0 && manyInRange.differ == 0 &&
                 alikeInRange.differ == 0
             ? 0
             : 1;
}
