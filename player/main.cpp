// The player's command line: `player run SCENE ...` headless, `player window SCENE` on screen,
// `player trace SCENE --object PATH --out FILE.png` to chart one object's motion and tweens,
// `player schema` for the scene-file reference and `player curves` for the easing-curve picture.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <streambuf>

#include "pagewheel_version.h"
#include "player/curves.h"
#include "player/exit_codes.h"
#include "player/png_file.h"
#include "player/quoting.h"
#include "player/run.h"
#include "player/schema.h"
#include "player/trace.h"
#include "player/window.h"

namespace {

// Paths given on the command line name a file: an empty one is a mistake, never "none".
const CLI::Validator kNotEmpty(
    [](std::string& value) { return value.empty() ? std::string("needs a file name, not an empty text") : std::string(); },
    "", "not empty");

// Numbers on the command line: a value that is not a number of the kind asked for is named as
// such, and one out of range says the range ("--frames: \"abc\" is not a whole number (from 1 to
// 1000000)"), in place of the parser's "Value abc not in range".
CLI::Validator WholeNumber(long long low, long long high) {
  // Built once and captured by value, because the validator is stored with its option and runs at
  // parsing, long after this call has returned.
  const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
  return CLI::Validator(
      [low, high, range](std::string& value) -> std::string {
        long long number = 0;
        const char* end = value.data() + value.size();
        // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" stop at the first
        // character and are refused.
        const auto [stop, problem] = std::from_chars(value.data(), end, number);
        // The whole text must be digits: "12x" stops at the x. A number too long for long long
        // still ends at the last digit, so it passes this test and is reported below as out of
        // range, not as text that is no number.
        if (value.empty() || stop != end || (problem != std::errc() && problem != std::errc::result_out_of_range))
          return player::QuoteInput(value) + " is not a whole number (" + range + ")";
        if (problem == std::errc::result_out_of_range || number < low || number > high)
          return value + " is out of range (" + range + ")";
        // An empty string is how a CLI11 validator says the value is accepted; any other text
        // becomes the error message.
        return {};
      },
      "INT in [" + std::to_string(low) + " - " + std::to_string(high) + "]");
}

// Seconds, from `low` to `high` (written as `lowText` and `highText`).
CLI::Validator Seconds(double low, double high, const std::string& lowText, const std::string& highText) {
  const std::string range = "from " + lowText + " to " + highText;
  return CLI::Validator(
      [low, high, range](std::string& value) -> std::string {
        const char* begin = value.c_str();
        char* stop = nullptr;
        errno = 0;
        const double number = std::strtod(begin, &stop);
        // strtod skips leading blanks by itself, hence the separate look at the first character.
        // "1.5s" stops at the s. "inf" and "nan" are read to their end, and 1e999 overflows to
        // infinity, so only the finite test turns these away.
        if (value.empty() || std::isspace(static_cast<unsigned char>(value.front())) || stop != begin + value.size() ||
            !std::isfinite(number))
          return player::QuoteInput(value) + " is not a number of seconds (" + range + ")";
        // Both ends belong to the range: with 0.0001 to 1, the value 1 is accepted and 0 is
        // refused with the range named.
        if (number < low || number > high) return value + " is out of range (" + range + ")";
        return {};
      },
      "FLOAT in [" + lowText + " - " + highText + "]");
}

// Where `player curves` writes without --out: the temporary folder, never the current one, which
// may be anyone's (a source tree, the home folder).
std::string DefaultCurvesFile() {
  std::error_code ec;
  // The overload with an error code reports a missing temporary folder in `ec` instead of
  // throwing, and the next line then falls back to /tmp.
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  return ((ec ? std::filesystem::path("/tmp") : folder) / "pagewheel-easing.png").string();
}

constexpr const char* kPicturesHelp =
    "The folder the scene's pictures are read from (the scene file's own unless given); paths leading "
    "out of it are refused";

// What was wrong with the command line, in the player's words: an unknown subcommand or option is
// named as such, not taken for a missing subcommand.
int CommandLineError(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
  // Gathers every subcommand's name for the messages and notes whether the first argument is one
  // of them.
  std::string known;
  bool named = false;
  const std::string first = argc > 1 ? argv[1] : "";
  // The filter that accepts everything matters: without a filter CLI11 returns only the
  // subcommands that were parsed, which after a failed parse may be none.
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    known += (known.empty() ? "" : ", ") + command->get_name();
    named = named || command->get_name() == first;
  }
  // Covers both a bare `player` and an empty first argument, and lets the next test read first[0].
  if (first.empty()) {
    std::cerr << "player: a subcommand is required (known: " << known << ")\nRun with --help for more.\n";
    return player::kExitBadCommandLine;
  }
  // A first argument starting with a dash is an option, so it goes on to the parser's own message
  // below instead of being called a subcommand.
  if (first[0] != '-' && !named) {
    std::cerr << "player: unknown subcommand " << player::QuoteInput(first) << " (known: " << known << ")\n";
    return player::kExitBadCommandLine;
  }
  std::string message = error.what();
  // CLI11 says "The following argument was not expected: --bogus" for an unknown option.
  const std::string unexpected = "The following argument was not expected: ";
  const std::string unexpectedMany = "The following arguments were not expected: ";
  // Only the opening words are replaced: "The following argument was not expected: --bogus"
  // becomes "unknown option or argument --bogus". Other messages pass through unchanged, so a
  // different wording in CLI11 would merely show as it is.
  if (message.starts_with(unexpected)) message = "unknown option or argument " + message.substr(unexpected.size());
  else if (message.starts_with(unexpectedMany)) message = "unknown options or arguments " + message.substr(unexpectedMany.size());
  std::cerr << "player: " << message << "\nRun with --help for the subcommands and options.\n";
  return player::kExitBadCommandLine;
}

