// Engine services: the log, persistent preferences, the shared random generator, GUIDs, and the
// static facades that reach the current world.
#include <cxxabi.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/engine/files.h"
#include "platform/engine/world.h"

namespace pagewheel::engine {

// Backs the engine's global helpers together with the log and the preference store they lead to.
// Time, Input, Debug, Prefs, Random and Screen hold no state: they act on whichever world
// World::Current() gives at the moment of the call. Preferences are read from disk on first use,
// rewritten whole after a change, and report their troubles through the current world's log. Type
// names are demangled and cut to the part after the last "::", so "a::b::C" gives "C"; names with
// '<' stay whole, because their arguments may hold "::" too.
std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && readable ? readable : type.name();
  std::free(readable);
  const auto colon = result.rfind("::");
  if (colon != std::string::npos && result.find('<') == std::string::npos) result = result.substr(colon + 2);
  return result;
}

// ---- Log ----

Log::~Log() { SayRepeats(); }

// Stores every entry, but echoes a run of identical lines once. Type, text and context name all
// count in the comparison, so the same message from two differently named objects prints twice.
void Log::Write(LogType type, std::string message, const Object* context) {
  LogEntry entry{type, std::move(message), context ? context->name() : std::string{}, context ? context->GetInstanceID() : 0};
  if (echo_) {
    // Indexed by the numeric value of LogType, so the order here must follow the enum's.
    static const char* const kLabels[] = {"info", "warning", "error"};
    // Built from entry.message, since the message parameter was moved from above.
    std::string line = std::string("[") + kLabels[static_cast<int>(type)] + "] " + entry.message;
    if (!entry.contextName.empty()) line += " (" + entry.contextName + ")";
    if (line == lastEcho_) {
      ++repeats_;
    } else {
      // The count belongs to the line printed last, so it has to come out before a different line
      // does.
      SayRepeats();
      std::fprintf(stderr, "%s\n", line.c_str());
      lastEcho_ = std::move(line);
    }
  }
  entries_.push_back(std::move(entry));
}

// Prints the pending count and resets it. An error written three times in a row prints once and
// leaves repeats_ at 2, giving "[error] the line above came 2 more times in this frame"; the label
// is cut from the remembered line up to its first ']'.
void Log::SayRepeats() {
  if (repeats_ > 0)
    std::fprintf(stderr, "%s the line above came %d more %s in this frame\n",
                 lastEcho_.substr(0, lastEcho_.find(']') + 1).c_str(), repeats_, repeats_ == 1 ? "time" : "times");
  repeats_ = 0;
}

void Log::EndFrame() {
  SayRepeats();
  // Forgetting the line makes the same message print again in the next frame instead of being
  // counted silently for as long as it recurs.
  lastEcho_.clear();
}

// Searches message texts only, not context names. Repeats that the echo folded together count one
// by one, and an empty search text matches every entry of the type.
int Log::Count(LogType type, std::string_view containing) const {
  int n = 0;
  for (const LogEntry& e : entries_)
    if (e.type == type && e.message.find(containing) != std::string::npos) ++n;
  return n;
}

bool Log::Contains(std::string_view containing) const {
  for (const LogEntry& e : entries_)
    if (e.message.find(containing) != std::string::npos) return true;
  return false;
}

namespace detail {
void ReportMessageArgument(std::string_view expectedType, const std::any* argument) {
  std::string message = "SendMessage: the method expects an argument of type ";
  message += expectedType;
  message += argument ? ", got another type" : ", got none";
  World::Current().log().Write(LogType::Error, std::move(message));
}
}  // namespace detail

// ---- Preferences ----
// File format: a first line "pagewheel-prefs 1", then one "<value>\t<key>" line per entry.

