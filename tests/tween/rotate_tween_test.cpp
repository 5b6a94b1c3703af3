// Tests of the rotate tweens: the shorter way of RotateTo, the "x"/"y"/"z", "amount" and "speed"
// rules, RotateFrom at call time, local and world angles, own and world axes, loops, rigid bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;

namespace {

using engine::Quaternion;
using engine::Vector3;
using Table = SliderTween::Table;
using TableForm = SliderTween::Handle (*)(engine::GameObject&, const Table&);

// The same orientation, within a small fraction of a degree.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
  // Compares the turn between the two orientations, not their Euler angles, since different
  // triples can name the same orientation. The angles are printed only when the check fails.
  EXPECT_LT(Quaternion::Angle(actual, expected), 0.05f)
      << "angles " << actual.eulerAngles().x << ", " << actual.eulerAngles().y << ", " << actual.eulerAngles().z;
}

// Two angles in degrees that are the same direction.
void ExpectSameAngle(float actual, float expected) {
  // DeltaAngle takes the difference modulo 360, so 370 matches 10 and -10 matches 350. That lets
  // the tests write ends that lie outside 0 to 360.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(actual, expected), 0.0f, 1e-3f) << actual << " vs " << expected;
}

// Adds two steps to the tween fixture: making an object that already has a rotation, and jumping a
// running tween to a chosen progress so that its angle there can be checked without counting
// frames.
class RotateTweenTest : public TweenTest {
 protected:
  engine::GameObject& ObjectTurned(Vector3 angles, std::string name = "Turned") {
    engine::GameObject& object = Object(std::move(name));
    object.transform().SetEulerAngles(angles);
    return object;
  }
  // Runs one update of a started tween at the given progress.
  void ApplyAt(SliderTween& tween, float progress) {
    // Progress and running time are set together so that they agree. With a time of 2 and progress
    // 0.25, the running time becomes 0.5. Setting only one would leave the tween with two
    // different ideas of where it is.
    SliderTweenTestPeer::percentage(tween) = progress;
    SliderTweenTestPeer::runningTime(tween) = progress * tween.time;
    // The update applies the stored progress first and moves it on afterwards. The object
    // therefore stands exactly at the requested progress, while the tween itself is already one
    // frame further.
    Frame();
  }
};

// ---------------------------------------------------------------------------------------------
// RotateTo: the shorter way, and where it ends

struct ShortWayCase {
  float start;
  float goal;
  // The end angle on an unwrapped scale, so that the sign of generatedEnd - start gives the
  // direction of the turn. It may lie below 0 or above 360.
  float generatedEnd;
  // The direction faced at half progress under linear easing: from 350 to 370 it is 360, written
  // as 0.
  float midway;
};

TEST_F(RotateTweenTest, RotateToTurnsTheShorterWay) {
  const std::vector<ShortWayCase> cases = {
      {350, 10, 370, 0},    // 20 forward, not 340 back
      {10, 350, -10, 0},    // 20 back
      {0, 180, 180, 90},    // exactly 180: forward
      {270, 90, 90, 180},   // exactly -180: back
      {270, 0, 360, 315},
      {0, 90, 90, 45},
  };
  for (const ShortWayCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.goal));
    engine::GameObject& object = ObjectTurned({0, c.start, 0});
    SliderTween::RotateTo(object, SliderTween::Set("rotation", Vector3(0, c.goal, 0), "easetype", "linear"));
    // The tween has to start before ApplyAt may overwrite its progress.
    Frame();
    SliderTween& tween = *TweenOn(object);
    // A quarter of the way toward the end it turns to, the short way or exactly half round.
    ApplyAt(tween, 0.25f);
    // The quarter point tells the two ways apart. From 350 to 10 the short way gives 350 + 20 *
    // 0.25 = 355, the long way 265. From 270 to 90, turning back gives 225 and turning forward
    // 315.
    ExpectSameAngle(object.transform().eulerAngles().y, c.start + (c.generatedEnd - c.start) * 0.25f);
    ApplyAt(tween, 0.5f);
    ExpectSameAngle(object.transform().eulerAngles().y, c.midway);
    RunOut(object);
    ExpectSameAngle(object.transform().eulerAngles().y, c.goal);
  }
}

