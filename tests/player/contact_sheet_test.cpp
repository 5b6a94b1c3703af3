// Contact sheets: every frame on a sheet, and a run too long for one sheet goes on in more sheets,
// none of them past the largest picture cairo makes.
#include "player/contact_sheet.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include "player/renderer.h"
#include "tests/player/player_test_support.h"

namespace engine = pagewheel::engine;

namespace {

using namespace player_test;

struct Size {
  int width = 0, height = 0;
};

Size PngSize(const fs::path& file) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  Size size;
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
    size = {cairo_image_surface_get_width(png), cairo_image_surface_get_height(png)};
  cairo_surface_destroy(png);
  return size;
}

class ContactSheetTest : public ::testing::Test {
 protected:
  ContactSheetTest() {
    world.screenWidth = 200;
    world.screenHeight = 100;
    world.CreateGameObject("Camera").AddComponent<engine::Camera>();
    renderer.Render(world);
  }
  ~ContactSheetTest() override { fs::remove_all(dir); }

  engine::World world;
  player::Renderer renderer{200, 100};
  fs::path dir = TempDir("sheet-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(ContactSheetTest, HoldsEveryFrame) {
  player::ContactSheet sheet(dir / "contact-sheet.png", {}, 100, 2);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(sheet.Add(renderer, "frame " + std::to_string(i)));
  ASSERT_TRUE(sheet.Finish()) << sheet.error();
  ASSERT_EQ(sheet.files(), std::vector<fs::path>{dir / "contact-sheet.png"});
  // Two columns of 100-pixel thumbnails and two rows, with captions.
  const Size size = PngSize(dir / "contact-sheet.png");
  EXPECT_GT(size.width, 200);
  EXPECT_LT(size.width, 260);
  EXPECT_GT(size.height, 100);
}

// Thumbnails 16 pixels wide, one a row: far more of them than rows fit under cairo's limit.
TEST_F(ContactSheetTest, ALongRunGoesOnInMoreSheetsEachWithinThePictureLimit) {
  player::ContactSheet sheet(dir / "contact-sheet.png", {}, 16, 1);
  const int perSheet = player::ContactSheet::RowsPerSheet(8);
  const int frames = 2 * perSheet + 10;
  for (int i = 0; i < frames; ++i) ASSERT_TRUE(sheet.Add(renderer, std::to_string(i))) << sheet.error();
  ASSERT_TRUE(sheet.Finish()) << sheet.error();
  EXPECT_EQ(sheet.count(), frames);
  ASSERT_EQ(sheet.files(), (std::vector<fs::path>{dir / "contact-sheet.png", dir / "contact-sheet-2.png",
                                                  dir / "contact-sheet-3.png"}));
  const Size full = PngSize(sheet.files()[0]), last = PngSize(sheet.files()[2]);
  EXPECT_EQ(PngSize(sheet.files()[1]).height, full.height);
  EXPECT_LE(full.height, player::ContactSheet::kLargestSide);
  EXPECT_GT(full.height, player::ContactSheet::kLargestSide * 9 / 10);  // a full sheet is nearly as tall as allowed
  // The last sheet holds the ten left over.
  EXPECT_NEAR(static_cast<double>(last.height) / full.height, 10.0 / perSheet, 0.01);
}

TEST_F(ContactSheetTest, ASheetThatCannotBeWrittenSaysWhere) {
  const fs::path file = dir / "missing" / "contact-sheet.png";
  player::ContactSheet sheet(file, {}, 100, 2);
  ASSERT_TRUE(sheet.Add(renderer, "frame 0"));
  EXPECT_FALSE(sheet.Finish());
  EXPECT_NE(sheet.error().find((dir / "missing").string() + ": No such file or directory"), std::string::npos)
      << sheet.error();
  EXPECT_TRUE(sheet.files().empty());

  player::ContactSheet empty(dir / "empty.png");
  EXPECT_FALSE(empty.Finish());
}

}  // namespace
