// Move tweens: glide an object to a point, back from a point, or by a displacement, in world or
// local coordinates, timed by "time" or "speed"; objects with a rigid body move it along.
#include <string>

#include "tween/kinds/kind_support.h"
#include "tween/kinds/move_apply.h"
#include "tween/slider_tween.h"
#include "tween/core/tween_state.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using namespace tween::kinds;
using engine::Vector3;
using tween::ArgumentTable;
using tween::BoxedValue;
using tween::TransformHandle;
using tween::TweenSettings;

// Replaces (absolute) or adds to (relative) the components of point given under "x", "y", "z".
void ApplyAxisKeys(const TweenSettings& table, Vector3& point, bool relative, std::string_view operation,
                   const engine::GameObject& object) {
  static constexpr KnownKey kAxes[] = {KnownKey::x, KnownKey::y, KnownKey::z};
  for (int axis = 0; axis < 3; ++axis) {
    if (const float* value = ReadNumber(table, kAxes[axis], operation, object))
      point[axis] = relative ? point[axis] + *value : *value;
  }
}

// True when "orienttopath" is present and true.
bool OrientsToPath(const TweenSettings& table) {
  const bool* orient = table.Get<bool>(KnownKey::orienttopath);
  return orient && *orient;
}

// MoveFrom's preparation of a path: the points now (a list of transforms is read at call time),
// ending where the object stands. False, with an error line, when the path is unusable.
bool PreparePathFrom(engine::GameObject& target, ArgumentTable& table, bool local) {
  const BoxedValue& value = *table.Find("path");
  std::vector<Vector3> points;
  if (const auto* given = std::get_if<std::vector<Vector3>>(&value)) {
    points = *given;
  } else if (const auto* transforms = std::get_if<std::vector<TransformHandle>>(&value)) {
    points.reserve(transforms->size());
    for (const TransformHandle& handle : *transforms) {
      const engine::Transform* node = handle.get();
      if (!node) {
        engine::Debug::LogError("  Error: MoveFrom on '" + target.name() +
                                    "': a transform of 'path' is gone; no tween is started!",
                                &target);
        return false;
      }
      points.push_back(node->position());
    }
  } else {
    engine::Debug::LogError("  Error: MoveFrom on '" + target.name() +
                                "': 'path' must be a list of Vector3 values or of transforms; no tween is started!",
                            &target);
    return false;
  }
  if (points.empty()) {
    engine::Debug::LogError("  Error: MoveFrom on '" + target.name() + "': 'path' is empty; no tween is started!",
                            &target);
    return false;
  }
  engine::Transform& transform = target.transform();
  const Vector3 standing = CurrentPosition(transform, local);
  // The movement must end where the object stands now.
  if (!(points.back() == standing)) points.push_back(standing);
  PlaceAt(transform, points.front(), local);
  table.Set("path", std::move(points));
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public operations

SliderTween::Handle SliderTween::MoveTo(engine::GameObject& target, engine::Vector3 position, float time) {
  return MoveTo(target, Set("position", position, "time", time));
}

SliderTween::Handle SliderTween::MoveTo(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  // A transform as goal is read now.
  TakeGoalFromTransform(*table, KnownKey::position);
  return LaunchKind(target, table, "move", "to");
}

SliderTween::Handle SliderTween::MoveFrom(engine::GameObject& target, engine::Vector3 position, float time) {
  return MoveFrom(target, Set("position", position, "time", time));
}

SliderTween::Handle SliderTween::MoveFrom(engine::GameObject& target, const Table& setValues) {
  const Table table = CleansetValues(setValues);
  if (!table) return {};
  const bool* localFlag = table->Get<bool>("islocal");
  const bool local = localFlag ? *localFlag : pagewheel::tween::DefaultsOf(target).isLocal;
  engine::Transform& transform = target.transform();

  if (table->Contains("path")) {
    if (!PreparePathFrom(target, *table, local)) return {};
  } else {
    const Vector3 standing = CurrentPosition(transform, local);
    Vector3 jump = standing;
    if (const BoxedValue* position = table->Find("position")) {
      if (const auto* goal = std::get_if<TransformHandle>(position); goal && goal->get()) {
        jump = goal->get()->position();
      } else if (const auto* point = std::get_if<Vector3>(position)) {
        jump = *point;
      } else {
        WarnIgnored("MoveFrom", target, "position", "a Vector3 or a transform");
      }
    } else {
      ApplyAxisKeys(*table, jump, false, "MoveFrom", target);
    }
    PlaceAt(transform, jump, local);
    table->Set("position", standing);
  }
  return LaunchKind(target, table, "move", "to");
}

SliderTween::Handle SliderTween::MoveAdd(engine::GameObject& target, engine::Vector3 amount, float time) {
  return MoveAdd(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::MoveAdd(engine::GameObject& target, const Table& setValues) {
  return CleanAndLaunch(target, setValues, "move", "add");
}

SliderTween::Handle SliderTween::MoveBy(engine::GameObject& target, engine::Vector3 amount, float time) {
  return MoveBy(target, Set("amount", amount, "time", time));
}

SliderTween::Handle SliderTween::MoveBy(engine::GameObject& target, const Table& setValues) {
  return CleanAndLaunch(target, setValues, "move", "by");
}

// ---------------------------------------------------------------------------------------------
// Generate and apply steps

void tween::TweenState::GenerateMoveToTargets(TweenRecord& r) {
  engine::Transform& transform = this->transform();
  const TweenSettings table(*tweenArguments);
  // A move to a point keeps its end points in its record.
  const Vector3 start = CurrentPosition(transform, r.isLocal);
  r.from = r.to = start;

  if (const BoxedValue* position = table.Find(KnownKey::position)) {
    if (const auto* point = std::get_if<Vector3>(position)) {
      r.to = *point;
    } else {
      // Runs its time without moving, callbacks included.
      WarnIgnored("MoveTo", gameObject(), "position", "a Vector3");
    }
  } else {
    ApplyAxisKeys(table, r.to, false, "MoveTo", gameObject());
  }

  if (OrientsToPath(table)) {
    // The look update faces world points, so a local end point is handed over in world terms.
    const engine::Transform* parent = transform.parent();
    tweenArguments->Set(KnownKey::looktarget, r.isLocal && parent ? parent->TransformPoint(r.to) : r.to);
  }
  r.time = TimeForSpeed(table, Vector3::Distance(r.from, r.to), r.time, "MoveTo", gameObject());
}

void tween::TweenState::ApplyMoveToTargets(TweenRecord& r) {
  engine::Transform& transform = this->transform();
  tween::ApplyMoveTo(r, transform);
  if (physics) {
    if (engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>()) body->MovePosition(transform.position());
  }
}

bool tween::TweenState::FacesLookTarget(LookTargetCache& look) const {
  if (look.version != TableVersion()) {
    look.version = TableVersion();
    look.faces = tweenArguments->HasSetting(KnownKey::looktarget);
  }
  return look.faces;
}

void tween::TweenState::GenerateMoveByTargets(TweenRecord& r) {
  engine::Transform& transform = this->transform();
  const TweenSettings table(*tweenArguments);
  const Vector3 start = transform.position();
  MoveByData& move = data.emplace<MoveByData>();
  move.from = move.to = move.now = move.previous = start;
  move.startAngles = transform.eulerAngles();
  const std::string_view operation = kind == tween::Kind::moveAdd ? "MoveAdd" : "MoveBy";

  const Vector3* amount = nullptr;
  if (const BoxedValue* given = table.Find("amount")) {
    amount = std::get_if<Vector3>(given);
    if (!amount) WarnIgnored(operation, gameObject(), "amount", "a Vector3");
  }
  if (amount) {
    move.to = start + *amount;
  } else {
    ApplyAxisKeys(table, move.to, true, operation, gameObject());
  }

  if (OrientsToPath(table)) {
    // Along its own axes the object ends at the displacement turned by its starting rotation.
    const Vector3 displacement = move.to - start;
    const Vector3 end = space == engine::Space::Self ? start + transform.rotation() * displacement : move.to;
    tweenArguments->Set("looktarget", end);
  }
  r.time = TimeForSpeed(table, Vector3::Distance(move.from, move.to), r.time, operation, gameObject());
}

void tween::TweenState::ApplyMoveByTargets(TweenRecord& r) {
  MoveByData* move = DataOf<MoveByData>();
  if (!move) return;
  engine::Transform& transform = this->transform();
  r.preUpdate = transform.position();
  const bool facing = FacesLookTarget(move->look);
  // While the object turns to its look target, the displacement keeps the axes it started with.
  const engine::Quaternion rotation = transform.rotation();
  if (facing) transform.SetEulerAngles(move->startAngles);

  move->now = EaseStep(r, move->from, move->to);
  PlaceBy(transform, move->now - move->previous, space);
  move->previous = move->now;

  if (facing) transform.SetRotation(rotation);
  if (physics) {
    if (engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>()) body->MovePosition(transform.position());
  }
}
