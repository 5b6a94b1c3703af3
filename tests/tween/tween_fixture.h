// Shared helpers for the tween tests: a fixture with a fresh world and an empty registry, a
// receiver component that records the callbacks it gets by name, and access to a tween's state.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"
#include "tween/core/tween_state.h"

// Vector3 values within a tolerance on each axis, or the same to the last bit.
inline void ExpectNear(pagewheel::engine::Vector3 actual, pagewheel::engine::Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectExact(pagewheel::engine::Vector3 actual, pagewheel::engine::Vector3 expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

// Reads and changes the private state of a tween component, for tests only.
struct SliderTweenTestPeer {
  static pagewheel::tween::TweenState& state(SliderTween& t) { return *t.State(); }
  static pagewheel::tween::TweenRecord& record(SliderTween& t) { return *t.Record(); }
  static float& percentage(SliderTween& t) { return record(t).percentage; }
  static float& runningTime(SliderTween& t) { return record(t).runningTime; }
  static float& delayStarted(SliderTween& t) { return state(t).delayStarted; }
  static float& lastRealTime(SliderTween& t) { return state(t).lastRealTime; }
  static bool& isLocal(SliderTween& t) { return record(t).isLocal; }
  static bool& loop(SliderTween& t) { return state(t).loop; }
  static bool& reverse(SliderTween& t) { return record(t).reverse; }
  static bool& physics(SliderTween& t) { return state(t).physics; }
  static bool& useRealTime(SliderTween& t) { return state(t).useRealTime; }
  static pagewheel::engine::Space& space(SliderTween& t) { return state(t).space; }
  static SliderTween::EasingFunction& ease(SliderTween& t) { return state(t).ease; }
  static pagewheel::tween::Kind& kind(SliderTween& t) { return state(t).kind; }
  static SliderTween::Table& tweenArguments(SliderTween& t) { return state(t).tweenArguments; }
  // The spline a path tween follows (empty before it starts): the one kind's data a test reads.
  static const pagewheel::tween::CRSpline& path(SliderTween& t) {
    static const pagewheel::tween::CRSpline none;
    const pagewheel::tween::CRSpline* spline = state(t).Path();
    return spline ? *spline : none;
  }
  static float punch(float amplitude, float value) { return SliderTween::punch(amplitude, value); }
  static std::vector<pagewheel::engine::Vector3> PathControlPointGenerator(const std::vector<pagewheel::engine::Vector3>& path) {
    return SliderTween::PathControlPointGenerator(path);
  }
  static pagewheel::engine::Vector3 Interp(const std::vector<pagewheel::engine::Vector3>& pts, float t) {
    return SliderTween::Interp(pts, t);
  }
};

// Records every call it receives by name, with its argument, in order.
class CallbackRecorder : public pagewheel::engine::Behaviour {
 public:
  struct Call {
    std::string method;
    std::any argument;
  };
  // The method names it answers to.
  static constexpr const char* kNames[] = {"OnStart",  "OnUpdate",           "OnComplete",
                                           "OnValue",  "OnStartEventStarter", "OnUpdateventStarter",
                                           "OnEndEventStarter", "Ping", "OnEnd"};

  std::vector<Call> calls;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.method);
    return names;
  }
  int CountOf(std::string_view method) const {
    int count = 0;
    for (const Call& call : calls) count += call.method == method ? 1 : 0;
    return count;
  }
  // The arguments of the calls of one method that hold a T, in order.
  template <class T>
  std::vector<T> ArgumentsOf(std::string_view method) const {
    std::vector<T> values;
    for (const Call& call : calls)
      if (call.method == method)
        if (const T* value = std::any_cast<T>(&call.argument)) values.push_back(*value);
    return values;
  }

  std::span<const pagewheel::engine::MessageMethod> Messages() const override { return kMessages; }

 private:
  template <int N>
  void Hook(const std::any& argument) {
    calls.push_back({kNames[N], argument});
  }
  static constexpr pagewheel::engine::MessageMethod kMessages[] = {
      pagewheel::engine::Message<&CallbackRecorder::Hook<0>>("OnStart"),
      pagewheel::engine::Message<&CallbackRecorder::Hook<1>>("OnUpdate"),
      pagewheel::engine::Message<&CallbackRecorder::Hook<2>>("OnComplete"),
      pagewheel::engine::Message<&CallbackRecorder::Hook<3>>("OnValue"),
      pagewheel::engine::Message<&CallbackRecorder::Hook<4>>("OnStartEventStarter"),
      pagewheel::engine::Message<&CallbackRecorder::Hook<5>>("OnUpdateventStarter"),
      pagewheel::engine::Message<&CallbackRecorder::Hook<6>>("OnEndEventStarter"),
      pagewheel::engine::Message<&CallbackRecorder::Hook<7>>("Ping"),
      pagewheel::engine::Message<&CallbackRecorder::Hook<8>>("OnEnd"),
  };
};

