// Helpers the player's tests share: the shipped scenes, fresh temporary folders, reading a file
// back, picking lines out of output, and running the player executable as a user would.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace player_test {

namespace fs = std::filesystem;

inline const fs::path kScenes = PAGEWHEEL_SCENES_DIR;

// An empty folder of its own for one test (names must differ between tests: they run in parallel).
// The process id keeps runs of the suite side by side (other builds, other checkouts) apart.
inline fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("pagewheel-player-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of the text that begin with the prefix.
inline std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(prefix)) lines.push_back(line);
  return lines;
}

// Runs the executable with the arguments (quoted as a shell reads them), its standard output and
// error going to the files, after `before` (as "env -u DISPLAY"); gives its exit code, or -1 when it
// did not exit normally.
inline int RunPlayer(const std::string& arguments, const fs::path& out, const fs::path& err,
                     const std::string& before = "") {
  const std::string command = before + (before.empty() ? "" : " ") + "'" + PLAYER_BINARY + "' " + arguments + " >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace player_test