// Standard output is where the run's report goes: a write to it that fails (a full disk, a closed
// pipe) is an error of its own, with the reason. This buffer writes the descriptor itself and keeps
// the first failure's reason, which the C library's buffer would lose.
// It stands in for std::cout's buffer while it lives; a terminal gets each line as it is written.
class StandardOutput : public std::streambuf {
 public:
  // rdbuf(this) installs this buffer and hands back the old one in a single call; the old one has
  // to be kept for the destructor to restore.
  StandardOutput() : previous_(std::cout.rdbuf(this)), lines_(::isatty(STDOUT_FILENO) == 1) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }
  ~StandardOutput() override {
    // Drained first, while the descriptor write is still available, and then the old buffer goes
    // back, so std::cout is not left pointing at a destroyed object when the program flushes it at
    // exit.
    Drain();
    std::cout.rdbuf(previous_);
  }
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;
  // The reason of the first failed write; 0 when all went well.
  int failure() const { return failure_; }

 protected:
  // Reached through std::cout.flush(). The -1 makes the stream set its bad bit, while the reason
  // stays in failure_.
  int sync() override { return Drain() ? 0 : -1; }
  // Called when the buffer is full. A successful Drain empties it, so the sputc below finds room
  // and cannot come back here. not_eof keeps the result apart from the failure value even when c
  // itself is eof.
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  // The base class copies into the buffer and calls overflow as it fills. On a terminal a newline
  // anywhere in the data then sends everything buffered; in a pipe or file the text waits for a
  // full buffer or a flush.
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    const std::streamsize written = std::streambuf::xsputn(data, size);
    if (lines_ && std::char_traits<char>::find(data, static_cast<std::size_t>(size), '\n')) Drain();
    return written;
  }

 private:
  // Writes out all that is buffered and returns false once any write has failed. The failure
  // sticks: later calls skip the loop, so the first reason is never overwritten.
  bool Drain() {
    const char* data = pbase();
    std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    while (size > 0 && failure_ == 0) {
      const ssize_t written = ::write(STDOUT_FILENO, data, size);
      // A signal interrupted the call before anything was written, so the same bytes are tried
      // again.
      if (written < 0 && errno == EINTR) continue;
      // A write of zero bytes sets no errno, so it is recorded as EIO; without that the loop would
      // spin forever. A short write just moves on: of 100 bytes with 60 taken, the next turn
      // offers the remaining 40.
      if (written <= 0) failure_ = written < 0 ? errno : EIO;
      else data += written, size -= static_cast<std::size_t>(written);
    }
    // Done after a failure too: the unwritten bytes are dropped and the buffer has room again.
    setp(buffer_, buffer_ + sizeof buffer_);
    return failure_ == 0;
  }
  std::streambuf* previous_;
  bool lines_;
  char buffer_[1 << 16];
  int failure_ = 0;
};

