// Tests of how tweens end: each way of ending gives its reason, once, to the registry's end
// listeners and to "onend" (after "oncomplete", with its target and params, silenced by
// "ischild"); stops made from inside callbacks, destruction in the frame of completion, and
// listeners that change things while they are told.
#include "tween/core/end_reason.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Vector3;
using Reason = SliderTween::EndReason;

// Runs whatever it is given when "Act" is called on it by name, or in its frame hook.
class Actor : public engine::Behaviour {
 public:
  // May be left empty or set back to null, in which case "Act" does nothing. A test does this when
  // the function refers to locals that are about to go.
  std::function<void()> act;
  std::function<void()> onFrame;
  // The table of names this component answers to. A tween callback given as the text "Act" reaches
  // the private method through it.
  std::span<const engine::MessageMethod> Messages() const override { return kMessages; }

 protected:
  void Update() override {
    if (onFrame) onFrame();
  }

 private:
  void Act() {
    if (act) act();
  }
  static constexpr engine::MessageMethod kMessages[] = {engine::Message<&Actor::Act>("Act")};
};

// Every test here gets a listener on the shared registry from the start, so `ends` records each
// end the registry reports, in the order it is told.
class EndReasonTest : public TweenTest {
 public:
  // Keeps a handle and a copy of the id rather than references, since the object and its tween may
  // be gone when the test looks.
  struct Ended {
    engine::ObjectHandle object;
    std::string id;
    Reason reason;
  };

  // A float value tween on the object that calls "OnStart", "OnComplete" and "OnEnd" on it, and
  // hands its values to "Quiet", which no receiver has (they stay out of the recorded names).
  SliderTween::Table ValueTable(float time) {
    // No callback target is given, so the calls go to the tweened object itself. Tests change
    // single entries with Set before they launch the table.
    return SliderTween::Set("from", 0.0f, "to", 1.0f, "time", time, "onupdate", "Quiet", "onstart", "OnStart",
                            "oncomplete", "OnComplete", "onend", "OnEnd");
  }
  // Writes "type" and "method" into the table itself and passes it to Launch, so a test can also
  // ask for a pair that does not exist, such as "wiggle" and "to".
  void LaunchKind(engine::GameObject& target, const char* type, const char* method, float time = 1.0f) {
    SliderTween::Launch(target, SliderTween::CleansetValues(
                                    SliderTween::Set("time", time, "type", type, "method", method, "onend", "OnEnd")));
  }
  std::vector<Reason> Reasons() const {
    std::vector<Reason> reasons;
    for (const Ended& end : ends) reasons.push_back(end.reason);
    return reasons;
  }

  // Must stay declared before `subscription`. Members are destroyed in reverse order, so the
  // listener is removed while the vector it writes to still exists.
  std::vector<Ended> ends;
  tween::EndSubscription subscription =
      SliderTween::tweens.AddEndListener([this](engine::ObjectHandle object, const std::string& id, Reason reason) {
        ends.push_back({object, id, reason});
      });
};

// ---------------------------------------------------------------------------------------------
// One case per way of ending: what is set up, what ends it, and the reason both listeners get.

class EachWay;

struct EndCase {
  const char* label;
  // Launches one tween on the receiver's object and ends it (frames run before and after).
  std::function<void(EachWay&, CallbackRecorder&)> run;
  Reason expected;
};

// GoogleTest finds this function by its name and prints the label for a case, instead of the bytes
// of the struct.
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.label; }

// The cases are lambdas outside the class, so what they need from the fixture is made public here,
// by using-declarations and by two small wrappers.
class EachWay : public EndReasonTest, public testing::WithParamInterface<EndCase> {
 public:
  using EndReasonTest::LaunchKind;
  using EndReasonTest::ValueTable;
  using EndReasonTest::world;
  void Step(int frames = 1) { Frames(frames, 0.1f); }
  engine::GameObject& Make(const std::string& name) { return Object(name); }
};

