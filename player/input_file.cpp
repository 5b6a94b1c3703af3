// Input files: reading them line by line with the line number in every error.
#include "player/input_file.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/compat/charconv.h"
#include "player/run.h"

namespace engine = pagewheel::engine;

namespace player {

namespace {

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// "dt SECONDS" or "frames N"; false with a message when the setting is malformed.
bool ParseSetting(const std::string& line, InputFile& file, std::string& error) {
  std::istringstream in(line);
  std::string name, value, rest;
  in >> name >> value >> rest;
  if (value.empty() || !rest.empty()) {
    error = "\"" + name + "\" takes one value";
    return false;
  }
  double number = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = pagewheel::compat::from_chars(value.data(), end, number);
  const bool read = ec == std::errc{} && ptr == end && std::isfinite(number);
  if (name == "dt") {
    if (!read || number < 0.0001 || number > 1.0) {
      error = "\"dt\" must be a frame time in seconds from 0.0001 to 1";
      return false;
    }
    file.frameTime = static_cast<float>(number);
    return true;
  }
  if (!read || number < 1 || number > 1000000 || number != std::floor(number)) {
    error = "\"frames\" must be a whole number from 1 to 1000000";
    return false;
  }
  file.frames = static_cast<int>(number);
  return true;
}

}  // namespace

bool ParseInputFile(std::string_view text, std::string_view fileName, InputFile& file, std::string& error) {
  file = {};
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    std::string problem;
    const std::string where = std::string(fileName) + ":" + std::to_string(number) + ": ";
    if (line.starts_with("dt ") || line.starts_with("frames ") || line == "dt" || line == "frames") {
      if (!ParseSetting(line, file, problem)) {
        error = where + problem;
        return false;
      }
      continue;
    }
    InputFileLine entry;
    entry.line = number;
    entry.command = line;
    if (!ParseInputCommand(line, entry.event, problem)) {
      error = where + problem;
      return false;
    }
    file.events.push_back(std::move(entry));
  }
  return true;
}

bool ReadInputFile(const std::filesystem::path& path, InputFile& file, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the input file " + path.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseInputFile(text.str(), path.string(), file, error);
}

bool AddInputFile(Session& session, const std::filesystem::path& path, InputFile& file, std::ostream& err) {
  std::string error;
  if (!ReadInputFile(path, file, error)) {
    err << "player: " << error << "\n";
    return false;
  }
  for (const InputFileLine& entry : file.events) {
    engine::GameObject* target = entry.event.kind == InputEvent::Kind::Click ? session.world().Find(entry.event.text)
                                                                             : nullptr;
    engine::Vector2 centre;
    if (entry.event.kind == InputEvent::Kind::Click && (!target || !ScreenCentre(*target, centre))) {
      err << "player: " << path.string() << ":" << entry.line << ": no UI object \"" << entry.event.text
          << "\" in the scene\n";
      return false;
    }
  }
  for (const InputFileLine& entry : file.events) session.input().Add(entry.event);
  return true;
}

}  // namespace player