namespace {
constexpr std::string_view kPrefsHeader = "pagewheel-prefs 1";
// A few integers per slider; anything near this is no preferences file of ours.
constexpr std::size_t kMaxPrefsBytes = 16u * 1024 * 1024;
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {}

// The first variable that is set and not empty decides; an empty one counts as unset. With only
// HOME=/home/u the result is /home/u/.config/pagewheel/prefs.txt; with none, a file in the working
// directory.
std::filesystem::path Preferences::DefaultFile() {
  if (const char* dir = std::getenv("PAGEWHEEL_PREFS_DIR"); dir && *dir) return std::filesystem::path(dir) / "prefs.txt";
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "pagewheel" / "prefs.txt";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config" / "pagewheel" / "prefs.txt";
  return std::filesystem::path("pagewheel-prefs.txt");
}

void Preferences::LoadOnce() {
  if (loaded_) return;
  // Set before reading, so a load that fails is not tried again and its error is logged once.
  loaded_ = true;
  RemoveStaleTemporaries(file_);
  std::string contents, reason;
  const FileRead read = ReadRegularFile(file_, kMaxPrefsBytes, contents, reason);
  // A missing file is the normal first run: values stay empty and saves stay on, so the first
  // change creates it.
  if (read == FileRead::Missing) return;
  // A file that is there but not ours to read is never overwritten: the game runs on with empty
  // preferences, and the one line says why its saves go nowhere.
  auto corrupt = [&](const std::string& why) {
    // Drops the entries parsed before the bad line, so a damaged file never loads in part.
    values_.clear();
    savesOff_ = true;
    World::Current().log().Write(LogType::Error, "Preferences file " + file_.string() + " is unreadable (" + why +
                                                     "); starting with empty preferences, and saves to it are off");
  };
  if (read != FileRead::Read) return corrupt("it " + reason);
  // Lines end at '\n'; the last may lack it.
  std::string_view rest = contents, line;
  // Steps through the contents without copying. After a final '\n' nothing is left, so "a\n" gives
  // one line and not an empty second one.
  const auto nextLine = [&rest, &line] {
    if (rest.empty()) return false;
    const std::size_t end = rest.find('\n');
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return true;
  };
  if (!nextLine() || line != kPrefsHeader) return corrupt("not a preferences file: unknown header");
  int lineNumber = 1;
  while (nextLine()) {
    ++lineNumber;
    if (line.empty()) continue;
    const auto tab = line.find('\t');
    // A tab in first place means an empty value, which strtol would otherwise let through as 0.
    if (tab == std::string::npos || tab == 0) return corrupt("bad line " + std::to_string(lineNumber));
    const std::string number(line.substr(0, tab));
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would look
    // like a bad value here.
    errno = 0;
    const long value = std::strtol(number.c_str(), &end, 10);
    // The end check refuses trailing text such as "12x"; the range check is needed where long is
    // wider than int, as the cast below would change the value.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
      return corrupt("bad value on line " + std::to_string(lineNumber));
    // The first tab separates value from key. If a key occurs twice, the later line wins.
    values_[std::string(line.substr(tab + 1))] = static_cast<int>(value);
  }
  // Read through a link, say, but not a file a save may replace: keep what was read, save nothing.
  if (std::string refused; !CheckReplaceable(file_, {}, refused)) {
    savesOff_ = true;
    World::Current().log().Write(LogType::Error, "Preferences file " + file_.string() + " " + refused +
                                                     "; saves to it are off");
  }
}

// Writes all entries, not only the changed one, so the values must have been loaded before;
// otherwise the stored ones would be replaced by an incomplete set.
void Preferences::Save() {
  if (savesOff_) return;
  std::error_code ec;
  // The error code is not examined here: if the directory cannot be made, the steps below fail and
  // report it.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::string out;
  out.append(kPrefsHeader).push_back('\n');
  for (const auto& [key, value] : values_) out.append(std::to_string(value)).append(1, '\t').append(key).push_back('\n');
  std::string error;
  // Something put where the file was missing (a pipe, a link) turns saves off, said once.
  if (!CheckReplaceable(file_, {}, error)) {
    savesOff_ = true;
    World::Current().log().Write(LogType::Error, "Preferences file " + file_.string() + " " + error +
                                                     "; saves to it are off");
    return;
  }
  // Unlike the refusal above, a failed write leaves saves on, so the next change tries again.
  if (!ReplaceFile(file_, out, {}, error))
    World::Current().log().Write(LogType::Error, "Preferences could not be saved: " + error);
}

bool Preferences::HasKey(const std::string& key) {
  LoadOnce();
  return values_.count(key) != 0;
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
  LoadOnce();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
  LoadOnce();
  // The format has no escaping: a line break inside a key would split its entry over two lines on
  // the next load.
  if (key.empty() || key.find_first_of("\t\n\r") != std::string::npos) {
    World::Current().log().Write(LogType::Error, "Preferences keys may not be empty or hold tabs or line breaks");
    return;
  }
  // Takes effect in memory even when saves are off, so the value holds for the rest of the run.
  values_[key] = value;
  Save();
}

void Preferences::DeleteKey(const std::string& key) {
  LoadOnce();
  // Deleting an unknown key does not touch the file.
  if (values_.erase(key)) Save();
}

Preferences& World::prefs() {
  if (!prefs_) prefs_ = std::make_unique<Preferences>(prefsFile_ ? *prefsFile_ : Preferences::DefaultFile());
  return *prefs_;
}

void World::SetPrefsFile(std::filesystem::path file) {
  prefsFile_ = std::move(file);
  // The next prefs() call builds a new object that loads from the new path. References obtained
  // from prefs() earlier are invalid from here on.
  prefs_.reset();
}

// ---- Facades ----

namespace {
// A number as a stream writes it by default: six significant digits, the shorter of fixed and
// exponent forms ("0.5", "1e+10", "inf", "nan").
std::string ShortNumber(float value) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}
}  // namespace