TEST_P(EachWay, EndsOnceWithItsReason) {
  const EndCase& c = GetParam();
  auto& receiver = Receiver("Tweened");
  // Some cases destroy the object, which would leave `receiver` dangling. The handle can still be
  // asked afterwards, and the object's own handle is taken before the run for the same reason.
  const engine::ComponentHandle receiverHandle = receiver.handle();
  const engine::ObjectHandle object = receiver.gameObject().handle();
  c.run(*this, receiver);
  // 3 s of frames, longer than the longest case with its 1 s delay and 1 s run. Tweens meant to
  // complete get there, and a second report of one already ended would show up in the count.
  Frames(30, 0.1f);
  ASSERT_EQ(ends.size(), 1u) << c.label;
  EXPECT_EQ(ends[0].reason, c.expected) << c.label << ": " << tween::EndReasonName(ends[0].reason);
  EXPECT_EQ(ends[0].object, object) << c.label;
  EXPECT_EQ(ends[0].id.size(), 36u) << c.label << ": the tween's generated id";
  // An object destroyed with its tween hears nothing; otherwise "onend" got the same reason.
  if (!receiverHandle.alive()) return;
  // Comparing the whole list also checks that "OnEnd" was called once.
  EXPECT_EQ(receiver.ArgumentsOf<Reason>("OnEnd"), std::vector<Reason>{c.expected}) << c.label;
  EXPECT_EQ(SliderTween::Count(receiver.gameObject()), 0) << c.label;
}

