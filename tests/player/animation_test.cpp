// Animations: what is written decodes with libwebp's own decoder, at the asked-for size, with a
// frame for each frame that changed, their times, their pictures, and clear errors when it cannot.
#include "player/animation.h"

#include <gtest/gtest.h>

#include "player/renderer.h"
#include "tests/player/animation_reader.h"
#include "tests/player/player_test_support.h"

namespace engine = pagewheel::engine;

namespace {

using namespace player_test;

// A 200 x 100 screen, 20 world units across, with a red square on black.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    world.screenWidth = 200;
    world.screenHeight = 100;
    engine::GameObject& camera = world.CreateGameObject("Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
    square = &world.CreateGameObject("square");
    auto& sprite = square->AddComponent<engine::SpriteRenderer>();
    sprite.size = {4, 4};
    sprite.color = {1, 0, 0, 1};
  }

  // Draws the square at x and adds the frame at the time.
  bool AddFrame(player::Animation& animation, float x, int milliseconds) {
    square->transform().SetPosition({x, 0, 0});
    renderer.Render(world);
    return animation.Add(renderer, milliseconds);
  }

  engine::World world;
  engine::GameObject* square = nullptr;
  player::Renderer renderer{200, 100};
  fs::path dir = TempDir("animation-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  ~AnimationTest() override { fs::remove_all(dir); }
};

TEST_F(AnimationTest, EveryChangedFrameIsKeptWithItsTimeAndPicture) {
  player::Animation animation(100);
  // The square steps right by a world unit (5 pixels of the animation) every 50 ms.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(AddFrame(animation, -6.0f + static_cast<float>(i), i * 50)) << animation.error();
  ASSERT_TRUE(animation.Write(dir / "run.webp", 400)) << animation.error();
  const DecodedAnimation decoded = DecodeAnimation(dir / "run.webp");
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.width, 100);
  EXPECT_EQ(decoded.height, 50);
  EXPECT_EQ(decoded.loopCount, 0);  // for ever
  ASSERT_EQ(decoded.frameEnds.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(decoded.frameEnds[i], 50 * static_cast<int>(i + 1));
  // The square's centre is at x = 50 + 5 (i - 6) pixels; the spot it left is black again.
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const int centre = 20 + 5 * static_cast<int>(i);
    const std::vector<int> inside = decoded.Rgb(i, centre, 25), outside = decoded.Rgb(i, centre + 30, 25);
    EXPECT_GT(inside[0], 200);
    EXPECT_LT(inside[1], 60);
    EXPECT_LT(outside[0], 40);
  }
}

TEST_F(AnimationTest, AFrameThatChangesNothingLengthensTheOneBefore) {
  player::Animation animation(100);
  ASSERT_TRUE(AddFrame(animation, 0, 0));
  ASSERT_TRUE(AddFrame(animation, 0, 100));
  ASSERT_TRUE(AddFrame(animation, 3, 200));
  EXPECT_EQ(animation.frames(), 3);
  ASSERT_TRUE(animation.Write(dir / "still.webp", 300)) << animation.error();
  const DecodedAnimation decoded = DecodeAnimation(dir / "still.webp");
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.frameEnds, (std::vector<int>{200, 300}));
}

TEST_F(AnimationTest, ErrorsSayWhatWentWrong) {
  player::Animation empty(100);
  EXPECT_FALSE(empty.Write(dir / "empty.webp", 100));
  EXPECT_NE(empty.error().find("no frames"), std::string::npos) << empty.error();
  EXPECT_FALSE(fs::exists(dir / "empty.webp"));

  player::Animation animation(100);
  ASSERT_TRUE(AddFrame(animation, 0, 0));
  const fs::path nowhere = dir / "missing" / "run.webp";
  EXPECT_FALSE(animation.Write(nowhere, 100));
  EXPECT_TRUE(animation.error().starts_with("cannot write the animation: ")) << animation.error();
  EXPECT_NE(animation.error().find((dir / "missing").string() + ": No such file or directory"), std::string::npos)
      << animation.error();
}

}  // namespace
