// Tests for the shared GUI styles.
#include "hooks/editor_utilities.h"

#include <gtest/gtest.h>

namespace engine = pagewheel::engine;
namespace hooks = pagewheel::hooks;

namespace {

using hooks::EditorUtilities;

// Checks two shared GUI styles that mirror each other: one has the negative inset as margin and a
// white background, the other has it as padding and no background. The two constants give the
// expected offsets for both.
constexpr engine::RectOffset kNone{};
constexpr engine::RectOffset kInset{.left = -4, .right = -4, .top = -2, .bottom = -2};

TEST(EditorUtilities, SolidBackgroundStyleHasNegativeMarginsAndWhiteBackground) {
  const engine::GUIStyle& style = EditorUtilities::SolidBackgroundStyle();
  EXPECT_EQ(style.margin, kInset);
  EXPECT_EQ(style.padding, kNone);
  ASSERT_NE(style.normal.background, nullptr);
  // Compares pointers: the style must use the shared white texture, not a copy.
  EXPECT_EQ(style.normal.background, engine::Texture2D::whiteTexture());
}

TEST(EditorUtilities, SolidBackgroundStyleFixHasNegativePaddingAndNoBackground) {
  const engine::GUIStyle& style = EditorUtilities::SolidBackgroundStyleFix();
  EXPECT_EQ(style.padding, kInset);
  EXPECT_EQ(style.margin, kNone);
  EXPECT_EQ(style.normal.background, nullptr);
}

TEST(EditorUtilities, StylesAreBuiltOnce) {
  // Compares addresses, so returning an equal but newly built style would fail.
  EXPECT_EQ(&EditorUtilities::SolidBackgroundStyle(), &EditorUtilities::SolidBackgroundStyle());
  EXPECT_EQ(&EditorUtilities::SolidBackgroundStyleFix(),
            &EditorUtilities::SolidBackgroundStyleFix());
}

}  // namespace