// The default of 1 s leaves the tween in mid-run after the single 0.1 s step that most cases take
// before they act.
void Value(EachWay& t, CallbackRecorder& r, float time = 1.0f) {
  SliderTween::ValueTo(r.gameObject(), t.ValueTable(time));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, EachWay,
    testing::Values(EndCase{"runs to its end", [](EachWay& t, CallbackRecorder& r) { Value(t, r, 0.3f); },
                            Reason::completed},
                    EndCase{"Stop(target)",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              // The tween has been stepped once, so this ends a running tween and
                              // not one still waiting to start.
                              SliderTween::Stop(r.gameObject());
                            },
                            Reason::stoppedByObject},
                    EndCase{"Stop(parent, includechildren)",
                            [](EachWay& t, CallbackRecorder& r) {
                              engine::GameObject& parent = t.Make("Parent");
                              r.transform().SetParent(&parent.transform());
                              Value(t, r);
                              t.Step();
                              // The parent has no tween of its own, so the one end recorded can
                              // come only from the child reached through `true`.
                              SliderTween::Stop(parent, true);
                            },
                            Reason::stoppedByObject},
                    EndCase{"Stop(target, type)",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              // The tween's type and method are "value" and "float". The text is
                              // the start of the two joined, in another letter case, and still has
                              // to match.
                              SliderTween::Stop(r.gameObject(), "VALUEf");
                            },
                            Reason::stoppedByKind},
                    EndCase{"Stop(type)",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              // The explicit string_view selects the overload that takes a kind
                              // and covers every object.
                              SliderTween::Stop(std::string_view("value"));
                            },
                            Reason::stoppedByKind},
                    EndCase{"StopByName(target, name)",
                            [](EachWay& t, CallbackRecorder& r) {
                              auto table = t.ValueTable(1.0f);
                              table->Set("name", "glide");
                              SliderTween::ValueTo(r.gameObject(), table);
                              t.Step();
                              SliderTween::StopByName(r.gameObject(), "glide");
                            },
                            Reason::stoppedByName},
                    EndCase{"StopByName(name), during the delay",
                            [](EachWay& t, CallbackRecorder& r) {
                              auto table = t.ValueTable(1.0f);
                              table->Set("name", "glide");
                              // One step of 0.1 s leaves most of this delay to run, so the stop
                              // meets a tween that has not started moving.
                              table->Set("delay", 1.0f);
                              SliderTween::ValueTo(r.gameObject(), table);
                              t.Step();
                              SliderTween::StopByName("glide");
                            },
                            Reason::stoppedByName},
                    EndCase{"Halt()",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              // Halt is called on the component itself. It is the object's one
                              // tween, and the reason is the same as for stopping by object.
                              r.gameObject().GetComponent<SliderTween>()->Halt();
                            },
                            Reason::stoppedByObject},
                    EndCase{"Stop()",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              SliderTween::Stop();
                            },
                            Reason::stoppedAll},
                    EndCase{"a paused tween stopped",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              SliderTween::Pause(r.gameObject());
                              t.Step();
                              // The pause must not hide the tween from Stop, although it is not
                              // being advanced.
                              SliderTween::Stop();
                            },
                            Reason::stoppedAll},
                    EndCase{"the object destroyed mid-run",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              // The receiver goes with its object, so the test body returns before
                              // it looks for "OnEnd" calls.
                              t.world.Destroy(r.gameObject());
                            },
                            Reason::destroyed},
                    EndCase{"the object destroyed during the delay",
                            [](EachWay& t, CallbackRecorder& r) {
                              auto table = t.ValueTable(1.0f);
                              table->Set("delay", 1.0f);
                              SliderTween::ValueTo(r.gameObject(), table);
                              t.Step();
                              t.world.Destroy(r.gameObject());
                            },
                            Reason::destroyed},
                    EndCase{"the tween component destroyed by other code",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              // Just the component goes. The object and its receiver live on, so
                              // here "onend" must still be delivered with the reason `destroyed`.
                              engine::Destroy(*r.gameObject().GetComponent<SliderTween>());
                            },
                            Reason::destroyed},
                    EndCase{"a callback that is not text",
                            [](EachWay& t, CallbackRecorder& r) {
                              auto table = t.ValueTable(1.0f);
                              // The number is found when the first update is due, in the frames
                              // the test body runs. The tween then ends instead of going on
                              // without its callback.
                              table->Set("onupdate", 3.0f);
                              SliderTween::ValueTo(r.gameObject(), table);
                            },
                            Reason::destroyed},
                    // A tween whose table other code takes out of the registry runs on without an
                    // entry: it ends for the reasons any tween ends, and only what walks the
                    // registry no longer sees it.
                    EndCase{"its table taken away from the registry, then it runs to its end",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              // This is the one tween in the registry, so the front table is its
                              // own.
                              SliderTween::tweens.Remove(SliderTween::tweens.front().get());
                            },
                            Reason::completed},
                    EndCase{"the registry emptied, then it runs to its end",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              SliderTween::tweens.clear();
                            },
                            Reason::completed},
                    EndCase{"its table taken away, then Stop(target)",
                            [](EachWay& t, CallbackRecorder& r) {
                              Value(t, r);
                              t.Step();
                              SliderTween::tweens.clear();
                              // With the registry empty, the stop has to find the tween on the
                              // object itself.
                              SliderTween::Stop(r.gameObject());
                            },
                            Reason::stoppedByObject},
                    EndCase{"its table retargeted, then Stop(), which does not reach it",
                            [](EachWay& t, CallbackRecorder& r) {
                              // The table is cleaned and launched by hand so that the lambda keeps
                              // a pointer to the very table the tween uses and can change it
                              // later.
                              auto table = SliderTween::CleansetValues(t.ValueTable(1.0f));
                              table->Set("type", "value");
                              table->Set("method", "float");
                              SliderTween::Launch(r.gameObject(), table);
                              t.Step();
                              table->Set("target", t.Make("Elsewhere").handle());
                              // Stop() goes by the targets in the registry. This table now names
                              // another object, so the tween is missed and runs on until it
                              // completes.
                              SliderTween::Stop();
                            },
                            Reason::completed},
                    EndCase{"a newer request of its kind",
                            [](EachWay& t, CallbackRecorder& r) {
                              t.LaunchKind(r.gameObject(), "scale", "to");
                              t.Step();
                              // The longer time makes this request differ from the running one, so
                              // it takes its place. An identical request would itself be dropped.
                              t.LaunchKind(r.gameObject(), "scale", "to", 2.0f);
                              t.Step();
                              // Without "onend" the newer tween can be stopped below without
                              // adding a second "OnEnd" call to the receiver, which expects one.
                              SliderTween::tweens.front()->Erase("onend");
                              SliderTween::Stop(r.gameObject());
                              t.ends.pop_back();  // the newer one, stopped to leave the object empty
                            },
                            Reason::replaced},
                    EndCase{"an unknown type and method",
                            [](EachWay& t, CallbackRecorder& r) { t.LaunchKind(r.gameObject(), "wiggle", "to"); },
                            Reason::unusable}),
    LabelName{});

// ---------------------------------------------------------------------------------------------
// The "onend" callback