struct EndCase {
  const char* label;
  Table table;
  Vector3 expected;
  // How many warnings the whole run of the case must log, from the call to the end of the tween.
  int warnings;
};

TEST_F(RotateTweenTest, RotateToEndsExactlyOnItsAngles) {
  // The y angle isn't zero, so an axis missing from the table shows whether it keeps its value:
  // "only z" must end at (0, 30, 40), not (0, 0, 40).
  const Vector3 start{0, 30, 0};
  const std::vector<EndCase> cases = {
      {"rotation, default ease", SliderTween::Set("rotation", Vector3(20, 90, 10), "time", 0.3f), {20, 90, 10}, 0},
      {"rotation wins over x", SliderTween::Set("rotation", Vector3(0, 60, 0), "x", 45, "time", 0.3f), {0, 60, 0}, 0},
      {"only z", SliderTween::Set("z", 40, "time", 0.3f), {0, 30, 40}, 0},
      {"text rotation stays put", SliderTween::Set("rotation", "upright", "time", 0.2f), start, 1},
      {"x of another kind is ignored", SliderTween::Set("x", true, "y", 45, "time", 0.2f), {0, 45, 0}, 1},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Warnings are counted per case, so those of the case before must go first.
    world.log().Clear();
    engine::GameObject& object = ObjectTurned(start);
    SliderTween::RotateTo(object, c.table);
    RunOut(object);
    ExpectSameRotation(object.transform().rotation(), Quaternion::Euler(c.expected));
    EXPECT_EQ(Warnings(), c.warnings);
    EXPECT_EQ(Errors(), 0);
  }
  // Each case has run to its end, so a table still registered here would belong to a tween that
  // didn't remove it on finishing.
  EXPECT_TRUE(SliderTween::tweens.empty());
}

TEST_F(RotateTweenTest, ShortFormsBuildTheirTables) {
  struct ShortCase {
    // Serves both as the trace label and as the value expected under "method" in the table.
    const char* method;
    // The exact signature picks the Vector3 and time overload of each function; the names alone
    // would also match the overload that takes a table.
    SliderTween::Handle (*operation)(engine::GameObject&, Vector3, float);
    const char* key;
  };
  const std::vector<ShortCase> cases = {
      {"to", &SliderTween::RotateTo, "rotation"},
      {"add", &SliderTween::RotateAdd, "amount"},
      {"by", &SliderTween::RotateBy, "amount"},
  };
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(c.method);
    engine::GameObject& object = ObjectTurned({0, 0, 0});
    c.operation(object, Vector3(0, 2, 0), 0.25f);
    // The tweens of earlier cases are never run out and stay registered, so this relies on the
    // newest table being at the front.
    const Table table = SliderTween::tweens.front();
    EXPECT_EQ(*table->Get<std::string>("type"), "rotate");
    EXPECT_EQ(*table->Get<std::string>("method"), c.method);
    EXPECT_EQ(*table->Get<float>("time"), 0.25f);
    ASSERT_NE(table->Get<Vector3>(c.key), nullptr);
  }
}

TEST_F(RotateTweenTest, ATransformGoalIsReadAtCallTime) {
  engine::GameObject& goal = ObjectTurned({0, 120, 0}, "Goal");
  // Position and scale get values that differ from a fresh object's, so the checks below can tell
  // that they were read from the goal too.
  goal.transform().SetPosition({5, 0, 0});
  goal.transform().SetLocalScale({2, 2, 2});
  engine::GameObject& object = ObjectTurned({0, 0, 0});
  SliderTween::RotateTo(object, SliderTween::Set("rotation", &goal.transform(), "time", 0.2f));

  const Table table = SliderTween::tweens.front();
  // The table no longer holds the transform under "rotation" but its angles as a Vector3, with
  // position and scale stored beside them.
  ExpectNear(*table->Get<Vector3>("rotation"), {0, 120, 0}, 1e-3f);
  ExpectNear(*table->Get<Vector3>("position"), {5, 0, 0}, 1e-3f);
  ExpectNear(*table->Get<Vector3>("scale"), {2, 2, 2}, 1e-3f);

  // Turning the goal before the first frame must change nothing. If the tween still followed the
  // transform, the object would end at 0 instead of 120.
  goal.transform().SetEulerAngles({0, 0, 0});
  RunOut(object);
  ExpectSameRotation(object.transform().rotation(), Quaternion::Euler(0, 120, 0));
}

