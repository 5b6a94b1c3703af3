// Tests of target dispatch and of value tweens: kinds chosen by "from", durations from "speed",
// eased values handed to "onupdate", and the requests that start nothing.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using Peer = SliderTweenTestPeer;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// An alias of the shared fixture, so the plain tests below report under their own suite name; the
// parameterised suites derive from TweenTest separately.
class ValueTweenTest : public TweenTest {};

TEST_F(ValueTweenTest, FloatTweenIsLinearByDefaultAndEndsExactlyOnTo) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", 0.0, "to", 1.0, "time", 2, "onupdate", "OnValue"));
  // A 2 s tween in 0.25 s frames takes nine of them: the first hands over "from" and the other
  // eight cover the time, so call i carries 0.125 * i, from 0 up to 0.875 at i = 7.
  Frames(9, 0.25f);
  const auto values = receiver.ArgumentsOf<float>("OnValue");
  ASSERT_EQ(values.size(), 9u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(values[i], 0.125f * static_cast<float>(i)) << i;
  // The end is compared with ==, not within a tolerance as the steps before it are, because a
  // finished tween must land on "to" itself. A count of 0 then shows that it is gone.
  EXPECT_EQ(values.back(), 1.0f);
  EXPECT_EQ(SliderTween::Count(), 0);
}

// Whole-number ends must not produce stepped integer values: 0 and 10 are stored as ints, yet the
// tween is of method "float" and its receiver is handed floats. No easetype is given either, so
// the default curve shows as linear.
TEST_F(ValueTweenTest, IntegerEndsMakeAFloatTween) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(), SliderTween::Set("from", 0, "to", 10, "onupdate", "OnValue"));
  SliderTween* tween = TweenOn(receiver.gameObject());
  ASSERT_NE(tween, nullptr);
  EXPECT_EQ(tween->type, "value");
  EXPECT_EQ(tween->method, "float");
  EXPECT_EQ(tween->easeType, SliderTween::EaseType::linear);
  // Even a half-second first frame yields the start value, since the first step hands over "from"
  // before any time counts.
  Frame(0.5f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f}));
}

// One value type per case. The label names the test instance and marks its failures; from and to
// must hold the same type, as a mixed pair is refused.
struct KindCase {
  const char* label;
  tween::BoxedValue from, to;
  const char* method;
};

class ValueKinds : public TweenTest, public testing::WithParamInterface<KindCase> {};

TEST_P(ValueKinds, FromChoosesTheMethodAndTheLastValueIsTo) {
  const KindCase& c = GetParam();
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", c.from, "to", c.to, "time", 0.5f, "onupdate", "OnValue"));
  SliderTween* tween = TweenOn(receiver.gameObject());
  ASSERT_NE(tween, nullptr) << c.label;
  EXPECT_EQ(tween->method, c.method) << c.label;
  // With 0.5 s in 0.25 s steps the calls are "from", halfway and "to", so the third frame finishes
  // the tween and the fourth leaves a margin.
  Frames(4, 0.25f);
  ASSERT_FALSE(receiver.calls.empty()) << c.label;
  const std::any& last = receiver.calls.back().argument;
  // Visiting "to" recovers its static type, so the argument can be checked for exactly that type
  // and not for one convertible to it.
  std::visit(
      [&](const auto& expected) {
        using T = std::decay_t<decltype(expected)>;
        // The pointer form of any_cast gives null on a type mismatch where the reference form
        // would throw, so a wrong type fails with the case's label.
        const T* value = std::any_cast<T>(&last);
        ASSERT_NE(value, nullptr) << c.label;
        // The branches are chosen at compile time because the visitor is instantiated for every
        // alternative of the variant; one that is not listed here gets the type check alone.
        if constexpr (std::is_same_v<T, Vector3>) {
          EXPECT_TRUE(value->ExactlyEquals(expected)) << c.label;
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Rect>) {
          EXPECT_TRUE(*value == expected) << c.label;
        }
      },
      c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueKinds,
    testing::Values(KindCase{"float", 1.0f, 3.0f, "float"}, KindCase{"vector2", Vector2(0, 0), Vector2(3, 4), "vector2"},
                    KindCase{"vector3", Vector3(1, 2, 3), Vector3(-1, 0, 7), "vector3"},
                    KindCase{"rect", Rect(0, 0, 10, 10), Rect(5, 6, 20, 30), "rect"}),
    LabelName());

// Four different spans make a mixed-up component visible. Halfway through, easeInQuad gives 0.5 *
// 0.5 = 0.25, so x is 0 + 4 * 0.25 = 1, y is 10 + 1 = 11, width is 20 + 2 = 22 and height is 30 +
// 3 = 33.
TEST_F(ValueTweenTest, EachComponentIsEasedOnItsOwn) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", Rect(0, 10, 20, 30), "to", Rect(4, 14, 28, 42), "time", 1.0f,
                                        "easetype", "easeInQuad", "onupdate", "OnValue"));
  Frames(2, 0.5f);
  const auto values = receiver.ArgumentsOf<Rect>("OnValue");
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1], Rect(1, 11, 22, 33));
}

