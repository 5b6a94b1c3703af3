// Game controllers in the window, through SDL's game-controller API: opened when plugged in,
// closed when pulled out, and merged into the engine's one pad as timeline pad events.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "player/input_script.h"

namespace player {

// The engine's pad button for an SDL controller button, or false for a button the pad lacks.
bool PadButtonFor(SDL_GameControllerButton sdlButton, pagewheel::engine::PadButton& button);

class Gamepads {
 public:
  // `out` gets one line for every controller plugged in or pulled out.
  explicit Gamepads(std::ostream& out);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Turns one SDL event into pad events (frame left unset) appended to `events`: "added" and
  // "removed" as controllers come and go, "down" and "up" as buttons change. Several controllers
  // act as one pad: a button goes down when the first controller presses it and up when the last
  // lets go, and a controller pulled out lets go of what it held. Returns false for events that
  // are not a controller's.
  bool Handle(const SDL_Event& event, std::vector<InputEvent>& events);
  int count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::uint32_t held = 0;
  };
  std::uint32_t HeldByOthers(SDL_JoystickID id) const;
  Pad* Find(SDL_JoystickID id);
  std::vector<Pad> pads_;
  std::ostream& out_;
};

}  // namespace player
