// The closed-form motion of a damped spring and of a friction glide: pure arithmetic with no
// engine in it, so the path at any time is one evaluation (the same at any frame rate) and the
// tests can check it against the equations themselves.
//
// A spring pulls a mass m towards its goal with stiffness k and is slowed by damping c:
//   m x'' + c x' + k x = 0, with x the displacement from the goal.
// Its damping ratio c / (2 sqrt(k m)) makes it under-damped (below 1: it swings past the goal),
// critically damped (1: the quickest approach without swinging past) or over-damped (above 1).
// A glide slows by its friction f alone: v' = -f v.
#pragma once

#include <cmath>

namespace pagewheel::tween::spring {

// How a spring is set: stiffness, damping and mass.
struct Params {
  float stiffness = 170.0f;
  float damping = 26.0f;
  float mass = 1.0f;
};

// A spring set by how long it takes and how much it swings past the goal: bounce 0 is critically
// damped, up to 1 swings more and more (1 would never stop, so it is held just below), and below
// 0 (down to -1) is over-damped, slower to arrive. duration is the period of the undamped spring,
// which is about how long a critically damped one takes to get close to its goal.
inline Params FromDuration(float duration, float bounce, float mass = 1.0f) {
  if (!(duration > 0.0f)) duration = 0.5f;
  if (!(mass > 0.0f)) mass = 1.0f;
  if (!(bounce >= -0.99f)) bounce = -0.99f;
  if (!(bounce <= 0.99f)) bounce = 0.99f;
  const double omega = 2.0 * 3.14159265358979323846 / duration;
  const double zeta = bounce >= 0.0f ? 1.0 - bounce : 1.0 / (1.0 + bounce);
  return {static_cast<float>(omega * omega * mass), static_cast<float>(2.0 * zeta * omega * mass), mass};
}

// The motion at one time as four factors, the same for every axis: the displacement is
// x0 * a + v0 * b and the velocity x0 * c + v0 * d, for a start displacement x0 and speed v0.
struct Basis {
  float a = 1, b = 0, c = 0, d = 1;
  float Position(float x0, float v0) const { return x0 * a + v0 * b; }
  float Velocity(float x0, float v0) const { return x0 * c + v0 * d; }
};

enum class Regime { under, critical, over };

class Motion {
 public:
  Motion() : Motion(Params{}) {}
  explicit Motion(const Params& params) {
    const double k = params.stiffness > 0.0f ? params.stiffness : Params{}.stiffness;
    const double m = params.mass > 0.0f ? params.mass : 1.0;
    const double c = params.damping >= 0.0f ? params.damping : 0.0;
    omega_ = std::sqrt(k / m);
    zeta_ = c / (2.0 * std::sqrt(k * m));
    // Close enough to 1 that the under- and over-damped forms lose their precision.
    if (std::fabs(zeta_ - 1.0) < 1e-4) {
      regime_ = Regime::critical;
    } else if (zeta_ < 1.0) {
      regime_ = Regime::under;
      alpha_ = zeta_ * omega_;
      omegaD_ = omega_ * std::sqrt(1.0 - zeta_ * zeta_);
      ratio_ = alpha_ / omegaD_;
      inverseOmegaD_ = 1.0 / omegaD_;
      velocitySine_ = omega_ * omega_ / omegaD_;
    } else {
      regime_ = Regime::over;
      const double s = std::sqrt(zeta_ * zeta_ - 1.0);
      r1_ = -omega_ * (zeta_ - s);
      r2_ = -omega_ * (zeta_ + s);
      inverse_ = 1.0 / (r2_ - r1_);
    }
  }

  Regime regime() const { return regime_; }
  double naturalFrequency() const { return omega_; }
  double dampingRatio() const { return zeta_; }

  // The factors at time t (seconds since the start).
  Basis At(float t) const {
    const ModePair m = ModesAt(t);
    return FactorsOf(m.p, m.q, t);
  }

