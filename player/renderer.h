// The renderer: turns a world into its display list (display_list.h) and draws that list with
// cairo and pango into a pixel buffer. Headless runs write the buffer as PNG frames, contact
// sheets and animations; the window shows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "player/display_list.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoLayout PangoLayout;

namespace player {

class Renderer {
 public:
  Renderer(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame of the world (which must be the current one): its display list, then Draw.
  void Render(pagewheel::engine::World& world);
  // Draws a display list of this renderer's size over the whole buffer.
  void Draw(const DisplayList& list);
  // The display list of the last frame rendered.
  const DisplayList& displayList() const { return list_; }
  // Draw a ring round the pointer where it is held or was pressed or released this frame, so
  // scripted swipes and clicks show in the pictures (the control pressed shows inside it).
  bool showPointer = false;
  // With showPointer: the characters typed in the frame, drawn as a key cap in the lower-left
  // corner (the world has forgotten them by the time the frame is drawn).
  std::string typedKeys;

  int width() const { return width_; }
  int height() const { return height_; }
  // Premultiplied 0xAARRGGBB pixels, `stride` bytes per row, rows from the top.
  const std::uint32_t* pixels() const;
  int stride() const;
  // The colour at a pixel given in screen coordinates (origin lower left, as the engine's).
  pagewheel::engine::Color PixelAt(int x, int y) const;
  cairo_surface_t* surface() const { return surface_; }
  // Replaces only a regular file or makes a new one (png_file.h); false with the reason in *error.
  bool WritePng(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  struct TextureEntry {
    std::shared_ptr<pagewheel::engine::Texture2D> texture;
    const std::uint32_t* data = nullptr;
    cairo_surface_t* surface = nullptr;
  };
  cairo_surface_t* SurfaceFor(const std::shared_ptr<pagewheel::engine::Texture2D>& texture);
  void Apply(const DrawCommand& command, const DisplayList& list);
  void DrawPicture(const DrawCommand& command, const std::shared_ptr<pagewheel::engine::Texture2D>& texture);
  void DrawText(const DrawCommand& command);
  void DrawRing(const DrawCommand& command);
  void BeginClip(const DrawCommand& command);
  void DrawKeyCap(const DrawCommand& command);

  int width_;
  int height_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoLayout* layout_ = nullptr;
  std::vector<TextureEntry> textures_;
  DisplayList list_;
  // Clips of the list being drawn that have not been ended yet.
  int openClips_ = 0;
};

}  // namespace player
