// Pictures of the easing curves: every EaseType curve, clerp and the punch curve, each in a
// labelled cell of one grid, drawn with cairo and written as a PNG (`player curves`).
#pragma once

#include <filesystem>

namespace player {

// Writes the grid; false when the file cannot be written.
bool WriteEasingCurves(const std::filesystem::path& file);

}  // namespace player
