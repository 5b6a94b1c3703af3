// What a value tween keeps while it runs (value_tween.cpp): its ends are in its record, a Rect's
// fourth numbers beside it. Internal to the tween unit.
#pragma once

#include <cstdint>

namespace pagewheel::tween {

// Where the tween's current value sits under "onupdateparams" in its table, found at that table
// version; written in place there while the table has not changed. Springs and glides of a value
// keep one too.
struct UpdateParamsCache {
  int index = -1;
  std::uint64_t version = ~std::uint64_t{0};
};

// Value tweens of a number, Vector2, Vector3 or Rect.
struct ValueData {
  UpdateParamsCache params;
  // The fourth number of a Rect's ends, its height (the record holds the first three).
  float fromFourth = 0;
  float toFourth = 0;
};

}  // namespace pagewheel::tween