TEST_F(RotateTweenTest, ARectangleTransformIsNotATransform) {
  // The panel faces 90 while both tweened objects face 10, so an angle taken from the rectangle
  // transform would show at once.
  engine::GameObject& panel = ObjectTurned({0, 90, 0}, "Panel");
  engine::RectTransform& rect = panel.AddComponent<engine::RectTransform>();
  engine::GameObject& to = ObjectTurned({0, 10, 0}, "To");
  engine::GameObject& from = ObjectTurned({0, 10, 0}, "From");
  SliderTween::RotateTo(to, SliderTween::Set("rotation", &rect, "time", 0.1f));
  SliderTween::RotateFrom(from, SliderTween::Set("rotation", &rect, "time", 0.1f));
  // Checked before any frame runs, because RotateFrom turns its object during the call. An
  // accepted goal would already show 90 here.
  ExpectSameRotation(from.transform().rotation(), Quaternion::Euler(0, 10, 0));
  RunOut(to);
  RunOut(from);
  ExpectSameRotation(to.transform().rotation(), Quaternion::Euler(0, 10, 0));
  ExpectSameRotation(from.transform().rotation(), Quaternion::Euler(0, 10, 0));
  // One warning from each of the two calls.
  EXPECT_EQ(Warnings("'rotation'"), 2);
}

// ---------------------------------------------------------------------------------------------
// RotateFrom

TEST_F(RotateTweenTest, RotateFromTurnsAtTheCallAndBackAfterTheDelay) {
  engine::GameObject& object = ObjectTurned({0, 30, 0});
  SliderTween::RotateFrom(object, SliderTween::Set("rotation", Vector3(0, 120, 0), "delay", 1, "time", 0.5f));
  ExpectSameRotation(object.transform().rotation(), Quaternion::Euler(0, 120, 0));
  // The call swaps the table's goal for the angles the object had before, so from here on the
  // tween runs from 120 back to 30.
  ExpectNear(*SliderTween::tweens.front()->Get<Vector3>("rotation"), {0, 30, 0}, 1e-3f);

  Frames(50);  // still waiting
  ExpectSameRotation(object.transform().rotation(), Quaternion::Euler(0, 120, 0));
  RunOut(object);
  ExpectSameRotation(object.transform().rotation(), Quaternion::Euler(0, 30, 0));
}

TEST_F(RotateTweenTest, RotateFromWorksInLocalOrWorldAngles) {
  struct FromCase {
    const char* label;
    Table table;
    // The child's local rotation right after the call.
    Vector3 shownLocal;
  };
  // The parent faces 90. A world angle of 45 is therefore 45 - 90 = -45 in the child's local
  // angles, while with "islocal" the given angle is the local one as it stands.
  const std::vector<FromCase> cases = {
      {"local", SliderTween::Set("rotation", Vector3(0, 45, 0), "islocal", true, "time", 0.2f), {0, 45, 0}},
      {"world", SliderTween::Set("rotation", Vector3(0, 45, 0), "time", 0.2f), {0, -45, 0}},
      {"local, y only", SliderTween::Set("y", 60, "islocal", true, "time", 0.2f), {0, 60, 0}},
  };
  for (const FromCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& parent = ObjectTurned({0, 90, 0}, "Parent");
    engine::GameObject& child = Object("Child");
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalEulerAngles({0, 10, 0});
    SliderTween::RotateFrom(child, c.table);
    ExpectSameRotation(child.transform().localRotation(), Quaternion::Euler(c.shownLocal));
    RunOut(child);
    // Whichever angles the case used, the child must come back to the local 10 it had before the
    // call.
    ExpectSameRotation(child.transform().localRotation(), Quaternion::Euler(0, 10, 0));
  }
}

