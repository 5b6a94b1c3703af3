// The renderer: what the camera sees lands on the expected pixels, UI draws over the world in
// screen space, pictures and text show, and hidden things do not.
#include "player/renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/player/screen_fixture.h"

namespace engine = pagewheel::engine;

namespace {

using namespace screen_fixture;

// Compares colours channel by channel, leaving about 5 steps of 255 for rounding on the way to a
// pixel and back. Alpha is not compared.
bool Near(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

class RendererTest : public ScreenTest {
 protected:
  // Renders the world afresh and reads one pixel, counted from the lower left corner. Further
  // PixelAt calls read that same picture, so a test must call Draw again after changing anything.
  engine::Color Draw(int x, int y) {
    renderer.Render(world);
    return renderer.PixelAt(x, y);
  }

  player::Renderer renderer{kWidth, kHeight};
};

TEST_F(RendererTest, WorldSpritesLandWhereTheCameraSeesThem) {
  // The view spans 20 units over 200 pixels, 10 pixels to a unit, so this sprite covers 140 to 160
  // across and 40 to 60 up. The check at height 62 sits just above its edge.
  Sprite({5, 0, 0}, {2, 2}, kRed);
  // x = 5 of a view from -10 to 10 is three quarters across.
  EXPECT_TRUE(Near(Draw(150, 50), kRed));
  EXPECT_TRUE(Near(renderer.PixelAt(100, 50), kBackground));
  EXPECT_TRUE(Near(renderer.PixelAt(150, 62), kBackground));
}

TEST_F(RendererTest, NearerAndHigherOrderedSpritesDrawOnTop) {
  Sprite({0, 0, 5}, {4, 4}, kRed);
  Sprite({0, 0, 0}, {4, 4}, kGreen);
  EXPECT_TRUE(Near(Draw(100, 50), kGreen));
  // Blue is the farthest of the three, so it can only win by its sorting order, which counts
  // before depth.
  Sprite({0, 0, 9}, {4, 4}, kBlue).sortingOrder = 1;
  EXPECT_TRUE(Near(Draw(100, 50), kBlue));
}

TEST_F(RendererTest, TurnedAndScaledSpritesFollowTheirTransform) {
  engine::SpriteRenderer& bar = Sprite({0, 0, 0}, {8, 1}, kRed);
  bar.transform().SetEulerAngles({0, 0, 90});
  // Turned a quarter, the 8-unit bar stands upright: 40 pixels above the centre it is still red.
  EXPECT_TRUE(Near(Draw(100, 85), kRed));
  // The point is 3 units right of the centre, inside the bar as it lay before the turn.
  EXPECT_TRUE(Near(renderer.PixelAt(130, 50), kBackground));
  // The scale works along the bar's own length, before the turn. It now reaches 2 units or 20
  // pixels from the centre, up to height 70, so the point at 85 is bare; a scale along the
  // screen's x would only have made it thinner.
  bar.transform().SetLocalScale({0.5f, 1, 1});
  EXPECT_TRUE(Near(Draw(100, 85), kBackground));
}

TEST_F(RendererTest, PerspectiveCamerasDrawOnlyWhatIsInFront) {
  camera->orthographic = false;
  Sprite({0, 0, 0}, {2, 2}, kRed);
  EXPECT_TRUE(Near(Draw(100, 50), kRed));
  // This sprite is behind the camera and big enough to cover the view if its points were projected
  // all the same.
  Sprite({0, 0, -30}, {50, 50}, kGreen);
  EXPECT_TRUE(Near(Draw(100, 50), kRed));
}

TEST_F(RendererTest, UiDrawsInScreenSpaceOverTheWorld) {
  Sprite({0, 0, 0}, {20, 10}, kRed);
  Element({10, 80, 20, 10}).AddComponent<engine::Image>().color = kBlue;
  EXPECT_TRUE(Near(Draw(20, 85), kBlue));
  EXPECT_TRUE(Near(renderer.PixelAt(40, 85), kRed));
}

// A clipping element shows its children (and theirs) inside its rectangle only; a disabled one
// clips nothing, and what is drawn after it is not clipped.
TEST_F(RendererTest, ClipRectsShowTheirChildrenOnlyInsideThem) {
  engine::GameObject& viewport = Element({50, 0, 100, 100});
  auto& clip = viewport.AddComponent<engine::ClipRect>();
  engine::GameObject& page = Element({0, 20, 200, 60});
  // Passing true keeps the element where it was on screen, so the rectangles here can still be
  // read as screen pixels after parenting.
  page.transform().SetParent(&viewport.transform(), true);
  page.AddComponent<engine::Image>().color = kBlue;
  engine::GameObject& inner = Element({0, 40, 200, 20});
  inner.transform().SetParent(&page.transform(), true);
  inner.AddComponent<engine::Image>().color = kGreen;
  // Drawn after the viewport's children and not one of them, so the clip must have ended by then:
  // the pixel at 20, 95 is left of the viewport and still red.
  Element({0, 90, 200, 10}).AddComponent<engine::Image>().color = kRed;
  EXPECT_TRUE(Near(Draw(100, 30), kBlue));
  EXPECT_TRUE(Near(renderer.PixelAt(100, 50), kGreen));
  EXPECT_TRUE(Near(renderer.PixelAt(20, 30), kBackground));
  EXPECT_TRUE(Near(renderer.PixelAt(180, 50), kBackground));
  EXPECT_TRUE(Near(renderer.PixelAt(20, 95), kRed));
  clip.SetEnabled(false);
  EXPECT_TRUE(Near(Draw(20, 30), kBlue));
  EXPECT_TRUE(Near(renderer.PixelAt(180, 50), kGreen));
}

// Covers three ways to hide: an inactive object, a disabled image on an active one, and a disabled
// sprite in the world.
TEST_F(RendererTest, HiddenThingsAreNotDrawn) {
  engine::GameObject& inactive = Element({0, 0, 50, 50});
  inactive.AddComponent<engine::Image>().color = kBlue;
  inactive.SetActive(false);
  auto& disabled = Element({50, 0, 50, 50}).AddComponent<engine::Image>();
  disabled.color = kBlue;
  disabled.SetEnabled(false);
  Sprite({5, 0, 0}, {2, 2}, kRed).SetEnabled(false);
  EXPECT_TRUE(Near(Draw(25, 25), kBackground));
  EXPECT_TRUE(Near(renderer.PixelAt(75, 25), kBackground));
  EXPECT_TRUE(Near(renderer.PixelAt(150, 50), kBackground));
}

TEST_F(RendererTest, PicturesFillTheirRectangleTopRowFirstAndTakeTheTint) {
  auto texture = std::make_shared<engine::Texture2D>();
  texture->width = 2;
  texture->height = 2;
  // Top row red, blue; bottom row white, white.
  texture->pixels = {0xFFFF0000u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture;
  auto& image = Element({0, 0, 100, 100}).AddComponent<engine::Image>();
  image.sprite = sprite;
  EXPECT_TRUE(Near(Draw(10, 90), kRed));
  EXPECT_TRUE(Near(renderer.PixelAt(90, 90), kBlue));
  EXPECT_TRUE(Near(renderer.PixelAt(50, 10), engine::Color::white()));
  // The tint multiplies the picture: white turns green, while red shares no channel with green and
  // goes as dark as the background.
  image.color = kGreen;
  EXPECT_TRUE(Near(Draw(50, 10), kGreen));
  EXPECT_TRUE(Near(renderer.PixelAt(10, 90), kBackground));
}

// The second renderer is handed only the list and never sees the world, so the list must hold all
// it needs for a picture, a text and a world sprite. Every pixel is compared.
TEST_F(RendererTest, AListMadeElsewhereDrawsAsTheWorldItCameFrom) {
  auto texture = std::make_shared<engine::Texture2D>();
  texture->width = texture->height = 2;
  texture->pixels = {0xFFFF0000u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF00FF00u};
  auto picture = std::make_shared<engine::Sprite>();
  picture->texture = texture;
  Element({20, 20, 60, 60}).AddComponent<engine::Image>().sprite = picture;
  auto& label = Element({100, 20, 80, 40}).AddComponent<engine::Text>();
  label.text = "7";
  label.fontSize = 30;
  Sprite({5, 0, 0}, {2, 2}, kRed);
  renderer.Render(world);
  player::DisplayList list;
  player::BuildDisplayList(world, kWidth, kHeight, {}, list);
  player::Renderer other(kWidth, kHeight);
  other.Draw(list);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_TRUE(Near(other.PixelAt(x, y), renderer.PixelAt(x, y))) << x << ", " << y;
}

TEST_F(RendererTest, TextLabelsPutInkInsideTheirBox) {
  auto& text = Element({20, 20, 160, 60}).AddComponent<engine::Text>();
  text.text = "Wide";
  text.fontSize = 40;
  text.color = engine::Color::white();
  renderer.Render(world);
  int inside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool ink = renderer.PixelAt(x, y).r > 0.5f;
      const bool inBox = x >= 20 && x < 180 && y >= 20 && y < 80;
      (inBox ? inside : outside) += ink ? 1 : 0;
    }
  // A loose lower bound out of the box's 9600 pixels, so the font's exact shapes do not matter,
  // while a single bright pixel outside the box fails.
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, ScrollbarHandleFollowsTheValue) {
  engine::GameObject& bar = Element({0, 0, 200, 20});
  bar.AddComponent<engine::Image>().color = kBlue;
  auto& scrollbar = bar.AddComponent<engine::Scrollbar>();
  // A quarter of the 200 pixel bar makes a 50 pixel handle: 0 to 50 at value 0, 150 to 200 at
  // value 1. The test looks at the middle of each, 25 and 175, and tells the light handle from the
  // blue bar by its green.
  scrollbar.size = 0.25f;
  scrollbar.SetValueWithoutNotify(0);
  EXPECT_GT(Draw(25, 10).g, 0.8f);
  EXPECT_TRUE(Near(renderer.PixelAt(175, 10), kBlue));
  scrollbar.SetValueWithoutNotify(1);
  EXPECT_TRUE(Near(Draw(25, 10), kBlue));
  EXPECT_GT(renderer.PixelAt(175, 10).g, 0.8f);
}

}  // namespace

namespace {

TEST_F(RendererTest, DegenerateSizesDrawNothingAndSpoilNoLaterFrame) {
  auto picture = std::make_shared<engine::Sprite>();
  picture->texture = std::make_shared<engine::Texture2D>();
  picture->texture->width = 1;
  picture->texture->height = 1;
  picture->texture->pixels = {0xFFFFFFFFu};
  // Pictures and texts squeezed to nothing, in the world and in the UI, and sizes no float holds.
  Sprite({0, 0, 0}, {0, 3}, kRed).sprite = picture;
  // 3e38 still fits a float, but at 10 pixels to a unit the size on screen does not.
  Sprite({0, 0, 0}, {3e38f, 3e38f}, kBlue).sprite = picture;
  Element({0, 0, 0, 40}).AddComponent<engine::Image>().sprite = picture;
  engine::GameObject& squeezedText = Element({0, 0, 40, 0});
  squeezedText.AddComponent<engine::Text>().text.assign(1, 'x');
  Element({100, 0, 0, 0}).AddComponent<engine::Image>().sprite = picture;
  renderer.Render(world);
  // A plain element drawn afterwards, and on the next frame, still shows.
  Element({150, 80, 20, 10}).AddComponent<engine::Image>().color = kGreen;
  // The first draw shows that the bad sizes did not disturb what follows them in the same frame,
  // and the second that they left nothing behind for the next.
  EXPECT_TRUE(Near(Draw(160, 85), kGreen));
  EXPECT_TRUE(Near(Draw(160, 85), kGreen));
}

}  // namespace
