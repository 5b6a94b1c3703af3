// The shared GUI styles, built once and never changed afterwards.
#include "hooks/editor_utilities.h"

namespace engine = pagewheel::engine;

namespace pagewheel::hooks {
namespace {

// Keeps both GUI styles in one function-local static, so the first call of either accessor builds
// the pair and later calls return references into the same object. Callers may hold those
// references until static destruction at program exit.
struct SharedStyles {
  engine::GUIStyle solidBackground;
  engine::GUIStyle solidBackgroundFix;
};

const SharedStyles& Styles() {
  // The initialiser runs once, even when threads race for the first call.
  static const SharedStyles styles = [] {
    SharedStyles built;
    built.solidBackground.margin = {.left = -4, .right = -4, .top = -2, .bottom = -2};
    built.solidBackground.normal.background = engine::Texture2D::whiteTexture();
    built.solidBackgroundFix.padding = {.left = -4, .right = -4, .top = -2, .bottom = -2};
    return built;
  }();
  return styles;
}

}  // namespace

const engine::GUIStyle& EditorUtilities::SolidBackgroundStyle() { return Styles().solidBackground; }

const engine::GUIStyle& EditorUtilities::SolidBackgroundStyleFix() {
  return Styles().solidBackgroundFix;
}

}  // namespace pagewheel::hooks
