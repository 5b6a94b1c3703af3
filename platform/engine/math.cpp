// Quaternion, Euler and smoothing arithmetic of the engine layer.
#include "platform/engine/math.h"

#include <algorithm>

#include "platform/engine/exact_math.h"

namespace pagewheel::engine {

// Lengths of 1e-5 or less give the zero vector, never a division by almost nothing. AngleAxis and
// LookRotation test for that exact zero to spot an unusable axis.
Vector3 Vector3::normalized() const {
  const float m = magnitude();
  return m > 1e-5f ? *this / m : Vector3{};
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // Each axis is damped on its own with its own velocity component, so maxSpeed bounds each
  // component and not the length of the step.
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}

// The axis may have any length, since it is normalised first; one too short to give a direction
// yields the identity.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0) return identity();
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = exact::Sin(half);
  return {n.x * s, n.y * s, n.z * s, exact::Cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // Ry * Rx * Rz: Z applies first.
  return AngleAxis(d.y, Vector3::up()) * AngleAxis(d.x, Vector3::right()) * AngleAxis(d.z, Vector3::forward());
}

namespace {
// Quaternion from an orthonormal basis given as the rotated x, y and z axes (matrix columns).
Quaternion FromBasis(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis) {
  const float m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
  const float m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
  const float m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
  // For a unit quaternion the trace is 4w² - 1. Each branch below divides by s, four times the
  // component it takes from the diagonal, so the choice keeps s well away from zero. A half turn
  // about Y has diagonal (-1, 1, -1) and trace -1: the third branch gets s = 4 and returns (0, 1,
  // 0, 0).
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float WrapDegrees(float degrees) {
  // fmod keeps the sign, so -90 stays -90 and becomes 270 on the next line.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added; this brings it back to
  // 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 z = forward.normalized();
  if (z.sqrMagnitude() == 0) return identity();
  Vector3 x = Vector3::Cross(up, z).normalized();
  if (x.sqrMagnitude() == 0) {
    // Forward is parallel to up: any right axis perpendicular to forward will do.
    x = Vector3::Cross(std::fabs(z.x) < 0.9f ? Vector3::right() : Vector3::forward(), z).normalized();
  }
  // Already of unit length, as z and x are perpendicular unit vectors.
  const Vector3 y = Vector3::Cross(z, x);
  return FromBasis(x, y, z);
}

Quaternion Quaternion::normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  return m > 0 ? Quaternion{x / m, y / m, z / m, w / m} : identity();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Almost equal rotations would divide by a sine near zero below, so they are blended linearly
  // and renormalised.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  const float theta = exact::Acos(d);
  const float sa = exact::Sin((1 - t) * theta) / exact::Sin(theta);
  const float sb = exact::Sin(t * theta) / exact::Sin(theta);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Differences under about 0.16 degrees count as none, the same tolerance as operator==.
  return d > 1.0f - 1e-6f ? 0.0f : exact::Acos(d) * 2.0f * kRad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
  // Matrix entries of Ry * Rx * Rz read back: m12 = -sin(x), m02/m22 give y, m10/m11 give z.
  const float m12 = 2 * (y * z - w * x);
  // Rounding can push the value just past 1, outside the domain of Asin.
  const float sinX = Mathf::Clamp(-m12, -1, 1);
  const float ex = exact::Asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.9999995f) {
    ey = exact::Atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    ez = exact::Atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    // Gimbal lock: Y and Z turn about the same axis; put it all in Y.
    ey = exact::Atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    ez = 0;
  }
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  const Vector3 q{x, y, z};
  // This shortcut holds only for a unit quaternion.
  const Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

namespace Mathf {

// floor rounds down, so negatives wrap upwards: -90 with length 360 gives 270. The clamp catches
// rounding errors at the ends.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// From 350 to 10 the raw -340 wraps to 20; from 10 to 350, 340 becomes -20. Exactly 180 stays
// positive.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

bool Approximately(float a, float b) {
  // The tolerance is relative for large values, with a floor of about 9.5e-7 so that numbers near
  // zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Critically damped spring, integrated with a rational approximation of exp(-omega * dt).
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // With x = 1 this is 1 / 2.715, about 0.368, close to exp(-1).
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the gap limits the speed; the target is then moved to match, which is why the real
  // one was saved. An infinite maxSpeed leaves the gap alone.
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  // Must be computed before velocity is overwritten, because result needs it too.
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
    result = originalTarget;
    velocity = deltaTime > 0 ? (result - originalTarget) / deltaTime : 0.0f;
  }
  return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  // The target is re-expressed next to current, so the result is not wrapped: going from 350 to 10
  // heads for 370.
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace Mathf
}  // namespace pagewheel::engine
