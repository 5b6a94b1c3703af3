// How long the headless renderer takes to draw one 1280 x 720 frame of the demo scene, alone and
// together with the frame step that precedes it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "player/renderer.h"
#include "player/run.h"

namespace {

// The scene ships beside the sources: bench/../scenes/demo.json.
const std::filesystem::path kDemo = std::filesystem::path(__FILE__).parent_path().parent_path() / "scenes" / "demo.json";

// The demo a little into its first automatic move, so pages are in motion and both neighbours show.
std::unique_ptr<player::Session> DemoInMotion() {
  auto session = std::make_unique<player::Session>();
  session->world().log().SetEcho(false);
  session->world().SetPrefsFile("/tmp/pagewheel-bench-prefs.txt");
  std::string error;
  if (!session->Load(kDemo, {}, error)) return nullptr;
  for (int frame = 0; frame < 100; ++frame) session->Step(1.0f / 60.0f);
  return session;
}

void BM_RenderDemoFrame(benchmark::State& state) {
  auto session = DemoInMotion();
  if (!session) {
    state.SkipWithError("the demo scene did not load");
    return;
  }
  player::Renderer renderer(1280, 720);
  for (auto _ : state) {
    renderer.Render(session->world());
    benchmark::DoNotOptimize(renderer.pixels());
  }
}
BENCHMARK(BM_RenderDemoFrame)->Unit(benchmark::kMillisecond);

void BM_StepAndRenderDemoFrame(benchmark::State& state) {
  auto session = DemoInMotion();
  if (!session) {
    state.SkipWithError("the demo scene did not load");
    return;
  }
  player::Renderer renderer(1280, 720);
  for (auto _ : state) {
    session->Step(1.0f / 60.0f);
    renderer.Render(session->world());
    benchmark::DoNotOptimize(renderer.pixels());
  }
}
BENCHMARK(BM_StepAndRenderDemoFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
