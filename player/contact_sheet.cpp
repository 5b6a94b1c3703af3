// Laying thumbnails out in sheets and writing them with cairo and pango.
#include "player/contact_sheet.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <utility>

#include "player/png_file.h"
#include "player/renderer.h"

namespace player {

namespace {

// Thumbnails stand apart on a sheet lighter than any scene's background, each caption below its
// own thumbnail and cut short (with an ellipsis) before it reaches the next one.
constexpr int kGap = 16, kCaption = 26, kCaptionInset = 4;

// The gap counted here lies below the caption, so a sheet adds just one more at its top: a
// 90-pixel thumbnail takes 90 + 26 + 16 = 132.
int RowHeight(int thumbnailHeight) { return thumbnailHeight + kCaption + kGap; }

}  // namespace

ContactSheet::ContactSheet(std::filesystem::path file, std::vector<pagewheel::engine::KeptFile> kept,
                           int thumbnailWidth, int columns)
    : file_(std::move(file)), kept_(std::move(kept)), columns_(std::max(1, columns)) {
  // The sheet's width stays within cairo's limit too.
  const int widest = (kLargestSide - kGap) / columns_ - kGap;
  // With many columns widest can fall below 16, even below zero; the inner max keeps clamp's
  // bounds in order, which it requires. Only then can the columns together still be too wide, and
  // the next line falls back to one.
  thumbnailWidth_ = std::clamp(thumbnailWidth, 16, std::max(16, widest));
  if ((thumbnailWidth_ + kGap) * columns_ + kGap > kLargestSide) columns_ = 1;
}

int ContactSheet::RowsPerSheet(int thumbnailHeight) {
  return std::max(1, (kLargestSide - kGap) / RowHeight(thumbnailHeight));
}

// The first sheet keeps the given name and later ones count from 2: for sheet.png, index 1 gives
// sheet-2.png in the same directory.
std::filesystem::path ContactSheet::SheetFile(int index) const {
  if (index == 0) return file_;
  std::filesystem::path file = file_;
  file.replace_filename(file_.stem().string() + "-" + std::to_string(index + 1) + file_.extension().string());
  return file;
}

bool ContactSheet::Add(const Renderer& frame, const std::string& caption) {
  pending_.push_back({Thumbnail(frame, thumbnailWidth_), caption});
  ++added_;
  // Capacity is worked out from the first waiting thumbnail's height; with 4 columns and 5 rows
  // the 20th frame writes the sheet, and earlier calls return true with nothing written.
  const int perSheet = RowsPerSheet(pending_.front().thumbnail.height()) * columns_;
  if (static_cast<int>(pending_.size()) < perSheet) return true;
  return WriteSheet();
}

bool ContactSheet::Finish() {
  if (pending_.empty()) {
    if (added_ == 0) error_ = "no frames for a contact sheet";
    // Nothing waiting after frames were added means the last Add filled a sheet; since WriteSheet
    // empties the batch even on failure, error_ has to tell whether that went well.
    return added_ > 0 && error_.empty();
  }
  return WriteSheet();
}

// Needs at least one waiting thumbnail: front() and the division by columns rely on it.
bool ContactSheet::WriteSheet() {
  const std::filesystem::path file = SheetFile(static_cast<int>(files_.size()));
  const int thumbHeight = pending_.front().thumbnail.height();
  const int count = static_cast<int>(pending_.size());
  const int columns = std::min(columns_, count);
  // Rounds up: 7 thumbnails in 4 columns give (7 + 3) / 4 = 2 rows.
  const int rows = (count + columns - 1) / columns;
  const int width = kGap + columns * (thumbnailWidth_ + kGap);
  const int height = kGap + rows * RowHeight(thumbHeight);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.29, 0.31, 0.35);
  cairo_paint(cr);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 11");
  pango_layout_set_font_description(layout, font);
  // The layout keeps its own copy of the description, so this one can go at once.
  pango_font_description_free(font);
  pango_layout_set_width(layout, (thumbnailWidth_ - 2 * kCaptionInset) * PANGO_SCALE);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  for (int i = 0; i < count; ++i) {
    const Entry& entry = pending_[static_cast<std::size_t>(i)];
    const int x = kGap + (i % columns) * (thumbnailWidth_ + kGap);
    const int y = kGap + (i / columns) * RowHeight(thumbHeight);
    cairo_set_source_surface(cr, entry.thumbnail.surface(), x, y);
    cairo_paint(cr);
    // A thin frame keeps a thumbnail's edge visible where the scene's background is dark.
    cairo_rectangle(cr, x - 0.5, y - 0.5, thumbnailWidth_ + 1, thumbHeight + 1);
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.62);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    pango_layout_set_text(layout, entry.caption.c_str(), -1);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_move_to(cr, x + kCaptionInset, y + thumbHeight + 4);
    pango_cairo_show_layout(cr, layout);
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  const bool written = WritePngFile(sheet, file, kept_, &error_);
  cairo_surface_destroy(sheet);
  pending_.clear();
  if (!written) return false;
  // Only written sheets are counted, and that count numbers the next file.
  files_.push_back(file);
  return true;
}

}  // namespace player