TEST_F(RotateTweenTest, IsLocalRotateToWorksOnLocalAnglesAndReportsWorldAngles) {
  engine::GameObject& parent = ObjectTurned({0, 90, 0}, "Parent");
  engine::GameObject& child = Object("Child");
  child.transform().SetParent(&parent.transform(), false);
  SliderTween::RotateTo(child, SliderTween::Set("rotation", Vector3(0, 30, 0), "islocal", true, "easetype", "linear"));
  Frame();
  SliderTween& tween = *TweenOn(child);
  ApplyAt(tween, 0.5f);
  ExpectSameRotation(child.transform().localRotation(), Quaternion::Euler(0, 15, 0));
  // The world angle is the parent's 90 plus the local 15. A tween that wrote 15 as a world angle
  // would fail here.
  ExpectSameAngle(child.transform().eulerAngles().y, 105);
  RunOut(child);
  ExpectSameRotation(child.transform().localRotation(), Quaternion::Euler(0, 30, 0));
}

// ---------------------------------------------------------------------------------------------
// RotateAdd and RotateBy

struct TurnCase {
  const char* label;
  TableForm operation;
  Table table;
  // The whole turn in degrees, also for RotateBy, whose amounts count turns: 0.5 there is 180
  // here.
  Vector3 turn;
  // The time in seconds once the tween has started. With a usable "speed" it is the angle divided
  // by the speed, 360 / 90 = 4; a speed of 0 leaves the given time and logs a warning.
  float expectedTime;
  int warnings;
};

TEST_F(RotateTweenTest, AddTurnsByDegreesAndByTurnsByWholeTurns) {
  const Vector3 start{0, 20, 0};
  const std::vector<TurnCase> cases = {
      {"add, amount", &SliderTween::RotateAdd, SliderTween::Set("amount", Vector3(0, 90, 0), "time", 0.5f), {0, 90, 0},
       0.5f, 0},
      {"add, 270 has no short way", &SliderTween::RotateAdd, SliderTween::Set("amount", Vector3(0, 270, 0)),
       {0, 270, 0}, 1.0f, 0},
      {"by, one turn", &SliderTween::RotateBy, SliderTween::Set("amount", Vector3(0, 1, 0), "time", 0.5f),
       {0, 360, 0}, 0.5f, 0},
      {"by, one turn at 90 per second", &SliderTween::RotateBy, SliderTween::Set("amount", Vector3(0, 1, 0), "speed", 90),
       {0, 360, 0}, 4.0f, 0},
      {"add, y 0.5 is half a degree", &SliderTween::RotateAdd, SliderTween::Set("y", 0.5, "time", 0.2f), {0, 0.5f, 0},
       0.2f, 0},
      {"by, y 0.5 is half a turn", &SliderTween::RotateBy, SliderTween::Set("y", 0.5, "time", 0.2f), {0, 180, 0},
       0.2f, 0},
      {"add, amount of another kind falls back to z", &SliderTween::RotateAdd,
       SliderTween::Set("amount", "lots", "z", 10, "time", 0.2f), {0, 0, 10}, 0.2f, 1},
      {"add, zero speed keeps time", &SliderTween::RotateAdd,
       SliderTween::Set("amount", Vector3(0, 45, 0), "speed", 0, "time", 0.3f), {0, 45, 0}, 0.3f, 1},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.label);
    world.log().Clear();
    engine::GameObject& object = ObjectTurned(start);
    // The table is reached through a pointer, so it can be changed although the case is const.
    // Linear easing makes half the progress half the turn.
    c.table->Set("easetype", "linear");
    c.operation(object, c.table);
    Frame();
    SliderTween& tween = *TweenOn(object);
    EXPECT_FLOAT_EQ(tween.time, c.expectedTime);
    ApplyAt(tween, 0.5f);
    // Multiplying on the right turns about the object's own axes. The halfway check is what proves
    // a full turn: 360 degrees ends where it began, but at half progress the object must face 180
    // degrees away. Likewise 270 must show 135 here, not the -45 of the shorter way.
    ExpectSameRotation(object.transform().rotation(), Quaternion::Euler(start) * Quaternion::Euler(c.turn * 0.5f));
    RunOut(object);
    ExpectSameRotation(object.transform().rotation(), Quaternion::Euler(start) * Quaternion::Euler(c.turn));
    EXPECT_EQ(Warnings(), c.warnings);
  }
}

