// The SDL2 window loop: real events into the engine's input (through the session's timeline, and
// into the recording when there is one), frames of wall-clock or fixed length, the rendered buffer
// streamed into a texture.
#include "player/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "player/exit_codes.h"
#include "player/frame_hash.h"
#include "player/gamepad.h"
#include "player/tween_view_panel.h"
#include "player/live_frame_time.h"
#include "player/recorder.h"
#include "player/renderer.h"
#include "player/run.h"

namespace engine = pagewheel::engine;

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

// The pointer and keyboard part of an SDL event as timeline events (frame left unset); false for
// events that are none of these. SDL counts rows from the top, the engine from the bottom.
bool PointerAndKeys(const SDL_Event& event, int height, std::vector<InputEvent>& events) {
  auto screen = [&](int x, int y) { return engine::Vector2{static_cast<float>(x), static_cast<float>(height - y)}; };
  InputEvent input;
  switch (event.type) {
    case SDL_TEXTINPUT:
      input.kind = InputEvent::Kind::Key;
      input.text = event.text.text;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      input.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::Down : InputEvent::Kind::Up;
      input.at = screen(event.button.x, event.button.y);
      break;
    case SDL_MOUSEMOTION:
      input.kind = InputEvent::Kind::Move;
      input.at = screen(event.motion.x, event.motion.y);
      break;
    default: return false;
  }
  if (input.kind == InputEvent::Kind::Key && input.text.empty()) return false;
  events.push_back(std::move(input));
  return true;
}

}  // namespace

