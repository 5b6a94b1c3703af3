// Game controllers: hot-plugging and button changes as pad events.
#include "player/gamepad.h"

#include <ostream>

namespace engine = pagewheel::engine;

namespace player {

namespace {

// Added and Removed events are made without a button, so theirs reads Right whatever the
// controller was doing.
InputEvent PadEvent(InputEvent::PadAction action, engine::PadButton button = engine::PadButton::Right) {
  InputEvent event;
  event.kind = InputEvent::Kind::Pad;
  event.padAction = action;
  event.button = button;
  return event;
}

}  // namespace

bool PadButtonFor(SDL_GameControllerButton sdlButton, engine::PadButton& button) {
  using engine::PadButton;
  // `button` is written only when the result is true, so callers must test the result before using
  // it.
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: button = PadButton::Left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: button = PadButton::Right; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: button = PadButton::Up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: button = PadButton::Down; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: button = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: button = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_A: button = PadButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: button = PadButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: button = PadButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: button = PadButton::North; return true;
    case SDL_CONTROLLER_BUTTON_START: button = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_BACK: button = PadButton::Back; return true;
    default: return false;
  }
}

Gamepads::Gamepads(std::ostream& out) : out_(out) {}

Gamepads::~Gamepads() {
  // Closes what is still plugged in; a controller pulled out was closed and erased in Handle. SDL
  // must still be running here.
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
}

// The pointer is into pads_, so it is good only until the next push_back or erase.
Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

std::uint32_t Gamepads::HeldByOthers(SDL_JoystickID id) const {
  std::uint32_t held = 0;
  for (const Pad& pad : pads_)
    if (pad.id != id) held |= pad.held;
  return held;
}

bool Gamepads::Handle(const SDL_Event& event, std::vector<InputEvent>& events) {
  using PadAction = InputEvent::PadAction;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is a device index here; the controller is known by its instance id from now on.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) {
        out_ << "player: cannot open game controller " << event.cdevice.which << ": " << SDL_GetError() << "\n";
        return true;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // SDL counts how often a controller is opened, so this close takes back the second opening
      // only, and the handle in pads_ stays usable.
      if (Find(id)) {
        // Announced twice (at start-up SDL may report a controller it already listed).
        SDL_GameControllerClose(controller);
        return true;
      }
      pads_.push_back({controller, id, 0});
      const char* name = SDL_GameControllerName(controller);
      out_ << "player: game controller plugged in: " << (name ? name : "unnamed") << "\n" << std::flush;
      events.push_back(PadEvent(PadAction::Added));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      Pad* pad = Find(event.cdevice.which);
      // A controller that could not be opened was never listed; its removal is consumed without an
      // event.
      if (!pad) return true;
      // Only buttons no other controller holds are let go. If this one holds bits 0101 and another
      // 0001, just 0100 gets an Up.
      const std::uint32_t released = pad->held & ~HeldByOthers(pad->id);
      // Bit i must stand for button number i, the same layout PadBit uses when a press is stored.
      for (int i = 0; i < engine::kPadButtonCount; ++i)
        if (released & (1u << i)) events.push_back(PadEvent(PadAction::Up, static_cast<engine::PadButton>(i)));
      events.push_back(PadEvent(PadAction::Removed));
      // `pad` points into the vector, so the controller is closed before erase makes the pointer
      // stale.
      SDL_GameControllerClose(pad->controller);
      pads_.erase(pads_.begin() + (pad - pads_.data()));
      out_ << "player: game controller pulled out\n" << std::flush;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(event.cbutton.which);
      engine::PadButton button;
      if (!pad || !PadButtonFor(static_cast<SDL_GameControllerButton>(event.cbutton.button), button)) return true;
      const std::uint32_t bit = engine::InputState::PadBit(button);
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      const bool wasHeld = (pad->held & bit) != 0;
      // A repeat of the state already recorded is dropped, so held changes and events are sent
      // only on real changes.
      if (down == wasHeld) return true;
      pad->held = down ? pad->held | bit : pad->held & ~bit;
      // With two controllers on South, the first press sends Down and the second nothing; the
      // first release sends nothing and the last sends Up.
      if (!(HeldByOthers(pad->id) & bit)) events.push_back(PadEvent(down ? PadAction::Down : PadAction::Up, button));
      return true;
    }
    default: return false;
  }
}

}  // namespace player
