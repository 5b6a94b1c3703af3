// The window's tween inspector with Dear ImGui: its SDL2 platform backend (Debian's libimgui) for
// events, the SDL_Renderer backend (built from the source Debian ships beside it) for drawing, in
// the window's logical pixels so it lines up with the scene whatever the window's size.
#include "player/tween_view_panel.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace player {

namespace {

// The file of the font fontconfig gives for the family, when it is one Dear ImGui reads (TrueType
// or OpenType); empty otherwise, and the panel keeps Dear ImGui's own font.
std::string FontFile(const char* family) {
  // Each exit hands back a copy of the path, and the config and patterns made here are released
  // before the last return. Without a config there is nothing to release, so that case leaves at
  // once.
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (pattern) {
    // Both substitutions must run before the match: they add the configured aliases and the
    // default values that FcFontMatch compares with. The match is the nearest font, so it may be
    // of another family than the one asked for.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* path = nullptr;
      // The path belongs to the matched pattern, so it is copied into the string before that
      // pattern is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<const char*>(path);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  // The file's ending decides. A match in another format, such as a .ttc collection, gives the
  // empty string just as no match does.
  const bool readable = file.ends_with(".ttf") || file.ends_with(".otf") || file.ends_with(".TTF");
  return readable ? file : std::string();
}

// Draw list calls take packed colours, unlike the text widgets, which take the ImVec4 that
// ReasonColour returns.
ImU32 Colour(float r, float g, float b, float a = 1.0f) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }

// The texts must agree with those EndReasonName gives. The "stopped" test is on the beginning, so
// "stopped by object" and its like share one colour; a reason that fits no case gets the last one.
ImVec4 ReasonColour(std::string_view reason) {
  if (reason == "completed") return ImVec4(0.62f, 0.66f, 0.72f, 1.0f);
  if (reason.starts_with("stopped")) return ImVec4(0.98f, 0.62f, 0.25f, 1.0f);
  if (reason == "replaced") return ImVec4(0.76f, 0.6f, 0.95f, 1.0f);
  if (reason == "destroyed" || reason == "unusable") return ImVec4(0.96f, 0.42f, 0.42f, 1.0f);
  return ImVec4(0.8f, 0.7f, 0.6f, 1.0f);
}

// Seconds as the panel writes them: "0.35 s", "for ever".
std::string Seconds(float seconds) {
  // Any value that is not finite reads as "for ever", so an endless sequence does not show as "inf
  // s".
  if (!std::isfinite(seconds)) return "for ever";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(seconds));
  return text;
}

// Widgets of one tween keep their id from frame to frame (the snapshot is made anew each frame, so
// its addresses are no ids): a press and its release then meet on the same button.
void PushHandleId(const SliderTween::Handle& handle) {
  // Two ids go on the stack, index and generation, so PopHandleId must take off two as well. The
  // generation keeps a later tween with the same index from taking over a press begun on the
  // earlier one.
  ImGui::PushID(static_cast<int>(handle.slot().index));
  ImGui::PushID(static_cast<int>(handle.slot().generation));
}
void PopHandleId() {
  ImGui::PopID();
  ImGui::PopID();
}

// The label shows what a press will do, while the flag passed on is the present state, as
// TogglePause expects. The change shows in the next snapshot, not in the one being drawn.
bool PauseButton(const SliderTween::Handle& handle, bool paused) {
  PushHandleId(handle);
  const bool pressed = ImGui::SmallButton(paused ? "resume" : "pause");
  PopHandleId();
  if (pressed) Inspector::TogglePause(handle, paused);
  return pressed;
}

}  // namespace

InspectorPanel::InspectorPanel(SDL_Window* window, SDL_Renderer* renderer, int sceneWidth,
                               pagewheel::engine::World& world)
    : window_(window), renderer_(renderer), sceneWidth_(sceneWidth), inspector_(world) {
  // Checks that the header compiled against and the linked library agree on version and structure
  // sizes, before a context is made from them.
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // The player writes no file of its own beside the scene: no layout or log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.WindowBorderSize = 0;
  style.CellPadding = ImVec2(6, 3);
  // The font has to be added before the first frame, when the renderer backend builds its texture
  // from the atlas. With no font added, Dear ImGui puts in its built-in one.
  if (const std::string font = FontFile("DejaVu Sans"); !font.empty())
    io.Fonts->AddFontFromFileTTF(font.c_str(), 15.0f);
  ImGui_ImplSDL2_InitForSDLRenderer(window_);
  ImGui_ImplSDLRenderer_Init(renderer_);
}

