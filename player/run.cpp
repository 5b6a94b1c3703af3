// The headless run: frames, contact sheets, an animation and hashes of a scene session.
#include "player/run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "player/animation.h"
#include "player/contact_sheet.h"
#include "player/exit_codes.h"
#include "player/frame_hash.h"
#include "player/input_file.h"
#include "player/quoting.h"
#include "player/renderer.h"
#include "platform/engine/files.h"

#include "slider/slider_manager.h"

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

// Why the animation cannot be written where it was asked for, found before the run rather than
// after it; empty when nothing stands in the way.
std::string AnimationTargetProblem(const std::filesystem::path& file, const std::vector<engine::KeptFile>& kept) {
  std::error_code ec;
  const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(directory, ec)) return "there is no directory " + directory.string();
  if (std::string problem; !engine::CheckReplaceable(file, kept, problem)) return file.string() + " " + problem;
  return {};
}

// "Wrote 12 frames and contact-sheet.png to out", or the sheets' count and range when a long run
// needed several.
void ReportWritten(int frames, const ContactSheet& sheet, const std::filesystem::path& outDir, std::ostream& out) {
  const std::vector<std::filesystem::path>& files = sheet.files();
  out << "Wrote " << frames << " frames and ";
  if (files.size() == 1) out << files.front().filename().string();
  else out << files.size() << " contact sheets (" << files.front().filename().string() << " to " << files.back().filename().string() << ")";
  out << " to " << outDir.string() << "\n";
}

// Writes a picture of the run, which may replace only a regular file the run does not read.
template <class Write>
bool WritePicture(const Session& session, const std::filesystem::path& file, std::ostream& err, Write write) {
  std::string error;
  if (!engine::CheckReplaceable(file, session.keptFiles(), error)) error = file.string() + " " + error;
  else if (write(file, &error)) return true;
  err << "player: cannot write a picture: " << error << "\n";
  return false;
}

