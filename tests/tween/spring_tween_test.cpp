// Spring and glide tweens: the same path at 30, 60 and 144 frames a second (the closed form at the
// tween's own time), rest exactly on the goal, value springs, starting speeds, a retarget and a
// hand-off that keep position and speed, the handle's controls and sequences, glides and snaps,
// and the speed of an eased tween.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/tween/tween_fixture.h"
#include "tween/kinds/spring_solver.h"

namespace engine = pagewheel::engine;
namespace spring = pagewheel::tween::spring;
using engine::Vector2;
using engine::Vector3;
using EaseType = SliderTween::EaseType;
using EndReason = SliderTween::EndReason;

namespace {

// All three rates divide evenly by 6, which the sampling in the first test relies on: a sixth of a
// second is 5, 10 or 24 whole frames. A rate such as 50 would put its samples at other times than
// the closed form is asked for.
constexpr float kRates[] = {30.0f, 60.0f, 144.0f};

using SpringTweenTest = TweenTest;

// Each rate launches the same spring on a fresh object, samples it ten times over 1.5 s, compares
// those samples with the solver, then lets it finish. The last loop compares the rates with each
// other, taking the 30 Hz run as the reference.
TEST_F(SpringTweenTest, FollowsTheClosedFormAtItsOwnTimeAtEveryFrameRate) {
  const spring::Params params{220, 9, 1.5f};
  const Vector3 goal{10, -4, 2};
  // Tolerances scale with the distance covered: the square root of 100 + 16 + 4 is about 10.95, so
  // a position may be off by about 0.0011.
  const float travel = Vector3::Distance(Vector3{}, goal);
  // Every sixth of a second of the tween's own time is a whole frame at each rate.
  std::vector<std::vector<Vector3>> seen;
  for (const float rate : kRates) {
    engine::GameObject& box = Object("Box");
    const float dt = 1.0f / rate;
    const SliderTween::Handle handle = SliderTween::Spring(box)
                                           .Position(goal)
                                           .Stiffness(params.stiffness)
                                           .Damping(params.damping)
                                           .Mass(params.mass)
                                           .Velocity(Vector3{0, 6, 0})
                                           .Start();
    std::vector<Vector3> positions;
    // The first frame shows the tween's time 0; frame n + 1 shows time n * dt.
    Frame(dt);
    positions.push_back(box.transform().position());
    // Rounding instead of truncating keeps a quotient that lands a hair under a whole number from
    // losing a frame per sample, an error that would grow with each sample.
    const int perSample = static_cast<int>(std::lround(rate / 6.0f));
    for (int sample = 1; sample <= 9; ++sample) {
      Frames(perSample, dt);
      positions.push_back(box.transform().position());
    }
    const spring::Motion motion(params);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const spring::Basis b = motion.At(static_cast<float>(i) / 6.0f);
      // The solver works in displacement from the goal, so a start at the origin is minus the
      // goal. At time 0 on x that is 10 + (-10) = 0, the place the first frame must show. Only y
      // gets a start speed, which also shows that the axes are solved separately.
      const Vector3 expected{goal.x + b.Position(-goal.x, 0), goal.y + b.Position(-goal.y, 6),
                             goal.z + b.Position(-goal.z, 0)};
      ExpectNear(positions[i], expected, 1e-4f * travel);
    }
    seen.push_back(positions);
    FramesUntilEnded(handle, dt);
    EXPECT_EQ(handle.endReason(), EndReason::completed) << rate;
    // Exact equality holds because the end places the goal itself; the closed form only comes ever
    // closer to it.
    ExpectExact(box.transform().position(), goal);
  }
  for (std::size_t rate = 1; rate < seen.size(); ++rate)
    for (std::size_t i = 0; i < seen[0].size(); ++i) ExpectNear(seen[rate][i], seen[0][i], 1e-4f * travel);
}

TEST_F(SpringTweenTest, EveryRegimeComesToRestExactlyOnItsGoal) {
  struct Setting {
    const char* label;
    float stiffness, damping;
  };
  // With the default mass of 1, critical damping is twice the square root of the stiffness: 20 for
  // a stiffness of 100. So 60 is over-damped there, and 4 is far below the 34.6 that a stiffness
  // of 300 would need.
  for (const Setting& s : {Setting{"under", 300, 4}, Setting{"critical", 100, 20}, Setting{"over", 100, 60}}) {
    engine::GameObject& box = Object(s.label);
    // A start away from the origin makes the spring read where the object stands; one that assumed
    // zero would still pass from the origin.
    box.transform().SetPosition({1, 1, 1});
    bool completed = false;
    const SliderTween::Handle handle = SliderTween::Spring(box)
                                           .Position({-3, 5, 0})
                                           .Stiffness(s.stiffness)
                                           .Damping(s.damping)
                                           .OnComplete([&] { completed = true; })
                                           .Start();
    const int frames = FramesUntilEnded(handle, kFrame);
    EXPECT_LT(frames, 5000) << s.label;
    EXPECT_TRUE(completed) << s.label;
    EXPECT_EQ(handle.endReason(), EndReason::completed) << s.label;
    ExpectExact(box.transform().position(), {-3, 5, 0});
  }
}