TEST_F(EndReasonTest, OnEndComesAfterOnCompleteAndOnlyWhenTheTweenEnds) {
  auto& receiver = Receiver();
  // One tween that completes and one that loops run side by side for 1.5 s, so the same frames
  // show both that completing ends the first and that it does not end the second.
  SliderTween::ValueTo(receiver.gameObject(), ValueTable(0.25f));
  auto& looping = Receiver("Looping");
  auto loops = ValueTable(0.25f);
  loops->Set("looptype", "pingPong");
  SliderTween::ValueTo(looping.gameObject(), loops);
  Frames(6, 0.25f);
  // "Quiet" has no receiver, so the updates do not appear between these names.
  EXPECT_EQ(receiver.Names(), (std::vector<std::string>{"OnStart", "OnComplete", "OnEnd"}));
  EXPECT_EQ(looping.CountOf("OnEnd"), 0) << "a loop's runs complete, the tween does not end";
  EXPECT_GE(looping.CountOf("OnComplete"), 2);
  // The loop has completed at least two runs by now and has still reported no end.
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].reason, Reason::completed);
  SliderTween::Stop(looping.gameObject());
  // Stopping is what ends a looping tween, and its "onend" gets that reason and not `completed`.
  EXPECT_EQ(looping.ArgumentsOf<Reason>("OnEnd"), std::vector<Reason>{Reason::stoppedByObject});
}

TEST_F(EndReasonTest, OnEndGoesToItsTargetWithTheReasonAndItsParams) {
  auto& own = Receiver("Own");
  auto& other = Receiver("Other");
  auto table = ValueTable(0.25f);
  table->Set("onendtarget", other.gameObject());
  // With params set, "onend" receives an EndParams holding the reason and the params. Without them
  // it receives the bare reason, as the other tests read it.
  table->Set("onendparams", std::string("page 3"));
  SliderTween::ValueTo(own.gameObject(), table);
  Frames(3, 0.25f);
  EXPECT_EQ(own.CountOf("OnEnd"), 0);
  const auto received = other.ArgumentsOf<SliderTween::EndParams>("OnEnd");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].reason, Reason::completed);
  // The pointer form of any_cast gives null for another type, so a wrong type fails here instead
  // of throwing on the next line.
  ASSERT_NE(std::any_cast<std::string>(&received[0].params), nullptr);
  EXPECT_EQ(std::any_cast<std::string>(received[0].params), "page 3");
}

TEST_F(EndReasonTest, IsChildSilencesOnEndButTheListenersStillHear) {
  auto& receiver = Receiver();
  auto table = ValueTable(0.25f);
  table->Set("ischild", true);
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frames(3, 0.25f);
  // "ischild" silences the start and complete callbacks as well: the receiver has recorded no call
  // at all.
  EXPECT_TRUE(receiver.calls.empty());
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].reason, Reason::completed);
}

TEST_F(EndReasonTest, OnEndThatIsNotTextIsReportedOnce) {
  auto& receiver = Receiver();
  auto table = ValueTable(0.25f);
  // A number where text is expected. It is noticed when the tween ends, so the run itself is not
  // disturbed and the reason stays `completed`.
  table->Set("onend", 7);
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frames(4, 0.25f);
  EXPECT_EQ(Errors("  Error: Callback method references must be passed as a String!"), 1);
  EXPECT_EQ(Reasons(), std::vector<Reason>{Reason::completed});
}