// Taken down in the reverse order of the constructor: both backends keep their data in the
// context, so the context must go last.
InspectorPanel::~InspectorPanel() {
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// True means the event is the panel's and the scene should not get it. Dear ImGui is given each
// event first, whatever the answer, so that its own picture of buttons and pointer stays complete.
bool InspectorPanel::Takes(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
  // Pointer events arrive in logical pixels: the scene's left of sceneWidth_, the panel's right of it.
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.x >= sceneWidth_) return true;
      // Remembers that the left press began on the scene, so the drag stays the scene's even over
      // the panel. With the scene 800 wide, a press at 700, a move to 850 and a release there all
      // return false; a press at 850 released at 700 returns true both times.
      if (event.button.button == SDL_BUTTON_LEFT) scenePointer_ = true;
      return false;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return event.button.x >= sceneWidth_;
      // A left release without a press on the scene belongs to a press on the panel, so the scene
      // does not see a release it had no press for.
      if (!scenePointer_) return true;
      scenePointer_ = false;
      return false;
    case SDL_MOUSEMOTION: return !scenePointer_ && event.motion.x >= sceneWidth_;
    // The wheel is kept from the scene wherever the pointer is; keys and other events fall to the
    // default and go to it.
    case SDL_MOUSEWHEEL: return true;
    default: return false;
  }
}