// expectedTime is the tween's duration in seconds once "speed" has been applied.
struct SpeedCase {
  const char* label;
  tween::BoxedValue from, to;
  float expectedTime;
};

class Speeds : public TweenTest, public testing::WithParamInterface<SpeedCase> {};

// Each table carries both a speed of 5 and a time of 3, so the result tells which one won. The
// float case runs downward, 10 to 0, and must still give a positive 10 / 5 = 2; both vector cases
// are 3-4-5 triangles, giving 5 / 5 = 1; the rect stays at 3.
TEST_P(Speeds, DurationIsDistanceOverSpeedExceptForRects) {
  const SpeedCase& c = GetParam();
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", c.from, "to", c.to, "speed", 5, "time", 3, "onupdate", "OnValue"));
  // The duration is read after a frame has run, not straight after the request.
  Frame();
  SliderTween* tween = TweenOn(receiver.gameObject());
  ASSERT_NE(tween, nullptr);
  EXPECT_FLOAT_EQ(tween->time, c.expectedTime) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Speeds,
    testing::Values(SpeedCase{"float", 10.0f, 0.0f, 2.0f}, SpeedCase{"vector2", Vector2(0, 0), Vector2(3, 4), 1.0f},
                    SpeedCase{"vector3", Vector3(0, 0, 0), Vector3(0, 3, 4), 1.0f},
                    SpeedCase{"rect keeps its time", Rect(0, 0, 1, 1), Rect(100, 0, 1, 1), 3.0f}),
    LabelName());

// A speed of 0 would mean dividing the distance by zero. The request still runs, on its "time" of
// 3, and the warning is logged once.
TEST_F(ValueTweenTest, SpeedThatIsNotPositiveIsReportedAndTheTimeKept) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", 0, "to", 1, "speed", 0, "time", 3, "onupdate", "OnValue"));
  Frame();
  EXPECT_EQ(TweenOn(receiver.gameObject())->time, 3.0f);
  EXPECT_EQ(Warnings(" : Unsupported speed supplied!"), 1);
}

// A null error means that the request must be dropped without logging any error.
struct RefusedCase {
  const char* label;
  SliderTween::Table table;
  const char* error;
};

TEST_F(ValueTweenTest, RequestsThatStartNothing) {
  const char* missing =
      "  Error: ValueTo() requires an 'onupdate' callback function and a 'from' and 'to' property.  The supplied "
      "'onupdate' callback must accept a single argument that is the same type as the supplied 'from' and 'to' "
      "properties!";
  // The first three leave out one required key each and share one message. The mixed case has all
  // its keys and fails on the type of "to", so its message differs.
  const RefusedCase cases[] = {
      {"no to", SliderTween::Set("from", 0, "onupdate", "OnValue"), missing},
      {"no from", SliderTween::Set("to", 0, "onupdate", "OnValue"), missing},
      {"no onupdate", SliderTween::Set("from", 0, "to", 1), missing},
      // A "from" of another kind starts nothing and says nothing.
      {"colour", SliderTween::Set("from", engine::Color::white(), "to", engine::Color::black(), "onupdate", "OnValue"),
       nullptr},
      {"text", SliderTween::Set("from", "a", "to", "b", "onupdate", "OnValue"), nullptr},
      {"mixed", SliderTween::Set("from", 0, "to", Vector2(1, 1), "onupdate", "OnValue"),
       "needs a 'to' of the same type as 'from'"},
      {"no table", nullptr, nullptr},
  };
  for (const RefusedCase& c : cases) {
    auto& receiver = Receiver(c.label);
    // Clearing the log for each case lets the counts below be 0 or 1 and not a running total.
    world.log().Clear();
    SliderTween::ValueTo(receiver.gameObject(), c.table);
    EXPECT_EQ(SliderTween::Count(), 0) << c.label;
    EXPECT_EQ(TweenOn(receiver.gameObject()), nullptr) << c.label;
    // The total is checked as well as the match below, so a second, unrelated error would also
    // fail the case.
    EXPECT_EQ(Errors(), c.error ? 1 : 0) << c.label;
    if (c.error) {
      EXPECT_EQ(Errors(c.error), 1) << c.label;
    }
  }
}

