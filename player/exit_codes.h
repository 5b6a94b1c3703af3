// The player's exit codes, one meaning each, as `player --help` lists them.
#pragma once

namespace player {

enum ExitCode : int {
  kExitDone = 0,
  // The scene, its input, the input file or the object to trace is bad (the error says where).
  kExitBadInput = 1,
  // The command line is wrong: an unknown subcommand or option, a missing or bad value.
  kExitBadCommandLine = 2,
  // A file or standard output could not be written (the error says why).
  kExitCannotWrite = 3,
  // The scene logged error lines while it ran (`--allow-errors` accepts them).
  kExitSceneErrors = 4,
  // `window` found no display to open a window on.
  kExitNoDisplay = 5,
};

// The list for `--help`.
inline constexpr const char* kExitCodesHelp =
    "Exit codes: 0 done; 1 bad scene, input, input file or object path; 2 bad command line; "
    "3 a file or standard output could not be written; 4 the scene logged errors (run, without "
    "--allow-errors); 5 no display for the window.";

}  // namespace player
