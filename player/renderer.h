// The renderer: turns a world into its display list (display_list.h) and draws that list with
// cairo and pango into a pixel buffer. Headless runs write the buffer as PNG frames and a contact
// sheet; the window shows it.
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
  // Draw a ring where the pointer is held or was pressed or released this frame, so scripted
  // swipes and clicks show in the pictures.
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
  bool WritePng(const std::filesystem::path& file) const;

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
  void DrawKeyCap(const DrawCommand& command);

  int width_;
  int height_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoLayout* layout_ = nullptr;
  std::vector<TextureEntry> textures_;
  DisplayList list_;
};

// A grid of small copies of frames, each with a caption, written as one PNG.
class ContactSheet {
 public:
  explicit ContactSheet(int thumbnailWidth = 320, int columns = 4);
  ~ContactSheet();
  ContactSheet(const ContactSheet&) = delete;
  ContactSheet& operator=(const ContactSheet&) = delete;

  void Add(const Renderer& frame, const std::string& caption);
  int count() const { return static_cast<int>(thumbnails_.size()); }
  bool WritePng(const std::filesystem::path& file) const;

 private:
  struct Thumbnail {
    cairo_surface_t* surface;
    std::string caption;
  };
  int thumbnailWidth_;
  int columns_;
  std::vector<Thumbnail> thumbnails_;
};

}  // namespace player