  // The motion's two modes at time t (see Stepper), and the factors made from them.
  struct ModePair {
    double p = 1, q = 0;
  };
  ModePair ModesAt(double t) const {
    switch (regime_) {
      case Regime::under: {
        const double e = std::exp(-alpha_ * t);
        return {e * std::cos(omegaD_ * t), e * std::sin(omegaD_ * t)};
      }
      case Regime::critical: return {std::exp(-omega_ * t), 0};
      case Regime::over: return {std::exp(r1_ * t), std::exp(r2_ * t)};
    }
    return {};
  }
  // The modes after a very short time d, to first order: 1 + rate d for each.
  ModePair ModesToFirstOrder(double d) const {
    switch (regime_) {
      case Regime::under: return {1.0 - alpha_ * d, omegaD_ * d};
      case Regime::critical: return {1.0 - omega_ * d, 0};
      case Regime::over: return {1.0 + r1_ * d, 1.0 + r2_ * d};
    }
    return {};
  }
  // The largest rate of its modes, per second.
  double fastestRate() const { return regime_ == Regime::over ? -r2_ : omega_; }
  Basis FactorsOf(double p, double q, double t) const {
    Basis basis = PositionFactorsOf(p, q, t);
    switch (regime_) {
      case Regime::under:
        // p = e cos, q = e sin.
        basis.c = static_cast<float>(-q * velocitySine_);
        basis.d = static_cast<float>(p - ratio_ * q);
        break;
      case Regime::critical:
        // p = e^(-w t).
        basis.c = static_cast<float>(-p * omega_ * omega_ * t);
        basis.d = static_cast<float>(p * (1.0 - omega_ * t));
        break;
      case Regime::over:
        // p = e^(r1 t), q = e^(r2 t).
        basis.c = static_cast<float>(r1_ * r2_ * (p - q) * inverse_);
        basis.d = static_cast<float>((r2_ * q - r1_ * p) * inverse_);
        break;
    }
    return basis;
  }
  // The position's factors alone (a and b; c and d are left as they are).
  Basis PositionFactorsOf(double p, double q, double t) const {
    Basis basis;
    switch (regime_) {
      case Regime::under:
        basis.a = static_cast<float>(p + ratio_ * q);
        basis.b = static_cast<float>(q * inverseOmegaD_);
        break;
      case Regime::critical:
        basis.a = static_cast<float>(p * (1.0 + omega_ * t));
        basis.b = static_cast<float>(p * t);
        break;
      case Regime::over:
        basis.a = static_cast<float>((r2_ * p - r1_ * q) * inverse_);
        basis.b = static_cast<float>((q - p) * inverse_);
        break;
    }
    return basis;
  }

  // The time from which a start of displacement x0 and speed v0 stays within restDistance of the
  // goal and below restSpeed for good (0 when it starts so). Found from a bound of the motion that
  // only shrinks, then brought forward to the last moment the motion itself is outside.
  double SettleTime(double x0, double v0, double restDistance, double restSpeed) const {
    if (!(restDistance > 0.0)) restDistance = 1e-6;
    if (!(restSpeed > 0.0)) restSpeed = 1e-6;
    const auto outside = [&](double t) {
      const Basis basis = At(static_cast<float>(t));
      return std::fabs(basis.a * x0 + basis.b * v0) > restDistance || std::fabs(basis.c * x0 + basis.d * v0) > restSpeed;
    };
    double bound = BoundTime(x0, v0, restDistance, restSpeed);
    if (!(bound > 0.0)) return 0.0;
    // Backwards over the bounded span in small steps (a 512th of it, and a sixteenth of a swing
    // at most unless that takes more than 8192): the first sample found outside ends it.
    double step = bound / 512.0;
    if (regime_ == Regime::under) step = std::fmin(step, 3.14159265358979323846 / (16.0 * omegaD_));
    const int samples = static_cast<int>(std::fmin(std::ceil(bound / step), 8192.0));
    step = bound / samples;
    for (int i = samples; i-- > 0;) {
      const double t = step * i;
      if (outside(t)) return std::fmin(bound, t + step);
    }
    return 0.0;
  }

 private:
  // A time after which a bound of |x| and |v| that only decreases is within both rests.
  double BoundTime(double x0, double v0, double restDistance, double restSpeed) const {
    switch (regime_) {
      case Regime::under: {
        // x = e^(-a t) (x0 cos + B sin), whose swing is at most e^(-a t) sqrt(x0^2 + B^2); the
        // same for v.
        const double b = (v0 + alpha_ * x0) / omegaD_;
        const double amplitudeX = std::sqrt(x0 * x0 + b * b);
        const double vSin = x0 * omegaD_ + alpha_ * b;
        const double amplitudeV = std::sqrt(v0 * v0 + vSin * vSin);
        return std::fmax(std::fmax(std::log(amplitudeX / restDistance), std::log(amplitudeV / restSpeed)), 0.0) / alpha_;
      }
      case Regime::critical: {
        const double w = omega_;
        const double cx = std::fabs(v0 + w * x0), cv = std::fabs(w * (v0 + w * x0));
        // |x| <= e^(-w t) (|x0| + cx t), decreasing once t > 1/w - |x0|/cx.
        return Bisect([&](double t) {
          const double e = std::exp(-w * t);
          return e * (std::fabs(x0) + cx * t) <= restDistance && e * (std::fabs(v0) + cv * t) <= restSpeed;
        }, 1.0 / w);
      }
      case Regime::over: {
        const double c2 = (v0 - r1_ * x0) / (r2_ - r1_), c1 = x0 - c2;
        return Bisect([&](double t) {
          const double e1 = std::exp(r1_ * t), e2 = std::exp(r2_ * t);
          return std::fabs(c1) * e1 + std::fabs(c2) * e2 <= restDistance &&
                 std::fabs(r1_ * c1) * e1 + std::fabs(r2_ * c2) * e2 <= restSpeed;
        }, 0.0);
      }
    }
    return 0.0;
  }