TEST_F(RotateTweenTest, SpaceChoosesOwnOrWorldAxesOnATiltedObject) {
  struct SpaceCase {
    const char* label;
    TableForm operation;
    Table table;
    bool ownAxes;
  };
  // Tilted about x, the object's own y axis no longer matches the world's. Without the tilt both
  // spaces would give the same result.
  const Vector3 tilt{30, 0, 0};
  const Quaternion turn = Quaternion::Euler(0, 90, 0);
  const std::vector<SpaceCase> cases = {
      {"add, default space", &SliderTween::RotateAdd, SliderTween::Set("amount", Vector3(0, 90, 0)), true},
      {"add, world", &SliderTween::RotateAdd, SliderTween::Set("amount", Vector3(0, 90, 0), "space", engine::Space::World),
       false},
      {"by, world by name", &SliderTween::RotateBy, SliderTween::Set("y", 0.25, "space", "world"), false},
      {"by, self by name", &SliderTween::RotateBy, SliderTween::Set("y", 0.25, "space", "Self"), true},
  };
  // The order of the product decides the axes: the turn on the right is about the tilted object's
  // own y, the turn on the left about the world's y.
  const Quaternion own = Quaternion::Euler(tilt) * turn;
  const Quaternion worldAxes = turn * Quaternion::Euler(tilt);
  // Guards the test itself: if the two results were nearly equal, the cases below would pass
  // whichever axes were used.
  ASSERT_GT(Quaternion::Angle(own, worldAxes), 10.0f);
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject& object = ObjectTurned(tilt);
    c.table->Set("easetype", "linear");
    c.table->Set("time", 0.5f);
    c.operation(object, c.table);
    RunOut(object);
    ExpectSameRotation(object.transform().rotation(), c.ownAxes ? own : worldAxes);
  }
  // The log isn't cleared between cases, so this covers all four, including the space names
  // written with different capitals.
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(RotateTweenTest, RelativeTurnsAddUpWithOtherTurnsOfTheObject) {
  engine::GameObject& object = ObjectTurned({0, 0, 0});
  SliderTween::RotateAdd(object, SliderTween::Set("y", 90, "time", 0.5f, "easetype", "linear"));
  Frames(10);
  object.transform().Rotate({0, 0, 30}, engine::Space::World);  // another turn in the middle
  RunOut(object);
  // Holds however far the tween had come when the other turn happened. After a degrees the object
  // stands at Rz(30) * Ry(a), and the remaining 90 - a about its own y completes Ry(90). A tween
  // that wrote absolute angles would wipe out the 30.
  ExpectSameRotation(object.transform().rotation(),
                     Quaternion::Euler(0, 0, 30) * Quaternion::Euler(0, 90, 0));
}

// ---------------------------------------------------------------------------------------------
// Loops and ping-pong

