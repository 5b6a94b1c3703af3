// The cost of one page move: a single step of a started slider through to its move tween running,
// with real pages and with a page source of 100,000 pages.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/engine/engine.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A started slider of pageCount plain pages, no controls of its own, resting on page 0.
struct SliderBench {
  engine::World world;
  engine::GameObject* parent = nullptr;
  Pagewheel::SliderManager* slider = nullptr;

  // With sourcePages > 0 the pages come from a page source of that many pages (a fill that names
  // its page object, as a shop's would set a title), shown by a window of live page objects.
  explicit SliderBench(int pageCount, int sourcePages = 0, int visiblePages = 1) {
    world.log().SetEcho(false);
    world.SetPrefsFile(std::filesystem::temp_directory_path() / "slider-move-bench.prefs");
    SliderTween::tweens.clear();
    parent = &world.CreateGameObject("Slider Parent");
    for (int i = 0; i < pageCount; ++i) world.CreateGameObject("Page").transform().SetParent(&parent->transform());
    slider = &world.CreateGameObject("Slider").AddComponent<Pagewheel::SliderManager>();
    slider->sliderParent = Pagewheel::TransformHandle(parent->transform());
    slider->controlType = Pagewheel::ControlType::No_Controllers;
    slider->visiblePages = visiblePages;
    if (sourcePages > 0) {
      slider->SetPageSource(sourcePages, [](int page, engine::GameObject& object) {
        object.setName("Item " + std::to_string(page));
      });
    }
    for (int i = 0; i < 600 && (slider->movemetnCount == 0 || slider->sliding); ++i) world.Step(kFrame);
  }
  ~SliderBench() { SliderTween::tweens.clear(); }
};

// The step alone: the end mode, the indicators, the table and the tween launch.
void BM_PageStepRequest(benchmark::State& state) {
  SliderBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.slider->MoveSliderToRightOrLeft(true);
    // Let the frame start the move and retire the one it replaced, outside the timing.
    state.PauseTiming();
    bench.world.Step(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PageStepRequest)->Arg(3)->Arg(20);

// The step and the frame that starts its tween: start callback, conflict check, first step.
void BM_PageStepToTweenRunning(benchmark::State& state) {
  SliderBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.slider->MoveSliderToRightOrLeft(true);
    bench.world.Step(kFrame);
  }
  state.counters["tweens"] = static_cast<double>(SliderTween::tweens.size());
}
BENCHMARK(BM_PageStepToTweenRunning)->Arg(3)->Arg(5)->Arg(20);

// The same through a page source of 100,000 pages: the window moves on by one page per step.
void BM_PageSourceStepToTweenRunning(benchmark::State& state) {
  SliderBench bench(0, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.slider->MoveSliderToRightOrLeft(true);
    bench.world.Step(kFrame);
  }
  state.counters["live pages"] = static_cast<double>(bench.slider->objectsofSlides.size());
}
BENCHMARK(BM_PageSourceStepToTweenRunning)->Arg(100000);

// A whole page move, from the step to the frame it ends in: the per-frame work of a move.
void WholeMoves(benchmark::State& state, SliderBench& bench) {
  for (auto _ : state) {
    bench.slider->MoveSliderToRightOrLeft(true);
    do bench.world.Step(kFrame);
    while (bench.slider->sliding);
  }
}
void BM_WholePageMove(benchmark::State& state) {
  SliderBench bench(static_cast<int>(state.range(0)));
  WholeMoves(state, bench);
}
BENCHMARK(BM_WholePageMove)->Arg(5);
// Arguments: the pages, and the pages in view (7 in view keep 9 page objects alive).
void BM_PageSourceWholePageMove(benchmark::State& state) {
  SliderBench bench(0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  WholeMoves(state, bench);
  state.counters["live pages"] = static_cast<double>(bench.slider->objectsofSlides.size());
}
BENCHMARK(BM_PageSourceWholePageMove)->Args({100000, 1})->Args({100000, 7});

// A frame of a slider while a page move runs (a unit a second towards a page a million units
// away, so that it never ends while measured): the slider's update and the move tween's step with
// its update callback by name. With argument 1 the pointer moves over the canvas each frame, as
// in a drag, without being pressed (the engine's pointer dispatch then costs as much as in one).
void BM_PageMoveFrame(benchmark::State& state) {
  SliderBench bench(static_cast<int>(state.range(0)));
  bench.slider->sliderMoveRange = {1e6f, 0, 0};
  bench.slider->speed = 1.0f;
  bench.slider->MoveSliderToRightOrLeft(true);
  bench.world.Step(kFrame);
  const bool hover = state.range(1) != 0;
  float x = 400;
  for (auto _ : state) {
    if (hover) {
      x = x > 400 ? 399 : 401;
      bench.world.input().MovePointer({x, 300});
    }
    bench.world.Step(kFrame);
  }
  state.counters["x"] = bench.parent->transform().position().x;
}
BENCHMARK(BM_PageMoveFrame)->Args({3, 0})->Args({20, 0})->Args({3, 1})->Args({20, 1});

// A frame of a slider in drag mode while the pointer is held and moving: the pages follow it.
void BM_DragFrame(benchmark::State& state) {
  SliderBench bench(static_cast<int>(state.range(0)));
  // On the second page, away from the ends (where the continuous mode places an end page).
  bench.slider->MoveSliderToSelectedPage(1);
  for (int i = 0; i < 600 && !bench.parent->GetComponents<SliderTween>().empty(); ++i) bench.world.Step(kFrame);
  bench.slider->dragFollow = true;
  bench.world.input().PressPointer({400, 300});
  bench.world.Step(kFrame);
  float x = 400;
  for (auto _ : state) {
    x = x > 400 ? 399 : 401;
    bench.world.input().MovePointer({x, 300});
    bench.world.Step(kFrame);
  }
  state.counters["x"] = bench.parent->transform().position().x;
}
BENCHMARK(BM_DragFrame)->Arg(3)->Arg(20);

// One idle frame of a started slider, for comparison.
void BM_IdleFrame(benchmark::State& state) {
  SliderBench bench(3);
  for (auto _ : state) bench.world.Step(kFrame);
}
BENCHMARK(BM_IdleFrame);

}  // namespace

BENCHMARK_MAIN();
