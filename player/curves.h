// Pictures of the easing curves: every EaseType curve, clerp and the punch curve, each in a
// labelled cell of one grid, drawn with cairo and written as a PNG (`player curves`).
#pragma once

#include <filesystem>
#include <string>

namespace player {

// Writes the grid; false, with the reason in *error, when the file cannot be written (it replaces
// only a regular file; png_file.h).
bool WriteEasingCurves(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace player