// A fresh world, an empty registry and the default settings for every test; the log is kept
// quiet and can be read back.
class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  TweenTest() {
    world.log().SetEcho(false);
    SliderTween::tweens.clear();
  }
  ~TweenTest() override {
    SliderTween::tweens.clear();
    RestoreDefaults();
  }

  pagewheel::engine::GameObject& Object(std::string name = "Object") { return world.CreateGameObject(std::move(name)); }
  // An object carrying a callback recorder.
  CallbackRecorder& Receiver(std::string name = "Receiver") {
    return Object(std::move(name)).AddComponent<CallbackRecorder>();
  }
  void Frame(float dt = kFrame) { world.Step(dt); }
  void Frames(int count, float dt = kFrame) { world.StepFrames(count, dt); }
  // Frames of dt until the handle's tween has ended (at most limit), counting them.
  int FramesUntilEnded(const SliderTween::Handle& handle, float dt = kFrame, int limit = 10000) {
    int frames = 0;
    while (handle.alive() && frames < limit) {
      Frame(dt);
      ++frames;
    }
    return frames;
  }
  // Frames until no tween on the object is running any more (or a limit is reached).
  void RunOut(pagewheel::engine::GameObject& object, int limit = 2000) {
    for (int i = 0; i < limit && SliderTween::Count(object) > 0; ++i) Frame();
  }

  // The tween components on an object, in attach order (including those waiting for destruction).
  static std::vector<SliderTween*> TweensOn(const pagewheel::engine::GameObject& object) {
    return object.GetComponents<SliderTween>();
  }
  static SliderTween* TweenOn(const pagewheel::engine::GameObject& object, std::size_t index = 0) {
    const auto tweens = TweensOn(object);
    return index < tweens.size() ? tweens[index] : nullptr;
  }

  int Errors(std::string_view containing = {}) { return world.log().Count(pagewheel::engine::LogType::Error, containing); }
  int Warnings(std::string_view containing = {}) {
    return world.log().Count(pagewheel::engine::LogType::Warning, containing);
  }

  pagewheel::engine::World world;

 private:
  static void RestoreDefaults() {
    using D = SliderTween::Defaults;
    D::time = 1.0f;
    D::delay = 0.0f;
    D::loopType = SliderTween::LoopType::none;
    D::easeType = SliderTween::EaseType::easeOutExpo;
    D::lookSpeed = 3.0f;
    D::isLocal = false;
    D::space = pagewheel::engine::Space::Self;
    D::orientToPath = false;
    D::updateTimePercentage = 0.05f;
    D::updateTime = 0.05f;
    D::lookAhead = 0.05f;
    D::useRealTime = false;
    D::up = pagewheel::engine::Vector3(0, 1, 0);
    D::strictTables = false;
  }
};

// A frame rate a test runs at, by its label.
struct FrameRate {
  const char* label;
  float hertz;
};

// The fixture at each of several frame rates (INSTANTIATE with FrameRate values).
class TweenAtRates : public TweenTest, public ::testing::WithParamInterface<FrameRate> {
 protected:
  float dt() const { return 1.0f / GetParam().hertz; }
  // Seconds at this rate, in whole frames.
  int FramesFor(float seconds) const { return static_cast<int>(seconds * GetParam().hertz + 0.5f); }
};