TEST_F(EndReasonTest, ObjectDestroyedWithItsTweenTellsOnlyOtherObjects) {
  auto& watcher = Receiver("Watcher");
  auto& own = Receiver("Own");
  auto toOwn = ValueTable(1.0f);
  // This tween's "onend" goes to the object that is being destroyed, so no one is left to hear it,
  // but the listener is still told.
  SliderTween::ValueTo(own.gameObject(), toOwn);
  auto& child = Receiver("Child");
  // As a child it is destroyed together with its parent, although Destroy is called on the parent
  // alone.
  child.transform().SetParent(&own.transform());
  auto toWatcher = ValueTable(1.0f);
  toWatcher->Set("onendtarget", watcher.gameObject());
  SliderTween::ValueTo(child.gameObject(), toWatcher);
  Frame(0.25f);
  world.Destroy(own.gameObject());
  Frame(0.25f);
  EXPECT_EQ(Reasons(), (std::vector<Reason>{Reason::destroyed, Reason::destroyed}));
  // The watcher is outside the destroyed tree, so it still receives the call for the child's
  // tween, and just that one.
  EXPECT_EQ(watcher.ArgumentsOf<Reason>("OnEnd"), std::vector<Reason>{Reason::destroyed});
  EXPECT_EQ(SliderTween::Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Ends that meet other ends

TEST_F(EndReasonTest, StopFromInsideAnotherTweensCallbackEndsItOnce) {
  auto& first = Receiver("First");
  auto& second = Receiver("Second");
  auto& stopper = Object("Stopper").AddComponent<Actor>();
  // Runs inside the first tween's update, so the second tween is ended while the frame is still
  // stepping tweens.
  stopper.act = [&] { SliderTween::Stop(second.gameObject()); };
  // The first tween's first update stops the second, which was launched after it and has not yet
  // been stepped in that frame; the second stops the first from its own "onend".
  auto table = ValueTable(1.0f);
  table->Set("onupdate", "Act");
  table->Set("onupdatetarget", stopper.gameObject());
  table->Set("name", "first");
  SliderTween::ValueTo(first.gameObject(), table);
  auto& other = Object("Other").AddComponent<Actor>();
  // Runs inside the stop of the second tween, so it ends the first one while that tween's own
  // update callback has not yet returned.
  other.act = [&] { SliderTween::StopByName(first.gameObject(), "first"); };
  auto secondTable = ValueTable(1.0f);
  secondTable->Set("onend", "Act");
  secondTable->Set("onendtarget", other.gameObject());
  SliderTween::ValueTo(second.gameObject(), secondTable);
  Frames(8, 0.25f);
  ASSERT_EQ(ends.size(), 2u);
  // The second tween is recorded first, although the first is stopped from inside its "onend". The
  // listeners are therefore told of an end before the "onend" callback runs.
  EXPECT_EQ(ends[0].object, second.gameObject().handle());
  EXPECT_EQ(ends[0].reason, Reason::stoppedByObject);
  EXPECT_EQ(ends[1].object, first.gameObject().handle());
  EXPECT_EQ(ends[1].reason, Reason::stoppedByName);
  // The first tween was stopped in mid-update, so it must not go on and complete when control
  // returns to it.
  EXPECT_EQ(first.CountOf("OnComplete"), 0);
  EXPECT_EQ(SliderTween::Count(), 0);
}

TEST_F(EndReasonTest, StopFromItsOwnCompletionLeavesItCompleted) {
  auto& receiver = Receiver();
  auto& stopper = Object("Stopper").AddComponent<Actor>();
  stopper.act = [&] { SliderTween::Stop(); };
  auto table = ValueTable(0.25f);
  // Set overwrites the "OnComplete" that ValueTable put in, so the completion calls the stopper
  // instead of the receiver.
  table->Set("oncomplete", "Act");
  table->Set("oncompletetarget", stopper.gameObject());
  SliderTween::ValueTo(receiver.gameObject(), table);
  Frames(4, 0.25f);
  // The reason is settled before "oncomplete" runs. The Stop() made from inside it finds a tween
  // that has already ended, and neither changes the reason nor reports again.
  EXPECT_EQ(Reasons(), std::vector<Reason>{Reason::completed});
  EXPECT_EQ(receiver.ArgumentsOf<Reason>("OnEnd"), std::vector<Reason>{Reason::completed});
}

TEST_F(EndReasonTest, DestroyInTheFrameOfCompletionReportsOnlyTheFirst) {
  // Destroyed after completing, from its own "oncomplete": it completed.
  auto& late = Receiver("Late");
  auto& destroyer = Object("Destroyer").AddComponent<Actor>();
  destroyer.act = [&] { world.Destroy(late.gameObject()); };
  auto table = ValueTable(0.25f);
  table->Set("oncomplete", "Act");
  table->Set("oncompletetarget", destroyer.gameObject());
  SliderTween::ValueTo(late.gameObject(), table);
  // Destroy requested earlier in the frame it completes in: the object still answers until the
  // end of the frame, so it completes first.
  auto& early = Object("Early").AddComponent<Actor>();
  // The Actor was added before ValueTo, which is what puts its frame hook ahead of the tween in
  // each frame. The frame numbers below depend on this order.
  SliderTween::ValueTo(early.gameObject(), ValueTable(0.25f));
  // Its frame hook runs before the tween's: the tween starts in frame 1 and completes in frame 2.
  int frame = 0;
  early.onFrame = [&] {
    // The request comes in the frame in which the 0.25 s tween completes, just before the tween is
    // stepped.
    if (++frame == 2) world.Destroy(early.gameObject());
  };
  Frames(6, 0.25f);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].reason, Reason::completed);
  EXPECT_EQ(ends[1].reason, Reason::completed);
  // The two ends must belong to different objects, so one tween reporting twice cannot pass for
  // both.
  EXPECT_NE(ends[0].object, ends[1].object);
  // Destroyed in the frame before it would complete: destroyed.
  auto& cut = Object("Cut").AddComponent<Actor>();
  SliderTween::ValueTo(cut.gameObject(), ValueTable(0.25f));
  // The counter is shared by both hooks. The first hook went with its object, so it can start
  // again from 0.
  frame = 0;
  cut.onFrame = [&] {
    // Frame 1 is when the tween starts. Its object is gone by frame 2, where it would have
    // completed.
    if (++frame == 1) world.Destroy(cut.gameObject());
  };
  Frames(6, 0.25f);
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[2].reason, Reason::destroyed);
}

