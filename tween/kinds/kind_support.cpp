/*
 * Gives tween kinds their common steps between a caller's table and a running tween.
 * CleanAndLaunch suits kinds with nothing to prepare; the others clean the table themselves,
 * adjust it and then call LaunchKind.
 */
#include "tween/kinds/kind_support.h"

#include <string>

namespace engine = pagewheel::engine;

namespace pagewheel::tween::kinds {

void WarnIgnored(std::string_view operation, const engine::GameObject& object, std::string_view key,
                 std::string_view expected) {
  engine::Debug::LogWarning(std::string(operation) + " on '" + object.name() + "': unsupported '" +
                                std::string(key) + "' supplied (" + std::string(expected) + " expected); it is ignored.",
                            &object);
}

float TimeForSpeed(const TweenSettings& table, float distance, float time, std::string_view operation,
                   const engine::GameObject& object) {
  const float* speed = ReadNumber(table, KnownKey::speed, operation, object);
  // Null covers both a missing speed and one of the wrong kind, which ReadNumber has already
  // reported.
  if (!speed) return time;
  // Written as a negated test so that NaN is rejected too and never reaches the division.
  if (!(*speed > 0.0f)) {
    engine::Debug::LogWarning(std::string(operation) + " on '" + object.name() +
                                  "': 'speed' must be greater than zero; 'time' is used instead.",
                              &object);
    return time;
  }
  // A distance of 10 at speed 4 gives 2.5; a distance of 0 gives 0.
  return distance / *speed;
}

void TakeGoalFromTransform(ArgumentTable& table, KnownKey key) {
  const auto* goal = table.Get<TransformHandle>(key);
  if (!goal) return;
  const engine::Transform* other = goal->get();
  // The handle stays under its key, so a MoveTo whose goal is gone later warns in
  // GenerateMoveToTargets and runs its time without moving.
  if (!other) return;
  // All three values are read before the first Set, because MoveTo passes position as the key and
  // that Set replaces the handle goal points to.
  const engine::Vector3 position = other->position();
  const engine::Vector3 rotation = other->eulerAngles();
  const engine::Vector3 scale = other->localScale();
  table.Set(KnownKey::position, position);
  table.Set(KnownKey::rotation, rotation);
  table.Set(KnownKey::scale, scale);
}

SliderTween::Handle LaunchKind(engine::GameObject& target, const SliderTween::Table& table, const char* type, const char* method) {
  // Written into the given table itself, so callers pass their cleaned one.
  table->Set(KnownKey::type, std::string(type));
  table->Set(KnownKey::method, std::string(method));
  return SliderTween::Launch(target, table);
}

SliderTween::Handle CleanAndLaunch(engine::GameObject& target, const SliderTween::Table& setValues, const char* type,
                    const char* method) {
  if (const SliderTween::Table table = SliderTween::CleansetValues(setValues)) return LaunchKind(target, table, type, method);
  return {};
}

}  // namespace pagewheel::tween::kinds
