// Input files: reading them line by line with the line number in every error.
#include "player/input_file.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "platform/compat/charconv.h"
#include "player/limits.h"
#include "player/quoting.h"
#include "player/run.h"

namespace engine = pagewheel::engine;

namespace player {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string Trim(std::string_view text) {
  // Dropping "\r" lets files with Windows line ends read the same: "  dt 0.02\r" becomes "dt
  // 0.02". A blank line has no first character to keep and gives an empty string.
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// "dt SECONDS" or "frames N"; false with a message when the setting is malformed.
bool ParseSetting(const std::string& line, InputFile& file, std::string& error) {
  std::istringstream in(line);
  std::string name, value, rest;
  in >> name >> value >> rest;
  // The third word is read only to catch extra text: "dt 0.02 x" is refused, and so is a bare
  // "dt".
  if (value.empty() || !rest.empty()) {
    error = "\"" + name + "\" takes one value";
    return false;
  }
  double number = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = pagewheel::compat::from_chars(value.data(), end, number);
  // The number must use up the whole word, so "0.02s" fails, and infinities and NaN are turned
  // away too.
  const bool read = ec == std::errc{} && ptr == end && std::isfinite(number);
  if (name == "dt") {
    if (!read || number < 0.0001 || number > 1.0) {
      error = "\"dt\" must be a frame time in seconds from 0.0001 to 1";
      return false;
    }
    file.frameTime = static_cast<float>(number);
    return true;
  }
  // Any name other than "dt" lands here, so the caller must pass only these two settings. The
  // range test also makes the cast to int below exact.
  if (!read || number < 1 || number > 1000000 || number != std::floor(number)) {
    error = "\"frames\" must be a whole number from 1 to 1000000";
    return false;
  }
  file.frames = static_cast<int>(number);
  return true;
}

}  // namespace

bool ParseInputFile(std::string_view text, std::string_view fileName, InputFile& file, std::string& error) {
  // Clears what an earlier call left. After a failure the file holds the lines read before the bad
  // one, so use it only on success.
  file = {};
  // One rule with scene files: a byte-order mark may open the file, and is nothing anywhere else.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    error = std::string(fileName) + ": not a text file (a NUL byte at byte " + std::to_string(nul) + ")";
    return false;
  }
  // Settings are said once, as keys of a scene file are: the line each was given on.
  int dtLine = 0, framesLine = 0;
  // Every line is counted, before blanks and comments are skipped, so the number matches what a
  // text editor shows.
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string_view::npos) stop = text.size();
    const std::string line = Trim(text.substr(start, stop - start));
    // Steps past the line end; on a last line without one, start goes beyond the size and ends the
    // loop. "a\nb" and "a\nb\n" both give two lines.
    start = stop + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::string problem;
    const std::string where = std::string(fileName) + ":" + std::to_string(number) + ": ";
    if (line.starts_with("dt ") || line.starts_with("frames ") || line == "dt" || line == "frames") {
      int& given = line.starts_with("dt") ? dtLine : framesLine;
      if (given != 0) {
        error = where + "\"" + (line.starts_with("dt") ? "dt" : "frames") + "\" is given twice (first on line " +
                std::to_string(given) + ")";
        return false;
      }
      given = number;
      if (!ParseSetting(line, file, problem)) {
        error = where + problem;
        return false;
      }
      continue;
    }
    // Tested before the line is parsed, so exactly kMaxInputEvents events are accepted; settings
    // and comments don't count.
    if (file.events.size() == kMaxInputEvents) {
      error = where + "more than " + std::to_string(kMaxInputEvents) + " input events, the limit of one file";
      return false;
    }
    InputFileLine entry;
    entry.line = number;
    entry.command = line;
    if (!ParseInputCommand(line, entry.event, problem)) {
      error = where + problem;
      return false;
    }
    file.events.push_back(std::move(entry));
  }
  return true;
}

bool ReadInputFile(const std::filesystem::path& path, InputFile& file, std::string& error) {
  std::string text, why;
  if (engine::ReadRegularFile(path, kMaxInputFileBytes, text, why) != engine::FileRead::Read) {
    // `why` is worded to follow "it", completing the sentence.
    error = "cannot read the input file " + path.string() + ": it " + why;
    return false;
  }
  return ParseInputFile(text, path.string(), file, error);
}

bool AddInputFile(Session& session, const std::filesystem::path& path, InputFile& file, std::ostream& err) {
  std::string error;
  if (!ReadInputFile(path, file, error)) {
    err << "player: " << error << "\n";
    return false;
  }
  // All clicks are checked before any event is added, so a click on a missing object leaves the
  // session's input untouched.
  for (const InputFileLine& entry : file.events) {
    engine::GameObject* target = entry.event.kind == InputEvent::Kind::Click ? session.world().Find(entry.event.text)
                                                                             : nullptr;
    engine::Vector2 centre;
    // The centre itself isn't used; the call only tells whether the object has a place on the
    // screen. The null test must come first, since the target is dereferenced for the call.
    if (entry.event.kind == InputEvent::Kind::Click && (!target || !ScreenCentre(*target, centre))) {
      err << "player: " << path.string() << ":" << entry.line << ": no UI object " << QuoteInput(entry.event.text)
          << " in the scene\n";
      return false;
    }
  }
  session.Keep(path, "the input file being played");
  for (const InputFileLine& entry : file.events) {
    // Add's own message lacks a position, so file and line are put in front. A failure here leaves
    // the events added before it in the session.
    if (!session.input().Add(entry.event, &error)) {
      err << "player: " << path.string() << ":" << entry.line << ": " << error << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace player