TEST_F(EndReasonTest, TheDuplicateAndTheOneItReplacesEachReportReplaced) {
  auto& object = Object();
  LaunchKind(object, "scale", "to");
  Frame();
  LaunchKind(object, "scale", "to");  // identical: the newer is dropped
  Frame();
  LaunchKind(object, "scale", "to", 3.0f);  // differs: the running one is replaced
  Frame();
  // Both conflicts give the same reason, whichever side loses: first the newer request, dropped as
  // a duplicate, then the older tween, which gives way to a different one.
  EXPECT_EQ(Reasons(), (std::vector<Reason>{Reason::replaced, Reason::replaced}));
  ASSERT_EQ(TweensOn(object).size(), 1u);
  // The survivor is the third request, recognised by its time of 3 s.
  EXPECT_EQ(TweensOn(object)[0]->time, 3.0f);
}

TEST_F(EndReasonTest, OnEndMayLaunchOnTheSameObjectDuringTheConflictCheck) {
  auto& receiver = Receiver();
  auto& relauncher = receiver.gameObject().AddComponent<Actor>();
  int launched = 0;
  // Each move the conflict check ends launches a move-by on the same object from its "onend",
  // while the check is still walking that object's components.
  relauncher.act = [&] {
    // Counts the "onend" calls and also goes into the move-by vector, so the launches of one call
    // differ from those of the next.
    ++launched;
    // Eight launches in a row, so the object gains tweens while the check is still walking. The
    // walk must cope with components that were not there when it began.
    for (int i = 0; i < 8; ++i)
      SliderTween::MoveBy(receiver.gameObject(), Vector3(0, static_cast<float>(launched), 0), 0.5f);
  };
  // The second is identical to the first and dropped; the third replaces the first.
  for (float x : {1.0f, 1.0f, 2.0f}) {
    // The positions are 1, 1 and 2: the second request ends as a duplicate and the third ends the
    // first. That gives the two "onend" calls counted below.
    SliderTween::MoveTo(receiver.gameObject(),
                        SliderTween::Set("position", Vector3(x, 0, 0), "time", 1.0f, "onend", "Act"));
    Frame();
  }
  EXPECT_EQ(launched, 2);
  // The move-bys are of another kind, so the count for "moveto" sees just the last move.
  EXPECT_EQ(SliderTween::Count(receiver.gameObject(), "moveto"), 1);
  // The list may also hold move-bys that met each other. Those too must have ended by being
  // replaced.
  for (const Ended& end : ends) EXPECT_EQ(end.reason, Reason::replaced);
  // The move still running ends when the fixture empties the registry, after this body has
  // returned: its "onend" must not reach `launched` then.
  relauncher.act = nullptr;
}