// Flushes first, since a failure may only show when the last buffered bytes are written, then
// settles the exit code.
int FinishStandardOutput(StandardOutput& output, int code) {
  std::cout.flush();
  if (output.failure() == 0) return code;
  std::cerr << "player: cannot write to standard output: " << std::strerror(output.failure()) << "\n";
  // A code that already reports another problem wins: 4 for scene errors stays 4, while 0 becomes
  // 3.
  return code == player::kExitDone || code == player::kExitCannotWrite ? player::kExitCannotWrite : code;
}

}  // namespace

int main(int argc, char** argv) {
  // Declared before everything else in main, so it is destroyed last and catches whatever is
  // printed until then.
  StandardOutput output;
  CLI::App app{"Loads a scene file and runs it: headless into PNG frames, or in a window."};
  // Exactly one subcommand: runCommand relies on this when it treats `window` as the case left
  // over.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("player ") + pagewheel::kVersion, "Print the version and exit");
  app.footer(player::kExitCodesHelp);
  // --help shows each option's default; subcommands inherit this.
  app.option_defaults()->always_capture_default();

  player::RunOptions run;
  // This and the other path strings are filled by the parser and copied into the options by
  // runCommand only when not empty. As kNotEmpty refuses an empty value, empty here means the
  // option was not given.
  std::string runPrefs;
  bool noPointer = false;
  CLI::App* runSubcommand = app.add_subcommand("run", "Run a scene headless, writing PNG frames, contact sheets and an animation");
  runSubcommand->add_option("scene", run.scene, "The scene file (JSON)")->required();
  runSubcommand->add_option("--frames", run.frames, "How many frames to run")->check(WholeNumber(1, 1000000));
  runSubcommand->add_option("--every", run.every, "Write every K-th frame (and the last)")->check(WholeNumber(1, 1000000));
  runSubcommand->add_option("--out", run.outDir, "Directory for the frames and contact-sheet.png; without it no pictures are written")
      ->check(kNotEmpty);
  runSubcommand->add_option("--dt", run.frameTime, "Seconds per frame")->check(Seconds(0.0001, 1.0, "0.0001", "1"));
  runSubcommand->add_option("--input", run.input,
                         "Scripted input, repeatable: \"30 key d\", \"1.5s click Canvas/Next\", "
                         "\"40 down X Y\", \"41 move X Y\", \"42 up X Y\", \"60 swipe X1 Y1 X2 Y2 [FRAMES]\", "
                         "\"40 pad press right\"");
  runSubcommand->add_option("--prefs", runPrefs, "Preferences file (the saved slider pages)")->check(kNotEmpty);
  runSubcommand->add_flag("--no-pointer", noPointer, "Do not draw the scripted pointer in the frames");
  std::string runPictures;
  runSubcommand->add_option("--pictures", runPictures, kPicturesHelp)->check(kNotEmpty);
  std::string inputFile;
  runSubcommand->add_option("--input-file", inputFile,
                         "A timeline file, one input event per line (as `window --record` writes); its \"frames\" "
                         "and \"dt\" lines stand in for --frames and --dt")
      ->check(kNotEmpty);
  runSubcommand->add_flag("--hash", run.hash, "Print a hash of every frame written and one of the whole run");
  // Turns on --hash as well, but only in runCommand, after parsing.
  runSubcommand->add_flag("--hash-list", run.hashList,
                          "As --hash, with each frame's display list hashed in place of its pixels: the hashes the "
                          "web page gives for the same frames and input (with --every 1 --no-pointer)");
  runSubcommand->add_flag("--allow-errors", run.allowErrors,
                       "Exit 0 even when the scene logged error lines (otherwise the exit code is 4)");
  runSubcommand->add_option("--animation", run.animationFile, "Write the run as an animated picture (WebP) to this file")
      ->check(kNotEmpty);
  runSubcommand->add_option("--animation-every", run.animationEvery, "Put every K-th frame in the animation")
      ->check(WholeNumber(1, 1000000));
  runSubcommand->add_option("--animation-width", run.animationWidth, "Width of the animation in pixels")
      ->check(WholeNumber(16, 4096));
  // Starts at 0, unlike the counts above, because it is a frame's index.
  runSubcommand->add_option("--animation-from", run.animationFrom,
                            "The animation's first frame (the run's frames before it are left out), so that a "
                            "run that comes round again loops without a jump")
      ->check(WholeNumber(0, 1000000));

  player::WindowOptions window;
  std::string windowPrefs;
  CLI::App* windowCommand = app.add_subcommand("window", "Run a scene in a window, with mouse and keyboard");
  windowCommand->add_option("scene", window.scene, "The scene file (JSON)")->required();
  windowCommand->add_option("--input", window.input, "Scripted input, as for run");
  windowCommand->add_option("--prefs", windowPrefs, "Preferences file (the saved slider pages)")->check(kNotEmpty);
  windowCommand->add_option("--quit-after", window.quitAfter, "Close after this many seconds")->check(Seconds(0.0, 1e6, "0", "1000000"));
  std::string record;
  windowCommand->add_option("--record", record,
                            "Write every input event to this file, for `run --input-file`; frames are then --dt long")
      ->check(kNotEmpty);
  windowCommand->add_option("--dt", window.frameTime, "Seconds per frame while recording")->check(Seconds(0.0001, 1.0, "0.0001", "1"));
  windowCommand->add_flag("--hash", window.hash, "At the close, print the hash of the last frame");
  windowCommand->add_flag("--inspect", window.inspect,
                          "Show the tween inspector beside the scene: live tweens, end reasons, sequences, sliders");
  std::string windowPictures;
  windowCommand->add_option("--pictures", windowPictures, kPicturesHelp)->check(kNotEmpty);

  player::TraceOptions trace;
  std::string tracePrefs;
  CLI::App* traceCommand =
      app.add_subcommand("trace", "Run a scene headless and chart one object's position, rotation and scale, "
                                  "with its tweens' starts and ends");
  traceCommand->add_option("scene", trace.scene, "The scene file (JSON)")->required();
  traceCommand->add_option("--object", trace.object, "Path of the object to follow, as \"Pages/Slide 1\"")->required();
  traceCommand->add_option("--frames", trace.frames, "How many frames to run")->check(WholeNumber(1, 1000000));
  traceCommand->add_option("--out", trace.out, "The chart to write (PNG)")->required();
  traceCommand->add_option("--dt", trace.frameTime, "Seconds per frame")->check(Seconds(0.0001, 1.0, "0.0001", "1"));
  traceCommand->add_option("--input", trace.input, "Scripted input, as for run");
  traceCommand->add_option("--prefs", tracePrefs, "Preferences file (the saved slider pages)")->check(kNotEmpty);
  std::string tracePictures;
  traceCommand->add_option("--pictures", tracePictures, kPicturesHelp)->check(kNotEmpty);

  bool markdown = false;
  CLI::App* schemaCommand = app.add_subcommand("schema", "Print every component a scene file can place, with its fields");
  schemaCommand->add_flag("--markdown", markdown, "As the Markdown tables of docs/scene-format.md");

  // Has its value before add_option runs, because that call captures it as the default shown by
  // --help.
  std::string curvesFile = DefaultCurvesFile();
  CLI::App* curvesCommand = app.add_subcommand("curves", "Draw every easing curve, clerp and punch as a labelled grid");
  curvesCommand->add_option("--out", curvesFile, "The PNG file to write (the temporary folder's pagewheel-easing.png unless given)");

  // What the parsed command line asks for; its exit code.
  const auto runCommand = [&]() -> int {

    // At most one of these parsed() tests holds, so their order does not matter.
    if (traceCommand->parsed()) {
      if (!tracePrefs.empty()) trace.prefsFile = tracePrefs;
      if (!tracePictures.empty()) trace.picturesFolder = tracePictures;
      return player::RunTrace(trace, std::cout, std::cerr);
    }
    if (schemaCommand->parsed()) {
      if (!markdown) {
        player::WriteSchemaText(std::cout);
        return 0;
      }
      // The tables go to standard output and the names without a meaning to standard error, so
      // redirected Markdown stays whole while the exit code 1 still tells of the gap.
      const std::vector<std::string> missing = player::WriteSchemaMarkdown(std::cout);
      for (const std::string& name : missing) std::cerr << "player: no meaning written for " << name << "\n";
      return missing.empty() ? 0 : 1;
    }
    if (curvesCommand->parsed()) {
      std::string error;
      // The name is checked before any drawing: a refused name exits with 1, a file that cannot be
      // written with 3.
      if (!player::CheckPngName(curvesFile, error)) {
        std::cerr << "player: curves needs --out FILE.png: " << error << "\n";
        return player::kExitBadInput;
      }
      if (!player::WriteEasingCurves(curvesFile, &error)) {
        std::cerr << "player: cannot write the curves: " << error << "\n";
        return player::kExitCannotWrite;
      }
      // count is 0 when --out was not given; only then does the line add how to choose another
      // place.
      std::cout << "Wrote " << curvesFile << (curvesCommand->count("--out") ? "\n" : " (--out FILE.png writes it elsewhere)\n");
      return 0;
    }

    if (runSubcommand->parsed()) {
      if (!runPrefs.empty()) run.prefsFile = runPrefs;
      if (!runPictures.empty()) run.picturesFolder = runPictures;
      if (!inputFile.empty()) run.inputFile = inputFile;
      // run.frames holds a number either way, so this flag and the next record whether it was
      // typed. That is what lets an input file's "frames" and "dt" lines stand in for options left
      // at their defaults.
      run.framesSet = runSubcommand->count("--frames") > 0;
      run.frameTimeSet = runSubcommand->count("--dt") > 0;
      run.showPointer = !noPointer;
      run.hash = run.hash || run.hashList;
      // Progress goes to standard error, apart from the report on standard output.
      run.progress = &std::cerr;
      return player::RunHeadless(run, std::cout, std::cerr);
    }
    // Only `window` is left here.
    if (!windowPrefs.empty()) window.prefsFile = windowPrefs;
    if (!windowPictures.empty()) window.picturesFolder = windowPictures;
    if (!record.empty()) window.record = record;
    return player::RunWindow(window, std::cout, std::cerr);
  };

  // The help and version requests arrive as exceptions derived from ParseError, so their handlers
  // must stand before the general one; after it, --help would be reported as a bad command line
  // with code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    // app.exit prints the version and returns 0, which becomes 3 if standard output did not take
    // the text.
    return FinishStandardOutput(output, app.exit(e));
  } catch (const CLI::ParseError& e) {
    return CommandLineError(app, e, argc, argv);
  }
  // The argument is evaluated first, so the command has written its whole report before the final
  // flush and check.
  return FinishStandardOutput(output, runCommand());
}
