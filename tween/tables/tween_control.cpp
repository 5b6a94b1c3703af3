// Pausing, resuming, stopping and counting tweens: on one object (optionally with its
// descendants), by type text, by name, or all of them through the registry.
#include <cctype>

#include "tween/slider_tween.h"
#include "tween/core/tween_state.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Whether type followed by method begins with the given text, letter case ignored.
bool MatchesTypeText(std::string_view tweenType, std::string_view tweenMethod, std::string_view given) {
  if (given.size() > tweenType.size() + tweenMethod.size()) return false;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const char c = i < tweenType.size() ? tweenType[i] : tweenMethod[i - tweenType.size()];
    if (Lower(c) != Lower(given[i])) return false;
  }
  return true;
}

// The tween components of an object in attach order, gathered first: stopping and pausing call
// into components while the walk goes on.
std::vector<engine::ComponentHandle> TweensOn(const engine::GameObject& target) {
  std::vector<engine::ComponentHandle> found;
  for (engine::Component* component : target.components())
    if (dynamic_cast<SliderTween*>(component)) found.push_back(component->handle());
  return found;
}

// A call naming an object acts in the object's world, whichever world is current: its tweens'
// callbacks reach that world's objects.
template <class Visit>
void ForEachTween(const engine::GameObject& target, Visit visit) {
  engine::World& world = target.world();
  const engine::World::Scope current(world);
  for (engine::ComponentHandle handle : TweensOn(target))
    if (auto* tween = static_cast<SliderTween*>(world.component(handle))) visit(*tween);
}

template <class Visit>
void ForEachChild(const engine::GameObject& target, Visit visit) {
  engine::World& world = target.world();
  std::vector<engine::ObjectHandle> children;
  for (engine::Transform* child : target.transform().children()) children.push_back(child->gameObject().handle());
  for (engine::ObjectHandle child : children)
    if (engine::GameObject* object = world.object(child)) visit(*object);
}

