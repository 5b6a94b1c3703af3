// The component that starts the ads service when its scene starts.
#pragma once

#include "platform/engine/engine.h"

namespace pagewheel::hooks {

class AdsStartup : public pagewheel::engine::Behaviour {
 public:
  // No fields: nothing to fill in from scene data.
  template <class V>
  void VisitFields(V&) {}

 protected:
  // Initialises the shared ads service, once, when the component starts.
  void Start() override;
};

}  // namespace pagewheel::hooks
