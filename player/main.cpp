// The player's command line: `player run SCENE ...` headless, `player window SCENE` on screen,
// `player trace SCENE --object PATH --out FILE.png` to chart one object's motion and tweens,
// `player schema` for the scene-file reference and `player curves` for the easing-curve picture.
#include <CLI/CLI.hpp>

#include <iostream>

#include "player/curves.h"
#include "player/run.h"
#include "player/schema.h"
#include "player/trace.h"
#include "player/window.h"

int main(int argc, char** argv) {
  CLI::App app{"Loads a scene file and runs it: headless into PNG frames, or in a window."};
  app.require_subcommand(1);
  // --help shows each option's default; subcommands inherit this.
  app.option_defaults()->always_capture_default();

  player::RunOptions run;
  std::string runPrefs;
  bool noPointer = false;
  CLI::App* runCommand = app.add_subcommand("run", "Run a scene headless, writing PNG frames and a contact sheet");
  runCommand->add_option("scene", run.scene, "The scene file (JSON)")->required();
  runCommand->add_option("--frames", run.frames, "How many frames to run")->check(CLI::Range(1, 1000000));
  runCommand->add_option("--every", run.every, "Write every K-th frame (and the last)")->check(CLI::Range(1, 1000000));
  runCommand->add_option("--out", run.outDir, "Directory for the frames and contact-sheet.png; without it no pictures are written");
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
  runCommand->add_flag("--allow-errors", run.allowErrors,
                       "Exit 0 even when the scene logged error lines (otherwise the exit code is 4)");
  runCommand->add_option("--animation", run.animationFile, "Write the run as an animated picture (WebP) to this file");
  runCommand->add_option("--animation-every", run.animationEvery, "Put every K-th frame in the animation")
      ->check(CLI::Range(1, 1000000));
  runCommand->add_option("--animation-width", run.animationWidth, "Width of the animation in pixels")
      ->check(CLI::Range(16, 4096));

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

  player::TraceOptions trace;
  std::string tracePrefs;
  CLI::App* traceCommand =
      app.add_subcommand("trace", "Run a scene headless and chart one object's position, rotation and scale, "
                                  "with its tweens' starts and ends");
  traceCommand->add_option("scene", trace.scene, "The scene file (JSON)")->required();
  traceCommand->add_option("--object", trace.object, "Path of the object to follow, as \"Pages/Slide 1\"")->required();
  traceCommand->add_option("--frames", trace.frames, "How many frames to run")->check(CLI::Range(1, 1000000));
  traceCommand->add_option("--out", trace.out, "The chart to write (PNG)")->required();
  traceCommand->add_option("--dt", trace.frameTime, "Seconds per frame")->check(CLI::Range(0.0001, 1.0));
  traceCommand->add_option("--input", trace.input, "Scripted input, as for run");
  traceCommand->add_option("--prefs", tracePrefs, "Preferences file (the saved slider pages)");

  bool markdown = false;
  CLI::App* schemaCommand = app.add_subcommand("schema", "Print every component a scene file can place, with its fields");
  schemaCommand->add_flag("--markdown", markdown, "As the Markdown tables of docs/scene-format.md");

  std::string curvesFile = "easing.png";
  CLI::App* curvesCommand = app.add_subcommand("curves", "Draw every easing curve, clerp and punch as a labelled grid");
  curvesCommand->add_option("--out", curvesFile, "The PNG file to write");

  CLI11_PARSE(app, argc, argv);

  if (traceCommand->parsed()) {
    if (!tracePrefs.empty()) trace.prefsFile = tracePrefs;
    return player::RunTrace(trace, std::cout, std::cerr);
  }
  if (schemaCommand->parsed()) {
    if (!markdown) {
      player::WriteSchemaText(std::cout);
      return 0;
    }
    const std::vector<std::string> missing = player::WriteSchemaMarkdown(std::cout);
    for (const std::string& name : missing) std::cerr << "player: no meaning written for " << name << "\n";
    return missing.empty() ? 0 : 1;
  }
  if (curvesCommand->parsed()) {
    if (!player::WriteEasingCurves(curvesFile)) {
      std::cerr << "player: cannot write " << curvesFile << "\n";
      return 3;
    }
    std::cout << "Wrote " << curvesFile << "\n";
    return 0;
  }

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
