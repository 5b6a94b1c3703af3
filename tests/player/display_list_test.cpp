// The display list: what a frame shows, in drawing order, with transforms that put each box on the
// screen pixels the camera or the canvas says; pictures listed once; the pointer overlay on top.
#include "player/display_list.h"

#include <gtest/gtest.h>

#include "tests/player/screen_fixture.h"

namespace {

using namespace screen_fixture;
using player::DrawKind;

// Where a command's local point lands in pixels (origin upper left).
engine::Vector2 Pixel(const player::DrawCommand& c, double x, double y) {
  // The command's scale is applied to the local point before the transform. With scale 0.01, a
  // local x of 200 enters the matrix as 2.
  const player::Affine& m = c.transform;
  x *= c.scale;
  y *= c.scale;
  return {static_cast<float>(m.xx * x + m.xy * y + m.x0), static_cast<float>(m.yx * x + m.yy * y + m.y0)};
}

void ExpectNear(engine::Vector2 actual, engine::Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The list is a member that Build refills and Kinds reads, so a test has to call Build before it
// looks at kinds or commands.
class DisplayListTest : public ScreenTest {
 protected:
  const player::DisplayList& Build(player::PointerOverlay overlay = {}) {
    player::BuildDisplayList(world, kWidth, kHeight, overlay, list);
    return list;
  }
  std::vector<DrawKind> Kinds() const {
    std::vector<DrawKind> kinds;
    for (const player::DrawCommand& c : list.commands) kinds.push_back(c.kind);
    return kinds;
  }
  player::DisplayList list;
};

// The background Fill comes first in the list, so the sprite is command 1. Its left edge is at
// world x 5 - 1 = 4, which is 100 + 4 * 10 = 140 pixels; its bottom edge is at world y 2 - 2 = 0,
// which is pixel row 50.
TEST_F(DisplayListTest, ASpriteIsARectangleWhereTheCameraSeesIt) {
  Sprite({5, 2, 0}, {2, 4}, kRed);
  Build();
  ASSERT_EQ(Kinds(), (std::vector<DrawKind>{DrawKind::Fill, DrawKind::Rectangle}));
  const player::DrawCommand& sprite = list.commands[1];
  // 10 pixels per world unit, the origin in the middle, y downwards on the screen.
  ExpectNear(Pixel(sprite, sprite.box.x, sprite.box.y), {140, 50});
  // Local y grows upwards, so the far corner of the box is the upper right one: world (6, 4) lands
  // at 100 + 60 = 160 and 50 - 40 = 10.
  ExpectNear(Pixel(sprite, sprite.box.x + sprite.box.width, sprite.box.y + sprite.box.height), {160, 10});
  EXPECT_EQ(sprite.color.r, 1);
  EXPECT_EQ(sprite.color.g, 0);
}

// The expected order shows that drawing goes by element, not by kind: the first element's label
// comes before the second element's picture, so a later element can cover an earlier one's text.
TEST_F(DisplayListTest, UiFollowsTheWorldElementByElementWithEachPictureListedOnce) {
  auto texture = std::make_shared<engine::Texture2D>();
  texture->width = texture->height = 1;
  texture->pixels = {0xFFFFFFFFu};
  auto picture = std::make_shared<engine::Sprite>();
  picture->texture = texture;
  Sprite({0, 0, 0}, {1, 1}, kRed);
  engine::GameObject& first = Element({10, 20, 30, 10});
  first.AddComponent<engine::Image>().sprite = picture;
  auto& label = first.AddComponent<engine::Text>();
  label.text = "Page 1";
  label.fontSize = 12;
  Element({50, 20, 30, 10}).AddComponent<engine::Image>().sprite = picture;
  Build();
  ASSERT_EQ(Kinds(), (std::vector<DrawKind>{DrawKind::Fill, DrawKind::Rectangle, DrawKind::Picture, DrawKind::Text,
                                            DrawKind::Picture}));
  // Both images share one Sprite, so the list holds one picture and both commands refer to it by
  // index 0.
  ASSERT_EQ(list.pictures.size(), 1u);
  EXPECT_EQ(list.commands[2].picture, 0);
  EXPECT_EQ(list.commands[4].picture, 0);
  const player::DrawCommand& text = list.commands[3];
  EXPECT_EQ(text.text, "Page 1");
  EXPECT_TRUE(text.wrap);
  // The label's box is its element's: from (10, 20) up to (40, 30) on the screen, origin lower left.
  ExpectNear(Pixel(text, text.box.x, text.box.y + text.box.height), {10, kHeight - 30});
  // The box is 10 high and its base is 20 above the bottom of the screen, so with the origin at
  // the upper left its lower edge is at kHeight - 20 and its upper edge at kHeight - 30.
  ExpectNear(Pixel(text, text.box.x + text.box.width, text.box.y), {40, kHeight - 20});
}

// The text takes the 4 x 2 unit box of the sprite on the same object. At scale 0.01 that box is
// 400 x 200 in local units, and at 10 pixels per unit it covers 40 x 20 pixels, from (80, 60) to
// (120, 40).
TEST_F(DisplayListTest, WorldTextIsLaidOutInHundredthsOfAUnitInItsSpritesBox) {
  engine::SpriteRenderer& card = Sprite({0, 0, 0}, {4, 2}, kBlue);
  auto& text = card.gameObject().AddComponent<engine::Text>();
  text.text = "7";
  text.fontSize = 50;
  Build();
  ASSERT_EQ(Kinds(), (std::vector<DrawKind>{DrawKind::Fill, DrawKind::Rectangle, DrawKind::Text}));
  const player::DrawCommand& label = list.commands[2];
  EXPECT_EQ(label.scale, 0.01);
  ExpectNear(Pixel(label, label.box.x, label.box.y), {80, 60});
  ExpectNear(Pixel(label, label.box.x + label.box.width, label.box.y + label.box.height), {120, 40});
}

// Each object here is left out for a different reason: a disabled renderer, a zero x scale that
// leaves no width, a colour with alpha 0, and an inactive object whose image is itself enabled.
// Only the background remains.
TEST_F(DisplayListTest, NothingHiddenFlatOrTransparentIsListed) {
  Sprite({0, 0, 0}, {2, 2}, kRed).SetEnabled(false);
  Sprite({0, 0, 0}, {2, 2}, kRed).transform().SetLocalScale({0, 1, 1});
  Sprite({0, 0, 0}, {2, 2}, {1, 0, 0, 0});
  engine::GameObject& inactive = Element({0, 0, 50, 50});
  inactive.AddComponent<engine::Image>();
  inactive.SetActive(false);
  Build();
  EXPECT_EQ(Kinds(), (std::vector<DrawKind>{DrawKind::Fill}));
}

// A ClipRect's clip holds its element and everything under it, and ends before what follows.
TEST_F(DisplayListTest, AClipRectBracketsItsElementAndEverythingUnderIt) {
  engine::GameObject& viewport = Element({50, 0, 100, 100});
  viewport.AddComponent<engine::Image>();
  viewport.AddComponent<engine::ClipRect>();
  // The page is 200 wide under a viewport 100 wide, so it reaches past both sides and needs the
  // clip. Its rectangle must come before Unclip, while the unparented strip made afterwards must
  // come after it.
  engine::GameObject& page = Element({0, 20, 200, 60});
  page.transform().SetParent(&viewport.transform(), true);
  page.AddComponent<engine::Image>();
  Element({0, 90, 200, 10}).AddComponent<engine::Image>();
  Build();
  ASSERT_EQ(Kinds(), (std::vector<DrawKind>{DrawKind::Fill, DrawKind::Clip, DrawKind::Rectangle, DrawKind::Rectangle,
                                            DrawKind::Unclip, DrawKind::Rectangle}));
  const player::DrawCommand& clip = list.commands[1];
  // The clip box is the viewport's own, x 50 to 150 over the full height, and is not widened by
  // the larger child.
  ExpectNear(Pixel(clip, clip.box.x, clip.box.y), {50, kHeight});
  ExpectNear(Pixel(clip, clip.box.x + clip.box.width, clip.box.y + clip.box.height), {150, 0});
}

TEST_F(DisplayListTest, ThePointerAndTypedKeysAreDrawnOverEverythingWhenAsked) {
  Element({0, 0, 50, 50}).AddComponent<engine::Image>();
  world.input().pointerHeld = true;
  // Input positions count from the lower left, while the ring's box already holds screen pixels
  // counted from the top. It is therefore compared without Pixel: y 20 becomes kHeight - 20.
  world.input().pointerPosition = {30, 20};
  Build({true, "d"});
  ASSERT_EQ(Kinds(), (std::vector<DrawKind>{DrawKind::Fill, DrawKind::Rectangle, DrawKind::Ring, DrawKind::KeyCap}));
  EXPECT_EQ(list.commands[2].box.x, 30);
  EXPECT_EQ(list.commands[2].box.y, kHeight - 20);
  EXPECT_EQ(list.commands[3].text, "d");
  // The pointer is still held here, so it is the overlay argument, not the input state, that
  // decides whether the ring is drawn. The second build must also replace the earlier commands, or
  // the old ring and key cap would remain.
  Build();
  EXPECT_EQ(Kinds(), (std::vector<DrawKind>{DrawKind::Fill, DrawKind::Rectangle}));
}

}  // namespace