TEST_F(SpringTweenTest, BounceSwingsPastTheGoalAndZeroBounceDoesNot) {
  // Zero bounce is critical damping, which from rest approaches the goal from one side. A bounce
  // of 0.5 gives a damping ratio of 0.5, whose first swing overshoots by about 16 percent: a peak
  // near 11.6 on a travel of 10, hence the limit of 11.
  for (const float bounce : {0.0f, 0.5f}) {
    engine::GameObject& box = Object("Box");
    float furthest = 0;
    const SliderTween::Handle handle = SliderTween::Spring(box).Position({10, 0, 0}).Duration(0.4f).Bounce(bounce).Start();
    // The handle is asked before the frame runs, so the frame that ends the spring and lands it on
    // the goal is measured too.
    while (handle.alive()) {
      Frame();
      furthest = std::fmax(furthest, box.transform().position().x);
    }
    if (bounce == 0.0f) {
      EXPECT_LE(furthest, 10.0f);
    } else {
      EXPECT_GT(furthest, 11.0f);
    }
  }
}

TEST_F(SpringTweenTest, ScaleRotationAndValuesSpringToo) {
  engine::GameObject& box = Object("Box");
  box.transform().SetEulerAngles({0, 350, 0});
  std::vector<float> floats;
  std::vector<Vector2> pairs;
  std::vector<Vector3> triples;
  const SliderTween::Handle scale = SliderTween::Spring(box).Scale({2, 2, 2}).Start();
  // The shorter way: from 350 to 10 through 360.
  const SliderTween::Handle turn = SliderTween::Spring(box).Rotation({0, 10, 0}).Bounce(0).Start();
  SliderTween::Spring(box).Value(0.0f, 1.0f).OnUpdate([&](float v) { floats.push_back(v); }).Start();
  SliderTween::Spring(box).Value(Vector2{1, 1}, Vector2{3, -1}).OnUpdate([&](Vector2 v) { pairs.push_back(v); }).Start();
  SliderTween::Spring(box).Value(Vector3{}, Vector3{0, 0, 5}).OnUpdate([&](Vector3 v) { triples.push_back(v); }).Start();
  // Ten frames leave the turn under way, so the next check sees the path it takes and not only
  // where it ends.
  Frames(10);
  const float y = box.transform().eulerAngles().y;
  // Going through 360, the angle reads above 350 or below 10, with half a degree of room. A
  // reading between 10.5 and 350 would mean it took the long way round.
  EXPECT_TRUE(y > 350.0f || y < 10.5f) << y;
  RunOut(box);
  ExpectExact(box.transform().localScale(), {2, 2, 2});
  EXPECT_NEAR(box.transform().eulerAngles().y, 10.0f, 1e-3f);
  // More than ten values shows that updates went on after the first ten frames. It is an assertion
  // that stops the test, since front and back on an empty vector are undefined.
  ASSERT_GT(floats.size(), 10u);
  EXPECT_EQ(floats.front(), 0.0f);
  EXPECT_EQ(floats.back(), 1.0f);
  ASSERT_FALSE(pairs.empty());
  EXPECT_EQ(pairs.back().x, 3.0f);
  EXPECT_EQ(pairs.back().y, -1.0f);
  ASSERT_FALSE(triples.empty());
  ExpectExact(triples.back(), {0, 0, 5});
  EXPECT_EQ(scale.endReason(), EndReason::completed);
  EXPECT_EQ(turn.endReason(), EndReason::completed);
}

