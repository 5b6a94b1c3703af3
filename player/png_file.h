// Writing a cairo picture as a PNG file the way every file the player writes is written: encoded in
// memory, then put in place of a regular file (or as a new one) and nothing else (files.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/files.h"

typedef struct _cairo_surface cairo_surface_t;

namespace player {

// False, with the reason in *error (when given), when the picture cannot be encoded or the file
// not replaced: a link, a pipe, a device, a directory, one of `kept`, or a failed write.
bool WritePngFile(cairo_surface_t* surface, const std::filesystem::path& file,
                  const std::vector<pagewheel::engine::KeptFile>& kept, std::string* error);

// The one rule for the name of a picture the command line asks for (`trace --out`, `curves
// --out`): it ends in ".png", in any letter case. False with the reason otherwise.
bool CheckPngName(const std::filesystem::path& file, std::string& error);

}  // namespace player
