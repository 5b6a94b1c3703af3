// Contact sheets: small copies of frames in a grid, each with its caption, written as PNG. A run
// long enough to pass the largest picture cairo makes goes on in a second sheet, and so on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/files.h"
#include "player/thumbnail.h"

namespace player {

class Renderer;

class ContactSheet {
 public:
  // The first sheet is `file`; later ones add "-2", "-3", ... to its stem (contact-sheet-2.png).
  // A sheet replaces only a regular file that is none of `kept`.
  explicit ContactSheet(std::filesystem::path file, std::vector<pagewheel::engine::KeptFile> kept = {},
                        int thumbnailWidth = 640, int columns = 2);

  // Adds a thumbnail of the frame. A sheet is written as soon as it is full, so a long run holds
  // one sheet's thumbnails at a time; false when that write failed (see error()).
  bool Add(const Renderer& frame, const std::string& caption);
  // Writes the sheet being filled; false when it could not be written or nothing was added.
  bool Finish();

  int count() const { return added_; }
  const std::vector<std::filesystem::path>& files() const { return files_; }
  const std::string& error() const { return error_; }

  // Cairo's image surfaces are at most this many pixels wide and high.
  static constexpr int kLargestSide = 32767;
  // How many rows of thumbnails of that height one sheet holds.
  static int RowsPerSheet(int thumbnailHeight);

 private:
  struct Entry {
    Thumbnail thumbnail;
    std::string caption;
  };
  bool WriteSheet();
  std::filesystem::path SheetFile(int index) const;

  std::filesystem::path file_;
  std::vector<pagewheel::engine::KeptFile> kept_;
  int thumbnailWidth_;
  int columns_;
  int added_ = 0;
  std::vector<Entry> pending_;
  std::vector<std::filesystem::path> files_;
  std::string error_;
};

}  // namespace player
