// Support for the tween benchmarks: a counting allocator (live bytes, blocks and allocations made)
// and measurements run in a fresh process, so that what earlier benchmarks freed is not reused.
// Include it in one file per benchmark program: it replaces the global operator new and delete.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <string_view>

// ---- The counting allocator ----
// GCC cannot tell that the blocks freed below are the ones malloc gave the operators above.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace bench_support {
inline std::atomic<long long> liveBytes{0};
inline std::atomic<long long> allocations{0};
inline std::atomic<long long> liveBlocks{0};
inline constexpr std::size_t kHeader = 16;
}  // namespace bench_support

void* operator new(std::size_t size) {
  void* block = std::malloc(size + bench_support::kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  bench_support::liveBytes += static_cast<long long>(size);
  ++bench_support::allocations;
  ++bench_support::liveBlocks;
  return static_cast<char*>(block) + bench_support::kHeader;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - bench_support::kHeader;
  bench_support::liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(block));
  --bench_support::liveBlocks;
  std::free(block);
}
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { operator delete(pointer); }

// Aligned blocks (the tween records, slab chunks) are counted too: the size and the start of the
// block sit in the sixteen bytes before the pointer handed out.
void* operator new(std::size_t size, std::align_val_t alignment) {
  const std::size_t align = std::max(static_cast<std::size_t>(alignment), bench_support::kHeader);
  void* block = std::aligned_alloc(align, (size + align + align - 1) / align * align);
  if (!block) throw std::bad_alloc();
  char* pointer = static_cast<char*>(block) + align;
  reinterpret_cast<std::size_t*>(pointer)[-2] = size;
  reinterpret_cast<void**>(pointer)[-1] = block;
  bench_support::liveBytes += static_cast<long long>(size);
  ++bench_support::allocations;
  ++bench_support::liveBlocks;
  return pointer;
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* pointer, std::align_val_t) noexcept {
  if (!pointer) return;
  bench_support::liveBytes -= static_cast<long long>(reinterpret_cast<std::size_t*>(pointer)[-2]);
  --bench_support::liveBlocks;
  std::free(reinterpret_cast<void**>(pointer)[-1]);
}
void operator delete[](void* pointer, std::align_val_t alignment) noexcept { operator delete(pointer, alignment); }
void operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  operator delete(pointer, alignment);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t alignment) noexcept {
  operator delete(pointer, alignment);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// ---- Measurements in a fresh process ----
namespace bench_support {

// What a measurement reports: named numbers.
using Figures = std::map<std::string, double>;
// A measurement run in a child process: told its argument, it fills in its figures.
using FreshTask = std::function<void(const std::string& argument, Figures& figures)>;

inline std::map<std::string, FreshTask>& FreshTasks() {
  static std::map<std::string, FreshTask> tasks;
  return tasks;
}
inline constexpr std::string_view kChildFlag = "--pagewheel-fresh-task=";

// Runs the task in a new run of this program and gives its figures (empty when the run failed).
inline Figures RunInFreshProcess(const std::string& task, const std::string& argument) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  self[length] = '\0';
  std::string command;
  command.append("'").append(self).append("' ").append(kChildFlag).append(task).append(":").append(argument);
  FILE* child = popen(command.c_str(), "r");
  if (!child) return {};
  Figures figures;
  char name[128];
  double value = 0;
  while (std::fscanf(child, "%127s %lf", name, &value) == 2) figures[name] = value;
  if (pclose(child) != 0) return {};
  return figures;
}

// Reports the figures of one fresh run as the benchmark's counters; an error when it failed.
inline void ReportFresh(benchmark::State& state, const Figures& figures) {
  if (figures.empty()) {
    state.SkipWithError("the measuring process failed");
    return;
  }
  for (const auto& [name, value] : figures) state.counters[name] = value;
}

// The program's main: a child run does its one task and prints its figures; otherwise the
// benchmarks run.
inline int Main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]).rfind(kChildFlag, 0) == 0) {
    const std::string request(std::string_view(argv[1]).substr(kChildFlag.size()));
    const std::size_t colon = request.find(':');
    const auto found = FreshTasks().find(request.substr(0, colon));
    if (found == FreshTasks().end()) return 2;
    Figures figures;
    found->second(colon == std::string::npos ? std::string() : request.substr(colon + 1), figures);
    for (const auto& [name, value] : figures) std::printf("%s %.17g\n", name.c_str(), value);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
