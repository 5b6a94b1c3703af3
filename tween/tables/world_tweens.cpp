// Each world's default settings and registry, and how the statics of SliderTween find the world
// they act on.
#include "tween/tables/world_tweens.h"

#include "platform/engine/engine.h"
#include "tween/tween_system.h"

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

namespace {
// The defaults while no world is alive: every world made afterwards starts from them.
TweenDefaults& Starting() {
  static TweenDefaults defaults;
  return defaults;
}
}  // namespace

TweenDefaults TweenSystem::StartingDefaults() { return Starting(); }

TweenDefaults& CurrentDefaults() {
  engine::World* world = engine::World::CurrentOrNull();
  return world ? TweenSystem::Of(*world).defaults() : Starting();
}

const TweenDefaults& DefaultsOf(const engine::GameObject& object) { return TweenSystem::Of(object.world()).defaults(); }

TweenRegistry& CurrentRegistry() { return RegistryOf(engine::World::Current()); }

TweenRegistry& RegistryOf(engine::World& world) { return TweenSystem::Of(world).registry(); }

engine::GameObject* ObjectInAnotherWorld(engine::ObjectHandle handle) { return engine::World::ObjectInAnyWorld(handle); }

}  // namespace pagewheel::tween
