// Look tweens: turn over time to face a point or transform (LookTo), or face it at once and turn
// back to the former orientation (LookFrom, which ends in a rotate "to" tween).
#include <string>

#include "tween/kinds/kind_support.h"
#include "tween/slider_tween.h"
#include "tween/core/tween_state.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using engine::Vector3;

// The up direction for facing: "up" when it is a Vector3, else the default (with a warning).
Vector3 UpDirection(const tween::ArgumentTable& table, const engine::Transform& self, const engine::Object* context) {
  const tween::BoxedValue* value = table.Find("up");
  if (!value) return tween::DefaultsOf(self.gameObject()).up;
  if (const auto* up = std::get_if<Vector3>(value)) return *up;
  engine::Debug::LogWarning(" : Unsupported up supplied! Default will be used.", context);
  return tween::DefaultsOf(self.gameObject()).up;
}

enum class Facing { Turned, NotTurned, Gone };

// Turns self to face "looktarget": a transform's position or a world point. Any other value turns
// nothing and is reported; a transform whose object is gone is reported by the caller.
Facing FaceLookTarget(engine::Transform& self, const tween::ArgumentTable& table, const engine::Object* context) {
  const tween::BoxedValue* value = table.Find("looktarget");
  if (!value) return Facing::NotTurned;
  if (const auto* handle = std::get_if<tween::TransformHandle>(value)) {
    const engine::Transform* target = handle->get();
    if (!target) return Facing::Gone;
    self.LookAt(*target, UpDirection(table, self, context));
    return Facing::Turned;
  }
  if (const auto* point = std::get_if<Vector3>(value)) {
    self.LookAt(*point, UpDirection(table, self, context));
    return Facing::Turned;
  }
  engine::Debug::LogWarning(
      " : Unsupported looktarget supplied! It must be a Vector3 or a transform; the object will not turn.", context);
  return Facing::NotTurned;
}

// The Euler axis named by "axis" (0, 1, 2), or -1 for all axes.
int RestrictedAxis(const tween::ArgumentTable& table, const engine::Object* context) {
  const tween::BoxedValue* value = table.Find("axis");
  if (!value) return -1;
  if (const auto* text = std::get_if<std::string>(value)) {
    if (*text == "x") return 0;
    if (*text == "y") return 1;
    if (*text == "z") return 2;
    return -1;
  }
  engine::Debug::LogWarning(" : Unsupported axis supplied! Every axis will turn.", context);
  return -1;
}

// Keeps only the restricted axis of turned; the others come from kept.
Vector3 RestrictToAxis(Vector3 turned, Vector3 kept, int axis) {
  if (axis < 0) return turned;
  Vector3 result = kept;
  result[axis] = turned[axis];
  return result;
}

}  // namespace

SliderTween::Handle SliderTween::LookTo(engine::GameObject& target, Vector3 looktarget, float time) {
  return LookTo(target, Set("looktarget", looktarget, "time", time));
}

SliderTween::Handle SliderTween::LookTo(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  if (const auto* handle = table->Get<TransformHandle>("looktarget")) {
    if (const engine::Transform* looked = handle->get()) {
      table->Set("position", looked->position());
      table->Set("rotation", looked->eulerAngles());
    }
  }
  return tween::kinds::LaunchKind(target, table, "look", "to");
}

SliderTween::Handle SliderTween::LookFrom(engine::GameObject& target, Vector3 looktarget, float time) {
  return LookFrom(target, Set("looktarget", looktarget, "time", time));
}

SliderTween::Handle SliderTween::LookFrom(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  engine::Transform& self = target.transform();
  const auto* localFlag = table->Get<bool>("islocal");
  const bool local = localFlag ? *localFlag : tween::DefaultsOf(target).isLocal;
  const Vector3 former = self.eulerAngles();
  // The rotate tween that turns back works on local angles when "islocal" is set, so it must
  // return to the local angles the object had, or a turned parent would send it elsewhere.
  const Vector3 formerLocal = self.localEulerAngles();

  if (!table->Contains("looktarget")) {
    engine::Debug::LogError("  Error: LookFrom needs a 'looktarget' property!", &target);
  } else if (FaceLookTarget(self, *table, &target) == Facing::Gone) {
    engine::Debug::LogError("  Error: LookFrom on '" + target.name() + "' was given a 'looktarget' that is gone!",
                            &target);
  }
  if (table->Contains("axis")) {
    const int axis = RestrictedAxis(*table, &target);
    self.SetEulerAngles(RestrictToAxis(self.eulerAngles(), former, axis));
  }

  table->Set("rotation", local ? formerLocal : former);
  return tween::kinds::LaunchKind(target, table, "rotate", "to");
}

void tween::TweenState::GenerateLookToTargets(TweenRecord& r) {
  const ArgumentTable& table = *tweenArguments;
  engine::Transform& self = transform();
  auto giveUp = [this](const std::string& message) {
    engine::Debug::LogError(message, context());
    sampling = false;
    owner().Dispose(EndReason::unusable);
  };
  if (!table.Contains("looktarget")) {
    giveUp("  Error: LookTo needs a 'looktarget' property!");
    return;
  }

  // Angles are those the apply step writes: local ones when "islocal" is set.
  const engine::Quaternion startRotation = self.localRotation();
  const Vector3 start = r.isLocal ? self.localEulerAngles() : self.eulerAngles();
  if (FaceLookTarget(self, table, context()) == Facing::Gone) {
    giveUp("  Error: LookTo on '" + gameObject().name() + "' was given a 'looktarget' that is gone!");
    return;
  }
  Vector3 end = r.isLocal ? self.localEulerAngles() : self.eulerAngles();
  self.SetLocalRotation(startRotation);

  end = RestrictToAxis(end, start, RestrictedAxis(table, context()));
  for (int i = 0; i < 3; ++i) end[i] = SliderTween::clerp(start[i], end[i], 1.0f);
  data.emplace<LookData>(LookData{start, end, start});

  if (const BoxedValue* speed = table.Find("speed")) {
    const auto* number = std::get_if<float>(speed);
    if (number && *number > 0.0f) {
      r.time = Vector3::Distance(start, end) / *number;
    } else {
      engine::Debug::LogWarning(" : Unsupported speed supplied! The time will be used.", context());
    }
  }
}

void tween::TweenState::ApplyLookToTargets(TweenRecord& r) {
  LookData* look = DataOf<LookData>();
  if (!look) return;
  const EasingFunction curve = ease ? ease : tween::easing::linear;
  for (int i = 0; i < 3; ++i) look->now[i] = curve(look->from[i], look->to[i], r.percentage);
  // The run ends exactly facing the target, whatever the curve gives at its end.
  if (r.percentage == 1.0f) look->now = look->to;
  const engine::Quaternion rotation = engine::Quaternion::Euler(look->now);
  if (r.isLocal) {
    transform().SetLocalRotation(rotation);
  } else {
    transform().SetRotation(rotation);
  }
}