TEST_F(ValueTweenTest, RunningValueTweenWritesItsCurrentValueIntoItsTable) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", 2.0f, "to", 4.0f, "time", 1.0f, "onupdate", "OnValue"));
  SliderTween* tween = TweenOn(receiver.gameObject());
  // The tween's own table is fetched before any frame runs and kept in a local, so the entry that
  // the steps write can be looked up afterwards.
  const auto table = Peer::tweenArguments(*tween);
  // Two 0.5 s frames of a 1 s tween give "from", 2, and then the midpoint 2 + 2 * 0.5 = 3, which
  // is what the table must hold now.
  Frames(2, 0.5f);
  ASSERT_TRUE(table->Get<float>("onupdateparams"));
  EXPECT_EQ(*table->Get<float>("onupdateparams"), 3.0f);
  // The receiver got the same values, from "from" on; the run ends on "to".
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{2.0f, 3.0f}));
  // The first of these frames reaches the full second and hands over 4; the second is spare.
  Frames(2, 0.5f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue").back(), 4.0f);
}

// ---- What "onupdate" hands over, unboxed or boxed ----
// A receiver that takes the value unboxed gets it without a box; one that takes the box gets it
// boxed. Both must see the same calls, in the same order, with the same values to the last bit,
// whatever happens mid-run.

// Every call any sink received, in order: who got it, and the value's numbers.
struct SinkCall {
  // The sink's name is part of the record, so a value that reaches the wrong receiver makes two
  // logs differ even when the numbers agree. Floats compare with no tolerance.
  std::string sink;
  std::vector<float> value;
  bool operator==(const SinkCall&) const = default;
};

// These overloads flatten each value type into a list of floats, so one log type serves every
// instantiation of the sink.
inline std::vector<float> Numbers(float v) { return {v}; }
inline std::vector<float> Numbers(Vector2 v) { return {v.x, v.y}; }
inline std::vector<float> Numbers(Vector3 v) { return {v.x, v.y, v.z}; }
inline std::vector<float> Numbers(Rect v) { return {v.x, v.y, v.width, v.height}; }

// Boxed decides at compile time which handler is registered. Everything after the handler is
// shared through Take, so two logs can differ only through what was delivered.
template <class T, bool Boxed>
class ValueSink : public engine::Component {
 public:
  // Not owned. AddSink sets it, and it must be set before the first message because Take uses it
  // unchecked; the vector has to outlive the sink.
  std::vector<SinkCall>* log = nullptr;
  // Runs after the call is logged, with the number of calls this sink has had.
  std::function<void(int)> then;
  int calls = 0;
  std::span<const engine::MessageMethod> Messages() const override { return kMessages; }

 private:
  // The order matters: the call is logged and counted before the hook runs, so calls the hook
  // provokes come later in the log. The hook is last because it may destroy this very sink, and no
  // member is touched after it.
  void Take(const T& value) {
    log->push_back({name(), Numbers(value)});
    ++calls;
    if (then) then(calls);
  }
  void OnValue(T value) { Take(value); }
  // On a value of another type the assertion returns from the handler, so the call is neither
  // logged nor counted.
  void OnValueBoxed(const std::any& value) {
    ASSERT_TRUE(std::any_cast<T>(&value));
    Take(*std::any_cast<T>(&value));
  }
  // Both variants answer to the same message name, so the same table contents can drive either
  // kind of sink.
  static constexpr engine::MessageMethod kMessages[] = {
      Boxed ? engine::Message<&ValueSink::OnValueBoxed>("OnValue") : engine::Message<&ValueSink::OnValue>("OnValue")};
};

