// The SDL2 window loop: real events into the engine's input, wall-clock frames, the rendered
// buffer streamed into a texture.
#include "player/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "player/renderer.h"
#include "player/run.h"

namespace player {

namespace {

void NoDisplay(const WindowOptions& options, const std::string& reason, std::ostream& err) {
  err << "player: no display to open a window on (" << reason << ").\n"
      << "Run the scene headless instead, for example:\n"
      << "  player run " << options.scene.string() << " --frames 360 --every 30 --out out/frames\n";
}

// Owns the SDL objects, released in reverse order.
struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  ~SdlWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

}  // namespace

int RunWindow(const WindowOptions& options, std::ostream& out, std::ostream& err) {
  const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
  if (!hasDisplay) {
    NoDisplay(options, "neither DISPLAY nor WAYLAND_DISPLAY is set", err);
    return 4;
  }
  Session session;
  if (!session.Open(options.scene, options.input, options.prefsFile, err)) return 1;
  const int width = session.settings().screenWidth, height = session.settings().screenHeight;

  // Frames are drawn by cairo on the CPU, so the window only needs its own surface to show them.
  // Asking for no GL driver keeps start-up light and leaves nothing behind at exit; a user's own
  // SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION setting still wins.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    NoDisplay(options, std::string("SDL: ") + SDL_GetError(), err);
    return 4;
  }
  SdlWindow sdl;
  const std::string title = "Pagewheel player - " + options.scene.filename().string();
  sdl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl.window) {
    NoDisplay(options, std::string("SDL: ") + SDL_GetError(), err);
    return 4;
  }
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
  if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl.renderer) {
    NoDisplay(options, std::string("SDL: ") + SDL_GetError(), err);
    return 4;
  }
  // Mouse positions arrive in scene pixels whatever the window's size.
  SDL_RenderSetLogicalSize(sdl.renderer, width, height);
  sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!sdl.texture) {
    err << "player: cannot create the window's picture: " << SDL_GetError() << "\n";
    return 4;
  }
  SDL_StartTextInput();

  Renderer renderer(width, height);
  out << "Window open on " << options.scene.string()
      << ": swipe with the mouse, type keys, click the controls; Escape closes it\n"
      << std::flush;
  engine::World& world = session.world();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 last = start;
  bool open = true;
  while (open) {
    engine::InputState& input = world.input();
    auto screen = [&](int x, int y) { return engine::Vector2{static_cast<float>(x), static_cast<float>(height - y)}; };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT: open = false; break;
        case SDL_KEYDOWN:
          if (event.key.keysym.sym == SDLK_ESCAPE) open = false;
          break;
        case SDL_TEXTINPUT: input.Type(event.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT) input.PressPointer(screen(event.button.x, event.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT) input.ReleasePointer(screen(event.button.x, event.button.y));
          break;
        case SDL_MOUSEMOTION: input.MovePointer(screen(event.motion.x, event.motion.y)); break;
        default: break;
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - start) / static_cast<double>(frequency);
    // A stalled frame (a dragged window, a debugger) counts as a tenth of a second at most. The first
    // frame is a plain 1/60 s: sliders turn their page speed into units per second by the frame time
    // of the frame they start in, and a first frame of any other length would change every move.
    const float measured = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
    const float frameTime = session.frame() == 0 ? 1.0f / 60.0f : std::clamp(measured, 0.001f, 0.1f);
    last = now;
    world.SetRealtimeSinceStartup(elapsed);
    session.Step(frameTime);
    for (const SliderEvent& e : session.TakeEvents()) out << FormatSliderEvent(e) << "\n" << std::flush;

    renderer.Render(world);
    SDL_UpdateTexture(sdl.texture, nullptr, renderer.pixels(), renderer.stride());
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
    SDL_RenderPresent(sdl.renderer);
    if (options.quitAfter > 0 && elapsed >= options.quitAfter) open = false;
    // Without vertical sync (software rendering), keep to about 60 frames a second.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
    if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
  }
  for (const SliderStatus& s : session.Sliders())
    out << FormatSliderStatus(s) << "\n";
  return 0;
}

}  // namespace player
