// The easing-curve picture: a grid of labelled cells, each curve drawn where its values put it.
#include "player/curves.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

namespace {

// The red of the curves, at a point of the picture.
bool CurveAt(cairo_surface_t* picture, int x, int y) {
  const auto* row = cairo_image_surface_get_data(picture) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(picture);
  const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
  return r > 180 && g < 140 && b < 110;
}

TEST(EasingCurves, EveryCurveClerpAndPunchHasItsCellAndCurvesStandWhereTheirValuesAre) {
  const auto file = std::filesystem::temp_directory_path() / ("pagewheel-easing-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(file);
  ASSERT_TRUE(player::WriteEasingCurves(file));
  cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  // 32 curves, clerp and punch, six to a row of 220-pixel cells: six rows of 176 under the title.
  EXPECT_EQ(cairo_image_surface_get_width(picture), 6 * 220);
  EXPECT_EQ(cairo_image_surface_get_height(picture), 56 + 6 * 176);
  // linear is cell 21 (row 3, column 3); its plot spans 192 x 118 pixels for values -0.5 to 1.5,
  // so its middle (0.5 at 0.5) is at the centre of the plot, and 1 at the right end is a quarter down.
  const int left = 3 * 220 + 14, top = 56 + 3 * 176 + 44;
  EXPECT_TRUE(CurveAt(picture, left + 96, top + 59));
  EXPECT_TRUE(CurveAt(picture, left + 191, top + 30));
  EXPECT_FALSE(CurveAt(picture, left + 96, top + 30));
  cairo_surface_destroy(picture);
  std::filesystem::remove(file);
  EXPECT_FALSE(player::WriteEasingCurves("/nonexistent-directory/easing.png"));
}

}  // namespace
