// The easing-curve grid: one cell per curve, the progress 0 to 1 across, the value up. The 32
// curves share one vertical range (-0.5 to 1.5) so their overshoots compare at a glance.
#include "player/curves.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "player/png_file.h"
#include "tween/easing.h"

namespace tween = pagewheel::tween;

namespace player {

namespace {

// Plots each easing curve in a cell of its own and writes the grid as one PNG. WriteEasingCurves
// takes the list from Curves(), sizes the surface from its length, has DrawCell plot each entry
// and hands the pixels to WritePngFile at the end. One cairo context and one Pango layout serve
// all the drawing, so a colour, dash or font set in one step lasts into the next until it is
// replaced.
constexpr int kColumns = 6;
constexpr int kCellWidth = 220;
constexpr int kCellHeight = 176;
constexpr int kTitleHeight = 56;
// About two steps for each pixel of the plot's 192-pixel width, so steep curves still look smooth.
constexpr int kSamples = 400;

struct Curve {
  std::string name;
  std::string note;  // a second line under the name
  std::function<float(float)> value;
  // The vertical range drawn, and the two levels marked with dashes (where a run starts and ends).
  float low, high, from, to;
};

std::vector<Curve> Curves() {
  std::vector<Curve> curves;
  for (std::size_t i = 0; i < tween::kEaseTypeNames.size(); ++i) {
    // The index serves as both the name's place and the enum's value, so kEaseTypeNames must keep
    // the order of EaseType.
    const auto type = static_cast<tween::EaseType>(i);
    const tween::EasingFunction curve = tween::EasingCurve(type);
    if (!curve) continue;  // punch has no (start, end, value) curve; it gets its own cell below
    // The lambda keeps its own copy of `curve`, because the local ends with this pass of the loop.
    curves.push_back({std::string(tween::kEaseTypeNames[i]), "", [curve](float t) { return curve(0, 1, t); }, -0.5f,
                      1.5f, 0, 1});
  }
  // The short way from 300 to 60 is 120 degrees upward, so the run ends at 420 (60 + 360) and that
  // is where the second dashed line goes.
  curves.push_back({"clerp", "300° to 60°, across 360°", [](float t) { return tween::easing::clerp(300, 60, t); }, 240,
                    480, 300, 420});
  curves.push_back({"punch", "amplitude 1, for punches", [](float t) { return tween::easing::punch(1, t); }, -1, 1, 0, 0});
  return curves;
}

// Draws in the context's current colour, with (x, y) as the text's upper-left corner; callers set
// the colour first.
void Label(cairo_t* cr, PangoLayout* layout, const std::string& text, double size, bool bold, double x, double y) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "DejaVu Sans");
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  // The layout took a copy of the description, so this one can be freed before drawing.
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

void DrawCell(cairo_t* cr, PangoLayout* layout, const Curve& curve, double left, double top) {
  const double plotLeft = left + 14, plotTop = top + 44, plotWidth = kCellWidth - 28, plotHeight = kCellHeight - 58;
  auto x = [&](double t) { return plotLeft + t * plotWidth; };
  // Turns values upside down for cairo, whose y grows downward: with the range -0.5 to 1.5, the
  // value 1 lands a quarter of the way down the plot. `high` and `low` must differ, or this
  // divides by zero.
  auto y = [&](double v) { return plotTop + (curve.high - v) / (curve.high - curve.low) * plotHeight; };

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, left + 4, top + 4, kCellWidth - 8, kCellHeight - 8);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  Label(cr, layout, curve.name, 14, true, left + 12, top + 8);
  if (!curve.note.empty()) {
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
    Label(cr, layout, curve.note, 10, false, left + 12, top + 27);
  }

  // The start and end levels, dashed, and the time axis's ends.
  cairo_set_line_width(cr, 1);
  const double dashes[] = {4, 3};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
  for (float level : {curve.from, curve.to}) {
    cairo_move_to(cr, x(0), y(level));
    cairo_line_to(cr, x(1), y(level));
  }
  cairo_stroke(cr);
  // Back to solid lines, or the frame and the curve would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  cairo_rectangle(cr, plotLeft, plotTop, plotWidth, plotHeight);
  cairo_stroke(cr);

  // Cuts off whatever leaves the plotted range, so it can't run into neighbouring cells. The
  // restore below lifts the clip; without it the later cells would be clipped away.
  cairo_save(cr);
  cairo_rectangle(cr, plotLeft, plotTop, plotWidth, plotHeight);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.86, 0.34, 0.18);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Includes kSamples itself, so both t = 0 and t = 1 are plotted.
  for (int i = 0; i <= kSamples; ++i) {
    const float t = static_cast<float>(i) / kSamples;
    const double value = curve.value(t);
    if (i == 0) cairo_move_to(cr, x(t), y(value));
    else cairo_line_to(cr, x(t), y(value));
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

bool WriteEasingCurves(const std::filesystem::path& file, std::string* error) {
  const std::vector<Curve> curves = Curves();
  // Rounds up so a part-filled last row gets its space: 34 curves give (34 + 5) / 6 = 6 rows.
  const int rows = (static_cast<int>(curves.size()) + kColumns - 1) / kColumns;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellWidth, kTitleHeight + rows * kCellHeight);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.91);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  Label(cr, layout, "Easing curves: progress 0 to 1 across, value up; dashes mark the start and end values", 16, true,
        14, 10);
  cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
  Label(cr, layout, "The 32 curves run from 0 to 1 and are drawn from -0.5 to 1.5; clerp turns angles in degrees", 12,
        false, 14, 32);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    DrawCell(cr, layout, curves[i], column * kCellWidth, kTitleHeight + row * kCellHeight);
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  // Finishes any pending drawing before the pixels are read.
  cairo_surface_flush(surface);
  const bool written = WritePngFile(surface, file, {}, error);
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace player