TEST_F(RotateTweenTest, LoopsReturnToTheStartAndPingPongEndsOnIt) {
  struct LoopCase {
    const char* label;
    TableForm operation;
    Table table;
    // The rotation at the end of the frame that reports the first completion. A loop is already
    // back at its start by then, a ping-pong stands at its far end.
    Vector3 afterFirst;
    Vector3 afterSecond;
  };
  // Starting at 10, the added 70 reaches the same 80 that RotateTo is given, so both kinds share
  // their expected values.
  const Vector3 start{0, 10, 0};
  const std::vector<LoopCase> cases = {
      {"to, loop", &SliderTween::RotateTo, SliderTween::Set("rotation", Vector3(0, 80, 0), "looptype", "loop"), start,
       start},
      {"to, ping-pong", &SliderTween::RotateTo, SliderTween::Set("rotation", Vector3(0, 80, 0), "looptype", "pingPong"),
       {0, 80, 0}, start},
      {"add, loop", &SliderTween::RotateAdd, SliderTween::Set("y", 70, "looptype", "loop"), start, start},
      {"add, ping-pong", &SliderTween::RotateAdd, SliderTween::Set("y", 70, "looptype", "pingpong"), {0, 80, 0}, start},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.label);
    CallbackRecorder& recorder = Receiver();
    engine::GameObject& object = recorder.gameObject();
    object.transform().SetEulerAngles(start);
    c.table->Set("time", 0.25f);
    c.table->Set("easetype", "easeInOutQuad");
    c.table->Set("oncomplete", "OnComplete");
    c.operation(object, c.table);
    std::vector<Quaternion> afterRuns;
    // The limit of 200 frames makes a tween that never completes fail at the size check below
    // instead of hanging the test.
    for (int i = 0; i < 200 && afterRuns.size() < 2; ++i) {
      // Comparing the count around each frame catches the rotation in the very frame of the
      // completion, before the next run moves the object.
      const int before = recorder.CountOf("OnComplete");
      Frame();
      if (recorder.CountOf("OnComplete") > before) afterRuns.push_back(object.transform().rotation());
    }
    ASSERT_EQ(afterRuns.size(), 2u);
    ExpectSameRotation(afterRuns[0], Quaternion::Euler(c.afterFirst));
    ExpectSameRotation(afterRuns[1], Quaternion::Euler(c.afterSecond));
    // A looping tween doesn't end by itself, so it has to be stopped before the next case.
    SliderTween::Stop(object);
  }
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

TEST_F(RotateTweenTest, ARigidBodyObjectTurnsOnlyInPhysicsSteps) {
  const std::vector<std::pair<const char*, TableForm>> cases = {
      {"to", &SliderTween::RotateTo},
      {"add", &SliderTween::RotateAdd},
  };
  for (const auto& [label, operation] : cases) {
    SCOPED_TRACE(label);
    engine::GameObject& object = ObjectTurned({0, 0, 0});
    // The body is added before the tween is made; the physics flag is checked right after the
    // call, with no frame in between.
    object.AddComponent<engine::Rigidbody>();
    operation(object, SliderTween::Set(std::string(label) == "to" ? "rotation" : "amount", Vector3(0, 90, 0), "time", 1,
                                       "easetype", "linear"));
    SliderTween& tween = *TweenOn(object);
    EXPECT_TRUE(SliderTweenTestPeer::physics(tween));

    const float fixed = world.clock().fixedDeltaTime;
    Frame(fixed * 0.5f);  // owes no physics step yet
    EXPECT_EQ(SliderTweenTestPeer::percentage(tween), 0.0f);
    // The two half frames add up to one physics step. The tween lasts 1 second, so after that step
    // its progress equals the step length in seconds.
    Frame(fixed * 0.5f);  // owes one, which applies progress 0
    EXPECT_FLOAT_EQ(SliderTweenTestPeer::percentage(tween), fixed);
    Frame(fixed);  // applies progress of one step
    // Linear over 1 second, 90 degrees gives 90 * fixed after one step; a step of 0.02 s would
    // make it 1.8 degrees.
    ExpectSameAngle(object.transform().eulerAngles().y, 90 * fixed);
    // The body has to agree with the transform, not lag a step behind it.
    ExpectSameRotation(object.GetComponent<engine::Rigidbody>()->rotation(), Quaternion::Euler(0, 90 * fixed, 0));
    ExpectSameAngle(tween.preUpdate.y, 0);
    SliderTween::Stop(object);
  }
}

}  // namespace