// What a receiver's call may do mid-run: the tweened object (its first sink is the receiver),
// another object with a sink of its own, and a way to give any object a sink like the others.
struct MidRun {
  // Both references are valid when the act begins; an act may destroy the object, so nothing may
  // use it after that.
  engine::GameObject& object;
  engine::GameObject& other;
  std::function<void(engine::GameObject&, std::string)> addSink;
};

class ValueDeliveryTest : public TweenTest {
 protected:
  struct Outcome {
    // Calls of all sinks in one run, interleaved in the order they arrived.
    std::vector<SinkCall> calls;
    // What the table held under "onupdateparams" after each frame.
    std::vector<std::vector<float>> written;
  };

  template <class T, bool Boxed>
  void AddSink(engine::GameObject& object, std::string name, std::vector<SinkCall>& log) {
    // The sink keeps the address of the log, so the caller's vector must stay where it is for as
    // long as the sink can be called.
    auto& sink = object.AddComponent<ValueSink<T, Boxed>>();
    sink.setName(std::move(name));
    sink.log = &log;
  }

  // Runs a ValueTo on a fresh object for frames; `act`, when given, runs once from inside the
  // receiver's fifth call.
  template <class T, bool Boxed>
  Outcome Run(SliderTween::Table table, int frames, void (*act)(MidRun&) = nullptr) {
    // The sinks point into this local. That is why both objects are destroyed, and one more frame
    // is run, before it is returned.
    Outcome outcome;
    engine::GameObject& object = Object("Tweened");
    engine::GameObject& other = Object("Other");
    AddSink<T, Boxed>(object, "first", outcome.calls);
    AddSink<T, Boxed>(other, "other", outcome.calls);
    MidRun midRun{object, other, [&](engine::GameObject& to, std::string name) {
                    AddSink<T, Boxed>(to, std::move(name), outcome.calls);
                  }};
    // The hook goes on the object's first sink alone; sinks added later have none. As the sink's
    // count passes 5 once, the act runs once, even if it starts more tweens on the same object.
    if (act) object.GetComponent<ValueSink<T, Boxed>>()->then = [&](int calls) {
      if (calls == 5) act(midRun);
    };
    SliderTween::ValueTo(object, table);
    // The act may destroy the tweened object: it is reached through its handle from here on.
    const engine::ObjectHandle tweened = object.handle();
    for (int i = 0; i < frames; ++i) {
      Frame();
      // After each frame the object is looked up again, then its tween, then the entry as a T. If
      // any of them is missing the frame adds nothing, so the list can be shorter than the number
      // of frames.
      SliderTween* tween = tweened.get() ? TweenOn(*tweened.get()) : nullptr;
      if (const T* value = tween ? Peer::tweenArguments(*tween)->Get<T>("onupdateparams") : nullptr)
        outcome.written.push_back(Numbers(*value));
    }
    // The act may already have destroyed the object, so it is destroyed here only if the handle
    // still resolves.
    if (engine::GameObject* left = tweened.get()) engine::Destroy(*left);
    engine::Destroy(other);
    Frame();
    return outcome;
  }
};

// The start and end must share a type: the test takes T from "from" and reads "to" as that same T.
struct RecordKindCase {
  const char* label;
  tween::BoxedValue from, to;
  SliderTween::EaseType ease;
  SliderTween::LoopType loop;
};

