// What each world keeps of its own in the tween engine: its default settings and its registry of
// live tweens. SliderTween::Defaults and SliderTween::tweens reach them for the world being stepped
// (else the newest one alive), so two worlds never count, stop or see each other's tweens, and a
// default set in one never changes another. The engine itself reads a tween's own world.
#pragma once

#include <cstddef>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "tween/tables/argument_table.h"
#include "tween/easing.h"
#include "tween/core/end_reason.h"

namespace pagewheel::engine {
class World;
class GameObject;
}  // namespace pagewheel::engine

namespace pagewheel::tween {

// The default settings of one world; changes affect tweens created afterwards.
struct TweenDefaults {
  float time = 1.0f;
  float delay = 0.0f;
  LoopType loopType = LoopType::none;
  EaseType easeType = EaseType::easeOutExpo;
  float lookSpeed = 3.0f;
  bool isLocal = false;
  pagewheel::engine::Space space = pagewheel::engine::Space::Self;
  bool orientToPath = false;
  float updateTimePercentage = 0.05f;
  float updateTime = 0.05f;
  float lookAhead = 0.05f;
  bool useRealTime = false;
  pagewheel::engine::Vector3 up = pagewheel::engine::Vector3(0, 1, 0);
  // When true, a launch logs one warning for each key of its table that no tween reads.
  bool strictTables = false;
};

// The defaults of the world being stepped, else of the newest world alive; with no world alive,
// the defaults every world starts with (so settings made before the first world reach it).
TweenDefaults& CurrentDefaults();
// The defaults of the object's world.
const TweenDefaults& DefaultsOf(const pagewheel::engine::GameObject& object);
// The registry of the world being stepped, else of the newest world alive (made when none is).
TweenRegistry& CurrentRegistry();
TweenRegistry& RegistryOf(pagewheel::engine::World& world);
// The handle's object in a live world other than the current one, or null.
pagewheel::engine::GameObject* ObjectInAnotherWorld(pagewheel::engine::ObjectHandle handle);
// The handle's object in whichever live world holds it (the current one first), or null.
inline pagewheel::engine::GameObject* ObjectInAnyWorld(pagewheel::engine::ObjectHandle handle) {
  if (pagewheel::engine::GameObject* current = handle.get()) return current;
  return ObjectInAnotherWorld(handle);
}

// One default setting, read and written as a plain static would be
// (SliderTween::Defaults::time = 2; float t = SliderTween::Defaults::time;).
template <class T, T TweenDefaults::*Member>
class DefaultSetting {
 public:
  DefaultSetting() = default;
  DefaultSetting(const DefaultSetting&) = delete;
  DefaultSetting& operator=(const DefaultSetting& other) { return *this = other.get(); }
  DefaultSetting& operator=(const T& value) {
    CurrentDefaults().*Member = value;
    return *this;
  }
  operator T() const { return get(); }
  T get() const { return CurrentDefaults().*Member; }
};

// SliderTween::tweens: the current world's registry, with the registry's own interface.
class WorldTweens {
 public:
  using Table = TweenRegistry::Table;
  using const_iterator = TweenRegistry::const_iterator;

  WorldTweens() = default;
  WorldTweens(const WorldTweens&) = delete;
  WorldTweens& operator=(const WorldTweens&) = delete;

  // The registry these calls reach now.
  TweenRegistry& registry() const { return CurrentRegistry(); }

  const_iterator begin() const { return registry().begin(); }
  const_iterator end() const { return registry().end(); }
  std::size_t size() const { return registry().size(); }
  bool empty() const { return registry().empty(); }
  const Table& front() const { return registry().front(); }
  const Table& at(std::size_t index) const { return registry().at(index); }
  bool Holds(const ArgumentTable* table) const { return registry().Holds(table); }
  void PushFront(const Table& table) const { registry().PushFront(table); }
  Table Claim(pagewheel::engine::ObjectHandle target) const { return registry().Claim(target); }
  bool Remove(const ArgumentTable* table) const { return registry().Remove(table); }
  bool RemoveOwn(const ArgumentTable* table) const { return registry().RemoveOwn(table); }
  void clear() const { registry().clear(); }
  [[nodiscard]] EndSubscription AddEndListener(EndListener listener) const {
    return registry().AddEndListener(std::move(listener));
  }
  const EndListeners& endListeners() const { return registry().endListeners(); }
  std::vector<pagewheel::engine::ObjectHandle> Targets() const { return registry().Targets(); }
};

}  // namespace pagewheel::tween