// A line on `out` now and then while a long run goes on, so it is not taken for stuck.
class Progress {
 public:
  Progress(std::ostream* out, int frames, double after)
      : out_(out), frames_(frames), start_(Clock::now()),
        next_(start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(after))) {}
  void Frame(int frame) {
    if (!out_ || (frame & 15) != 0) return;
    const Clock::time_point now = Clock::now();
    if (now < next_) return;
    next_ = now + kEvery;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
    *out_ << "player: frame " << frame << " of " << frames_ << " (" << 100LL * frame / frames_ << " %), " << seconds
          << " s so far\n"
          << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kEvery{5};
  std::ostream* out_;
  int frames_;
  Clock::time_point start_, next_;
};

}  // namespace

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
  if (options.frames < 1 || options.every < 1 || !(options.frameTime > 0)) {
    err << "player: --frames and --every must be at least 1 and --dt above 0\n";
    return 1;
  }
  Session session;
  if (options.picturesFolder) session.SetPicturesFolder(*options.picturesFolder);
  if (!session.Open(options.scene, options.input, options.prefsFile, err)) return 1;
  InputFile inputFile;
  if (options.inputFile && !AddInputFile(session, *options.inputFile, inputFile, err)) return 1;
  const int frames = inputFile.frames && !options.framesSet ? *inputFile.frames : options.frames;
  const float frameTime = inputFile.frameTime && !options.frameTimeSet ? *inputFile.frameTime : options.frameTime;
  const SceneSettings& settings = session.settings();
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<ContactSheet> sheet;
  std::unique_ptr<Animation> animation;
  if (!options.outDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
      err << "player: cannot create " << options.outDir.string() << ": " << ec.message() << "\n";
      return 3;
    }
    sheet = std::make_unique<ContactSheet>(options.outDir / "contact-sheet.png", session.keptFiles());
  }
  if (!options.animationFile.empty()) {
    if (options.animationFrom < 0 || options.animationFrom >= frames) {
      err << "player: --animation-from " << options.animationFrom << " is not one of the run's frames (0 to "
          << frames - 1 << ")\n";
      return kExitBadInput;
    }
    if (const std::string problem = AnimationTargetProblem(options.animationFile, session.keptFiles()); !problem.empty()) {
      err << "player: cannot write the animation: " << problem << "\n";
      return kExitCannotWrite;
    }
    animation = std::make_unique<Animation>(options.animationWidth);
  }
  if (sheet || animation || options.hash) {
    renderer = std::make_unique<Renderer>(settings.screenWidth, settings.screenHeight);
    renderer->showPointer = options.showPointer;
  }
  out << "Running " << options.scene.string() << ": " << frames << " frames of " << frameTime << " s\n";
  if (!sheet && !animation)
    out << "No --out directory given: writing no pictures, only the events" << (options.hash ? " and hashes\n" : "\n");
  else if (!sheet)
    out << "No --out directory given: writing no PNG frames, only the animation\n";
  const int animationEvery = std::max(1, options.animationEvery);
  int written = 0;
  RunHash runHash;
  Progress progress(options.progress, frames, options.progressAfter);
  for (int frame = 0; frame < frames; ++frame) {
    // Nobody reads a report that cannot be written: stop (the caller says why).
    if (!out) return kExitCannotWrite;
    progress.Frame(frame);
    session.Step(frameTime);
    WriteSliderEvents(session.TakeEvents(), out);
    // The frames written and hashed are every K-th; the animation's, drawn on their own, are not hashed.
    const bool sampled = (sheet || options.hash) && (frame % options.every == 0 || frame == frames - 1);
    const int animationFrame = frame - options.animationFrom;
    const bool animated = animation && animationFrame >= 0 && animationFrame % animationEvery == 0;
    if (options.hash && !sampled) runHash.Add(HashTransforms(session.world()));
    if (!sampled && !animated) continue;
    renderer->typedKeys = session.typedLastFrame();
    renderer->Render(session.world());
    if (animated &&
        !animation->Add(*renderer, static_cast<int>(std::lround(animationFrame * static_cast<double>(frameTime) * 1000.0)))) {
      err << "player: cannot make the animation: " << animation->error() << "\n";
      return kExitCannotWrite;
    }
    if (!sampled) continue;
    if (options.hash) {
      const std::uint64_t hash =
          options.hashList ? HashFrameOf(HashDisplayList(renderer->displayList()), HashTransforms(session.world()))
                           : HashFrame(*renderer, session.world());
      runHash.Add(hash);
      out << "hash frame " << frame << " " << FormatHash(hash) << "\n";
    }
    if (!sheet) continue;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", frame);
    if (!WritePicture(session, options.outDir / name, err,
                      [&](const auto& file, auto* why) { return renderer->WritePng(file, why); }))
      return kExitCannotWrite;
    ++written;
    char caption[128];
    std::snprintf(caption, sizeof caption, "frame %d  %.2f s", frame, session.world().clock().time);
    std::string text = caption;
    for (const SliderStatus& s : session.Sliders())
      text += "  page " + std::to_string(s.page + 1) + "/" + std::to_string(s.pages);
    if (!sheet->Add(*renderer, text)) {
      err << "player: cannot write a picture: " << sheet->error() << "\n";
      return kExitCannotWrite;
    }
  }
  for (const SliderStatus& s : session.Sliders()) out << FormatSliderStatus(s) << "\n";
  if (options.hash) out << "hash run " << FormatHash(runHash.value()) << "\n";
  if (sheet) {
    if (!sheet->Finish()) {
      err << "player: cannot write a picture: " << sheet->error() << "\n";
      return kExitCannotWrite;
    }
    ReportWritten(written, *sheet, options.outDir, out);
  }
  if (animation) {
    // The last frame stays up for as long as the others do, then the animation starts again.
    const int lastFrame = (frames - 1 - options.animationFrom) / animationEvery * animationEvery;
    const int end = static_cast<int>(std::lround((lastFrame + animationEvery) * static_cast<double>(frameTime) * 1000.0));
    if (!animation->Write(options.animationFile, end, session.keptFiles())) {
      err << "player: " << animation->error() << "\n";
      return kExitCannotWrite;
    }
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(options.animationFile, ec);
    out << "Wrote " << options.animationFile.string() << ": " << animation->frames() << " frames of "
        << animation->width() << "x" << animation->height() << ", " << end / 1000.0 << " s, "
        << (ec ? 0 : (bytes + 512) / 1024) << " KB\n";
  }
  return ReportLoggedErrors(session, options.allowErrors, err);
}

}  // namespace player
