// The typed launches make the same tweens as the table forms: every kind, with curves, loops,
// delays and callables, traced frame by frame in fresh worlds side by side; and what the compile
// time checks leave to run time (a gone object, an unusable request).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
using engine::Vector2;
using engine::Vector3;
using EaseType = SliderTween::EaseType;
using LoopType = SliderTween::LoopType;
using pagewheel::tween::typed::Axes;

namespace {

// What one frame of a tween shows: the object's transform and the callbacks made so far.
struct FrameState {
  // Taken from position() and eulerAngles(), while scale below is localScale(). The objects traced
  // here are created without a parent.
  Vector3 position;
  Vector3 angles;
  Vector3 scale;
  // Holds the text noted since the launch, not just this frame's, so one missing, extra or late
  // call makes this frame and those after it differ.
  std::string calls;
  // The number of running tweens after the step. It shows a tween that ends a frame early or late
  // even when the transform already rests at its goal.
  int count = 0;
  // Compares to the last bit, with no tolerance. The two forms are expected to do the same
  // arithmetic, so a rounding difference counts as a different tween.
  bool operator==(const FrameState& other) const {
    return position.ExactlyEquals(other.position) && angles.ExactlyEquals(other.angles) &&
           scale.ExactlyEquals(other.scale) && calls == other.calls && count == other.count;
  }
};

// Callables that note each call in the trace's text.
struct Notes {
  // Not owned. The string must outlive each callable made here, because the callables keep this
  // pointer and not the Notes object.
  std::string* text;
  // Copies the pointer into the lambda instead of capturing this. Trace passes a temporary Notes
  // that is gone once the launch returns, while the callable runs in later frames.
  auto Note(const char* what) const {
    return [text = text, what] { *text += what; };
  }
  // For value tweens, whose update callable takes the value. std::to_string writes six decimals,
  // so 2.5 is noted as "v2.500000 "; the space keeps neighbouring values apart.
  auto NoteValue() const {
    return [text = text](float value) { *text += "v" + std::to_string(value) + " "; };
  }
};

using Launcher = std::function<void(engine::GameObject& object, engine::GameObject& other, const Notes& notes)>;

// Runs one launch in a world of its own (the same seed, the same objects) and records every frame.
std::vector<FrameState> Trace(const Launcher& launch, int frames = 160, float dt = 1.0f / 60.0f) {
  // The registry is static and shared by all worlds. The parameterized suite using this has no
  // TweenTest fixture to empty it, and a leftover entry could reach into Count().
  SliderTween::tweens.clear();
  std::vector<FrameState> trace;
  // Declared outside the block so that it outlives the world, whose tweens may still hold
  // callables that write to it.
  std::string calls;
  {
    engine::World world;
    world.log().SetEcho(false);
    engine::GameObject& object = world.CreateGameObject("Object");
    // Starting away from the origin keeps an absolute goal and a relative amount from meeting at
    // the same place. The 30 degree turn below does the same for the object's own space and world
    // space.
    object.transform().SetPosition({1, 0.5f, -2});
    object.transform().SetEulerAngles({0, 30, 0});
    engine::GameObject& other = world.CreateGameObject("Other");
    other.transform().SetPosition({-3, 2, 4});
    launch(object, other, Notes{&calls});
    for (int i = 0; i < frames; ++i) {
      // Step first, then record: entry 0 is the state after one frame, not the state at launch.
      world.Step(dt);
      const engine::Transform& t = object.transform();
      trace.push_back({t.position(), t.eulerAngles(), t.localScale(), calls, SliderTween::Count()});
    }
  }
  // The world is gone by now. Emptying the registry keeps its entries from reaching the next trace
  // or the next test.
  SliderTween::tweens.clear();
  return trace;
}

// One request written twice. Both launchers get the same starting scene, so a difference between
// their traces comes from the launch form alone.
struct SameTweenCase {
  const char* label;
  Launcher typed;
  Launcher table;
};

// Needs no TweenTest base, because Trace builds a world for each launcher and empties the registry
// itself.
class TypedLaunchMatchesTable : public testing::TestWithParam<SameTweenCase> {};

// Runs the typed form to its end, then the table form, and only then compares. The two never share
// a world, so neither can replace or drop the other's tween.
TEST_P(TypedLaunchMatchesTable, FrameByFrame) {
  const SameTweenCase& c = GetParam();
  const std::vector<FrameState> typed = Trace(c.typed);
  const std::vector<FrameState> table = Trace(c.table);
  // Must be an ASSERT, as the loop below indexes both traces by the same i.
  ASSERT_EQ(typed.size(), table.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    // Stops at the first frame that differs. Later frames usually differ because of it, so this is
    // the one that tells where the forms part.
    ASSERT_TRUE(typed[i] == table[i]) << c.label << " differs at frame " << i << ": typed ("
                                      << typed[i].position.x << ", " << typed[i].position.y << ") calls '"
                                      << typed[i].calls << "', table (" << table[i].position.x << ", "
                                      << table[i].position.y << ") calls '" << table[i].calls << "'";
  }
  // Something happened at all: the object moved, turned or was called.
  EXPECT_FALSE(typed.front() == typed.back()) << c.label;
}

// The same callables for both forms: noted at start, at every update and at completion.
template <class L>
L& WithNotes(L& launch, const Notes& n) {
  // Takes and returns an lvalue reference, so a case keeps its launch in a named variable and can
  // go on chaining settings after this call.
  return launch.OnStart(n.Note("s")).OnUpdate(n.Note("u")).OnComplete(n.Note("c"));
}

// The table halves give the same settings in various types: a time as int, float or double, a
// curve or loop as a name or an enum value, a space as text or enum. A case therefore also checks
// that these are read as the typed setting. A new typed setting needs a case here to be compared
// at run time.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TypedLaunchMatchesTable,
    testing::Values(
        SameTweenCase{"move to, in-out sine, ping-pong, delay",
                      [](engine::GameObject& o, engine::GameObject&, const Notes& n) {
                        auto launch = SliderTween::Move(o).To({5, 0, 0});
                        // The delay takes about 30 frames and the 2 s move about 120, so the
                        // default trace of 160 frames also sees roughly 10 frames of the way back.
                        WithNotes(launch, n).Time(2).Ease(EaseType::easeInOutSine).Loop(LoopType::pingPong).Delay(0.5f);
                        launch.Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes& n) {
                        SliderTween::MoveTo(o, SliderTween::Set("position", Vector3{5, 0, 0}, "time", 2, "easetype",
                                                                "easeInOutSine", "looptype", "pingPong", "delay", 0.5f,
                                                                "onstart", n.Note("s"), "onupdate", n.Note("u"),
                                                                "oncomplete", n.Note("c")));
                      }},
        SameTweenCase{"move to a transform, by speed, local",
                      [](engine::GameObject& o, engine::GameObject& other, const Notes&) {
                        // Neither object has a parent, so local and world positions are the same
                        // numbers here. The case checks that the flag, the speed and the transform
                        // goal are taken alike.
                        SliderTween::Move(o).To(other.transform()).Speed(4).IsLocal().Start();
                      },
                      [](engine::GameObject& o, engine::GameObject& other, const Notes&) {
                        SliderTween::MoveTo(o, SliderTween::Set("position", other.transform(), "speed", 4, "islocal", true));
                      }},
        SameTweenCase{"move from, out bounce",
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        SliderTween::Move(o).From({1, 2, 3}).Time(1).Ease(EaseType::easeOutBounce).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        SliderTween::MoveFrom(o, SliderTween::Set("position", Vector3{1, 2, 3}, "time", 1.0, "easetype",
                                                                  EaseType::easeOutBounce));
                      }},
        SameTweenCase{"move by, loop, world space, facing a look target",
                      [](engine::GameObject& o, engine::GameObject& other, const Notes&) {
                        // Needs the explicit space, since the default is Self and the object is
                        // turned 30 degrees about y, which would swing the x part of the amount. A
                        // round of 0.75 s is 45 frames, so the trace holds about three and a half
                        // of them.
                        SliderTween::Move(o).By({1, 1, 0}).Time(0.75f).Loop(LoopType::loop).Space(engine::Space::World)
                            .LookTarget(other.transform()).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject& other, const Notes&) {
                        SliderTween::MoveBy(o, SliderTween::Set("amount", Vector3{1, 1, 0}, "time", 0.75f, "looptype",
                                                                "loop", "space", "World", "looktarget", other.transform()));
                      }},
        SameTweenCase{"move add of one axis, in back",
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        // Axes names single components, and its table counterpart is the key "y"
                        // rather than a whole "amount" vector.
                        SliderTween::Move(o).Add(Axes().Y(2)).Time(0.5f).Ease(EaseType::easeInBack).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        // The curve name is all in lower case here, so the case also relies on
                        // names being matched whatever their case.
                        SliderTween::MoveAdd(o, SliderTween::Set("y", 2, "time", 0.5f, "easetype", "easeinback"));
                      }},
        SameTweenCase{"move along a path, oriented",
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        // The object stands at (1, 0.5, -2), not on the first point of the path,
                        // so both forms must also treat the way onto the path alike.
                        SliderTween::Move(o).Along({{0, 0, 0}, {2, 1, 0}, {4, 0, 1}}).Time(1.5f).OrientToPath()
                            .Ease(EaseType::linear).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        SliderTween::MoveTo(o, SliderTween::Set("path", std::vector<Vector3>{{0, 0, 0}, {2, 1, 0}, {4, 0, 1}},
                                                                "time", 1.5f, "orienttopath", true, "easetype", "linear"));
                      }},
        SameTweenCase{"scale to, out elastic, ping-pong",
                      [](engine::GameObject& o, engine::GameObject&, const Notes& n) {
                        auto launch = SliderTween::Scale(o).To({2, 2, 2});
                        // At 1 s a leg, the trace covers the way out, the way back and about two
                        // thirds of the next way out.
                        WithNotes(launch, n).Time(1).Ease(EaseType::easeOutElastic).Loop(LoopType::pingPong);
                        launch.Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes& n) {
                        SliderTween::ScaleTo(o, SliderTween::Set("scale", Vector3{2, 2, 2}, "time", 1, "easetype",
                                                                 "easeOutElastic", "looptype", LoopType::pingPong, "onstart",
                                                                 n.Note("s"), "onupdate", n.Note("u"), "oncomplete",
                                                                 n.Note("c")));
                      }},
        SameTweenCase{"scale from, by and add",
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        // The delays keep the three tweens apart: 0 to 0.5 s, 0.6 to 1.1 s and 1.2
                        // to 1.7 s. Overlapping ones would meet the conflict rule for tweens of
                        // the same kind, and the case would test that instead.
                        SliderTween::Scale(o).From({3, 1, 1}).Time(0.5f).Start();
                        SliderTween::Scale(o).By({2, 1, 1}).Time(0.5f).Delay(0.6f).Ease(EaseType::linear).Start();
                        SliderTween::Scale(o).Add(Axes().Z(1)).Time(0.5f).Delay(1.2f).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        SliderTween::ScaleFrom(o, SliderTween::Set("scale", Vector3{3, 1, 1}, "time", 0.5f));
                        SliderTween::ScaleBy(o, SliderTween::Set("amount", Vector3{2, 1, 1}, "time", 0.5f, "delay", 0.6f,
                                                                 "easetype", "linear"));
                        SliderTween::ScaleAdd(o, SliderTween::Set("z", 1, "time", 0.5f, "delay", 1.2f));
                      }},
        SameTweenCase{"rotate to local, from, by turns and add in world space",
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        SliderTween::Rotate(o).To({0, 90, 0}).Time(0.5f).Ease(EaseType::easeInOutQuad).IsLocal().Start();
                        SliderTween::Rotate(o).From({10, 0, 0}).Time(0.5f).Delay(0.6f).Start();
                        SliderTween::Rotate(o).By({0, 0.5f, 0}).Speed(360).Delay(1.2f).Start();
                        // The object is turned about y by the time this starts, so a turn about
                        // the world's z axis differs from one about its own. At 2.3 s it ends
                        // inside the trace of about 2.67 s.
                        SliderTween::Rotate(o).Add({0, 0, 45}).Time(0.3f).Delay(2).Space(engine::Space::World).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        SliderTween::RotateTo(o, SliderTween::Set("rotation", Vector3{0, 90, 0}, "time", 0.5f, "easetype",
                                                                  "easeInOutQuad", "islocal", true));
                        SliderTween::RotateFrom(o, SliderTween::Set("rotation", Vector3{10, 0, 0}, "time", 0.5f, "delay", 0.6f));
                        SliderTween::RotateBy(o, SliderTween::Set("amount", Vector3{0, 0.5f, 0}, "speed", 360, "delay", 1.2f));
                        SliderTween::RotateAdd(o, SliderTween::Set("amount", Vector3{0, 0, 45}, "time", 0.3f, "delay", 2,
                                                                   "space", engine::Space::World));
                      }},
        SameTweenCase{"look to on one axis, look from",
                      [](engine::GameObject& o, engine::GameObject& other, const Notes&) {
                        // The axis is a character in the typed form and a one letter string in the
                        // table.
                        SliderTween::Look(o).To(other.transform()).Time(0.5f).Axis('y').Start();
                        SliderTween::Look(o).From({0, 5, 0}).Time(0.5f).Delay(0.7f).Up({0, 0, 1}).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject& other, const Notes&) {
                        SliderTween::LookTo(o, SliderTween::Set("looktarget", other.transform(), "time", 0.5f, "axis", "y"));
                        SliderTween::LookFrom(o, SliderTween::Set("looktarget", Vector3{0, 5, 0}, "time", 0.5f, "delay",
                                                                  0.7f, "up", Vector3{0, 0, 1}));
                      }},
        SameTweenCase{"shakes",
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        // Shakes draw random offsets. The traces can match only because both
                        // worlds begin with the same seed and both forms make the same draws in
                        // the same order; one extra draw in either form would shift what follows.
                        SliderTween::Shake(o).Position({1, 1, 0}).Time(0.5f).Start();
                        SliderTween::Shake(o).Scale({0.5f, 0.5f, 0.5f}).Time(0.5f).Delay(0.6f).Start();
                        SliderTween::Shake(o).Rotation(Axes().Y(20)).Time(0.5f).Delay(1.2f).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        SliderTween::ShakePosition(o, SliderTween::Set("amount", Vector3{1, 1, 0}, "time", 0.5f));
                        SliderTween::ShakeScale(o, SliderTween::Set("amount", Vector3{0.5f, 0.5f, 0.5f}, "time", 0.5f,
                                                                    "delay", 0.6f));
                        SliderTween::ShakeRotation(o, SliderTween::Set("y", 20, "time", 0.5f, "delay", 1.2f));
                      }},
        SameTweenCase{"punches",
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        SliderTween::Punch(o).Position({1, 0, 0}).Time(0.5f).Start();
                        // Names the world space because the default is Self; the table half below
                        // spells it as lower case text.
                        SliderTween::Punch(o).Rotation({0, 30, 0}).Time(0.5f).Delay(0.6f).Space(engine::Space::World).Start();
                        SliderTween::Punch(o).Scale({1, 1, 1}).Time(0.5f).Delay(1.2f).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes&) {
                        SliderTween::PunchPosition(o, SliderTween::Set("amount", Vector3{1, 0, 0}, "time", 0.5f));
                        SliderTween::PunchRotation(o, SliderTween::Set("amount", Vector3{0, 30, 0}, "time", 0.5f, "delay",
                                                                       0.6f, "space", "world"));
                        SliderTween::PunchScale(o, SliderTween::Set("amount", Vector3{1, 1, 1}, "time", 0.5f, "delay", 1.2f));
                      }},
        SameTweenCase{"value, real time, loop",
                      [](engine::GameObject& o, engine::GameObject&, const Notes& n) {
                        // This tween does not touch the transform, so the noted values are what
                        // the comparison rests on. The table gives its ends as the ints 0 and 10,
                        // yet the callable takes a float. At 30 frames a round the trace passes
                        // several restarts.
                        SliderTween::Value(o).From(0.0f).To(10.0f).Time(0.5f).OnUpdate(n.NoteValue()).IgnoreTimeScale()
                            .Loop(LoopType::loop).Ease(EaseType::easeInCubic).Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes& n) {
                        SliderTween::ValueTo(o, SliderTween::Set("from", 0, "to", 10, "time", 0.5f, "onupdate",
                                                                 n.NoteValue(), "ignoretimescale", true, "looptype",
                                                                 "loop", "easetype", "easeInCubic"));
                      }},
        SameTweenCase{"a child's move, its callbacks silenced",
                      [](engine::GameObject& o, engine::GameObject&, const Notes& n) {
                        // The callables are still handed over. A form that missed the child flag
                        // would leave notes in its text and so differ from the other.
                        auto launch = SliderTween::Move(o).To({0, 4, 0});
                        WithNotes(launch, n).Time(1).IsChild().Start();
                      },
                      [](engine::GameObject& o, engine::GameObject&, const Notes& n) {
                        SliderTween::MoveTo(o, SliderTween::Set("position", Vector3{0, 4, 0}, "time", 1, "ischild", true,
                                                                "onstart", n.Note("s"), "onupdate", n.Note("u"),
                                                                "oncomplete", n.Note("c")));
                      }}),
    LabelName());