int RunWindow(const WindowOptions& options, std::ostream& out, std::ostream& err) {
  // A recording that could not be made is said before anything else happens.
  if (options.record) {
    std::vector<engine::KeptFile> kept;
    KeepFile(kept, options.scene, "the scene being played");
    if (options.prefsFile) KeepFile(kept, *options.prefsFile, "the preferences file");
    std::string problem;
    if (options.record->empty()) problem = "the recording needs a file name";
    else if (!engine::CheckReplaceable(*options.record, kept, problem))
      problem = options.record->string() + " " + problem;
    if (!problem.empty()) {
      err << "player: cannot record: " << problem << "\n";
      return kExitCannotWrite;
    }
  }
  const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
  if (!hasDisplay) {
    NoDisplay(options, "neither DISPLAY nor WAYLAND_DISPLAY is set", err);
    return kExitNoDisplay;
  }
  Session session;
  if (options.picturesFolder) session.SetPicturesFolder(*options.picturesFolder);
  if (!session.Open(options.scene, options.input, options.prefsFile, err)) return 1;
  const int width = session.settings().screenWidth, height = session.settings().screenHeight;

  // Frames are drawn by cairo on the CPU, so the window only needs its own surface to show them.
  // Asking for no GL driver keeps start-up light and leaves nothing behind at exit; a user's own
  // SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION setting still wins.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    NoDisplay(options, std::string("SDL: ") + SDL_GetError(), err);
    return kExitNoDisplay;
  }
  SdlWindow sdl;
  // Without controller support the window still runs with mouse and keyboard. Controllers already
  // plugged in announce themselves with the same event as those plugged in later.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    err << "player: no game controllers (SDL: " << SDL_GetError() << ")\n";
  Gamepads pads(out);
  const std::string title = "Pagewheel player - " + options.scene.filename().string();
  // The inspector's panel stands to the right of the scene, which keeps its own pixels.
  const int windowWidth = width + (options.inspect ? InspectorPanel::kWidth : 0);
  sdl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl.window) {
    NoDisplay(options, std::string("SDL: ") + SDL_GetError(), err);
    return kExitNoDisplay;
  }
  sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
  if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl.renderer) {
    NoDisplay(options, std::string("SDL: ") + SDL_GetError(), err);
    return kExitNoDisplay;
  }
  // Mouse positions arrive in scene pixels whatever the window's size.
  SDL_RenderSetLogicalSize(sdl.renderer, windowWidth, height);
  sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!sdl.texture) {
    err << "player: cannot create the window's picture: " << SDL_GetError() << "\n";
    return kExitNoDisplay;
  }
  SDL_StartTextInput();
  // Released before the SDL objects it draws with.
  std::optional<InspectorPanel> inspector;
  if (options.inspect) inspector.emplace(sdl.window, sdl.renderer, width, session.world());

  // Opened once the window is, so a window that cannot open leaves an earlier recording as it was.
  InputRecorder recorder;
  if (options.record) {
    std::string error;
    if (!recorder.Open(*options.record, options.scene, options.frameTime, session.keptFiles(), error)) {
      err << "player: cannot record: " << error << "\n";
      return kExitCannotWrite;
    }
    // Scripted input from the command line goes into the recording too: the replay needs it.
    for (const std::string& command : options.input) {
      InputEvent event;
      std::string problem;
      if (ParseInputCommand(command, event, problem)) recorder.Write(event);
    }
  }
  Renderer renderer(width, height);
  out << "Window open on " << options.scene.string()
      << ": swipe with the mouse, type keys, click the controls, page with a game controller; Escape closes it\n";
  if (options.record) out << "Recording the input to " << options.record->string() << "\n";
  out << std::flush;
  const bool fixedStep = options.record.has_value();
  engine::World& world = session.world();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 last = start;
  bool open = true;
  while (open) {
    // Every event reaches the world through the session's timeline, stamped with the frame it
    // belongs to: the replay of a recording then feeds the world by the very same path.
    std::vector<InputEvent> received;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) open = false;
      // The focus is no timeline event: it holds a polite automatic timer while the window is away.
      else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                                event.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        world.input().windowFocused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      else if (inspector && inspector->Takes(event)) continue;
      else if (!PointerAndKeys(event, height, received)) pads.Handle(event, received);
    }
    for (InputEvent& input : received) {
      input.frame = session.frame();
      // Events wait a frame at most here; the bound on waiting steps is for timelines read in.
      if (session.input().Add(input) && options.record) recorder.Write(input);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - start) / static_cast<double>(frequency);
    // While recording every frame is the fixed step and real time is what the steps add up to, as in
    // a headless run.
    const float measured = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
    const float frameTime = fixedStep ? options.frameTime : LiveFrameTime(session.frame(), measured);
    last = now;
    if (!fixedStep) world.SetRealtimeSinceStartup(elapsed);
    session.Step(frameTime);
    if (inspector) inspector->Observe(session.frame() - 1);
    WriteSliderEvents(session.TakeEvents(), out);
    out << std::flush;

    renderer.Render(world);
    SDL_UpdateTexture(sdl.texture, nullptr, renderer.pixels(), renderer.stride());
    SDL_RenderClear(sdl.renderer);
    const SDL_Rect scene{0, 0, width, height};
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, inspector ? &scene : nullptr);
    if (inspector) inspector->Draw();
    SDL_RenderPresent(sdl.renderer);
    if (options.quitAfter > 0 && elapsed >= options.quitAfter) open = false;
    // Without vertical sync (software rendering), keep to about one frame time per frame; a fixed
    // step that falls behind slows the game down rather than taking longer steps.
    const double pace = fixedStep ? options.frameTime : 1.0 / 60.0;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
    if (spent < pace) SDL_Delay(static_cast<Uint32>((pace - spent) * 1000.0));
  }
  for (const SliderStatus& s : session.Sliders())
    out << FormatSliderStatus(s) << "\n";
  if (options.hash)
    out << "hash frame " << session.frame() - 1 << " " << FormatHash(HashFrame(renderer, world)) << "\n";
  if (options.record) {
    if (std::string error; !recorder.Finish(session.frame(), error)) {
      err << "player: the recording is incomplete: " << error << "\n";
      return kExitCannotWrite;
    }
    out << "Recorded " << session.frame() << " frames of input to " << options.record->string() << "\n";
  }
  return 0;
}

}  // namespace player
