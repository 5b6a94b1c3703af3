// The window's recorder: every input event the window feeds the world, stamped with its frame, in
// the input-file grammar, so `player run --input-file` replays the session exactly.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/files.h"
#include "player/input_script.h"

namespace player {

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Creates the file and writes its header: the scene, the fixed frame time (as a "dt" line) and
  // how to replay it. The file replaces only a regular file that is none of `kept` (the scene being
  // played, say), never a link, pipe, device or directory (files.h). False with the reason in error.
  bool Open(const std::filesystem::path& file, const std::filesystem::path& scene, float frameTime,
            const std::vector<pagewheel::engine::KeptFile>& kept, std::string& error);
  // One event per line, written at once, so a session that ends badly keeps what it had. The first
  // failure is kept for Finish.
  void Write(const InputEvent& event);
  // Closes the file with the run's length (a "frames" line). False, with the reason of the first
  // failed write in error, when anything failed to reach the file.
  bool Finish(int frames, std::string& error);
  const std::filesystem::path& file() const { return file_; }

 private:
  void WriteLine(std::string_view line);
  std::filesystem::path file_;
  int fd_ = -1;
  std::string failure_;
};

}  // namespace player
