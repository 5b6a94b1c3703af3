// Callables as tween callbacks, in tables and through the typed launches: every callback key,
// captures, what each kind of callable receives, and the by-name callbacks beside them.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
using engine::Vector3;
using EndReason = SliderTween::EndReason;
using pagewheel::tween::TweenCallback;

namespace {

// Launches tweens whose callbacks are lambdas, a plain function or wrapped callables, steps
// frames, and compares what the callbacks recorded with the expected order and values. Most
// callables write to locals of the test body through captured references. Those locals die before
// the fixture's world does, so a tween holding such a capture is run out or stopped before its
// test returns. The by-name test records through a receiver component instead, and the last test
// watches tween handles.
class TweenCallbackTest : public TweenTest {};

// A plain function and a captureless lambda cannot hold a reference to a local, so they reach the
// test's vector through this pointer. It must be set before either runs, as neither checks it for
// null.
std::vector<std::string>* g_calls = nullptr;
void PlainFunction() { g_calls->push_back("function"); }

TEST_F(TweenCallbackTest, ATableTakesCallablesWhereMethodNamesGoAndCallsEachAsAMethodWouldBe) {
  engine::GameObject& box = Object("Box");
  std::vector<std::string> calls;
  g_calls = &calls;
  int updates = 0;
  const auto table = SliderTween::Set(
      "position", Vector3{1, 0, 0}, "time", 0.1f, "onstart", [] { g_calls->push_back("captureless"); },
      "onupdate", [&updates] { ++updates; }, "oncomplete", &PlainFunction, "oncompleteparams", 7,
      "onend", [&calls](EndReason reason) { calls.push_back(std::string(pagewheel::tween::EndReasonName(reason))); });
  // The checks below dereference the table, so a null one has to end the test here.
  ASSERT_TRUE(table);
  // A lambda is a callback, never the bool it could turn into.
  EXPECT_NE(table->Get<TweenCallback>("onstart"), nullptr);
  // A captureless lambda converts to a function pointer and that converts to bool, so a value
  // stored by conversion could end up as true.
  EXPECT_EQ(table->Get<bool>("onstart"), nullptr);
  SliderTween::MoveTo(box, table);
  RunOut(box);
  // PlainFunction takes no argument, so the 7 in "oncompleteparams" is dropped without an error.
  // The end callback comes after the completion callback.
  EXPECT_EQ(calls, (std::vector<std::string>{"captureless", "function", "completed"}));
  EXPECT_GT(updates, 5);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TweenCallbackTest, ACallableTakingAValueGetsTheParamsOrTheValueAndAMismatchIsLogged) {
  engine::GameObject& box = Object("Box");
  std::vector<float> values;
  std::vector<std::string> texts;
  SliderTween::ValueTo(box, SliderTween::Set("from", 0, "to", 1, "time", 0.05f, "onupdate",
                                             [&](float value) { values.push_back(value); }, "oncomplete",
                                             [&](const std::string& text) { texts.push_back(text); },
                                             "oncompleteparams", "done", "onstart", [&](const std::any& box) {
                                               // The table has no "onstartparams", so the callable
                                               // gets an empty std::any. The parameter hides the
                                               // outer box.
                                               texts.push_back(box.has_value() ? "boxed" : "empty");
                                             }));
  RunOut(box);
  // At 1/60 s a frame, 0.05 s spans three frames, so three values is a lower bound.
  ASSERT_GE(values.size(), 3u);
  EXPECT_EQ(values.front(), 0.0f);
  EXPECT_EQ(values.back(), 1.0f);
  EXPECT_EQ(texts, (std::vector<std::string>{"empty", "done"}));
  // A callable of one type given another: the line a method by name gives, and no call.
  engine::GameObject& other = Object("Other");
  SliderTween::MoveTo(other, SliderTween::Set("position", Vector3{1, 0, 0}, "time", 0.05f, "oncomplete",
                                              [&](int) { texts.push_back("int"); }, "oncompleteparams", "text"));
  RunOut(other);
  EXPECT_EQ(Errors("SendMessage: the method expects an argument of type"), 1);
  // Still the two texts of the first tween: the int callable was never called.
  EXPECT_EQ(texts.size(), 2u);
}

TEST_F(TweenCallbackTest, TypedCallbacksTakeCapturesAndOnEndHearsEveryEnd) {
  engine::GameObject& box = Object("Box");
  std::vector<std::string> calls;
  std::vector<Vector3> values;
  SliderTween::Value(box)
      .From(Vector3{0, 0, 0})
      .To(Vector3{1, 2, 3})
      .Time(0.05f)
      .OnStart([&] { calls.push_back("start"); })
      .OnUpdate([&](Vector3 value) { values.push_back(value); })
      .OnComplete([&] { calls.push_back("complete"); })
      .OnEnd([&](EndReason reason) { calls.push_back(std::string(pagewheel::tween::EndReasonName(reason))); })
      .Start();
  const SliderTween::Handle stopped = SliderTween::Move(Object("Other"))
                                          .To({1, 0, 0})
                                          .OnEnd([&](EndReason reason) {
                                            calls.push_back(std::string(pagewheel::tween::EndReasonName(reason)));
                                          })
                                          .Start();
  // Two frames are about 0.033 s, less than the 0.05 s run. The value tween has therefore started
  // but not completed when the other is stopped, which fixes the order expected below.
  Frames(2);
  stopped.Stop();
  RunOut(box);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "stopped by object", "complete", "completed"}));
  ASSERT_FALSE(values.empty());
  ExpectExact(values.back(), {1, 2, 3});
}

TEST_F(TweenCallbackTest, ByNameCallbacksOfTheTypedFormReachTheReceiver) {
  engine::GameObject& box = Object("Box");
  CallbackRecorder& receiver = Receiver();
  SliderTween::Move(box)
      .To({1, 0, 0})
      .Time(0.05f)
      .Call(pagewheel::tween::typed::CallbackKey::onstart, "OnStart", receiver.gameObject())
      .Call(pagewheel::tween::typed::CallbackKey::oncomplete, "OnComplete", receiver.gameObject(), std::string("done"))
      .Start();
  RunOut(box);
  EXPECT_EQ(receiver.Names(), (std::vector<std::string>{"OnStart", "OnComplete"}));
  // ArgumentsOf skips arguments of another type, so this also checks that the std::any holds a
  // std::string.
  EXPECT_EQ(receiver.ArgumentsOf<std::string>("OnComplete"), std::vector<std::string>{"done"});
}

TEST_F(TweenCallbackTest, TheSameCallableIsTheSameSettingForTheConflictRuleAndANewOneIsNot) {
  engine::GameObject& box = Object("Box");
  // Wrapped once, so that both requests carry the same callable and differ in nothing.
  const TweenCallback shared([] {});
  const auto request = [&](TweenCallback callback) {
    return SliderTween::MoveTo(box, SliderTween::Set("position", Vector3{1, 0, 0}, "oncomplete", callback));
  };
  const SliderTween::Handle first = request(shared);
  // The outcome is read after a frame has run. The default time of 1 s keeps the first tween
  // running through all three frames.
  Frame();
  const SliderTween::Handle same = request(shared);
  Frame();
  EXPECT_TRUE(first.alive());
  EXPECT_EQ(same.endReason(), EndReason::replaced) << "identical: the new one is dropped";
  const SliderTween::Handle fresh = request(TweenCallback([] {}));
  Frame();
  EXPECT_EQ(first.endReason(), EndReason::replaced) << "another callable: the new one replaces it";
  EXPECT_TRUE(fresh.alive());
}

}  // namespace
