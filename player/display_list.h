// What one frame shows, as a list of drawing commands in screen pixels (origin upper left, y down):
// made from a world, as its main camera sees it, by BuildDisplayList; drawn by cairo (renderer.h,
// for PNG frames and the window) and by a browser's canvas (web/draw.js). Every position is
// decided here, so both surfaces put each shape on the same pixels; only text rasterises apart.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace player {

// A 2D affine map as cairo and Canvas 2D take it: x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0.
struct Affine {
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
};

enum class DrawKind : std::uint8_t {
  Fill,       // the whole surface in `color`, alpha ignored (the background)
  Rectangle,  // `box` filled with `color`
  Picture,    // `box` showing pictures[picture], tinted by `color` (multiplied), its alpha applied
  Text,       // `text` in bold `fontSize` px, laid out in `box` (wrapped to its width when `wrap`)
  Ring,       // the pointer: a ring of radius `box.width` around (box.x, box.y), in the drawer's colours
  KeyCap,     // the characters typed in the frame as a key cap, upper-left corner at (box.x, box.y),
              // `box.height` tall and at least as wide, in the drawer's colours
  Clip,       // later commands show only inside `box` (clips nest), until the matching Unclip
  Unclip,     // ends the latest Clip
};

// A box in a command's local plane. Its y axis points up: the transform flips it onto the screen.
// Pictures and text keep the scene's single-precision box, so a drawer doing its sums in `float`
// lands where the scene's numbers say.
struct DrawBox {
  double x = 0, y = 0, width = 0, height = 0;
};

// Colours in double precision: the constants the drawing uses (a scrollbar handle's 0.9 alpha) must
// reach cairo as the same numbers they always were, and a scene's float colours convert exactly.
struct DrawColor {
  double r = 0, g = 0, b = 0, a = 1;
  DrawColor() = default;
  DrawColor(double red, double green, double blue, double alpha) : r(red), g(green), b(blue), a(alpha) {}
  DrawColor(pagewheel::engine::Color c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
};

struct DrawCommand {
  DrawKind kind = DrawKind::Rectangle;
  // Local plane to pixels: `transform`, then a uniform `scale` (world-space text is laid out in
  // hundredths of a world unit).
  Affine transform;
  double scale = 1;
  DrawBox box;
  DrawColor color;
  int picture = -1;
  std::string text;
  float fontSize = 0;
  pagewheel::engine::TextAlignment alignment = pagewheel::engine::TextAlignment::Center;
  bool wrap = false;
};

struct DisplayList {
  int width = 0;
  int height = 0;
  std::vector<DrawCommand> commands;
  // The pictures the commands show, each once; a picture's pixels are premultiplied 0xAARRGGBB,
  // rows from the top, and may be replaced in place between frames.
  std::vector<std::shared_ptr<pagewheel::engine::Texture2D>> pictures;

  void Clear();
  // The picture's index in `pictures`, added when it is new.
  int PictureIndex(const std::shared_ptr<pagewheel::engine::Texture2D>& texture);
};

// What is drawn over the scene: the pointer where it is held or was pressed or released this
// frame, and the characters typed in it (the world has forgotten them by the time it is drawn).
struct PointerOverlay {
  bool show = false;
  std::string typedKeys;
};

// The world's frame (the world must be the current one): its camera's background, the sprites and
// world-space text in drawing order, then every canvas's UI, then the overlay.
void BuildDisplayList(pagewheel::engine::World& world, int width, int height, const PointerOverlay& overlay,
                      DisplayList& list);

// True when the picture can be drawn: it has a size and all its pixels.
bool DrawablePicture(const pagewheel::engine::Texture2D* texture);

}  // namespace player
