// Input files: a timeline of input events, one "WHEN ACTION ARGS" line each (the command-line
// grammar), as the window records them and `player run --input-file` replays them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/input_script.h"

namespace player {

class Session;

struct InputFileLine {
  int line = 0;  // counted from 1
  std::string command;
  InputEvent event;
};

// Besides events a file may hold blank lines, comments ("#" first), and two settings of the run it
// was recorded from: "dt SECONDS", its fixed frame time, and "frames N", how many frames it ran.
struct InputFile {
  std::vector<InputFileLine> events;
  std::optional<float> frameTime;
  std::optional<int> frames;
};

// Reads an input file. A bad line stops the reading with "FILE:LINE: what was wrong".
bool ParseInputFile(std::string_view text, std::string_view fileName, InputFile& file, std::string& error);
bool ReadInputFile(const std::filesystem::path& path, InputFile& file, std::string& error);

// Reads the file and adds its events to the session's input after those it already has; clicks
// must name UI objects of the loaded scene. On failure writes one "player: " line and returns false.
bool AddInputFile(Session& session, const std::filesystem::path& path, InputFile& file, std::ostream& err);

}  // namespace player
