// PNG files: encoded by cairo into memory, written by the engine's file replacement.
#include "player/png_file.h"

#include <cairo.h>

#include <cctype>

#include "player/quoting.h"

namespace player {

bool WritePngFile(cairo_surface_t* surface, const std::filesystem::path& file,
                  const std::vector<pagewheel::engine::KeptFile>& kept, std::string* error) {
  std::string bytes;
  const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  std::string reason;
  if (const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append, &bytes);
      status != CAIRO_STATUS_SUCCESS) {
    reason = "cannot encode " + file.string() + ": " + cairo_status_to_string(status);
  } else {
    // A picture can be drawn again; it is not flushed to the disk as a save is.
    pagewheel::engine::ReplaceOptions options{kept, false};
    if (pagewheel::engine::ReplaceFile(file, bytes, options, reason)) return true;
  }
  if (error) *error = reason;
  return false;
}

bool CheckPngName(const std::filesystem::path& file, std::string& error) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!file.filename().empty() && file.stem() != "" && extension == ".png") return true;
  error = QuoteInput(file.string(), kShownPathCharacters) + " does not end in .png";
  return false;
}

}  // namespace player
