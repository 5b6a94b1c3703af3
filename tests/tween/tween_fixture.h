// Shared helpers for the tween tests: a fixture with a fresh world and an empty registry, a
// receiver component that records the callbacks it gets by name, and access to a tween's state.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/slider_tween.h"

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
  static float& percentage(SliderTween& t) { return t.percentage; }
  static float& runningTime(SliderTween& t) { return t.runningTime; }
  static float& delayStarted(SliderTween& t) { return t.delayStarted; }
  static float& lastRealTime(SliderTween& t) { return t.lastRealTime; }
  static bool& isLocal(SliderTween& t) { return t.isLocal; }
  static bool& loop(SliderTween& t) { return t.loop; }
  static bool& reverse(SliderTween& t) { return t.reverse; }
  static bool& physics(SliderTween& t) { return t.physics; }
  static bool& useRealTime(SliderTween& t) { return t.useRealTime; }
  static pagewheel::engine::Space& space(SliderTween& t) { return t.space; }
  static SliderTween::EasingFunction& ease(SliderTween& t) { return t.ease; }
  static SliderTween::ApplyTween& apply(SliderTween& t) { return t.apply; }
  static SliderTween::Table& tweenArguments(SliderTween& t) { return t.tweenArguments; }
  static std::vector<pagewheel::engine::Vector3>& vector3s(SliderTween& t) {
    // A move to a point keeps its end points in its record and its current point is where it
    // placed the object.
    if (t.apply == &SliderTween::ApplyMoveToTargets)
      t.vector3s = {t.slot_->from, t.slot_->to, t.isLocal ? t.transform().localPosition() : t.transform().position()};
    if (t.vector3s.size() > 2) RecordedValue(t, pagewheel::tween::StepKind::ValueVector3, t.vector3s[2]);
    return t.vector3s;
  }
  static std::array<pagewheel::engine::Vector2, 3>& vector2s(SliderTween& t) {
    RecordedValue(t, pagewheel::tween::StepKind::ValueVector2, t.vector2s[2]);
    return t.vector2s;
  }
  static std::array<float, 3>& floats(SliderTween& t) {
    RecordedValue(t, pagewheel::tween::StepKind::ValueFloat, t.floats[2]);
    return t.floats;
  }
  static std::array<pagewheel::engine::Rect, 3>& rects(SliderTween& t) {
    RecordedValue(t, pagewheel::tween::StepKind::ValueRect, t.rects[2]);
    return t.rects;
  }
  // A value tween stepped from its record leaves its current value in its table only: while the
  // record steps, the table's entry is that value.
  template <class T>
  static void RecordedValue(SliderTween& t, pagewheel::tween::StepKind kind, T& current) {
    if (t.slot_->kind == kind && t.slot_->fit) current = *static_cast<const T*>(pagewheel::tween::ValueOf(*t.slot_).valueSlot);
  }
  static pagewheel::tween::StepKind stepKind(SliderTween& t) { return t.slot_->kind; }
  static bool recordStepFit(SliderTween& t) { return t.slot_->fit; }
  static SliderTween::CRSpline& path(SliderTween& t) { return t.path; }
  static pagewheel::engine::Vector3& postUpdate(SliderTween& t) {
    // A move stepped from its record leaves its position after the write on the object.
    if (t.slot_->kind == pagewheel::tween::StepKind::MoveTo) t.postUpdate = t.transform().position();
    return t.postUpdate;
  }
  static pagewheel::tween::TransformHandle& thisTransform(SliderTween& t) { return t.thisTransform; }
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
  }
};
