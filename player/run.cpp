// The headless run.
#include "player/run.h"

#include <cstdio>
#include <ostream>

#include "player/frame_hash.h"
#include "player/input_file.h"
#include "player/renderer.h"

namespace engine = pagewheel::engine;

namespace player {

namespace {

// A scene whose components logged errors usually shows nothing of what it was written for (a
// slider without its scrollbar stays disabled), so such a run fails unless the caller accepts it.
int ReportLoggedErrors(const Session& session, bool allowErrors, std::ostream& err) {
  const int errors = session.LoggedErrors();
  if (errors == 0 || allowErrors) return 0;
  err << "player: the scene logged " << errors << (errors == 1 ? " error line" : " error lines")
      << " (see above); --allow-errors accepts them\n";
  return 4;
}

}  // namespace

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
  if (options.frames < 1 || options.every < 1 || !(options.frameTime > 0)) {
    err << "player: --frames and --every must be at least 1 and --dt above 0\n";
    return 1;
  }
  Session session;
  if (!session.Open(options.scene, options.input, options.prefsFile, err)) return 1;
  InputFile inputFile;
  if (options.inputFile && !AddInputFile(session, *options.inputFile, inputFile, err)) return 1;
  const int frames = inputFile.frames && !options.framesSet ? *inputFile.frames : options.frames;
  const float frameTime = inputFile.frameTime && !options.frameTimeSet ? *inputFile.frameTime : options.frameTime;
  const SceneSettings& settings = session.settings();
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<ContactSheet> sheet;
  if (!options.outDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
      err << "player: cannot create " << options.outDir.string() << ": " << ec.message() << "\n";
      return 3;
    }
    sheet = std::make_unique<ContactSheet>();
  }
  if (!options.outDir.empty() || options.hash) {
    renderer = std::make_unique<Renderer>(settings.screenWidth, settings.screenHeight);
    renderer->showPointer = options.showPointer;
  }
  out << "Running " << options.scene.string() << ": " << frames << " frames of " << frameTime << " s\n";
  if (!sheet)
    out << "No --out directory given: writing no pictures, only the events" << (options.hash ? " and hashes\n" : "\n");
  int written = 0;
  RunHash runHash;
  for (int frame = 0; frame < frames; ++frame) {
    session.Step(frameTime);
    for (const SliderEvent& event : session.TakeEvents()) out << FormatSliderEvent(event) << "\n";
    const bool drawn = renderer && (frame % options.every == 0 || frame == frames - 1);
    if (options.hash && !drawn) runHash.Add(HashTransforms(session.world()));
    if (!drawn) continue;
    renderer->typedKeys = session.typedLastFrame();
    renderer->Render(session.world());
    if (options.hash) {
      const std::uint64_t hash = HashFrame(*renderer, session.world());
      runHash.Add(hash);
      out << "hash frame " << frame << " " << FormatHash(hash) << "\n";
    }
    if (!sheet) continue;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", frame);
    if (!renderer->WritePng(options.outDir / name)) {
      err << "player: cannot write " << (options.outDir / name).string() << "\n";
      return 3;
    }
    ++written;
    char caption[128];
    std::snprintf(caption, sizeof caption, "frame %d  %.2f s", frame, session.world().clock().time);
    std::string text = caption;
    for (const SliderStatus& s : session.Sliders())
      text += "  page " + std::to_string(s.page + 1) + "/" + std::to_string(s.pages);
    sheet->Add(*renderer, text);
  }
  for (const SliderStatus& s : session.Sliders()) out << FormatSliderStatus(s) << "\n";
  if (options.hash) out << "hash run " << FormatHash(runHash.value()) << "\n";
  if (sheet) {
    const auto sheetFile = options.outDir / "contact-sheet.png";
    if (!sheet->WritePng(sheetFile)) {
      err << "player: cannot write " << sheetFile.string() << "\n";
      return 3;
    }
    out << "Wrote " << written << " frames and contact-sheet.png to " << options.outDir.string() << "\n";
  }
  return ReportLoggedErrors(session, options.allowErrors, err);
}

}  // namespace player
