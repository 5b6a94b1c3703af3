// The window's recorder.
#include "player/recorder.h"

#include <cstdio>

namespace player {

namespace {

// A path on one line: a line break in a file name must not start a line of its own in the header.
std::string OneLine(const std::filesystem::path& path) {
  std::string text = path.string();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

bool InputRecorder::Open(const std::filesystem::path& file, const std::filesystem::path& scene, float frameTime,
                         std::string& error) {
  file_ = file;
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + file.string();
    return false;
  }
  char dt[32];
  std::snprintf(dt, sizeof dt, "%.9g", static_cast<double>(frameTime));
  out_ << "# Input recorded in a window from " << OneLine(scene) << ", one event per line at its frame.\n"
       << "# Replay: player run " << OneLine(scene) << " --input-file " << OneLine(file) << " --hash --no-pointer\n"
       << "dt " << dt << "\n"
       << std::flush;
  return static_cast<bool>(out_);
}

void InputRecorder::Write(const InputEvent& event) {
  if (out_.is_open()) out_ << FormatInputCommand(event) << "\n" << std::flush;
}

bool InputRecorder::Finish(int frames) {
  if (!out_.is_open()) return false;
  out_ << "frames " << frames << "\n";
  out_.close();
  return !out_.fail();
}

}  // namespace player