// The objects of the current world's live tweens, front to back (calls without an object act on
// the world being stepped, else the newest one alive).
template <class Visit>
void ForEachTarget(Visit visit) {
  engine::World& world = engine::World::Current();
  for (engine::ObjectHandle target : tween::RegistryOf(world).Targets())
    if (engine::GameObject* object = world.object(target)) visit(*object);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pause and resume

void SliderTween::Pause(engine::GameObject& target) {
  ForEachTween(target, [](SliderTween& tween) { tween.PauseTween(); });
}

void SliderTween::Pause(engine::GameObject& target, bool includechildren) {
  Pause(target);
  if (includechildren) ForEachChild(target, [](engine::GameObject& child) { Pause(child, true); });
}

void SliderTween::Pause(engine::GameObject& target, std::string_view type) {
  ForEachTween(target, [&](SliderTween& tween) {
    if (MatchesTypeText(tween.type, tween.method, type)) tween.PauseTween();
  });
}

void SliderTween::Pause(engine::GameObject& target, std::string_view type, bool includechildren) {
  Pause(target, type);
  if (includechildren) ForEachChild(target, [&](engine::GameObject& child) { Pause(child, type, true); });
}

void SliderTween::Pause() {
  ForEachTarget([&](engine::GameObject& object) { Pause(object); });
}

void SliderTween::Pause(std::string_view type) {
  ForEachTarget([&](engine::GameObject& object) { Pause(object, type); });
}

void SliderTween::Resume(engine::GameObject& target) {
  ForEachTween(target, [](SliderTween& tween) { tween.SetEnabled(true); });
}

void SliderTween::Resume(engine::GameObject& target, bool includechildren) {
  Resume(target);
  if (includechildren) ForEachChild(target, [](engine::GameObject& child) { Resume(child, true); });
}

void SliderTween::Resume(engine::GameObject& target, std::string_view type) {
  ForEachTween(target, [&](SliderTween& tween) {
    if (MatchesTypeText(tween.type, tween.method, type)) tween.SetEnabled(true);
  });
}

void SliderTween::Resume(engine::GameObject& target, std::string_view type, bool includechildren) {
  Resume(target, type);
  if (includechildren) ForEachChild(target, [&](engine::GameObject& child) { Resume(child, type, true); });
}

void SliderTween::Resume() {
  ForEachTarget([&](engine::GameObject& object) { Resume(object); });
}

void SliderTween::Resume(std::string_view type) {
  ForEachTarget([&](engine::GameObject& object) { Resume(object, type); });
}

// ---------------------------------------------------------------------------------------------
// Stop

void SliderTween::Stop(engine::GameObject& target) {
  ForEachTween(target, [](SliderTween& tween) { tween.Dispose(EndReason::stoppedByObject); });
}

void SliderTween::Stop(engine::GameObject& target, bool includechildren) {
  Stop(target);
  if (includechildren) ForEachChild(target, [](engine::GameObject& child) { Stop(child, true); });
}

void SliderTween::Stop(engine::GameObject& target, std::string_view type) {
  ForEachTween(target, [&](SliderTween& tween) {
    if (MatchesTypeText(tween.type, tween.method, type)) tween.Dispose(EndReason::stoppedByKind);
  });
}

void SliderTween::Stop(engine::GameObject& target, std::string_view type, bool includechildren) {
  Stop(target, type);
  if (includechildren) ForEachChild(target, [&](engine::GameObject& child) { Stop(child, type, true); });
}

void SliderTween::StopByName(engine::GameObject& target, std::string_view name) {
  ForEachTween(target, [&](SliderTween& tween) {
    const tween::TweenState* state = tween.State();
    if (state && state->name == name && (state->named || !name.empty())) tween.Dispose(EndReason::stoppedByName);
  });
}

void SliderTween::StopByName(engine::GameObject& target, std::string_view name, bool includechildren) {
  StopByName(target, name);
  if (includechildren) ForEachChild(target, [&](engine::GameObject& child) { StopByName(child, name, true); });
}

void SliderTween::Stop() {
  ForEachTarget([](engine::GameObject& object) {
    ForEachTween(object, [](SliderTween& tween) { tween.Dispose(EndReason::stoppedAll); });
  });
  // Also drops the tables of tweens destroyed without disposing of themselves (and ends any tween
  // whose table no longer names its object: its table is taken away).
  tween::CurrentRegistry().clear();
}

void SliderTween::Stop(std::string_view type) {
  ForEachTarget([&](engine::GameObject& object) { Stop(object, type); });
}

void SliderTween::StopByName(std::string_view name) {
  ForEachTarget([&](engine::GameObject& object) { StopByName(object, name); });
}

// ---------------------------------------------------------------------------------------------
// Count

int SliderTween::Count() { return static_cast<int>(tween::CurrentRegistry().size()); }

int SliderTween::Count(std::string_view type) {
  int count = 0;
  for (const Table& table : tween::CurrentRegistry()) {
    // Read as the tween reads them: a described table stays unwritten.
    const auto* tweenType = table->SettingAs<std::string>(tween::KnownKey::type);
    const auto* tweenMethod = table->SettingAs<std::string>(tween::KnownKey::method);
    if (MatchesTypeText(tweenType ? *tweenType : std::string_view{}, tweenMethod ? *tweenMethod : std::string_view{},
                        type))
      ++count;
  }
  return count;
}

int SliderTween::Count(engine::GameObject& target) {
  int count = 0;
  ForEachTween(target, [&](SliderTween& tween) {
    if (!tween.destroyRequested()) ++count;
  });
  return count;
}

int SliderTween::Count(engine::GameObject& target, std::string_view type) {
  int count = 0;
  ForEachTween(target, [&](SliderTween& tween) {
    if (!tween.destroyRequested() && MatchesTypeText(tween.type, tween.method, type)) ++count;
  });
  return count;
}