TEST_F(SpringTweenTest, StartsAtTheGivenSpeedAndSaysItsSpeed) {
  engine::GameObject& box = Object("Box");
  // Goal and start are the same point, so only the given speed can move the box. A spring that
  // took zero distance for being finished would end at once.
  const SliderTween::Handle handle = SliderTween::Spring(box).Position({0, 0, 0}).Velocity(Vector3{20, 0, 0}).Start();
  EXPECT_EQ(handle.velocity().x, 0.0f) << "not started yet";
  Frame();
  // The first frame shows time 0; the speed is that of the time the next frame shows.
  const spring::Motion motion{spring::Params{}};
  // A frame shows the current time and then advances it, so after one frame the handle already
  // reports the speed at kFrame, not the 20 it was launched with.
  EXPECT_NEAR(handle.velocity().x, motion.At(kFrame).Velocity(0, 20), 1e-3f);
  Frame();
  EXPECT_GT(box.transform().position().x, 0.2f) << "it set off at its speed although it stood on its goal";
  RunOut(box);
  ExpectExact(box.transform().position(), {0, 0, 0});
  // Once ended, the handle reports no speed, whatever remainder the closed form still had.
  EXPECT_EQ(handle.velocity().x, 0.0f);
}

// Two identical springs run side by side. One is retargeted and the other is left alone as the
// control, showing where the old motion would have gone.
TEST_F(SpringTweenTest, RetargetKeepsPositionAndSpeedAtEveryFrameRate) {
  for (const float rate : kRates) {
    const float dt = 1.0f / rate;
    engine::GameObject& kept = Object("Kept");
    engine::GameObject& moved = Object("Moved");
    const auto launch = [&](engine::GameObject& object) {
      return SliderTween::Spring(object).Position({10, 0, 0}).Stiffness(150).Damping(12).Start();
    };
    const SliderTween::Handle a = launch(kept);
    const SliderTween::Handle b = launch(moved);
    // The cast truncates: 0.2 s is 6, 12 and 28 frames. Both springs are then well under way,
    // which the speed check below makes sure of.
    Frames(static_cast<int>(rate * 0.2f), dt);
    const Vector3 speedBefore = b.velocity();
    ASSERT_GT(speedBefore.x, 1.0f);
    ASSERT_TRUE(b.Retarget(Vector3{-5, 3, 0}));
    // Checked before any frame runs: the retarget itself must leave the speed as it was, even
    // though the new goal lies behind the motion.
    ExpectNear(b.velocity(), speedBefore, 1e-4f);
    Frame(dt);
    // The frame after the retarget shows what the old goal's frame would have: no jump.
    ExpectNear(moved.transform().position(), kept.transform().position(), 1e-4f * 10);
    // And the speed goes on from there without a jump either.
    ExpectNear(b.velocity(), a.velocity(), 150.0f * 25.0f * dt);
    FramesUntilEnded(b, dt);
    EXPECT_EQ(b.endReason(), EndReason::completed) << rate;
    ExpectExact(moved.transform().position(), {-5, 3, 0});
  }
  engine::GameObject& other = Object("Other");
  const SliderTween::Handle move = SliderTween::Move(other).To({1, 0, 0}).Start();
  EXPECT_FALSE(move.Retarget(Vector3{2, 0, 0})) << "only a spring retargets";
}

TEST_F(SpringTweenTest, HandOffTakesOverPositionAndSpeedAtEveryFrameRate) {
  for (const float rate : kRates) {
    const float dt = 1.0f / rate;
    // From an eased move, and from another spring.
    for (const bool fromSpring : {false, true}) {
      engine::GameObject& box = Object("Box");
      const SliderTween::Handle first = fromSpring
                                            ? SliderTween::Spring(box).Position({10, 0, 0}).Stiffness(80).Damping(18).Start()
                                            : SliderTween::Move(box).To({10, 0, 0}).Time(2).Ease(EaseType::linear).Start();
      Frames(static_cast<int>(rate * 0.25f), dt);
      const Vector3 standing = box.transform().position();
      const Vector3 speed = first.velocity();
      ASSERT_GT(speed.x, 1.0f);
      if (!fromSpring) {
        // Ten units in two seconds is 5 units a second, the same at any moment of a linear move.
        EXPECT_NEAR(speed.x, 5.0f, 1e-2f) << "a linear move's speed";
      }
      // No speed is given here, so the new spring has to take it from the tween it replaces. Its
      // goal has x = 0, behind the motion, so x can go on growing only through the speed taken
      // over.
      const SliderTween::Handle second = SliderTween::Spring(box).Position({0, 4, 0}).Stiffness(120).Damping(20).Start();
      Frame(dt);
      EXPECT_EQ(first.endReason(), EndReason::replaced);
      // The new spring's first frame shows its time 0, which is the place where the box stood. The
      // first movement shows one frame later, which is why the check that it carries on comes
      // after a second frame.
      ExpectNear(box.transform().position(), standing, 1e-4f);
      // One frame of the new spring's pull changes the speed by its acceleration times dt.
      const float pull = 120.0f * 12.0f + 20.0f * speed.x;
      ExpectNear(second.velocity(), speed, pull * dt * 1.5f);
      Frame(dt);
      EXPECT_GT(box.transform().position().x, standing.x) << "it carries on the way it went";
      FramesUntilEnded(second, dt);
      ExpectExact(box.transform().position(), {0, 4, 0});
    }
  }
}

