// Helpers the tween kinds share: reading typed values from a table with one warning for a value
// of the wrong kind, "speed" as an alternative to "time", a goal given as a transform, and writing
// a kind into its table before launching it. Internal to the tween unit.
#pragma once

#include <cstddef>
#include <string_view>

#include "tween/kinds/move_apply.h"
#include "tween/slider_tween.h"

namespace pagewheel::tween::kinds {

using pagewheel::tween::CurrentPosition;
using pagewheel::tween::KnownKey;
using pagewheel::tween::PlaceAt;
using pagewheel::tween::PlaceBy;

// One warning line: the operation, the object, the key and what was expected; the value is ignored.
void WarnIgnored(std::string_view operation, const pagewheel::engine::GameObject& object, std::string_view key,
                 std::string_view expected);

// The value under the key when it is a T; a value of another kind is reported and treated as absent.
// Every key a kind reads is a known key, found by its number.
template <class T>
const T* Read(const TweenSettings& table, KnownKey key, std::string_view expected,
              std::string_view operation, const pagewheel::engine::GameObject& object) {
  const BoxedValue* value = table.Find(key);
  if (!value) return nullptr;
  if (const T* typed = std::get_if<T>(value)) return typed;
  WarnIgnored(operation, object, kKnownKeyTexts[static_cast<std::size_t>(key)], expected);
  return nullptr;
}

inline const float* ReadNumber(const TweenSettings& table, KnownKey key, std::string_view operation,
                               const pagewheel::engine::GameObject& object) {
  return Read<float>(table, key, "a number", operation, object);
}

inline const pagewheel::engine::Vector3* ReadVector(const TweenSettings& table, KnownKey key,
                                         std::string_view operation, const pagewheel::engine::GameObject& object) {
  return Read<pagewheel::engine::Vector3>(table, key, "a Vector3", operation, object);
}

// The length of a run over the distance at the table's "speed", or the given time when there is
// no usable speed (a speed of zero or below gets a warning).
float TimeForSpeed(const TweenSettings& table, float distance, float time, std::string_view operation,
                   const pagewheel::engine::GameObject& object);

// A goal given as a transform under the key is read at call time: where it stands, how it is
// turned and its scale replace it as "position", "rotation" and "scale".
void TakeGoalFromTransform(ArgumentTable& table, KnownKey key);

// Writes the kind and method into a cleaned table and launches it on the target.
SliderTween::Handle LaunchKind(pagewheel::engine::GameObject& target, const SliderTween::Table& table, const char* type, const char* method);
// Cleans the caller's table and launches the copy as the kind and method (nothing when the table
// does not clean).
SliderTween::Handle CleanAndLaunch(pagewheel::engine::GameObject& target, const SliderTween::Table& setValues, const char* type,
                    const char* method);

}  // namespace pagewheel::tween::kinds