using Peer = SliderTweenTestPeer;
// For what a side by side trace cannot show. Built on TweenTest, so each test starts with a fresh
// world and an empty registry.
class TypedLaunchTest : public TweenTest {};

TEST_F(TypedLaunchTest, CountStopAndNamesSeeTypedTweensAsTableOnes) {
  engine::GameObject& box = Object("Box");
  SliderTween::Move(box).To({1, 0, 0}).Name("glide").Start();
  SliderTween::Scale(box).To({2, 2, 2}).Start();
  // Shares its name with the typed move, so that one StopByName has to find a tween of each form.
  // No frame is stepped in this test: counts and stops act on tweens that were only just launched.
  SliderTween::MoveBy(box, SliderTween::Set("amount", Vector3{0, 1, 0}, "name", "glide"));
  EXPECT_EQ(SliderTween::Count(), 3);
  // A bare kind takes in each of its methods, here the typed To and the table's By. The next line
  // narrows the filter to kind and method written together.
  EXPECT_EQ(SliderTween::Count("move"), 2);
  EXPECT_EQ(SliderTween::Count(box, "scaleto"), 1);
  // Ends both glides, which leaves the scale tween as the only one of the three.
  SliderTween::StopByName("glide");
  EXPECT_EQ(SliderTween::Count(box), 1);
  SliderTween::Stop(box, "scale");
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(TypedLaunchTest, TheConflictRuleComparesTypedAndTableTweensAlike) {
  engine::GameObject& box = Object("Box");
  // The same request as a running table tween is dropped; a different one replaces it.
  SliderTween::MoveTo(box, SliderTween::Set("position", Vector3{3, 0, 0}, "time", 2));
  // Gets the table tween running before the same request arrives, since the rule is about a tween
  // already under way.
  Frame();
  const SliderTween::Handle same = SliderTween::Move(box).To({3, 0, 0}).Time(2).Start();
  Frame();
  // The newcomer is the one that ends here, and its reason still reads replaced. The running tween
  // carries on, which is why the count stays 1.
  EXPECT_EQ(same.endReason(), SliderTween::EndReason::replaced);
  EXPECT_EQ(SliderTween::Count(box), 1);
  const SliderTween::Handle other = SliderTween::Move(box).To({0, 3, 0}).Time(2).Start();
  Frame();
  // This time the goal differs, so the newcomer lives, and a count of 1 means that the earlier
  // tween was ended.
  EXPECT_TRUE(other.alive());
  EXPECT_EQ(SliderTween::Count(box), 1);
}

TEST_F(TypedLaunchTest, AnObjectGoneBeforeStartStartsNothing) {
  engine::GameObject& box = Object("Box");
  // The launch is built while the object exists and held unstarted across its destruction.
  auto launch = SliderTween::Move(box).To({1, 0, 0});
  engine::Destroy(box);
  // Lets the destruction be carried out, so that Start meets an object that is gone. The box
  // reference must not be used from here on.
  Frame();
  const SliderTween::Handle handle = launch.Start();
  // A refused launch gives a handle that tests false, and nothing is added to the count.
  EXPECT_FALSE(handle);
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(TypedLaunchTest, AValueTweenWithoutOnUpdateIsRefusedAsTheTableFormIs) {
  engine::GameObject& box = Object("Box");
  // The missing callable compiles, so it is found only at Start. The message names ValueTo(), the
  // same as the table form's.
  EXPECT_FALSE(SliderTween::Value(box).From(Vector2{0, 0}).To(Vector2{1, 1}).Start());
  EXPECT_EQ(Errors("ValueTo() requires an 'onupdate' callback"), 1);
}

// Reduced motion: a tween that is not essential lands on its end as it starts, with the calls of a
// normal end (a loop ends there too); an essential one, and every tween of a world that does not
// ask for it, runs its course. A sequence lands with all its parts.
TEST_F(TypedLaunchTest, UnderReducedMotionOnlyEssentialTweensMove) {
  // Set before the launches below, so that each of them starts under it.
  world.SetReducedMotion(true);
  std::string calls;
  engine::GameObject& decor = Object("Decor");
  engine::GameObject& looping = Object("Looping");
  engine::GameObject& cue = Object("Cue");
  engine::GameObject& card = Object("Card");
  // Reduced motion takes away the travel but not the wait: this one stays put for its 0.5 s and
  // then jumps.
  const SliderTween::Handle jumps = SliderTween::Move(decor)
                                        .To({4, 0, 0})
                                        .Time(2)
                                        .Delay(0.5f)
                                        .OnStart([&] { calls += "s"; })
                                        .OnComplete([&] { calls += "c"; })
                                        .Start();
  // A ping-pong has no end of its own. Here it lands on the goal of its first leg and completes,
  // instead of going back to its start.
  const SliderTween::Handle loops =
      SliderTween::Scale(looping).To({2, 2, 2}).Time(1).Loop(LoopType::pingPong).Start();
  const SliderTween::Handle moves = SliderTween::Move(cue).To({4, 0, 0}).Time(1).Ease(EaseType::linear).Essential().Start();
  // Both parts move the same card, so the landing place also shows their order: the last part's
  // goal (1, 3, 0) must win over (1, 0, 0).
  const SliderTween::Handle sequence = SliderTween::Sequence(card)
                                           .Append(SliderTween::Move(card).To({1, 0, 0}).Time(1))
                                           .Append(SliderTween::Move(card).To({1, 3, 0}).Time(1))
                                           .Start();
  Frame();
  ExpectExact(decor.transform().position(), {0, 0, 0});  // its delay is kept
  ExpectExact(looping.transform().localScale(), {2, 2, 2});
  EXPECT_EQ(loops.endReason(), SliderTween::EndReason::completed);
  ExpectExact(card.transform().position(), {1, 3, 0});
  EXPECT_FALSE(sequence.alive());
  // Makes 31 frames in all, about 0.517 s, which is just past the decor's delay.
  Frames(30);
  ExpectExact(decor.transform().position(), {4, 0, 0});
  // One start and one completion, in that order, although the whole move took place in a single
  // frame.
  EXPECT_EQ(calls, "sc");
  EXPECT_EQ(jumps.endReason(), SliderTween::EndReason::completed);
  // The first frame only starts the tween, so 31 frames give 30 of motion: 4 * 30 / 60 = 2, half
  // way.
  ExpectNear(cue.transform().position(), {4 * 30.0f / 60.0f, 0, 0});
  EXPECT_TRUE(moves.alive());

  // Switched off for a new tween, which then travels as usual: two frames give one of motion, 4 /
  // 60 or about 0.067.
  world.SetReducedMotion(false);
  engine::GameObject& later = Object("Later");
  SliderTween::Move(later).To({4, 0, 0}).Time(1).Ease(EaseType::linear).Start();
  Frames(2);
  ExpectNear(later.transform().position(), {4 / 60.0f, 0, 0});
}

}  // namespace

// ---- A typed launch writes its table only when something reads it ----

struct DescribedCase {
  // The two launchers of a case run on different objects in one world, so they do not conflict.
  const char* label;
  std::function<void(engine::GameObject&)> typed;
  std::function<void(engine::GameObject&)> table;
};

// Checks that a typed launch leaves its table in a described form until something reads it, and
// that the table then written has the keys, order and values of the table form.
class DescribedTable : public TweenTest, public testing::WithParamInterface<DescribedCase> {};

// The newest table naming the object, read as a game reads it (which writes it out).
SliderTween::Table TableOf(const engine::GameObject& object) {
  for (const SliderTween::Table& table : SliderTween::tweens) {
    // Get is the read that writes a described table out, so each table passed on the way is
    // written as well. A check of described() must therefore come before this call.
    const auto* target = table->Get<engine::ObjectHandle>("target");
    if (target && *target == object.handle()) return table;
  }
  // No table names the object. Callers have to test for this before using the result.
  return nullptr;
}

TEST_P(DescribedTable, ReadsAsTheTableFormWritesIt) {
  const DescribedCase& c = GetParam();
  engine::GameObject& typed = Object("Typed");
  engine::GameObject& table = Object("Table");
  c.typed(typed);
  c.table(table);
  // Running, counted and compared by the conflict rule, the typed tween's table stays unwritten.
  Frame();
  Frame();
  EXPECT_EQ(SliderTween::Count(), 2);
  // Each of the two tweens must be counted under just one of these kinds. A case of another kind
  // needs its own term in the sum.
  EXPECT_EQ(SliderTween::Count("move") + SliderTween::Count("scale") + SliderTween::Count("rotate") +
                SliderTween::Count("shake") + SliderTween::Count("spring") + SliderTween::Count("decay"),
            2);
  // Matches no tween, yet has to compare names. Neither this nor the Stop below, for a kind that
  // is not running, may end the tween or cause its table to be written.
  SliderTween::StopByName(typed, "no such name");
  SliderTween::Stop(typed, "value");
  ASSERT_NE(TweenOn(typed), nullptr);
  // Looks through the peer at the tween's own table and must stay ahead of TableOf, whose reading
  // ends the described form.
  EXPECT_TRUE(Peer::tweenArguments(*TweenOn(typed))->described()) << c.label;

  const SliderTween::Table written = TableOf(typed);
  const SliderTween::Table expected = TableOf(table);
  ASSERT_TRUE(written && expected) << c.label;
  // The read inside TableOf has written the table out.
  EXPECT_FALSE(written->described());
  // An ASSERT, because the loop compares entry by entry with one index. Key order counts as well
  // as content.
  ASSERT_EQ(written->size(), expected->size()) << c.label;
  for (std::size_t i = 0; i < written->size(); ++i) {
    const auto& mine = written->at(i);
    const auto& theirs = expected->at(i);
    EXPECT_EQ(mine.key.str(), theirs.key.str()) << c.label << " at " << i;
    // Differs by design, since each table names its own object.
    if (mine.key == "target") continue;
    if (mine.key == "id") {
      // Its own id, made when first read: the one its tween reports.
      ASSERT_NE(mine.value.index(), 0u);
      EXPECT_EQ(*written->Get<std::string>("id"), std::string(TweenOn(typed)->id)) << c.label;
      continue;
    }
    // Callables cannot be compared for equality, so it is enough that both tables hold one under
    // the same key.
    if (std::holds_alternative<pagewheel::tween::TweenCallback>(mine.value)) {
      EXPECT_TRUE(std::holds_alternative<pagewheel::tween::TweenCallback>(theirs.value)) << c.label;
      continue;
    }
    EXPECT_TRUE(pagewheel::tween::ValuesEqual(mine.value, theirs.value)) << c.label << " at key " << mine.key.str();
  }
}

// Unlike the cases above, the table halves use floats and enum values, and list their keys in the
// order the typed form writes them, because the stored entries themselves are compared.
INSTANTIATE_TEST_SUITE_P(
    Settings, DescribedTable,
    testing::Values(
        DescribedCase{"move to, time, ease",
                      [](engine::GameObject& o) {
                        SliderTween::Move(o).To({5, 0, 0}).Time(2).Ease(EaseType::linear).Start();
                      },
                      [](engine::GameObject& o) {
                        SliderTween::MoveTo(o, SliderTween::Set("position", Vector3{5, 0, 0}, "time", 2.0f, "easetype",
                                                                EaseType::linear));
                      }},
        DescribedCase{"move to components, delay, loop, name, given id",
                      [](engine::GameObject& o) {
                        // Only the axes set are written, so there are "y" and "z" keys but no "x".
                        // The 0.01 s delay is shorter than one frame, and the id is given rather
                        // than made.
                        SliderTween::Move(o).To(Axes().Y(2).Z(1)).Delay(0.01f).Loop(LoopType::pingPong).Name("n").Id("given").Start();
                      },
                      [](engine::GameObject& o) {
                        SliderTween::MoveTo(o, SliderTween::Set("y", 2.0f, "z", 1.0f, "delay", 0.01f, "looptype",
                                                                LoopType::pingPong, "name", "n", "id", "given"));
                      }},
        DescribedCase{"move by, speed, space, real time, callables",
                      [](engine::GameObject& o) {
                        SliderTween::Move(o).By({1, 0, 0}).Speed(0.5f).Space(engine::Space::World).IgnoreTimeScale()
                            .OnUpdate([] {}).OnEnd([] {}).Start();
                      },
                      [](engine::GameObject& o) {
                        SliderTween::MoveBy(o, SliderTween::Set("amount", Vector3{1, 0, 0}, "speed", 0.5f, "space",
                                                                engine::Space::World, "ignoretimescale", true,
                                                                "onupdate", [] {}, "onend", [] {}));
                      }},
        DescribedCase{"scale add, a time given twice, a child",
                      [](engine::GameObject& o) {
                        // A setting given twice leaves one entry: the time reads 3, the later
                        // value, and still stands before "ischild".
                        SliderTween::Scale(o).Add({1, 1, 1}).Time(1).IsChild().Time(3).Start();
                      },
                      [](engine::GameObject& o) {
                        SliderTween::ScaleAdd(o, SliderTween::Set("amount", Vector3{1, 1, 1}, "time", 3.0f, "ischild", true));
                      }},
        DescribedCase{"rotate to, local",
                      [](engine::GameObject& o) { SliderTween::Rotate(o).To({0, 90, 0}).IsLocal().Start(); },
                      [](engine::GameObject& o) {
                        SliderTween::RotateTo(o, SliderTween::Set("rotation", Vector3{0, 90, 0}, "islocal", true));
                      }},
        DescribedCase{"shake position",
                      [](engine::GameObject& o) { SliderTween::Shake(o).Position({1, 0, 0}).Time(2).Start(); },
                      [](engine::GameObject& o) {
                        SliderTween::ShakePosition(o, SliderTween::Set("amount", Vector3{1, 0, 0}, "time", 2.0f));
                      }},
        DescribedCase{"spring by stiffness and damping, named",
                      [](engine::GameObject& o) {
                        // Position writes two entries, the method's name and the goal under the
                        // key "position". The table half has to spell out both.
                        SliderTween::Spring(o).Position({4, 0, 0}).Stiffness(120).Damping(12).Name("s").Start();
                      },
                      [](engine::GameObject& o) {
                        pagewheel::tween::SpringTo(o, SliderTween::Set("method", "position", "position", Vector3{4, 0, 0},
                                                                       "stiffness", 120.0f, "damping", 12.0f, "name", "s"));
                      }},
        DescribedCase{"glide with friction and rest",
                      [](engine::GameObject& o) {
                        // Rest takes two numbers, which become the separate keys "restdistance"
                        // and "restspeed".
                        SliderTween::Decay(o).Velocity(Vector3{6, 0, 0}).Friction(2).Rest(0.01f, 0.01f).Start();
                      },
                      [](engine::GameObject& o) {
                        pagewheel::tween::DecayFrom(o, SliderTween::Set("method", "position", "velocity", Vector3{6, 0, 0},
                                                                        "friction", 2.0f, "restdistance", 0.01f,
                                                                        "restspeed", 0.01f));
                      }}),
    LabelName());

TEST_F(TypedLaunchTest, OnceReadItsTableSteersItAsATableFormsDoes) {
  engine::GameObject& box = Object("Box");
  SliderTween::Move(box).To({4, 0, 0}).Time(1).Ease(EaseType::linear).Start();
  // The tween is under way before its table is touched, so the change below reaches a running
  // tween and not a launch.
  Frame();
  int updates = 0;
  // From here the tween has to follow the table as written: the callable set by hand is called in
  // each of the next two frames.
  SliderTween::tweens.front()->Set("onupdate", [&updates] { ++updates; });
  Frame();
  Frame();
  EXPECT_EQ(updates, 2);
  // Taking the key away works just as late; the frame after it adds no call.
  SliderTween::tweens.front()->Erase("onupdate");
  Frame();
  EXPECT_EQ(updates, 2);
}

TEST_F(TypedLaunchTest, SettingsItCannotDescribeWriteTheTableAtLaunch) {
  engine::GameObject& plain = Object("Plain");
  engine::GameObject& toTransform = Object("ToTransform");
  engine::GameObject& byName = Object("ByName");
  engine::GameObject& looking = Object("Looking");
  SliderTween::Move(plain).To({1, 0, 0}).Start();
  // A goal read from a transform, a method called by name, a look target.
  SliderTween::Move(toTransform).To(plain.transform()).Start();
  SliderTween::Scale(byName).To({2, 2, 2}).Call(pagewheel::tween::typed::CallbackKey::oncomplete, "Ping").Start();
  SliderTween::Move(looking).To({1, 0, 0}).LookTarget(Vector3{0, 0, 5}).Start();
  // The plain move is the control: the same kind of launch without such a setting stays described.
  // No frame is stepped, so the tables of the others were written by the launch itself.
  EXPECT_TRUE(Peer::tweenArguments(*TweenOn(plain))->described());
  for (engine::GameObject* object : {&toTransform, &byName, &looking})
    EXPECT_FALSE(Peer::tweenArguments(*TweenOn(*object))->described()) << object->name();
}

TEST_F(TypedLaunchTest, ASequencesPartsLaunchWithoutWritingTheirTables) {
  engine::GameObject& card = Object("Card");
  engine::GameObject& lamp = Object("Lamp");
  SliderTween::Sequence(card)
      .Append(SliderTween::Move(card).To({4, 0, 0}).Time(0.5f))
      .Join(SliderTween::Rotate(lamp).To({0, 90, 0}).Time(0.5f))
      .Start();
  // Gives the sequence time to launch its first part and the one joined to it, as their tweens are
  // looked up on the objects next.
  Frames(3);
  for (engine::GameObject* object : {&card, &lamp}) {
    SliderTween* part = nullptr;
    // Ends when TweenOn runs past the last component and returns null. The card also carries the
    // sequence's own tween, which is passed over by its kind.
    for (std::size_t i = 0; SliderTween* tween = TweenOn(*object, i); ++i)
      if (Peer::kind(*tween) != pagewheel::tween::Kind::sequence) part = tween;
    ASSERT_NE(part, nullptr) << object->name();
    EXPECT_TRUE(Peer::tweenArguments(*part)->described()) << object->name();
  }
  // Makes 43 frames in all, about 0.72 s, well past the 0.5 s both parts take.
  Frames(40);
  // Exact on purpose: the move must finish on its goal and not merely near it.
  EXPECT_EQ(card.transform().position().x, 4.0f);
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(TypedLaunchTest, ADescribedTableLaunchedAgainByHandIsWrittenOutFirst) {
  engine::GameObject& box = Object("Box");
  engine::GameObject& other = Object("Other");
  SliderTween::Move(box).To({2, 0, 0}).Time(1).Start();
  // The registry hands out the table itself; launched again on another object it names the first.
  const SliderTween::Table table = *SliderTween::tweens.begin();
  // Taking the table from the registry does not count as reading it, so it is still described at
  // this point.
  ASSERT_TRUE(table->described());
  // Refused because the table already names the box as its target. Finding that out takes a read,
  // which is why the table is written from here on.
  EXPECT_FALSE(SliderTween::Launch(other, table));
  EXPECT_FALSE(table->described());
  // The refused launch must not point the table at the other object, since the box's tween still
  // runs by it.
  EXPECT_EQ(*table->Get<engine::ObjectHandle>("target"), box.handle());
  EXPECT_EQ(SliderTween::Count(), 1);
  // The tween can still be found and stopped through its object after its table was written out,
  // and the frame that follows does not bring it back.
  SliderTween::Stop(box);
  Frame();
  EXPECT_EQ(SliderTween::Count(), 0);
}