TEST_F(SpringTweenTest, HandlesPauseStopAwaitAndSequenceASpring) {
  engine::GameObject& box = Object("Box");
  const SliderTween::Handle handle = SliderTween::Spring(box).Position({5, 0, 0}).Start();
  Frames(5);
  handle.Pause();
  const Vector3 held = box.transform().position();
  Frames(30);
  ExpectExact(box.transform().position(), held);
  handle.Resume();
  Frames(3);
  EXPECT_GT(box.transform().position().x, held.x);
  handle.Stop();
  Frame();
  EXPECT_EQ(handle.endReason(), EndReason::stoppedByObject);
  EXPECT_EQ(SliderTween::Count(box, "spring"), 0);

  engine::GameObject& card = Object("Card");
  const SliderTween::Handle done = SliderTween::Spring(card).Position({2, 0, 0}).Start();
  done.Complete();
  // No frame has run since Complete, so the goal must be placed by the call itself.
  ExpectExact(card.transform().position(), {2, 0, 0});
  EXPECT_EQ(done.endReason(), EndReason::completed);

  engine::GameObject& part = Object("Part");
  const SliderTween::Handle sequence = SliderTween::Sequence(part)
                                           .Append(SliderTween::Spring(part).Position({3, 0, 0}).Duration(0.3f))
                                           .Append(SliderTween::Move(part).To({3, 3, 0}).Time(0.5f))
                                           .Start();
  bool reachedGoalBeforeTheMove = false;
  for (int i = 0; i < 600 && sequence.alive(); ++i) {
    Frame();
    // The window on y catches the move's early frames, when x must already be exactly 3: the
    // spring has to be at rest on its goal before the next part starts. If no frame fell inside
    // the window, the flag would stay false and the test would fail.
    if (part.transform().position().y > 0.0f && part.transform().position().y < 0.5f)
      reachedGoalBeforeTheMove = part.transform().position().x == 3.0f;
  }
  EXPECT_TRUE(reachedGoalBeforeTheMove);
  EXPECT_EQ(sequence.endReason(), EndReason::completed);
  ExpectExact(part.transform().position(), {3, 3, 0});
}

TEST_F(SpringTweenTest, DecayGlidesToItsNaturalStopOrSnapsToTheNearestPoint) {
  engine::GameObject& box = Object("Box");
  const SliderTween::Handle glide = SliderTween::Decay(box).Velocity({12, 0, 0}).Friction(3).Start();
  Frame();
  float lastSpeed = glide.velocity().x;
  // Speed decays as e to the minus friction times time. One frame in, that is 12 times e^-0.05,
  // about 11.41, again the speed of the time the next frame shows.
  EXPECT_NEAR(lastSpeed, 12.0f * std::exp(-3.0f * kFrame), 1e-3f);
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_LT(glide.velocity().x, lastSpeed);
    lastSpeed = glide.velocity().x;
  }
  RunOut(box);
  EXPECT_EQ(glide.endReason(), EndReason::completed);
  // A glide's whole travel is its start speed divided by its friction: 12 / 3 = 4 from the origin.
  ExpectExact(box.transform().position(), {4, 0, 0});

  // It would stop at 4: of 0, 3, 6 it arrives on 3, by a spring, at its speed.
  engine::GameObject& snapper = Object("Snapper");
  const SliderTween::Handle snap =
      SliderTween::Decay(snapper).Velocity({12, 0, 0}).Friction(3).SnapTo({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}).Start();
  Frame();
  EXPECT_GT(snap.velocity().x, 10.0f);
  RunOut(snapper);
  ExpectExact(snapper.transform().position(), {3, 0, 0});
}

