// Value tweens, which animate a number, Vector2, Vector3 or Rect and hand it to a callback.
#include <cmath>

#include "tween/slider_tween.h"
#include "tween/core/tween_state.h"
#include "tween/tween_system.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

SliderTween::Handle SliderTween::ValueTo(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  if (!table->Contains("onupdate") || !table->Contains("from") || !table->Contains("to")) {
    engine::Debug::LogError(
        "  Error: ValueTo() requires an 'onupdate' callback function and a 'from' and 'to' property.  The "
        "supplied 'onupdate' callback must accept a single argument that is the same type as the supplied "
        "'from' and 'to' properties!");
    return {};
  }
  table->Set("type", "value");
  const BoxedValue& from = *table->Find("from");
  const char* kind = nullptr;
  if (std::holds_alternative<engine::Vector2>(from)) {
    kind = "vector2";
  } else if (std::holds_alternative<engine::Vector3>(from)) {
    kind = "vector3";
  } else if (std::holds_alternative<engine::Rect>(from)) {
    kind = "rect";
  } else if (std::holds_alternative<float>(from)) {
    kind = "float";
  }
  // Any other kind of "from" starts nothing, without a word.
  if (!kind) return {};
  if (table->Find("to")->index() != from.index()) {
    engine::Debug::LogError("  Error: ValueTo() on '" + target.name() +
                            "' needs a 'to' of the same type as 'from'; no tween starts!");
    return {};
  }
  table->Set("method", kind);
  if (!table->Contains("easetype")) table->Set("easetype", EaseType::linear);
  return Launch(target, table);
}

namespace {
// The value under the key when it is a T (the caller may have changed the table since ValueTo).
template <class T>
T ValueOr(const tween::ArgumentTable& table, std::string_view key, T fallback) {
  const T* value = table.Get<T>(key);
  return value ? *value : fallback;
}

// The "speed" of the table when usable; a speed that is not a positive number is reported once
// and the duration stays that of "time".
bool UsableSpeed(const tween::ArgumentTable& table, float& speed, const engine::Object* context) {
  const tween::BoxedValue* value = table.Find("speed");
  if (!value) return false;
  const auto* number = std::get_if<float>(value);
  if (number && *number > 0.0f) {
    speed = *number;
    return true;
  }
  engine::Debug::LogWarning(" : Unsupported speed supplied! The time will be used.", context);
  return false;
}
}  // namespace

// The ends sit in the record: a value's numbers are x, y and z as far as the kind has them (a
// Rect's x, y and width), and a Rect's height beside the record.
void tween::TweenState::GenerateFloatTargets(TweenRecord& r) {
  DataAs<ValueData>();
  const float from = ValueOr(*tweenArguments, "from", 0.0f);
  const float to = ValueOr(*tweenArguments, "to", from);
  r.from = {from, 0, 0};
  r.to = {to, 0, 0};
  float speed = 0;
  if (UsableSpeed(*tweenArguments, speed, context())) r.time = std::fabs(from - to) / speed;
}

void tween::TweenState::GenerateVector2Targets(TweenRecord& r) {
  DataAs<ValueData>();
  const engine::Vector2 from = ValueOr(*tweenArguments, "from", engine::Vector2{});
  const engine::Vector2 to = ValueOr(*tweenArguments, "to", from);
  r.from = {from.x, from.y, 0};
  r.to = {to.x, to.y, 0};
  float speed = 0;
  if (UsableSpeed(*tweenArguments, speed, context())) r.time = engine::Vector2::Distance(from, to) / speed;
}

void tween::TweenState::GenerateVector3Targets(TweenRecord& r) {
  DataAs<ValueData>();
  const engine::Vector3 from = ValueOr(*tweenArguments, "from", engine::Vector3{});
  r.from = from;
  r.to = ValueOr(*tweenArguments, "to", from);
  float speed = 0;
  if (UsableSpeed(*tweenArguments, speed, context())) r.time = engine::Vector3::Distance(r.from, r.to) / speed;
}

// A Rect tween's duration always comes from "time"; "speed" is not read.
void tween::TweenState::GenerateRectTargets(TweenRecord& r) {
  const engine::Rect from = ValueOr(*tweenArguments, "from", engine::Rect{});
  const engine::Rect to = ValueOr(*tweenArguments, "to", from);
  r.from = {from.x, from.y, from.width};
  r.to = {to.x, to.y, to.width};
  ValueData& value = DataAs<ValueData>();
  value.fromFourth = from.height;
  value.toFourth = to.height;
}

// A value tween's current value (exactly "to" at progress 1, ValueAtProgress) goes under
// "onupdateparams": through the tween system, in place once the entry is there.
template <class T>
void tween::TweenState::StoreUpdateParamsByKey(const T& value) {
  ArgumentTable& table = *tweenArguments;
  UpdateParamsCache* cache = nullptr;
  if (ValueData* values = DataOf<ValueData>()) {
    cache = &values->params;
  } else if (SpringData* spring = Spring()) {
    cache = &spring->params;
  }
  if (cache && cache->index >= 0 && cache->version == TableVersion()) {
    table.OverwriteAt(static_cast<std::size_t>(cache->index), value);
    return;
  }
  table.Set("onupdateparams", value);
  if (!cache) return;
  cache->index = table.IndexOf("onupdateparams");
  cache->version = TableVersion();
}
template void tween::TweenState::StoreUpdateParamsByKey(const float&);
template void tween::TweenState::StoreUpdateParamsByKey(const engine::Vector2&);
template void tween::TweenState::StoreUpdateParamsByKey(const engine::Vector3&);
template void tween::TweenState::StoreUpdateParamsByKey(const engine::Rect&);

void tween::TweenState::ApplyFloatTargets(TweenRecord& r) {
  owner().system_->StoreUpdateParams(r, ValueAtProgress<float>(r));
}

void tween::TweenState::ApplyVector2Targets(TweenRecord& r) {
  owner().system_->StoreUpdateParams(r, ValueAtProgress<engine::Vector2>(r));
}

void tween::TweenState::ApplyVector3Targets(TweenRecord& r) {
  owner().system_->StoreUpdateParams(r, ValueAtProgress<engine::Vector3>(r));
}

void tween::TweenState::ApplyRectTargets(TweenRecord& r) {
  const ValueData* value = DataOf<ValueData>();
  if (!value) return;
  owner().system_->StoreUpdateParams(r, ValueAtProgress<engine::Rect>(r, value->fromFourth, value->toFourth));
}