TEST_F(ValueDeliveryTest, UnboxedAndBoxedReceiversGetTheSameValues) {
  using E = SliderTween::EaseType;
  using L = SliderTween::LoopType;
  const RecordKindCase cases[] = {
      {"float", 0.25f, -3.5f, E::easeInOutSine, L::none},
      {"vector2", Vector2(1, -2), Vector2(-7, 5.5f), E::easeInOutBack, L::none},
      {"vector3", Vector3(1, -2, 3), Vector3(-7, 5.5f, 40), E::easeInOutSine, L::none},
      // A curve without a shared fraction is evaluated number by number.
      {"vector3 spring", Vector3(1, -2, 3), Vector3(-7, 5.5f, 40), E::spring, L::none},
      {"rect", Rect(0, 10, 20, 30), Rect(4, -14, 28.5f, 42), E::easeOutExpo, L::none},
      {"vector3 loop", Vector3(1, -2, 3), Vector3(-7, 5.5f, 40), E::easeInQuad, L::loop},
      {"float ping-pong", 0.25f, -3.5f, E::easeInOutSine, L::pingPong},
  };
  for (const RecordKindCase& c : cases) {
    // Every run gets a newly built table, because a running tween writes its current value into
    // its table and the second run must not start from the first one's leftovers.
    const auto table = [&] {
      return SliderTween::Set("from", c.from, "to", c.to, "time", 0.7f, "easetype", c.ease, "looptype", c.loop,
                              "onupdate", "OnValue");
    };
    std::visit(
        [&](const auto& from) {
          using T = std::decay_t<decltype(from)>;
          if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                        std::is_same_v<T, Rect>) {
            // The two runs follow one another on separate objects with the same names, so their
            // logs can be compared whole, names included.
            const Outcome unboxed = Run<T, false>(table(), 100);
            const Outcome boxed = Run<T, true>(table(), 100);
            EXPECT_EQ(unboxed.calls, boxed.calls) << c.label;
            EXPECT_EQ(unboxed.written, boxed.written) << c.label;
            // A run's last call hands over exactly "to".
            if (c.loop == L::none) {
              ASSERT_FALSE(unboxed.calls.empty()) << c.label;
              // The looping cases are left out here, as a loop has no final call.
              EXPECT_EQ(unboxed.calls.back().value, Numbers(std::get<T>(c.to))) << c.label;
            }
          }
        },
        c.from);
  }
}

// The act is a plain function pointer, so the cases use lambdas without captures and reach
// everything through MidRun.
struct MidRunCase {
  const char* label;
  void (*act)(MidRun&);
  // Whether the fifth call is the last.
  bool callsStop = false;
};

TEST_F(ValueDeliveryTest, WhatAReceiverDoesMidRunIsSeenAlikeUnboxedAndBoxed) {
  const auto table = [] {
    return SliderTween::Set("from", Vector3(1, -2, 3), "to", Vector3(-7, 5.5f, 40), "time", 0.5f, "easetype",
                            "easeInOutSine", "onupdate", "OnValue");
  };
  // Each act changes something the delivery relies on while a delivery is in progress: the target,
  // the stored value, the callback, the set of receivers, the object or the tween itself.
  const MidRunCase cases[] = {
      {"the callback moved to another object",
       [](MidRun& run) { Peer::tweenArguments(*TweenOn(run.object))->Set("onupdatetarget", &run.other); }},
      {"the written value replaced by another kind",
       [](MidRun& run) { Peer::tweenArguments(*TweenOn(run.object))->Set("onupdateparams", 7.0f); }},
      {"the callback taken away", [](MidRun& run) { Peer::tweenArguments(*TweenOn(run.object))->Erase("onupdate"); },
       true},
      {"a second receiving component", [](MidRun& run) { run.addSink(run.object, "second"); }},
      {"the receiving component destroyed", [](MidRun& run) { engine::Destroy(*run.object.components().front()); },
       true},
      {"the tweened object destroyed", [](MidRun& run) { engine::Destroy(run.object); }, true},
      {"the tween stopped by its receiver", [](MidRun& run) { SliderTween::Stop(run.object); }, true},
      {"another tween launched",
       [](MidRun& run) {
         // The new tween calls the sink named "other", so its calls mix with those of the running
         // tween in the one log, and their order is compared too.
         SliderTween::ValueTo(run.other, SliderTween::Set("from", Vector3(0, 0, 0), "to", Vector3(1, 2, 3), "time",
                                                          0.2f, "onupdate", "OnValue"));
       }},
      {"the tween's object given a second tween",
       [](MidRun& run) {
         // Both tweens now call the same receiver, so the log shows how their calls alternate.
         SliderTween::ValueTo(run.object, SliderTween::Set("from", Vector3(5, 5, 5), "to", Vector3(0, 0, 0), "time",
                                                           0.2f, "onupdate", "OnValue"));
       }},
  };
  for (const MidRunCase& c : cases) {
    const Outcome unboxed = Run<Vector3, false>(table(), 45, c.act);
    const Outcome boxed = Run<Vector3, true>(table(), 45, c.act);
    EXPECT_EQ(unboxed.calls, boxed.calls) << c.label;
    EXPECT_EQ(unboxed.written, boxed.written) << c.label;
    if (c.callsStop) {
      // The act runs inside call five, so exactly five means that not even a closing call with
      // "to" follows. Checking one run is enough, as the two logs were compared above.
      EXPECT_EQ(unboxed.calls.size(), 5u) << c.label;
    } else {
      EXPECT_GT(unboxed.calls.size(), 5u) << c.label;
    }
  }
}

