// Two shared immediate-mode GUI styles with solid backgrounds, built once on first use.
#pragma once

#include "platform/engine/engine.h"

namespace pagewheel::hooks {

class EditorUtilities {
 public:
  EditorUtilities() = delete;

  // Margins left and right -4, top and bottom -2; the normal state's background is the engine's
  // plain white texture. Both styles are built together on the first call of either.
  static const pagewheel::engine::GUIStyle& SolidBackgroundStyle();
  // Padding left and right -4, top and bottom -2; no background.
  static const pagewheel::engine::GUIStyle& SolidBackgroundStyleFix();
};

}  // namespace pagewheel::hooks
