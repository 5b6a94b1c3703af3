// The player's command line: `player run SCENE ...` headless, `player window SCENE` on screen.
#include <CLI/CLI.hpp>

#include <iostream>

#include "player/run.h"
#include "player/window.h"

int main(int argc, char** argv) {
  CLI::App app{"Loads a scene file and runs it: headless into PNG frames, or in a window."};
  app.require_subcommand(1);

  player::RunOptions run;
  std::string runPrefs;
  bool noPointer = false;
  CLI::App* runCommand = app.add_subcommand("run", "Run a scene headless, writing PNG frames and a contact sheet");
  runCommand->add_option("scene", run.scene, "The scene file (JSON)")->required();
  runCommand->add_option("--frames", run.frames, "How many frames to run")->check(CLI::Range(1, 1000000));
  runCommand->add_option("--every", run.every, "Write every K-th frame (and the last)")->check(CLI::Range(1, 1000000));
  runCommand->add_option("--out", run.outDir, "Directory for the frames and contact-sheet.png");
  runCommand->add_option("--dt", run.frameTime, "Seconds per frame")->check(CLI::Range(0.0001, 1.0));
  runCommand->add_option("--input", run.input,
                         "Scripted input, repeatable: \"30 key d\", \"1.5s click Canvas/Next\", "
                         "\"40 down X Y\", \"41 move X Y\", \"42 up X Y\", \"60 swipe X1 Y1 X2 Y2 [FRAMES]\", "
                         "\"40 pad press right\"");
  runCommand->add_option("--prefs", runPrefs, "Preferences file (the saved slider pages)");
  runCommand->add_flag("--no-pointer", noPointer, "Do not draw the scripted pointer in the frames");
  std::string inputFile;
  runCommand->add_option("--input-file", inputFile,
                         "A timeline file, one input event per line (as `window --record` writes); its \"frames\" "
                         "and \"dt\" lines stand in for --frames and --dt");
  runCommand->add_flag("--hash", run.hash, "Print a hash of every frame written and one of the whole run");

  player::WindowOptions window;
  std::string windowPrefs;
  CLI::App* windowCommand = app.add_subcommand("window", "Run a scene in a window, with mouse and keyboard");
  windowCommand->add_option("scene", window.scene, "The scene file (JSON)")->required();
  windowCommand->add_option("--input", window.input, "Scripted input, as for run");
  windowCommand->add_option("--prefs", windowPrefs, "Preferences file (the saved slider pages)");
  windowCommand->add_option("--quit-after", window.quitAfter, "Close after this many seconds")->check(CLI::Range(0.0, 1e6));
  std::string record;
  windowCommand->add_option("--record", record,
                            "Write every input event to this file, for `run --input-file`; frames are then --dt long");
  windowCommand->add_option("--dt", window.frameTime, "Seconds per frame while recording")->check(CLI::Range(0.0001, 1.0));
  windowCommand->add_flag("--hash", window.hash, "At the close, print the hash of the last frame");

  CLI11_PARSE(app, argc, argv);

  if (runCommand->parsed()) {
    if (!runPrefs.empty()) run.prefsFile = runPrefs;
    if (!inputFile.empty()) run.inputFile = inputFile;
    run.framesSet = runCommand->count("--frames") > 0;
    run.frameTimeSet = runCommand->count("--dt") > 0;
    run.showPointer = !noPointer;
    return player::RunHeadless(run, std::cout, std::cerr);
  }
  if (!windowPrefs.empty()) window.prefsFile = windowPrefs;
  if (!record.empty()) window.record = record;
  return player::RunWindow(window, std::cout, std::cerr);
}
