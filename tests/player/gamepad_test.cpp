// Game controllers through SDL's game-controller API, with SDL's own virtual controller: plugged in
// and pulled out while running, its buttons become pad events, several controllers act as one pad,
// and its d-pad pages a keyboard slider.
#include "player/gamepad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "nlohmann/json.hpp"
#include "player/run.h"

namespace engine = pagewheel::engine;

namespace {

using PadAction = player::InputEvent::PadAction;
using engine::PadButton;

// SDL with only its controller part running, and a way to plug in virtual controllers.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no SDL game controllers: " << SDL_GetError();
  }
  void TearDown() override {
    for (SDL_Joystick* joystick : joysticks_) SDL_JoystickClose(joystick);
    SDL_Quit();
  }

  // Plugs in a virtual controller with every standard button; returns its device index.
  int PlugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    joysticks_.push_back(joystick);
    return index;
  }
  void PullOut(int joystickNumber) {
    SDL_Joystick*& joystick = joysticks_[static_cast<std::size_t>(joystickNumber)];
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  void Press(int joystickNumber, SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joysticks_[static_cast<std::size_t>(joystickNumber)], button, down ? 1 : 0);
  }

  // Every pad event the SDL events queued so far give, as timeline commands.
  std::vector<std::string> Drain(player::Gamepads& pads) {
    SDL_JoystickUpdate();
    std::vector<player::InputEvent> events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads.Handle(event, events);
    std::vector<std::string> commands;
    for (player::InputEvent& e : events) {
      e.frame = 0;
      commands.push_back(player::FormatInputCommand(e).substr(2));
    }
    return commands;
  }

  static std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  std::ostringstream out;

 private:
  std::vector<SDL_Joystick*> joysticks_;
};

TEST_F(GamepadTest, ControllersComeAndGoAndTheirButtonsBecomePadEvents) {
  player::Gamepads pads(out);
  PlugIn();
  EXPECT_EQ(Drain(pads), (std::vector<std::string>{"pad added"}));
  EXPECT_EQ(pads.count(), 1);
  EXPECT_NE(out.str().find("game controller plugged in: test pad"), std::string::npos) << out.str();

  Press(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Press(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  // Buttons that change together come in SDL's order of buttons.
  EXPECT_EQ(Sorted(Drain(pads)), (std::vector<std::string>{"pad down leftshoulder", "pad down right"}));
  Press(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  // A stick click is no button of the pad.
  Press(0, SDL_CONTROLLER_BUTTON_LEFTSTICK, true);
  EXPECT_EQ(Drain(pads), (std::vector<std::string>{"pad up right"}));

  // A second controller: the pad's button stays down until both let go.
  PlugIn();
  EXPECT_EQ(Drain(pads), (std::vector<std::string>{"pad added"}));
  Press(1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  Press(1, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(Drain(pads), (std::vector<std::string>{"pad down south"}));
  Press(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  EXPECT_EQ(Drain(pads), (std::vector<std::string>{}));

  // Pulled out while holding buttons: it lets go of them first.
  PullOut(1);
  const std::vector<std::string> pulled = Drain(pads);
  EXPECT_EQ(Sorted(pulled), (std::vector<std::string>{"pad removed", "pad up leftshoulder", "pad up south"}));
  EXPECT_EQ(pulled.back(), "pad removed");
  EXPECT_EQ(pads.count(), 1);
  PullOut(0);
  EXPECT_EQ(Drain(pads), (std::vector<std::string>{"pad removed"}));
  EXPECT_EQ(pads.count(), 0);
  EXPECT_NE(out.str().find("game controller pulled out"), std::string::npos) << out.str();
}

TEST_F(GamepadTest, TheDpadPagesAKeyboardSliderPluggedInWhileRunning) {
  player::Session session;
  session.world().log().SetEcho(false);
  session.world().SetPrefsFile(::testing::TempDir() + "/pagewheel-gamepad-prefs.txt");
  std::error_code ec;
  std::filesystem::remove(::testing::TempDir() + "/pagewheel-gamepad-prefs.txt", ec);
  // The scene's own timeline is left out: only the controller pages here.
  const std::filesystem::path scenes = PAGEWHEEL_SCENES_DIR;
  std::ifstream in(scenes / "slider_keyboard.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  scene.erase("input");
  std::string error;
  ASSERT_TRUE(session.LoadText(scene.dump(), "slider_keyboard.json", scenes, {}, error)) << error;
  player::Gamepads pads(out);
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      SDL_JoystickUpdate();
      std::vector<player::InputEvent> events;
      SDL_Event event;
      while (SDL_PollEvent(&event)) pads.Handle(event, events);
      for (player::InputEvent& e : events) {
        e.frame = session.frame();
        session.input().Add(e);
      }
      session.Step(1.0f / 60.0f);
    }
  };
  std::vector<int> pages;
  auto page = [&] { return session.Sliders().at(0).page; };
  frames(30);
  PlugIn();
  frames(5);
  EXPECT_EQ(session.world().input().padsConnected, 1);
  Press(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  frames(60);
  pages.push_back(page());
  Press(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  frames(2);
  Press(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  frames(60);
  pages.push_back(page());
  Press(0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  Press(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  frames(60);
  pages.push_back(page());
  // Pulled out with the left still down: nothing stays stuck and nothing more pages.
  PullOut(0);
  frames(60);
  EXPECT_EQ(session.world().input().padsConnected, 0);
  EXPECT_EQ(session.world().input().padHeld, 0u);
  pages.push_back(page());
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 1, 1}));
}

}  // namespace
