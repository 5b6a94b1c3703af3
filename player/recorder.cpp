// The window's recorder.
#include "player/recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

InputRecorder::~InputRecorder() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputRecorder::Open(const std::filesystem::path& file, const std::filesystem::path& scene, float frameTime,
                         const std::vector<pagewheel::engine::KeptFile>& kept, std::string& error) {
  file_ = file;
  if (file.empty()) {
    error = "the recording needs a file name";
    return false;
  }
  fd_ = pagewheel::engine::CreateReplacement(file, kept, error);
  if (fd_ < 0) return false;
  char dt[32];
  std::snprintf(dt, sizeof dt, "%.9g", static_cast<double>(frameTime));
  WriteLine("# Input recorded in a window from " + OneLine(scene) + ", one event per line at its frame.\n" +
            "# Replay: player run " + OneLine(scene) + " --input-file " + OneLine(file) + " --hash --no-pointer\n" +
            "dt " + dt + "\n");
  error = failure_;
  return failure_.empty();
}

void InputRecorder::WriteLine(std::string_view line) {
  if (fd_ < 0 || !failure_.empty()) return;
  while (!line.empty()) {
    const ssize_t written = ::write(fd_, line.data(), line.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failure_ = "cannot write " + file_.string() + ": " + std::strerror(written < 0 ? errno : ENOSPC);
      return;
    }
    line.remove_prefix(static_cast<std::size_t>(written));
  }
}

void InputRecorder::Write(const InputEvent& event) { WriteLine(FormatInputCommand(event) + "\n"); }

bool InputRecorder::Finish(int frames, std::string& error) {
  if (fd_ < 0) {
    error = "the recording was never opened";
    return false;
  }
  WriteLine("frames " + std::to_string(frames) + "\n");
  // A recording is what a replay needs: it reaches the disk before the session says it is done.
  if (failure_.empty() && ::fsync(fd_) != 0) failure_ = "cannot flush " + file_.string() + ": " + std::strerror(errno);
  if (::close(fd_) != 0 && failure_.empty()) failure_ = "cannot close " + file_.string() + ": " + std::strerror(errno);
  fd_ = -1;
  error = failure_;
  return failure_.empty();
}

}  // namespace player