  // The first time from `from` on at which within() holds (it holds for good once it holds there,
  // since the bounds it checks only shrink from `from` on).
  template <class Within>
  static double Bisect(Within within, double from) {
    double low = from, high = from + 1.0;
    if (within(low)) return low;
    for (int i = 0; i < 64 && !within(high); ++i) high = low + (high - low) * 2.0;
    for (int i = 0; i < 60; ++i) {
      const double mid = 0.5 * (low + high);
      (within(mid) ? high : low) = mid;
    }
    return high;
  }

  Regime regime_ = Regime::critical;
  double omega_ = 1, zeta_ = 1;
  double alpha_ = 0, omegaD_ = 0;
  double r1_ = 0, r2_ = 0;
  // Made once: alpha / omegaD, 1 / omegaD, omega^2 / omegaD, 1 / (r2 - r1).
  double ratio_ = 0, inverseOmegaD_ = 0, velocitySine_ = 0, inverse_ = 0;
};

// The factors of a motion step after step: from the factors at one time, those a time step later
// are a product with the step's own (the motion is a sum of exponentials, real or complex), so a
// run at a steady frame rate evaluates no exponential, sine or cosine after its first steps; a
// step of another length (or a step back) is solved for again. Held in double precision, so the
// products stay on the closed form to far below single precision however long it runs.
class Stepper {
 public:
  // The position's factors (a and b) at time t of the motion's own run.
  Basis At(const Motion& motion, float t) {
    const double time = t;
    if (!valid_ || time < time_) {
      valid_ = true;
      modes_ = motion.ModesAt(time);
    } else if (time != time_) {
      // A run's own time is a sum of single-precision steps: at a steady frame rate its steps
      // differ in their last bits. The step's modes are kept, and such a difference d is taken
      // to first order (1 + rate d; the error is below (rate d)^2 / 2, a few billionths).
      const double step = time - time_;
      double difference = step - step_;
      if (!(std::fabs(difference) * motion.fastestRate() < 1e-4)) {
        step_ = step;
        stepModes_ = motion.ModesAt(step);
        difference = 0;
      }
      Modes by = stepModes_;
      if (difference != 0) by = Multiply(motion.regime(), by, motion.ModesToFirstOrder(difference));
      modes_ = Multiply(motion.regime(), modes_, by);
    }
    time_ = time;
    return motion.PositionFactorsOf(modes_.p, modes_.q, time_);
  }
  void Invalidate() { valid_ = false; }

 private:
  using Modes = Motion::ModePair;
  // The modes a step later: complex for an under-damped motion, two real ones otherwise.
  static Modes Multiply(Regime regime, const Modes& m, const Modes& by) {
    if (regime == Regime::under) return {m.p * by.p - m.q * by.q, m.p * by.q + m.q * by.p};
    return {m.p * by.p, m.q * by.q};
  }

  bool valid_ = false;
  double time_ = 0, step_ = -1;
  Modes modes_, stepModes_;
};

// A glide that slows by friction f (per second): v(t) = v0 e^(-f t), coming to rest at
// x0 + v0 / f.
struct Glide {
  float friction = 4.0f;
  float Position(float x0, float v0, float t) const { return x0 + v0 * (1.0f - std::exp(-friction * t)) / friction; }
  float Velocity(float v0, float t) const { return v0 * std::exp(-friction * t); }
  float Rest(float x0, float v0) const { return x0 + v0 / friction; }
  // The time from which it is within restDistance of its rest and below restSpeed.
  double SettleTime(double v0, double restDistance, double restSpeed) const {
    const double speed = std::fabs(v0);
    if (speed == 0.0) return 0.0;
    // The distance left is v / f: both hold once v is below the smaller of the two limits.
    const double limit = std::fmin(restSpeed, restDistance * friction);
    if (!(limit > 0.0) || speed <= limit) return 0.0;
    return std::log(speed / limit) / friction;
  }
};

}  // namespace pagewheel::tween::spring
