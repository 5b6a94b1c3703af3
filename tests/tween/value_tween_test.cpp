// Tests of target dispatch and of value tweens: kinds chosen by "from", durations from "speed",
// eased values handed to "onupdate", and the requests that start nothing.
#include <gtest/gtest.h>

#include <map>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"
#include "tween/slider_tween.h"

namespace {

using Peer = SliderTweenTestPeer;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

class ValueTweenTest : public TweenTest {};

TEST_F(ValueTweenTest, FloatTweenIsLinearByDefaultAndEndsExactlyOnTo) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", 0.0, "to", 1.0, "time", 2, "onupdate", "OnValue"));
  Frames(9, 0.25f);
  const auto values = receiver.ArgumentsOf<float>("OnValue");
  ASSERT_EQ(values.size(), 9u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(values[i], 0.125f * static_cast<float>(i)) << i;
  EXPECT_EQ(values.back(), 1.0f);
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(ValueTweenTest, IntegerEndsMakeAFloatTween) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(), SliderTween::Set("from", 0, "to", 10, "onupdate", "OnValue"));
  SliderTween* tween = TweenOn(receiver.gameObject());
  ASSERT_NE(tween, nullptr);
  EXPECT_EQ(tween->type, "value");
  EXPECT_EQ(tween->method, "float");
  EXPECT_EQ(tween->easeType, SliderTween::EaseType::linear);
  Frame(0.5f);
  EXPECT_EQ(receiver.ArgumentsOf<float>("OnValue"), (std::vector<float>{0.0f}));
}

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
  Frames(4, 0.25f);
  ASSERT_FALSE(receiver.calls.empty()) << c.label;
  const std::any& last = receiver.calls.back().argument;
  std::visit(
      [&](const auto& expected) {
        using T = std::decay_t<decltype(expected)>;
        const T* value = std::any_cast<T>(&last);
        ASSERT_NE(value, nullptr) << c.label;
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

struct SpeedCase {
  const char* label;
  tween::BoxedValue from, to;
  float expectedTime;
};

class Speeds : public TweenTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(Speeds, DurationIsDistanceOverSpeedExceptForRects) {
  const SpeedCase& c = GetParam();
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", c.from, "to", c.to, "speed", 5, "time", 3, "onupdate", "OnValue"));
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

TEST_F(ValueTweenTest, SpeedThatIsNotPositiveIsReportedAndTheTimeKept) {
  auto& receiver = Receiver();
  SliderTween::ValueTo(receiver.gameObject(),
                       SliderTween::Set("from", 0, "to", 1, "speed", 0, "time", 3, "onupdate", "OnValue"));
  Frame();
  EXPECT_EQ(TweenOn(receiver.gameObject())->time, 3.0f);
  EXPECT_EQ(Warnings(" : Unsupported speed supplied!"), 1);
}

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
    world.log().Clear();
    SliderTween::ValueTo(receiver.gameObject(), c.table);
    EXPECT_EQ(SliderTween::Count(), 0) << c.label;
    EXPECT_EQ(TweenOn(receiver.gameObject()), nullptr) << c.label;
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
  const auto table = Peer::tweenArguments(*tween);
  Frames(2, 0.5f);
  ASSERT_TRUE(table->Get<float>("onupdateparams"));
  EXPECT_EQ(*table->Get<float>("onupdateparams"), 3.0f);
  EXPECT_EQ(Peer::floats(*tween), (std::array<float, 3>{2.0f, 4.0f, 3.0f}));
}

// Dispatch: every type and method pair the operations store finds its steps, and the pairs that
// share an apply step get the same one.
TEST_F(ValueTweenTest, DispatchInstallsAnApplyStepForEveryPair) {
  struct Pair {
    const char* type;
    const char* method;
  };
  const Pair pairs[] = {{"move", "to"},        {"move", "by"},         {"move", "add"},      {"scale", "to"},
                        {"scale", "by"},       {"scale", "add"},       {"rotate", "to"},     {"rotate", "add"},
                        {"rotate", "by"},      {"punch", "position"},  {"punch", "rotation"}, {"punch", "scale"},
                        {"shake", "position"}, {"shake", "rotation"},  {"shake", "scale"},   {"look", "to"}};
  std::map<std::string, SliderTween::ApplyTween> applies;
  for (const Pair& pair : pairs) {
    auto& object = Object(std::string(pair.type) + pair.method);
    auto table = SliderTween::Set("type", pair.type, "method", pair.method, "time", 10, "looktarget",
                                  Vector3(0, 0, 5));
    if (std::string_view(pair.type) == "punch") table->Set("easetype", SliderTween::EaseType::punch);
    SliderTween::Launch(object, SliderTween::CleansetValues(table));
    Frame();
    SliderTween* tween = TweenOn(object);
    ASSERT_NE(tween, nullptr) << pair.type << pair.method;
    applies[std::string(pair.type) + pair.method] = Peer::apply(*tween);
    EXPECT_NE(Peer::apply(*tween), nullptr) << pair.type << pair.method;
  }
  EXPECT_EQ(applies["scaleby"], applies["scaleto"]);
  EXPECT_EQ(applies["scaleadd"], applies["scaleto"]);
  EXPECT_EQ(applies["rotateby"], applies["rotateadd"]);
  EXPECT_NE(applies["rotateto"], applies["rotateadd"]);
  EXPECT_EQ(applies["moveby"], applies["moveadd"]);
  EXPECT_NE(applies["moveto"], applies["moveby"]);

  auto& pathed = Object("Pathed");
  SliderTween::Launch(pathed, SliderTween::CleansetValues(SliderTween::Set(
                                  "type", "move", "method", "to", "time", 10, "path",
                                  std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}})));
  Frame();
  ASSERT_NE(TweenOn(pathed), nullptr);
  EXPECT_NE(Peer::apply(*TweenOn(pathed)), applies["moveto"]) << "a path makes it a path movement";
}

}  // namespace
