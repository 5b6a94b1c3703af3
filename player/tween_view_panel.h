// The tween inspector of the window (`player window --inspect`): a Dear ImGui panel drawn beside
// the scene on the window's SDL renderer, showing the inspector's snapshot (tween_view_model.h)
// frame by frame, with buttons that pause and resume tweens and sequences.
#pragma once

#include <memory>

#include "player/tween_view_model.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace player {

class InspectorPanel {
 public:
  // Pixels the panel adds to the right of the scene.
  static constexpr int kWidth = 500;

  // The window's logical size is the scene's plus the panel's; the scene keeps its own pixels.
  InspectorPanel(SDL_Window* window, SDL_Renderer* renderer, int sceneWidth, pagewheel::engine::World& world);
  ~InspectorPanel();
  InspectorPanel(const InspectorPanel&) = delete;
  InspectorPanel& operator=(const InspectorPanel&) = delete;

  // Hands the event to the panel; true when it is the panel's alone (a click or drag that began on
  // the panel), so the scene does not see it.
  bool Takes(const SDL_Event& event);
  // After each frame of the scene (frame counted from 0).
  void Observe(int frame) { inspector_.Observe(frame); }
  // Draws the panel over what the renderer holds, before it is presented.
  void Draw();

 private:
  void DrawTweens(const InspectorSnapshot& snapshot);
  void DrawEnds(const InspectorSnapshot& snapshot);
  void DrawSequences(const InspectorSnapshot& snapshot);
  void DrawSliders(const InspectorSnapshot& snapshot);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  int sceneWidth_;
  Inspector inspector_;
  // A pointer press that began on the scene stays the scene's until it is released.
  bool scenePointer_ = false;
};

}  // namespace player
