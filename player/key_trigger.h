// A scene helper of the player: raises an event when a given character is typed, so a scene can
// bind keys to any operation by name (the slider reads keys itself only under its keyboard control).
#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace player {

class KeyTrigger : public pagewheel::engine::Behaviour {
 public:
  // The character that raises onTyped; letter case counts.
  std::string key;
  pagewheel::engine::Action onTyped;

  template <class V>
  void VisitFields(V& visit) {
    visit("key", key);
    visit("onTyped", onTyped);
  }

 protected:
  // At most once per frame, however often the key was typed in it.
  void Update() override {
    if (key.empty()) return;
    for (char typed : pagewheel::engine::Input::inputString()) {
      if (std::string(1, typed) == key) {
        onTyped.Invoke();
        return;
      }
    }
  }
};

}  // namespace player
