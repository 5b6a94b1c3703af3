// UI layout and the pointer turning into clicks and scrollbar values.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

using namespace pagewheel::engine;

namespace {
// Places elements on a canvas and checks their rectangles, then plays pointer input against a
// button and a scrollbar. Pointer events are set on the world's input and a Step follows each one,
// so the UI handles press, move and release in separate frames. The world is declared before the
// canvas because the canvas object is created from it, and the references tests hold point into
// that world.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    world.log().SetEcho(false);
    canvas.AddComponent<Canvas>();
  }
  GameObject& Element(const char* name, Vector2 anchored, Vector2 size) {
    GameObject& o = world.CreateGameObject(name);
    o.transform().SetParent(&canvas.transform(), false);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchored);
    return o;
  }
  World world;
  GameObject& canvas = world.CreateGameObject("Canvas");
};
}  // namespace

TEST_F(UiTest, AnchorsOffsetsAndScreenRectangles) {
  GameObject& o = Element("box", {10, 20}, {100, 50});
  auto& rt = *o.GetComponent<RectTransform>();
  // Centre anchors on a 1280x720 canvas.
  EXPECT_EQ(rt.worldRect(), (Rect{640 + 10 - 50, 360 + 20 - 25, 100, 50}));
  // Offsets are measured from the anchor point: 10 - 100/2 = -40 and 20 - 50/2 = -5.
  EXPECT_EQ(rt.offsetMin(), (Vector2{-40, -5}));
  EXPECT_EQ(rt.offsetMax(), (Vector2{60, 45}));
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  // With the anchors in opposite corners the size delta adds to the canvas size, so zero fills it.
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
  EXPECT_EQ(rt.worldRect(), (Rect{0, 0, 1280, 720}));
  // Moving the transform moves the element.
  o.transform().Translate({5, 0, 0}, Space::World);
  EXPECT_EQ(rt.anchoredPosition(), (Vector2{5, 0}));
}

TEST_F(UiTest, PressAndReleaseOverAButtonClicksIt) {
  GameObject& o = Element("button", {0, 0}, {100, 100});
  auto& button = o.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  world.input().PressPointer({640, 360});
  world.Step(1.0f / 60);
  // Still inside the button, which covers 590 to 690 across and 310 to 410 up.
  world.input().ReleasePointer({650, 370});
  world.Step(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  // Released elsewhere: no click.
  world.input().PressPointer({640, 360});
  world.Step(1.0f / 60);
  world.input().ReleasePointer({10, 10});
  world.Step(1.0f / 60);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, DraggingAlongAScrollbarSetsItsValue) {
  GameObject& o = Element("bar", {0, 0}, {200, 20});
  auto& bar = o.AddComponent<Scrollbar>();
  // A handle without length lets the value run over the bar's full width, x 540 to 740.
  bar.size = 0;
  std::vector<float> seen;
  bar.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  world.input().PressPointer({540, 360});
  world.Step(1.0f / 60);
  world.input().MovePointer({640, 360});
  world.Step(1.0f / 60);
  world.input().ReleasePointer({740, 360});
  world.Step(1.0f / 60);
  // Pressing at the left end adds no entry; 640 is halfway, 740 the far end.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
  bar.numberOfSteps = 3;
  // Three steps allow 0, 0.5 and 1, so 0.4 snaps to 0.5.
  bar.SetValue(0.4f);
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

TEST(GuiStyle, WhiteTextureIsSharedAndWhite) {
  auto white = Texture2D::whiteTexture();
  EXPECT_EQ(white, Texture2D::whiteTexture());
  EXPECT_EQ(white->pixels.front(), 0xFFFFFFFFu);
}