void InspectorPanel::Draw() {
  // Both backends start their frame before ImGui::NewFrame, and the size and pointer are corrected
  // in between: earlier, the SDL2 backend would overwrite them, and later, the frame would already
  // have used the window's values.
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The backend measures in window pixels; the panel lives in the renderer's logical ones.
  ImGuiIO& io = ImGui::GetIO();
  int width = 0, height = 0;
  SDL_RenderGetLogicalSize(renderer_, &width, &height);
  // Without a logical size SDL reports 0 by 0, and the window's own size is used.
  if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
  // Dear ImGui marks a missing pointer with -FLT_MAX, which does not fit the int the conversion
  // needs, so it is left as it is.
  if (io.MousePos.x > -FLT_MAX) {
    float x = 0, y = 0;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(io.MousePos.x), static_cast<int>(io.MousePos.y), &x, &y);
    io.MousePos = ImVec2(x, y);
  }
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // The sizes are already logical pixels, which the renderer scales to the window itself, so no
  // second scale is asked for.
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();

  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(sceneWidth_), 0));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width - sceneWidth_), static_cast<float>(height)));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
  // Begin may return false, and then the contents are skipped, but End is needed either way and so
  // stands outside the block.
  if (ImGui::Begin("Tween inspector", nullptr, flags)) {
    // One snapshot serves all the sections, so they show the same moment even when a button
    // pressed in one of them changes a tween.
    const InspectorSnapshot snapshot = inspector_.Snapshot();
    ImGui::TextDisabled("frame %d   t = %.2f s   time scale %.2f", snapshot.frame, snapshot.time,
                        static_cast<double>(snapshot.timeScale));
    DrawSliders(snapshot);
    DrawTweens(snapshot);
    DrawSequences(snapshot);
    DrawEnds(snapshot);
  }
  ImGui::End();
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void InspectorPanel::DrawTweens(const InspectorSnapshot& snapshot) {
  char title[64];
  // Dear ImGui takes the id from the part after ###, so the header stays open or closed as it was
  // when the count in its title changes.
  std::snprintf(title, sizeof title, "Live tweens (%zu)###tweens", snapshot.tweens.size());
  if (!ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (snapshot.tweens.empty()) {
    ImGui::TextDisabled("none running");
    return;
  }
  const ImGuiTableFlags table = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_SizingFixedFit;
  // EndTable may be called only when BeginTable returned true, hence the early return.
  if (!ImGui::BeginTable("tweens", 6, table)) return;
  ImGui::TableSetupColumn("object");
  ImGui::TableSetupColumn("kind");
  ImGui::TableSetupColumn("clock");
  ImGui::TableSetupColumn("progress", ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableSetupColumn("left");
  ImGui::TableSetupColumn("");
  ImGui::TableHeadersRow();
  // Only the rows in view are laid out: a scene may run thousands of tweens.
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(snapshot.tweens.size()));
  while (clipper.Step()) {
    for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
      const InspectedTween& tween = snapshot.tweens[static_cast<std::size_t>(row)];
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(tween.object.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(tween.kind.c_str());
      // Hovering is asked of the last item drawn, so this must directly follow the kind's text.
      if (ImGui::IsItemHovered())
        ImGui::SetTooltip("id %s%s%s\nloop %s, %s a run, delay %s%s", tween.id.c_str(), tween.name.empty() ? "" : "\nname ",
                          tween.name.c_str(), tween.loop.c_str(), Seconds(tween.time).c_str(), Seconds(tween.delay).c_str(),
                          tween.inSequence ? "\nstepped by its sequence" : "");
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(tween.clock.c_str());
      ImGui::TableNextColumn();
      char overlay[32];
      // A paused tween at 0.25 reads "paused 25%", one waiting its delay "delay 0%".
      std::snprintf(overlay, sizeof overlay, "%s%.0f%%", tween.waiting ? "delay " : (tween.paused ? "paused " : ""),
                    static_cast<double>(tween.progress * 100.0f));
      // A width of -FLT_MIN stretches the bar to the right edge of its column.
      ImGui::ProgressBar(tween.progress, ImVec2(-FLT_MIN, 0), overlay);
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(Seconds(tween.timeLeft).c_str());
      ImGui::TableNextColumn();
      // A part of a sequence is stepped by that sequence, so it gets no button; its cell stays
      // empty and the pause is on the sequence's own row.
      if (!tween.inSequence) PauseButton(tween.handle, tween.paused);
    }
  }
  ImGui::EndTable();
}

void InspectorPanel::DrawEnds(const InspectorSnapshot& snapshot) {
  if (!ImGui::CollapsingHeader("Last ends", ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (snapshot.ends.empty()) {
    ImGui::TextDisabled("no tween has ended yet");
    return;
  }
  for (const InspectedEnd& end : snapshot.ends) {
    ImGui::TextDisabled("frame %5d", end.frame);
    ImGui::SameLine();
    ImGui::Text("%s %s", end.object.c_str(), end.kind.c_str());
    ImGui::SameLine();
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    ImGui::TextColored(ReasonColour(end.reason), "%s", end.reason.c_str());
  }
}

void InspectorPanel::DrawSequences(const InspectorSnapshot& snapshot) {
  char title[64];
  std::snprintf(title, sizeof title, "Sequences (%zu)###sequences", snapshot.sequences.size());
  if (!ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (snapshot.sequences.empty()) {
    ImGui::TextDisabled("none running");
    return;
  }
  for (const InspectedSequence& sequence : snapshot.sequences) {
    // The ids enclose the whole row, because the scrub slider has the same label in each sequence
    // and would otherwise clash with the others. Nothing may leave the loop body before
    // PopHandleId.
    PushHandleId(sequence.handle);
    ImGui::Text("%s", sequence.object.c_str());
    ImGui::SameLine();
    if (sequence.runs == 1) ImGui::TextDisabled("%s of %s", Seconds(sequence.position).c_str(), Seconds(sequence.cycle).c_str());
    else if (sequence.runs == 0)
      ImGui::TextDisabled("run %d (%s, for ever)  %s of %s", sequence.run + 1, sequence.loop.c_str(),
                          Seconds(sequence.position).c_str(), Seconds(sequence.cycle).c_str());
    else
      ImGui::TextDisabled("run %d of %d (%s)  %s of %s", sequence.run + 1, sequence.runs, sequence.loop.c_str(),
                          Seconds(sequence.position).c_str(), Seconds(sequence.cycle).c_str());
    ImGui::SameLine();
    PauseButton(sequence.handle, sequence.paused);

    // One lane per part: where it sits on the timeline, lit while the timeline is inside it.
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const float lane = ImGui::GetTextLineHeight() + 4.0f;
    // A sequence of length 0 is drawn on a scale of 1 s, which avoids dividing by zero below.
    const float cycle = sequence.cycle > 0 ? sequence.cycle : 1.0f;
    const float lanes = lane * static_cast<float>(sequence.parts.size());
    draw->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + lanes), Colour(0.12f, 0.13f, 0.16f));
    for (std::size_t i = 0; i < sequence.parts.size(); ++i) {
      const InspectedPart& part = sequence.parts[i];
      const float top = origin.y + lane * static_cast<float>(i) + 1.0f;
      // Seconds become pixels by their share of the cycle: on 400 pixels and a 2 s cycle, a part
      // at 0.5 s lasting 1 s runs from 100 to 300. The right edge is at least 3 pixels on, so a
      // part without length can still be seen.
      const float left = origin.x + width * part.at / cycle;
      const float right = std::max(left + 3.0f, origin.x + width * (part.at + part.length) / cycle);
      const ImU32 fill = part.place == InspectedPart::Place::inside  ? Colour(0.26f, 0.59f, 0.98f)
                         : part.place == InspectedPart::Place::after ? Colour(0.3f, 0.45f, 0.36f)
                                                                     : Colour(0.3f, 0.33f, 0.4f);
      draw->AddRectFilled(ImVec2(left, top), ImVec2(right, top + lane - 2.0f), fill, 2.0f);
      const std::string label = part.object.empty() ? part.kind : part.object + " " + part.kind;
      // The label goes to the right of its bar when it fits before the edge, and otherwise starts
      // inside the bar.
      const bool after = right + 4.0f + ImGui::CalcTextSize(label.c_str()).x < origin.x + width;
      draw->AddText(ImVec2(after ? right + 4.0f : left + 3.0f, top + 1.0f), Colour(0.92f, 0.93f, 0.95f), label.c_str());
    }
    const float cursor = origin.x + width * std::clamp(sequence.position / cycle, 0.0f, 1.0f);
    draw->AddLine(ImVec2(cursor, origin.y), ImVec2(cursor, origin.y + lanes), Colour(1.0f, 0.85f, 0.3f), 2.0f);
    // Drawing through the draw list does not move the layout on, so an empty item of the same size
    // keeps the scrub slider below the lanes.
    ImGui::Dummy(ImVec2(width, lanes));

    // Scrubbing sets the timeline to a place (a seek of the sequence).
    float place = sequence.position;
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The slider edits a copy read anew from the snapshot each frame, so the timeline itself holds
    // the position. Scrub is called only on a change and does nothing once the sequence has ended.
    if (ImGui::SliderFloat("##scrub", &place, 0.0f, sequence.cycle, "%.2f s")) Inspector::Scrub(sequence, place);
    PopHandleId();
  }
}

void InspectorPanel::DrawSliders(const InspectorSnapshot& snapshot) {
  // A scene without sliders gets no header at all, unlike the other sections, which say that they
  // are empty.
  if (snapshot.sliders.empty()) return;
  if (!ImGui::CollapsingHeader("Sliders", ImGuiTreeNodeFlags_DefaultOpen)) return;
  for (const InspectedSlider& slider : snapshot.sliders) {
    ImGui::Text("%s: page %d of %d", slider.object.c_str(), slider.page + 1, slider.pages);
    ImGui::SameLine();
    ImGui::TextDisabled("%s, %s, %d moves", slider.control.c_str(), slider.endMode.c_str(), slider.moves);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("move ");
    ImGui::SameLine();
    char overlay[48];
    if (slider.sliding)
      std::snprintf(overlay, sizeof overlay, "%.0f%%, %s left", static_cast<double>(slider.moveProgress * 100.0f),
                    Seconds(slider.moveTimeLeft).c_str());
    else
      std::snprintf(overlay, sizeof overlay, "resting");
    // A resting slider shows an empty bar even if a move tween still gave it some progress.
    ImGui::ProgressBar(slider.sliding ? slider.moveProgress : 0.0f, ImVec2(-FLT_MIN, 0), overlay);
    if (!slider.automatic) continue;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("timer");
    ImGui::SameLine();
    std::snprintf(overlay, sizeof overlay, "%s waited, next after %.1f to %.1f s", Seconds(slider.waited).c_str(),
                  static_cast<double>(slider.waitShortest), static_cast<double>(slider.waitLongest));
    // The bar is full at the longest possible wait: 2 s waited with a range of 3 to 5 s fills 40%,
    // and the next move may come from 60% on. A longest wait of 0 is replaced by 1 to avoid
    // dividing by zero.
    const float longest = slider.waitLongest > 0 ? slider.waitLongest : 1.0f;
    ImGui::ProgressBar(std::clamp(slider.waited / longest, 0.0f, 1.0f), ImVec2(-FLT_MIN, 0), overlay);
  }
}

}  // namespace player
