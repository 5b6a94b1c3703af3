// The scene player inside a web page: the page's script calls these C functions (web/page.js) to
// open a scene, feed the pointer and typed keys into the session's input timeline exactly as the
// window does, step frames of live length, and read each frame's display list (drawn by
// web/draw.js) and the sliders' state.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"
#include "player/display_list.h"
#include "player/tween_view_model.h"
#include "player/frame_hash.h"
#include "player/live_frame_time.h"
#include "player/session.h"

namespace engine = pagewheel::engine;

namespace {

// One command as the page reads it: a row of kCommandStride numbers, in this order.
enum CommandField {
  kKind, kXX, kYX, kXY, kYY, kX0, kY0, kScale, kBoxX, kBoxY, kBoxWidth, kBoxHeight,
  kRed, kGreen, kBlue, kAlpha, kPicture, kFontSize, kAlignment, kWrap, kCommandStride
};

struct Page {
  std::unique_ptr<player::Session> session;
  // What the page's inspector panel shows (web/tween_view_panel.js), watching the session's world.
  std::unique_ptr<player::Inspector> inspector;
  player::DisplayList list;
  std::vector<double> rows;
  std::vector<player::SliderEvent> events;
  // Every event fed since the last pw_state, in the command-line form `player run --input` reads.
  std::vector<std::string> fed;
  std::string error;
  std::string state;
  // The hashes `player run --hash-list` prints: the last frame's, and the run's since the scene opened.
  std::uint64_t frameHash = 0;
  player::RunHash runHash;
  std::string hashText;
};

Page& ThePage() {
  static Page page;
  return page;
}

// A pointer or key event into the timeline, stamped with the frame about to run (as the window does).
void Feed(player::InputEvent event) {
  Page& page = ThePage();
  if (!page.session) return;
  event.frame = page.session->frame();
  page.session->input().Add(event);
  page.fed.push_back(player::FormatInputCommand(event));
}

void PackRows(Page& page) {
  page.rows.assign(page.list.commands.size() * kCommandStride, 0.0);
  double* row = page.rows.data();
  for (const player::DrawCommand& c : page.list.commands) {
    row[kKind] = static_cast<double>(c.kind);
    row[kXX] = c.transform.xx;
    row[kYX] = c.transform.yx;
    row[kXY] = c.transform.xy;
    row[kYY] = c.transform.yy;
    row[kX0] = c.transform.x0;
    row[kY0] = c.transform.y0;
    row[kScale] = c.scale;
    row[kBoxX] = c.box.x;
    row[kBoxY] = c.box.y;
    row[kBoxWidth] = c.box.width;
    row[kBoxHeight] = c.box.height;
    row[kRed] = c.color.r;
    row[kGreen] = c.color.g;
    row[kBlue] = c.color.b;
    row[kAlpha] = c.color.a;
    row[kPicture] = c.picture;
    row[kFontSize] = c.fontSize;
    row[kAlignment] = static_cast<double>(c.alignment);
    row[kWrap] = c.wrap ? 1 : 0;
    row += kCommandStride;
  }
}

int StepAndDraw(Page& page, float frameTime) {
  player::Session& session = *page.session;
  session.Step(frameTime);
  if (page.inspector) page.inspector->Observe(session.frame() - 1);
  for (player::SliderEvent& event : session.TakeEvents()) page.events.push_back(std::move(event));
  player::BuildDisplayList(session.world(), session.settings().screenWidth, session.settings().screenHeight, {},
                           page.list);
  page.frameHash = player::HashFrameOf(player::HashDisplayList(page.list), player::HashTransforms(session.world()));
  page.runHash.Add(page.frameHash);
  PackRows(page);
  return static_cast<int>(page.list.commands.size());
}

const engine::Texture2D* PictureAt(int index) {
  const Page& page = ThePage();
  if (index < 0 || static_cast<std::size_t>(index) >= page.list.pictures.size()) return nullptr;
  return page.list.pictures[static_cast<std::size_t>(index)].get();
}

}  // namespace