namespace Time {
float deltaTime() { return World::Current().clock().deltaTime; }
float unscaledDeltaTime() { return World::Current().clock().unscaledDeltaTime; }
float fixedDeltaTime() { return World::Current().clock().fixedDeltaTime; }
// Narrowed to float: from 16384 seconds on, neighbouring values lie about 2 ms or more apart, so
// long sums and fine comparisons lose precision.
float time() { return static_cast<float>(World::Current().clock().time); }
float timeScale() { return World::Current().clock().timeScale; }
void SetTimeScale(float scale) {
  Clock& clock = World::Current().clock();
  // Zero passes and halts scaled time. NaN needs the isfinite test, because the comparison with 0
  // is false for it.
  if (!std::isfinite(scale) || scale < 0) {
    World::Current().log().Write(LogType::Error, "Time Error : SetTimeScale was given " + ShortNumber(scale) +
                                                     "; the time scale must be a finite number of at least 0, and stays " +
                                                     ShortNumber(clock.timeScale));
    return;
  }
  clock.timeScale = scale;
}
float realtimeSinceStartup() { return static_cast<float>(World::Current().clock().realtimeSinceStartup); }
int frameCount() { return World::Current().clock().frameCount; }
}  // namespace Time

namespace Input {
const std::string& inputString() { return World::Current().input().typed; }
// The single pointer stands for button 0; other button numbers report false here and in the two
// functions below.
bool GetMouseButtonDown(int button) { return button == 0 && World::Current().input().pointerDown; }
bool GetMouseButton(int button) { return button == 0 && World::Current().input().pointerHeld; }
bool GetMouseButtonUp(int button) { return button == 0 && World::Current().input().pointerUp; }
Vector3 mousePosition() {
  const Vector2 p = World::Current().input().pointerPosition;
  return {p.x, p.y, 0};
}
bool GetPadButtonDown(PadButton button) { return World::Current().input().padDown & InputState::PadBit(button); }
bool GetPadButton(PadButton button) { return World::Current().input().padHeld & InputState::PadBit(button); }
bool GetPadButtonUp(PadButton button) { return World::Current().input().padUp & InputState::PadBit(button); }
int padCount() { return World::Current().input().padsConnected; }
bool windowFocused() { return World::Current().input().windowFocused; }
}  // namespace Input

namespace Debug {
void Log(std::string message, const Object* context) { World::Current().log().Write(LogType::Info, std::move(message), context); }
void LogWarning(std::string message, const Object* context) {
  World::Current().log().Write(LogType::Warning, std::move(message), context);
}
void LogError(std::string message, const Object* context) {
  World::Current().log().Write(LogType::Error, std::move(message), context);
}
}  // namespace Debug

namespace Prefs {
bool HasKey(const std::string& key) { return World::Current().prefs().HasKey(key); }
int GetInt(const std::string& key, int defaultValue) { return World::Current().prefs().GetInt(key, defaultValue); }
void SetInt(const std::string& key, int value) { World::Current().prefs().SetInt(key, value); }
void DeleteKey(const std::string& key) { World::Current().prefs().DeleteKey(key); }
}  // namespace Prefs

namespace Random {
// value() and both Range forms draw from this one generator, so an added or removed draw shifts
// all later results for the same seed.
void InitState(std::uint32_t seed) { World::Current().random().seed(seed); }
float value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
  const std::uint32_t bits = World::Current().random()() >> 8;
  return static_cast<float>(bits) / 16777215.0f;
}
// Can return max itself, since value() can be exactly 1; the integer form below cannot.
float Range(float min, float max) { return min + (max - min) * value(); }
int Range(int min, int max) {
  // An empty or reversed range gives min without drawing, so the generator does not advance.
  if (max <= min) return min;
  // Widened before subtracting, as the distance between two ints can exceed int. Range(-3, 4) has
  // span 7, remainders 0 to 6, and so results from -3 to 3.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(World::Current().random()() % span));
}
}  // namespace Random

GuidBits NewGuidBits() {
  // Its own generator, seeded from the system: ids stay unique when the shared one is seeded.
  static std::mt19937_64 generator{std::random_device{}()};
  GuidBits bits;
  const std::uint64_t first = generator();
  const std::uint64_t second = generator();
  std::memcpy(bits.bytes, &first, 8);
  std::memcpy(bits.bytes + 8, &second, 8);
  // Keeps the low four bits and fixes the high ones: 0xAB becomes 0x4B, so the third group of the
  // text starts with '4'.
  bits.bytes[6] = static_cast<unsigned char>((bits.bytes[6] & 0x0F) | 0x40);  // version 4
  // Fixes the top two bits: 0xFF becomes 0xBF, so the fourth group starts with 8, 9, a or b.
  bits.bytes[8] = static_cast<unsigned char>((bits.bytes[8] & 0x3F) | 0x80);  // variant 1
  return bits;
}

std::string GuidText(const GuidBits& bits) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Exactly 32 digits and 4 dashes, without a terminating zero; the string is therefore built with
  // an explicit length.
  char text[36];
  char* out = text;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
    *out++ = kHex[bits.bytes[i] >> 4];
    *out++ = kHex[bits.bytes[i] & 0x0F];
  }
  return std::string(text, sizeof text);
}

std::string NewGuid() { return GuidText(NewGuidBits()); }

namespace Screen {
int width() { return World::Current().screenWidth; }
int height() { return World::Current().screenHeight; }
}  // namespace Screen

}  // namespace pagewheel::engine
