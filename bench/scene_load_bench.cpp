// How long the scene loader takes to read long lists: scenes of many objects and timelines of
// many input events, to show that loading grows in step with the file.
#include <benchmark/benchmark.h>

#include <string>

#include "player/scene_file.h"

namespace engine = pagewheel::engine;

namespace {

// A scene of `count` top-level objects, each with a position and a child.
std::string SceneOfObjects(int count) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += R"({"name": "Object )" + std::to_string(i) + R"(", "position": [1, 2, 3], "children": [{"name": "Child"}]})";
  }
  text += "]}";
  return text;
}

// A scene of one object and a timeline of `count` key presses, one per frame.
std::string SceneOfInputEvents(int count) {
  std::string text = R"({"objects": [{"name": "Only"}], "input": [)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += R"({"frame": )" + std::to_string(i) + R"(, "key": "d"})";
  }
  text += "]}";
  return text;
}

void Load(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    engine::World world;
    world.log().SetEcho(false);
    const player::LoadResult result = player::LoadSceneText(world, text, "bench.json", ".");
    if (!result.ok) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(result.roots.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadObjects(benchmark::State& state) { Load(state, SceneOfObjects(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadObjects)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadInputEvents(benchmark::State& state) {
  Load(state, SceneOfInputEvents(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadInputEvents)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