TEST_F(SpringTweenTest, TheTableFormsMakeTheSameTweensAndStrictTablesKnowTheirKeys) {
  // Set before any table is read, so that keys nobody reads are reported as warnings.
  SliderTween::Defaults::strictTables = true;
  engine::GameObject& typed = Object("Typed");
  engine::GameObject& table = Object("Table");
  SliderTween::Spring(typed).Position({6, 0, 0}).Stiffness(200).Damping(15).Velocity(Vector3{0, 2, 0}).Start();
  const SliderTween::Handle byTable = pagewheel::tween::SpringTo(
      table, SliderTween::Set("position", Vector3(6, 0, 0), "stiffness", 200, "damping", 15, "velocity", Vector3(0, 2, 0)));
  ASSERT_TRUE(byTable);
  EXPECT_EQ(SliderTween::Count(table, "springposition"), 1);
  for (int i = 0; i < 20; ++i) {
    Frame();
    // Both forms must lead to the same settings and the same arithmetic, so the positions are
    // compared exactly on every frame, without a tolerance.
    ExpectExact(table.transform().position(), typed.transform().position());
  }
  engine::GameObject& glider = Object("Glider");
  // It would stop at 1.8, nearer 2 than 1.
  pagewheel::tween::DecayFrom(glider, SliderTween::Set("velocity", Vector3(3.6f, 0, 0), "friction", 2, "snapto",
                                                       std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(SliderTween::Count(glider, "decay"), 1);
  // This count has to come before the misspelt key below, which adds a warning on purpose.
  EXPECT_EQ(Warnings(), 0) << "every spring and glide key is read";
  RunOut(glider);
  ExpectExact(glider.transform().position(), {2, 0, 0});
  // A misspelt one is still reported.
  pagewheel::tween::SpringTo(Object("Other"), SliderTween::Set("position", Vector3(1, 0, 0), "stifness", 200));
  EXPECT_EQ(Warnings("stifness"), 1);
}

TEST_F(SpringTweenTest, EasedTweensSayTheirSpeedFromTheirCurve) {
  engine::GameObject& box = Object("Box");
  const SliderTween::Handle linear = SliderTween::Move(box).To({6, 0, 0}).Time(2).Ease(EaseType::linear).Start();
  float value = 0;
  const SliderTween::Handle eased =
      SliderTween::Value(box).From(0.0f).To(1.0f).Time(1).Ease(EaseType::easeInQuad).OnUpdate([&](float v) { value = v; }).Start();
  Frames(31);
  EXPECT_NEAR(linear.velocity().x, 3.0f, 1e-3f);
  // d/dt of t^2 at its current time, 31 frames in.
  EXPECT_NEAR(eased.velocity().x, 2.0f * 31.0f / 60.0f, 1e-2f);
  EXPECT_GT(value, 0.0f);
  // An empty handle answers with zero speed, so callers can ask without checking it first.
  EXPECT_EQ(SliderTween::Handle().velocity().x, 0.0f);
}

// Time steering reaches springs as any tween: a seek sets the closed form's point at that time of
// its own, a paused clock holds the spring still and a clock at half speed gives its path at half
// the pace.
TEST_F(SpringTweenTest, SeeksAndClocksSteerASpring) {
  // The mass of 1 is not passed to either builder below; the comparison with the closed form rests
  // on 1 being the default.
  const spring::Params params{120, 8, 1};
  const Vector3 goal{6, 0, 0};
  const spring::Motion motion(params);
  const auto closedForm = [&](float t) { return goal.x + motion.At(t).Position(-goal.x, 0); };
  engine::GameObject& sought = Object("Sought");
  const SliderTween::Handle seek =
      SliderTween::Spring(sought).Position(goal).Stiffness(params.stiffness).Damping(params.damping).Start();
  Frame();
  seek.Seek(0.4f);
  // The seek places the box at once, so this holds before another frame runs.
  EXPECT_NEAR(sought.transform().position().x, closedForm(0.4f), 1e-4f * goal.x);
  // Each frame shows its time, then moves it on: the sixth after the seek shows 0.4 s + 5 frames.
  Frames(6);
  EXPECT_NEAR(sought.transform().position().x, closedForm(0.4f + 5.0f / 60.0f), 1e-4f * goal.x);

  SliderTween::Clock game = SliderTween::Clock::Make(world);
  engine::GameObject& slowed = Object("Slowed");
  const SliderTween::Handle slow = SliderTween::Spring(slowed)
                                       .Position(goal)
                                       .Stiffness(params.stiffness)
                                       .Damping(params.damping)
                                       .OnClock(game)
                                       .Start();
  Frame();
  game.Pause();
  Frames(30);
  // The one frame before the pause showed time 0 and then moved the spring's time on to 1/60 s.
  // The held box therefore still stands exactly at its start, while that first step waits to be
  // shown.
  EXPECT_EQ(slowed.transform().position().x, 0.0f);
  game.Resume();
  game.SetTimeScale(0.5f);
  // The 24th frame at half speed shows the frame before the pause and 23 half frames.
  Frames(24);
  // The time shown is 1/60 + 23/120, about 0.208 s. At full speed the same 24 frames would have
  // reached 0.4 s.
  EXPECT_NEAR(slowed.transform().position().x, closedForm(1.0f / 60.0f + 23.0f / 120.0f), 1e-4f * goal.x);
  EXPECT_TRUE(slow.alive());
}

}  // namespace
