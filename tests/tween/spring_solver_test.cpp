// The closed-form spring and glide against the equations they solve: a fine numerical
// integration of m x'' + c x' + k x = 0 (and v' = -f v) must give the same position and speed
// at any time, for every damping regime and with a start speed; the settle time is the moment the
// motion stays within its rests for good.
#include <gtest/gtest.h>

#include <cmath>

#include "tween/kinds/spring_solver.h"

namespace spring = pagewheel::tween::spring;

namespace {

// Position and speed at time t by fourth-order Runge-Kutta in small steps.
struct State {
  double x, v;
};
State Integrate(const spring::Params& p, double x0, double v0, double t) {
  const auto accel = [&](double x, double v) { return -(p.stiffness * x + p.damping * v) / p.mass; };
  State s{x0, v0};
  const int steps = 20000;
  const double h = t / steps;
  for (int i = 0; i < steps; ++i) {
    const double k1x = s.v, k1v = accel(s.x, s.v);
    const double k2x = s.v + 0.5 * h * k1v, k2v = accel(s.x + 0.5 * h * k1x, s.v + 0.5 * h * k1v);
    const double k3x = s.v + 0.5 * h * k2v, k3v = accel(s.x + 0.5 * h * k2x, s.v + 0.5 * h * k2v);
    const double k4x = s.v + h * k3v, k4v = accel(s.x + h * k3x, s.v + h * k3v);
    s.x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
    s.v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
  }
  return s;
}

struct Case {
  const char* label;
  spring::Params params;
  spring::Regime regime;
  float x0, v0;
};

const Case kCases[] = {
    {"under-damped", {200, 6, 1}, spring::Regime::under, -10, 0},
    {"under-damped, heavy, moving away", {300, 8, 2.5f}, spring::Regime::under, -4, -30},
    {"critically damped", {100, 20, 1}, spring::Regime::critical, 5, 0},
    {"critically damped, thrown past", {100, 20, 1}, spring::Regime::critical, 5, -80},
    {"over-damped", {100, 50, 1}, spring::Regime::over, -8, 0},
    {"over-damped with a start speed", {40, 30, 0.5f}, spring::Regime::over, 3, 12},
};

TEST(SpringSolver, PositionAndSpeedMatchTheEquationInEveryRegime) {
  for (const Case& c : kCases) {
    const spring::Motion motion(c.params);
    EXPECT_EQ(motion.regime(), c.regime) << c.label;
    const float scale = std::fmax(std::fabs(c.x0), std::fabs(c.v0) * 0.1f);
    for (const float t : {0.0f, 0.01f, 0.1f, 0.37f, 0.8f, 1.5f}) {
      const spring::Basis b = motion.At(t);
      const State expected = Integrate(c.params, c.x0, c.v0, t);
      EXPECT_NEAR(b.Position(c.x0, c.v0), expected.x, 1e-5 * scale + 1e-6) << c.label << " at " << t;
      EXPECT_NEAR(b.Velocity(c.x0, c.v0), expected.v, 1e-4 * scale * 10 + 1e-5) << c.label << " at " << t;
    }
  }
}

TEST(SpringSolver, SettlesForGoodAtItsSettleTimeAndNotBefore) {
  const double restDistance = 1e-3, restSpeed = 1e-2;
  for (const Case& c : kCases) {
    const spring::Motion motion(c.params);
    const double settle = motion.SettleTime(c.x0, c.v0, restDistance, restSpeed);
    ASSERT_GT(settle, 0.0) << c.label;
    const auto within = [&](double t) {
      const spring::Basis b = motion.At(static_cast<float>(t));
      // The search samples the motion (a sixteenth of a swing apart at most), so a swing may
      // peak a hair past a rest between its samples.
      return std::fabs(b.Position(c.x0, c.v0)) <= restDistance * 1.001 &&
             std::fabs(b.Velocity(c.x0, c.v0)) <= restSpeed * 1.001;
    };
    for (int i = 0; i <= 2000; ++i) EXPECT_TRUE(within(settle + i * 0.005)) << c.label << " after " << i * 0.005;
    // Just before it, the motion was still outside.
    bool outsideBefore = false;
    for (int i = 1; i <= 64 && !outsideBefore; ++i) outsideBefore = !within(settle - settle * i / 1024.0);
    EXPECT_TRUE(outsideBefore) << c.label;
  }
  EXPECT_EQ(spring::Motion(spring::Params{}).SettleTime(0, 0, restDistance, restSpeed), 0.0);
}

TEST(SpringSolver, DurationAndBounceChooseTheRegime) {
  EXPECT_EQ(spring::Motion(spring::FromDuration(0.4f, 0.0f)).regime(), spring::Regime::critical);
  EXPECT_EQ(spring::Motion(spring::FromDuration(0.4f, 0.3f)).regime(), spring::Regime::under);
  EXPECT_EQ(spring::Motion(spring::FromDuration(0.4f, -0.5f)).regime(), spring::Regime::over);
  const spring::Motion bouncy(spring::FromDuration(0.5f, 0.5f, 2.0f));
  EXPECT_NEAR(bouncy.dampingRatio(), 0.5, 1e-5);
  EXPECT_NEAR(bouncy.naturalFrequency(), 2 * 3.14159265 / 0.5, 1e-3);
  // A shorter spring of the same bounce arrives sooner.
  const double quick = spring::Motion(spring::FromDuration(0.2f, 0)).SettleTime(1, 0, 1e-3, 1e-2);
  const double slow = spring::Motion(spring::FromDuration(0.8f, 0)).SettleTime(1, 0, 1e-3, 1e-2);
  EXPECT_LT(quick * 3, slow);
}

TEST(SpringSolver, GlideMatchesItsEquationAndRestsAtItsEnd) {
  const spring::Glide glide{3.0f};
  double x = 2, v = 12;
  const double h = 1e-5;
  for (int i = 0; i < 100000; ++i) {  // one second
    x += v * h;
    v -= glide.friction * v * h;
  }
  EXPECT_NEAR(glide.Position(2, 12, 1.0f), x, 1e-3);
  EXPECT_NEAR(glide.Velocity(12, 1.0f), v, 1e-3);
  EXPECT_FLOAT_EQ(glide.Rest(2, 12), 6.0f);
  const double settle = glide.SettleTime(12, 1e-3, 1e-2);
  EXPECT_LE(std::fabs(glide.Velocity(12, static_cast<float>(settle))), 1e-2 * 1.001);
  EXPECT_LE(std::fabs(glide.Rest(2, 12) - glide.Position(2, 12, static_cast<float>(settle))), 1e-3 * 1.001);
  EXPECT_EQ(glide.SettleTime(0, 1e-3, 1e-2), 0.0);
}

}  // namespace
