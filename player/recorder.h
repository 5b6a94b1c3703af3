// The window's recorder: every input event the window feeds the world, stamped with its frame, in
// the input-file grammar, so `player run --input-file` replays the session exactly.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "player/input_script.h"

namespace player {

class InputRecorder {
 public:
  // Creates the file and writes its header: the scene, the fixed frame time (as a "dt" line) and
  // how to replay it. False with a message when the file cannot be written.
  bool Open(const std::filesystem::path& file, const std::filesystem::path& scene, float frameTime,
            std::string& error);
  // One event per line, flushed at once, so a session that ends badly keeps what it had.
  void Write(const InputEvent& event);
  // Closes the file with the run's length (a "frames" line). False when anything failed to write.
  bool Finish(int frames);
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::ofstream out_;
};

}  // namespace player