TEST_F(EndReasonTest, EveryTweenOfABusySceneReportsExactlyOneEnd) {
  // Handles and not pointers, because one of the six objects is destroyed partway through.
  std::vector<engine::ObjectHandle> objects;
  for (int i = 0; i < 6; ++i) objects.push_back(Object("Busy " + std::to_string(i)).handle());
  int launched = 0;
  for (int frame = 0; frame < 40; ++frame) {
    engine::GameObject* found = objects[static_cast<std::size_t>(frame % 6)].get();
    // Object 5 is destroyed in frame 30 and its next turn is frame 35, so that frame launches
    // nothing. The other 39 frames launch two tweens each, 78 in all.
    if (!found) continue;
    engine::GameObject& target = *found;
    SliderTween::MoveTo(
        target, SliderTween::Set("position", Vector3(static_cast<float>(frame % 3), 0, 0), "time",
                                 0.2f + 0.05f * static_cast<float>(frame % 4), "name", frame % 2 ? "odd" : "even"));
    SliderTween::ScaleAdd(target, Vector3(0.1f, 0, 0), 0.3f);
    launched += 2;
    // The stops by name, by kind and by destruction fall on different frames, so they meet tweens
    // that are waiting, running or already finished.
    if (frame % 7 == 3) SliderTween::StopByName("odd");
    if (frame % 11 == 5) SliderTween::Stop(target, "scale");
    if (frame == 30) world.Destroy(*objects[5].get());
    Frame(0.05f);
  }
  // Ends whatever is still running, so that each tween launched must have reported by the time the
  // ends are counted.
  SliderTween::Stop();
  Frame();
  std::map<std::string, int> perId;
  for (const Ended& end : ends) ++perId[end.id];
  // As many ids as launches means that no tween went without a report and that no two shared an
  // id. The loop below then rules out a second report.
  EXPECT_EQ(static_cast<int>(perId.size()), launched);
  for (const auto& [id, count] : perId) EXPECT_EQ(count, 1) << id;
}

// ---------------------------------------------------------------------------------------------
// Listeners

TEST_F(EndReasonTest, ListenersComeAndGoWhileTheyAreTold) {
  auto& object = Object();
  std::vector<std::string> told;
  // Declared before `first` so that the first listener can reset it, and filled in afterwards so
  // that it comes later in the order of telling.
  tween::EndSubscription second;
  tween::EndSubscription first =
      SliderTween::tweens.AddEndListener([&](engine::ObjectHandle, const std::string&, Reason) {
        told.push_back("first");
        second.reset();  // removed before its turn: not told this time
        first.reset();   // removes itself while it runs
      });
  second = SliderTween::tweens.AddEndListener(
      [&](engine::ObjectHandle, const std::string&, Reason) { told.push_back("second"); });
  LaunchKind(object, "scale", "to");
  // A different method from the launch above, so the two tweens do not conflict and the stop ends
  // both.
  LaunchKind(object, "scale", "add");
  Frame();
  SliderTween::Stop(object);
  // Two tweens end, but the listener that removes both subscriptions is told of the first end
  // alone, so "first" appears once.
  EXPECT_EQ(told, std::vector<std::string>{"first"});
  EXPECT_FALSE(first.active());
  EXPECT_FALSE(second.active());
  EXPECT_EQ(ends.size(), 2u) << "the fixture's listener hears both";
  // A subscription moved from keeps nothing; the one moved to keeps the listener.
  int heard = 0;
  tween::EndSubscription moved =
      SliderTween::tweens.AddEndListener([&](engine::ObjectHandle, const std::string&, Reason) { ++heard; });
  // If the emptied subscription still removed the listener, `heard` would stay at 0 below.
  tween::EndSubscription kept = std::move(moved);
  EXPECT_FALSE(moved.active());
  LaunchKind(object, "scale", "to");
  Frame();
  SliderTween::Stop();
  EXPECT_EQ(heard, 1);
}

TEST_F(EndReasonTest, ComponentThatFoundNoTableReportsNothing) {
  auto& stray = Object("Stray");
  // The component is added by hand, with no table in the registry for it to claim. It logs an
  // error, and since no tween began there is no end to report.
  stray.AddComponent<SliderTween>();
  Frames(2);
  EXPECT_EQ(Errors("'Stray' found no argument table"), 1);
  EXPECT_TRUE(ends.empty());
}

TEST(EndReasonNames, ReadAsText) {
  const std::pair<Reason, const char*> names[] = {
      {Reason::completed, "completed"},
      {Reason::stoppedByObject, "stopped by object"},
      {Reason::stoppedByKind, "stopped by kind"},
      {Reason::stoppedByName, "stopped by name"},
      {Reason::stoppedAll, "stopped all"},
      {Reason::replaced, "replaced"},
      {Reason::destroyed, "destroyed"},
      {Reason::tableTakenAway, "table taken away"},
      {Reason::unusable, "unusable"},
  };
  for (const auto& [reason, name] : names) EXPECT_EQ(tween::EndReasonName(reason), name);
  // 42 is outside the named reasons. The function has to give a text for such a value too, not
  // read past a list of names.
  EXPECT_EQ(tween::EndReasonName(static_cast<Reason>(42)), "unknown");
}

}  // namespace
