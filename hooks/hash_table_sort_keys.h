// An empty component the scene data places; it holds no fields and does nothing.
#pragma once

#include "platform/engine/engine.h"

namespace pagewheel::hooks {

class HashTableSortKeysfromValues : public pagewheel::engine::Behaviour {
 public:
  template <class V>
  void VisitFields(V&) {}

 protected:
  void Start() override {}
  void Update() override {}
};

}  // namespace pagewheel::hooks
