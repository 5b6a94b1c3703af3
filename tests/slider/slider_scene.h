// A small slider scene built in code for the slider tests: a slider parent at the origin with a
// few plain pages, a slider object, and helpers to run frames and read the slider's private state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "slider/slider_manager.h"
#include "tween/slider_tween.h"

// Reads and writes the slider's private run-time state.
struct SliderManagerTestPeer {
  static float& currentValueOfSliding(Pagewheel::SliderManager& s) { return s.currentValueOfSliding; }
  static bool& specifiedAnimationActive(Pagewheel::SliderManager& s) { return s.specifiedAnimationActive; }
  static float& tempPreResetSpeed(Pagewheel::SliderManager& s) { return s.tempPreResetSpeed; }
  static pagewheel::engine::Vector3& startPosition(Pagewheel::SliderManager& s) { return s.sliderParentStartPosition; }
  static float& automaticTimerTemp(Pagewheel::SliderManager& s) { return s.automaticTimerTemp; }
  static int& currentParentChildAmount(Pagewheel::SliderManager& s) { return s.currentParentChildAmount; }
};
using Peer = SliderManagerTestPeer;

inline void ExpectNear(pagewheel::engine::Vector3 actual, pagewheel::engine::Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SliderScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  pagewheel::engine::World world;
  pagewheel::engine::GameObject* parentObject = nullptr;
  pagewheel::engine::GameObject* sliderObject = nullptr;
  Pagewheel::SliderManager* slider = nullptr;
  std::vector<pagewheel::engine::GameObject*> pages;

  void SetUp() override {
    world.log().SetEcho(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    prefsFile_ = std::filesystem::path(::testing::TempDir()) /
                 (std::string("slider-") + info->test_suite_name() + "-" + info->name() + ".prefs");
    std::filesystem::remove(prefsFile_);
    world.SetPrefsFile(prefsFile_);
    SliderTween::tweens.clear();
  }

  void TearDown() override {
    SliderTween::tweens.clear();
    std::filesystem::remove(prefsFile_);
  }

  // The slider parent at the origin with pageCount pages "Page 0".., and a slider object with a
  // SliderManager that the configure step may set up before the first frame starts it.
  Pagewheel::SliderManager& Build(int pageCount, const std::function<void(Pagewheel::SliderManager&)>& configure = {}) {
    parentObject = &world.CreateGameObject("Slider Parent");
    for (int i = 0; i < pageCount; ++i) AddPage("Page " + std::to_string(i));
    sliderObject = &world.CreateGameObject("Slider");
    slider = &sliderObject->AddComponent<Pagewheel::SliderManager>();
    slider->sliderParent = Pagewheel::TransformHandle(parentObject->transform());
    // 400 becomes 100 world units per second at start-up: a page move takes 0.15 s (9 frames).
    slider->speed = 400;
    if (configure) configure(*slider);
    return *slider;
  }

  // A page placed somewhere off the layout, so the layout pass visibly moves it.
  pagewheel::engine::GameObject& AddPage(const std::string& name) {
    pagewheel::engine::GameObject& page = world.CreateGameObject(name);
    page.transform().SetParent(&parentObject->transform(), false);
    page.transform().SetLocalPosition({3, 4, 5});
    pages.push_back(&page);
    return page;
  }

  void Frame(int frames = 1) { world.StepFrames(frames, kFrame); }

  // Runs frames until no page move is running (at most maxFrames).
  void Settle(int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (!slider->sliding && parentObject->GetComponents<SliderTween>().empty()) return;
    }
    ADD_FAILURE() << "the slider did not settle";
  }

  // Starts the slider and lets its first move end.
  void StartAndSettle() { Settle(); }

  pagewheel::engine::Vector3 ParentPosition() const { return parentObject->transform().position(); }
  pagewheel::engine::Transform& Wrapper(int i) const { return *slider->parentsofSlides.at(i).get(); }
  pagewheel::engine::Vector3 WrapperPosition(int i) const { return Wrapper(i).position(); }

  int Errors(std::string_view containing = {}) { return world.log().Count(pagewheel::engine::LogType::Error, containing); }
  int Warnings(std::string_view containing = {}) { return world.log().Count(pagewheel::engine::LogType::Warning, containing); }

  // The table of the newest tween.
  static const pagewheel::tween::ArgumentTable& NewestTable() { return *SliderTween::tweens.front(); }

 private:
  std::filesystem::path prefsFile_;
};
