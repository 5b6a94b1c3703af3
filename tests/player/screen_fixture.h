// A small screen for the drawing tests: 200 x 100 pixels, an orthographic camera 20 world units
// wide looking at the origin, and helpers for sprites and UI elements.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace screen_fixture {

namespace engine = pagewheel::engine;

constexpr int kWidth = 200, kHeight = 100;
const engine::Color kBackground{0, 0, 0, 1};
const engine::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    world.screenWidth = kWidth;
    world.screenHeight = kHeight;
    engine::GameObject& cameraObject = world.CreateGameObject("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->backgroundColor = kBackground;
  }

  engine::SpriteRenderer& Sprite(engine::Vector3 at, engine::Vector2 size, engine::Color color) {
    engine::GameObject& object = world.CreateGameObject("sprite");
    object.transform().SetPosition(at);
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.size = size;
    sprite.color = color;
    return sprite;
  }

  engine::GameObject& Canvas() {
    if (!canvas) {
      canvas = &world.CreateGameObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
    }
    return *canvas;
  }

  // A UI element anchored to the screen's lower-left corner.
  engine::GameObject& Element(engine::Rect area) {
    engine::GameObject& object = world.CreateGameObject("element");
    object.transform().SetParent(&Canvas().transform(), false);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(area.size());
    rect.SetAnchoredPosition(area.position());
    return object;
  }

  engine::World world;
  engine::Camera* camera = nullptr;
  engine::GameObject* canvas = nullptr;
};

}  // namespace screen_fixture
