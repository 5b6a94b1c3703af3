// The typed front door of springs and glides, and their table forms:
//   SliderTween::Spring(card).Position({4, 0, 0}).Stiffness(300).Damping(20).Start();
//   SliderTween::Spring(card).Value(0.0f, 1.0f).Duration(0.3f).Bounce(0.25f).OnUpdate([](float v) { ... }).Start();
//   SliderTween::Decay(card).Velocity({12, 0, 0}).Friction(3).SnapTo({{0, 0, 0}, {10, 0, 0}}).Start();
// A spring is a tween of type "spring" (method "position", "scale", "rotation", "float",
// "vector2" or "vector3"), a glide one of type "decay" (method "position"): Count, Stop, pauses,
// end reasons, handles and sequences treat them as any other tween. Included by slider_tween.h.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tween/slider_tween.h"

namespace pagewheel::tween {

// The table forms. A spring's table names its goal under "position", "scale" or "rotation" (or a
// value's "from" and "to", with "onupdate"), and may give "stiffness", "damping", "mass",
// "duration", "bounce", "velocity", "restdistance" and "restspeed". A glide's table gives
// "velocity" (a Vector3) and may give "friction" and "snapto" (a list of Vector3 points).
SliderTween::Handle SpringTo(pagewheel::engine::GameObject& target, const SliderTween::Table& setValues);
SliderTween::Handle SpringTo(pagewheel::engine::GameObject& target, SliderTween::Table&& setValues);
SliderTween::Handle DecayFrom(pagewheel::engine::GameObject& target, const SliderTween::Table& setValues);
SliderTween::Handle DecayFrom(pagewheel::engine::GameObject& target, SliderTween::Table&& setValues);
// How long a spring or glide of the table would run if it started now on the target, in seconds
// (a sequence's place for it).
float SpringLength(pagewheel::engine::GameObject& target, const ArgumentTable& table, bool glide);

namespace typed {

template <SliderTween::Handle (*Form)(GameObject&, SliderTween::Table&&), std::uint32_t Reads>
struct SpringOperation : Operation<Form, Reads, (Reads & kGlide) != 0 ? DescribedKind::decay : DescribedKind::spring> {
  static float Length(GameObject& target, const ArgumentTable& table) {
    return SpringLength(target, table, (Reads & kGlide) != 0);
  }
};

using SpringObject = SpringOperation<static_cast<SliderTween::Handle (*)(GameObject&, SliderTween::Table&&)>(&SpringTo),
                                     kSpring | kIsLocal>;
template <class T>
using SpringValue = SpringOperation<static_cast<SliderTween::Handle (*)(GameObject&, SliderTween::Table&&)>(&SpringTo),
                                    kSpring>;
using DecayPosition = SpringOperation<static_cast<SliderTween::Handle (*)(GameObject&, SliderTween::Table&&)>(&DecayFrom),
                                      kGlide | kSpring | kIsLocal>;

class SpringStart {
 public:
  explicit SpringStart(GameObject& target) : target_(&target) {}
  // Springs the object to a point, a scale (its local scale) or Euler angles (the shorter way
  // on each axis).
  Launch<SpringObject> Position(Vector3 goal) const { return Begin("position", KnownKey::position, goal); }
  Launch<SpringObject> Scale(Vector3 goal) const { return Begin("scale", KnownKey::scale, goal); }
  Launch<SpringObject> Rotation(Vector3 goal) const { return Begin("rotation", KnownKey::rotation, goal); }
  // Springs a value from one end to the other, handing each value to OnUpdate.
  Launch<SpringValue<float>, float> Value(float from, float to) const { return BeginValue("float", from, to); }
  Launch<SpringValue<Vector2>, Vector2> Value(Vector2 from, Vector2 to) const { return BeginValue("vector2", from, to); }
  Launch<SpringValue<Vector3>, Vector3> Value(Vector3 from, Vector3 to) const { return BeginValue("vector3", from, to); }

 private:
  Launch<SpringObject> Begin(const char* method, KnownKey key, Vector3 goal) const {
    SliderTween::Table table = ArgumentTable::Make(12);
    table->Set(KnownKey::method, std::string(method));
    table->Set(key, goal);
    return Launch<SpringObject>(*target_, std::move(table));
  }
  template <class T>
  Launch<SpringValue<T>, T> BeginValue(const char* method, T from, T to) const {
    SliderTween::Table table = ArgumentTable::Make(12);
    table->Set(KnownKey::method, std::string(method));
    table->Set(KnownKey::from, from);
    table->Set(KnownKey::to, to);
    return Launch<SpringValue<T>, T>(*target_, std::move(table));
  }
  GameObject* target_;
};

class DecayStart {
 public:
  explicit DecayStart(GameObject& target) : target_(&target) {}
  // Glides the object from where it stands at the speed, units per second.
  Launch<DecayPosition> Velocity(Vector3 speed) const {
    SliderTween::Table table = ArgumentTable::Make(12);
    table->Set(KnownKey::method, std::string("position"));
    table->Set("velocity", speed);
    return Launch<DecayPosition>(*target_, std::move(table));
  }

 private:
  GameObject* target_;
};

}  // namespace typed
}  // namespace pagewheel::tween

inline pagewheel::tween::typed::SpringStart SliderTween::Spring(pagewheel::engine::GameObject& target) {
  return pagewheel::tween::typed::SpringStart(target);
}
inline pagewheel::tween::typed::DecayStart SliderTween::Decay(pagewheel::engine::GameObject& target) {
  return pagewheel::tween::typed::DecayStart(target);
}