// A table taken from a running tween and launched again in the same pass: its new tween hands over
// what it writes, and the old one, which runs on without a registry entry, leaves it consistent.
TEST_F(ValueDeliveryTest, ATableLaunchedAgainMidPassIsLeftToItsNewTween) {
  std::vector<SinkCall> log;
  engine::GameObject& first = Object("First");
  engine::GameObject& second = Object("Second");
  AddSink<float, false>(first, "first", log);
  AddSink<float, false>(second, "second", log);
  SliderTween::ValueTo(first, SliderTween::Set("from", 0, "to", 1, "time", 1, "onupdate", "OnValue"));
  SliderTween::ValueTo(second, SliderTween::Set("from", 2, "to", 3, "time", 1, "onupdate", "OnValue"));
  // Three frames give each sink three calls, so the hook set below, which waits for a count of 4,
  // fires in the very next frame.
  Frames(3);
  SliderTween* old = TweenOn(second);
  ASSERT_TRUE(old);
  const SliderTween::Table table = Peer::tweenArguments(*old);
  // From inside the first tween's call, before the second tween's step in the same pass.
  first.GetComponent<ValueSink<float, false>>()->then = [&](int calls) {
    // The hook stays installed, but later calls return here, so the table is relaunched once.
    if (calls != 4) return;
    SliderTween::tweens.Remove(table.get());
    // The second object now has two tweens on one shared table: the old one, whose step in this
    // pass is still to come, and the new one.
    SliderTween::Launch(second, table);
    // The entries move.
    for (int i = 0; i < 32; ++i) table->Set("extra" + std::to_string(i), i);
  };
  Frame();
  // The old tween's last step wrote into the table, not where its entries were.
  ASSERT_TRUE(table->Get<float>("onupdateparams"));
  // The ranges of the two tweens do not overlap, 0 to 1 and 2 to 3, and the sink's name confirms
  // that the latest call came from the second object.
  ASSERT_EQ(log.back().sink, "second");
  EXPECT_EQ(std::vector<float>{*table->Get<float>("onupdateparams")}, log.back().value);
  // Once the second object has run out, the last call must carry the relaunched tween's end, 3, so
  // the shared table still led it to the right finish.
  RunOut(second);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), (SinkCall{"second", {3.0f}}));
}

// Every value type hands "onupdate" its value from one place: each number of the value is its
// start eased toward its end by the same amount, in every frame, at any rate, and the last value
// is the end exactly. The ends (0, 0, 0, 0) to (1, 2, 3, 4) make each number a multiple of the first.
TEST_F(ValueTweenTest, EveryValueTypeHandsOnUpdateItsNumbersEasedAlike) {
  const auto numbers = [](const auto& value) -> std::vector<float> {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, float>) {
      return {value};
    } else if constexpr (std::is_same_v<T, Vector2>) {
      return {value.x, value.y};
    } else if constexpr (std::is_same_v<T, Vector3>) {
      return {value.x, value.y, value.z};
    } else {
      return {value.x, value.y, value.width, value.height};
    }
  };
  // The rates give different step sizes, and 1/30, 1/60 and 1/144 have no exact float form, so
  // landing exactly on the end cannot come from the steps happening to add up.
  for (const float hertz : {30.0f, 60.0f, 144.0f}) {
    const auto check = [&](auto from, auto to, const char* label) {
      using T = decltype(from);
      std::vector<std::vector<float>> seen;
      auto& object = Object(label);
      SliderTween::Value(object)
          .From(from)
          .To(to)
          .Time(0.5f)
          .Ease(SliderTween::EaseType::easeInOutCubic)
          .OnUpdate([&](T value) { seen.push_back(numbers(value)); })
          .Start();
      // As many frames as the rate make one second, twice the duration, so the tween is over
      // before check returns and the captured list goes out of scope.
      Frames(static_cast<int>(hertz), 1.0f / hertz);
      ASSERT_GT(seen.size(), 10u) << label << " at " << hertz << " Hz";
      // Start and end values alone would pass the ratio check below, so at least one value well
      // inside the range is required.
      bool between = false;
      for (const std::vector<float>& value : seen) {
        between = between || (value[0] > 0.05f && value[0] < 0.95f);
        // With ends of 1, 2, 3 and 4, number i must be i + 1 times the first: when x is 0.25,
        // height must be 1. A float has one number, so this loop has nothing to compare for it.
        for (std::size_t i = 1; i < value.size(); ++i)
          EXPECT_NEAR(value[i], value[0] * static_cast<float>(i + 1), 1e-5f) << label << " at " << hertz << " Hz";
      }
      EXPECT_TRUE(between) << label;
      EXPECT_EQ(seen.back(), numbers(to)) << label << " at " << hertz << " Hz";
    };
    check(0.0f, 1.0f, "float");
    check(Vector2(0, 0), Vector2(1, 2), "Vector2");
    check(Vector3(0, 0, 0), Vector3(1, 2, 3), "Vector3");
    check(Rect(0, 0, 0, 0), Rect(1, 2, 3, 4), "Rect");
  }
}

