// The easing-curve picture: one labelled cell per curve, written as a readable PNG.
#include "player/curves.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

TEST(EasingCurves, WritesOneGridWithACellForEveryCurveClerpAndPunch) {
  const auto file = std::filesystem::temp_directory_path() / "pagewheel-easing-test.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(player::WriteEasingCurves(file));
  cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  // 32 curves, clerp and punch in rows of six: six rows.
  EXPECT_EQ(cairo_image_surface_get_width(picture), 6 * 220);
  EXPECT_EQ(cairo_image_surface_get_height(picture), 56 + 6 * 176);
  cairo_surface_destroy(picture);
  std::filesystem::remove(file);
  EXPECT_FALSE(player::WriteEasingCurves("/nonexistent-directory/easing.png"));
}

}  // namespace