extern "C" {

// Opens a scene file of the page's file system, with the saved pages in `prefsFile`. Returns 1, or
// 0 with the reason in pw_error().
EMSCRIPTEN_KEEPALIVE int pw_open(const char* sceneFile, const char* prefsFile) {
  Page& page = ThePage();
  page.inspector.reset();
  page.session.reset();
  page.session = std::make_unique<player::Session>();
  page.session->world().SetPrefsFile(prefsFile);
  page.events.clear();
  page.fed.clear();
  page.error.clear();
  page.frameHash = 0;
  page.runHash = {};
  if (!page.session->Load(sceneFile, {}, page.error)) {
    page.session.reset();
    return 0;
  }
  page.inspector = std::make_unique<player::Inspector>(page.session->world());
  return 1;
}

// The browser's reduced-motion preference: on, or as the scene file says.
EMSCRIPTEN_KEEPALIVE void pw_reduced_motion(int reduced) {
  if (player::Session* session = ThePage().session.get())
    session->world().SetReducedMotion(reduced != 0 || session->settings().reducedMotion);
}

EMSCRIPTEN_KEEPALIVE const char* pw_error() { return ThePage().error.c_str(); }
EMSCRIPTEN_KEEPALIVE int pw_width() { return ThePage().session ? ThePage().session->settings().screenWidth : 0; }
EMSCRIPTEN_KEEPALIVE int pw_height() { return ThePage().session ? ThePage().session->settings().screenHeight : 0; }
EMSCRIPTEN_KEEPALIVE int pw_frame() { return ThePage().session ? ThePage().session->frame() : 0; }

// The pointer in the scene's pixels with rows counted from the top, as the page sees them: 0 pressed,
// 1 moved, 2 released.
EMSCRIPTEN_KEEPALIVE void pw_pointer(int action, double x, double y) {
  if (!ThePage().session) return;
  player::InputEvent event;
  event.kind = action == 0 ? player::InputEvent::Kind::Down
               : action == 1 ? player::InputEvent::Kind::Move
                             : player::InputEvent::Kind::Up;
  event.at = {static_cast<float>(x), static_cast<float>(pw_height() - y)};
  Feed(event);
}

// Characters typed (UTF-8).
EMSCRIPTEN_KEEPALIVE void pw_type(const char* text) {
  player::InputEvent event;
  event.kind = player::InputEvent::Kind::Key;
  event.text = text;
  if (!event.text.empty()) Feed(event);
}

// Runs one frame that took `measuredSeconds` of wall-clock time, `realSeconds` after the scene
// opened, and makes its display list. Returns the number of commands.
EMSCRIPTEN_KEEPALIVE int pw_step(double measuredSeconds, double realSeconds) {
  Page& page = ThePage();
  if (!page.session) return 0;
  page.session->world().SetRealtimeSinceStartup(realSeconds);
  return StepAndDraw(page, player::LiveFrameTime(page.session->frame(), static_cast<float>(measuredSeconds)));
}

// Runs one frame of exactly `seconds`, real time being what the frames add up to, as in a headless
// run (`player run`): the same input then gives the same frames as the player's.
EMSCRIPTEN_KEEPALIVE int pw_step_fixed(double seconds) {
  Page& page = ThePage();
  if (!page.session) return 0;
  return StepAndDraw(page, static_cast<float>(seconds));
}

// The last frame's commands: pw_step's count of rows of kCommandStride numbers.
EMSCRIPTEN_KEEPALIVE const double* pw_commands() { return ThePage().rows.data(); }
EMSCRIPTEN_KEEPALIVE int pw_command_stride() { return kCommandStride; }
EMSCRIPTEN_KEEPALIVE const char* pw_command_text(int index) {
  const auto& commands = ThePage().list.commands;
  if (index < 0 || static_cast<std::size_t>(index) >= commands.size()) return "";
  return commands[static_cast<std::size_t>(index)].text.c_str();
}

// The pictures the commands name: size, premultiplied 0xAARRGGBB pixels (rows from the top), and an
// id that is the picture's for its life (its pixels may be replaced: their address then changes, as
// the cairo renderer also watches).
EMSCRIPTEN_KEEPALIVE int pw_picture_width(int index) { return PictureAt(index) ? PictureAt(index)->width : 0; }
EMSCRIPTEN_KEEPALIVE int pw_picture_height(int index) { return PictureAt(index) ? PictureAt(index)->height : 0; }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* pw_picture_pixels(int index) {
  return PictureAt(index) ? PictureAt(index)->pixels.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE std::uintptr_t pw_picture_id(int index) {
  return reinterpret_cast<std::uintptr_t>(PictureAt(index));
}

// The last frame's hash and the run's since the scene opened, sixteen hex digits each: the hashes
// `player run SCENE --hash-list --every 1 --no-pointer` prints for the same frames and input, its
// "hash frame N" for the last frame and its "hash run".
EMSCRIPTEN_KEEPALIVE const char* pw_frame_hash() {
  Page& page = ThePage();
  page.hashText = player::FormatHash(page.frameHash);
  return page.hashText.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* pw_run_hash() {
  Page& page = ThePage();
  page.hashText = player::FormatHash(page.runHash.value());
  return page.hashText.c_str();
}

// Where a UI object's rectangle has its centre, in the scene's pixels with rows counted from the
// top, as "[x, y]"; "null" when there is no such object or it has no rectangle.
EMSCRIPTEN_KEEPALIVE const char* pw_ui_centre(const char* path) {
  Page& page = ThePage();
  engine::GameObject* object = page.session ? page.session->world().Find(path) : nullptr;
  engine::Vector2 centre;
  page.state = object && player::ScreenCentre(*object, centre)
                   ? nlohmann::json::array({centre.x, pw_height() - centre.y}).dump()
                   : "null";
  return page.state.c_str();
}

// The sliders, and the slider events and the input fed since the last call, as JSON: {"frame": 12,
// "sliders": [{"slider": "Slider", "page": 0, "pages": 5}], "events": ["frame ..."], "input": ["12 down 900 360"]}.
EMSCRIPTEN_KEEPALIVE const char* pw_state() {
  Page& page = ThePage();
  nlohmann::json state = {{"frame", pw_frame()},
                          {"sliders", nlohmann::json::array()},
                          {"events", nlohmann::json::array()},
                          {"input", page.fed}};
  if (page.session) {
    for (const player::SliderStatus& s : page.session->Sliders())
      state["sliders"].push_back({{"slider", s.slider}, {"page", s.page}, {"pages", s.pages}});
  }
  for (const player::SliderEvent& e : page.events) state["events"].push_back(player::FormatSliderEvent(e));
  page.events.clear();
  page.fed.clear();
  page.state = state.dump();
  return page.state.c_str();
}

// The tween inspector's snapshot of the last frame as JSON (player::InspectorJson): live tweens,
// the last end reasons, sequences and sliders; "null" without a scene.
EMSCRIPTEN_KEEPALIVE const char* pw_inspect() {
  Page& page = ThePage();
  page.state = page.inspector ? player::InspectorJson(page.inspector->Snapshot()) : "null";
  return page.state.c_str();
}

// Pauses (or resumes) the live tween or sequence of the snapshot's "slot" [index, generation].
EMSCRIPTEN_KEEPALIVE int pw_inspect_pause(int index, int generation) {
  Page& page = ThePage();
  return page.inspector && page.inspector->TogglePause(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(generation)) ? 1 : 0;
}

}  // extern "C"