// Dispatch: every type and method pair the operations store finds its kind and starts sampling,
// and a path makes a move to a point a path movement.
TEST_F(ValueTweenTest, DispatchFindsTheKindOfEveryPair) {
  using pagewheel::tween::Kind;
  // The kind expected for a type and method pair as the table spells them.
  struct Pair {
    const char* type;
    const char* method;
    Kind kind;
  };
  const Pair pairs[] = {{"move", "to", Kind::moveTo},
                        {"move", "by", Kind::moveBy},
                        {"move", "add", Kind::moveAdd},
                        {"scale", "to", Kind::scaleTo},
                        {"scale", "by", Kind::scaleBy},
                        {"scale", "add", Kind::scaleAdd},
                        {"rotate", "to", Kind::rotateTo},
                        {"rotate", "add", Kind::rotateAdd},
                        {"rotate", "by", Kind::rotateBy},
                        {"punch", "position", Kind::punchPosition},
                        {"punch", "rotation", Kind::punchRotation},
                        {"punch", "scale", Kind::punchScale},
                        {"shake", "position", Kind::shakePosition},
                        {"shake", "rotation", Kind::shakeRotation},
                        {"shake", "scale", Kind::shakeScale},
                        {"look", "to", Kind::lookTo}};
  for (const Pair& pair : pairs) {
    auto& object = Object(std::string(pair.type) + pair.method);
    // Ten seconds keep each tween alive past the single frame below, so it can still be found and
    // inspected. One table shape serves all pairs, with "looktarget" there for the look pair.
    auto table = SliderTween::Set("type", pair.type, "method", pair.method, "time", 10, "looktarget",
                                  Vector3(0, 0, 5));
    // The comparison goes through string_view because == on two char pointers would compare
    // addresses. The punch pairs also get the punch curve.
    if (std::string_view(pair.type) == "punch") table->Set("easetype", SliderTween::EaseType::punch);
    // The table goes straight to Launch, not through an operation such as ValueTo, so the pair
    // written here is what dispatch sees.
    SliderTween::Launch(object, SliderTween::CleansetValues(table));
    Frame();
    SliderTween* tween = TweenOn(object);
    ASSERT_NE(tween, nullptr) << pair.type << pair.method;
    EXPECT_EQ(Peer::kind(*tween), pair.kind) << pair.type << pair.method;
    EXPECT_TRUE(Peer::state(*tween).sampling) << pair.type << pair.method;
  }

  // Type and method are the same as in the first pair above, so the "path" entry alone turns
  // moveTo into moveToPath.
  auto& pathed = Object("Pathed");
  SliderTween::Launch(pathed, SliderTween::CleansetValues(SliderTween::Set(
                                  "type", "move", "method", "to", "time", 10, "path",
                                  std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}})));
  Frame();
  ASSERT_NE(TweenOn(pathed), nullptr);
  EXPECT_EQ(Peer::kind(*TweenOn(pathed)), Kind::moveToPath) << "a path makes it a path movement";
}

}  // namespace
