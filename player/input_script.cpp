// Scripted input: parsing timeline entries and command-line events, and playing them into a world.
#include "player/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "nlohmann/json.hpp"
#include "platform/compat/charconv.h"
#include "player/limits.h"
#include "player/quoting.h"
#include "player/scene_file.h"

namespace engine = pagewheel::engine;

namespace player {

namespace {

using nlohmann::json;


// Whether a coordinate read as a double has a float value: what is recorded is then what is read
// back (a double beyond the float range would narrow to infinity, which no reader takes). Doubles
// up to half a float step past the largest float round to it, as the nine digits written of it do.
bool FitsFloat(double value) {
  // The largest float is 2^128 - 2^104 and its neighbours lie 2^104 apart, so adding 2^103 gives
  // the midpoint to the next step, 2^128. A double holds that sum exactly.
  constexpr double kLastRoundingToFloat = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
  // Strictly less: the midpoint itself is a tie that rounds to infinity. NaN fails the comparison
  // too, so it is refused here along with the infinities.
  return std::fabs(value) < kLastRoundingToFloat;
}

// Both numbers must pass before point is written, so a false return leaves it as it was.
bool ReadPoint(const json& value, engine::Vector2& point) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
  const double x = value[0].get<double>(), y = value[1].get<double>();
  if (!FitsFloat(x) || !FitsFloat(y)) return false;
  point = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

// "\"key\" ..." when the text is longer than a text may be; empty when it fits.
std::string TooLong(std::string_view what, std::string_view text) {
  if (text.size() <= kMaxTextBytes) return {};
  return std::string(what) + " is " + std::to_string(text.size()) + " bytes long, more than the limit of " +
         std::to_string(kMaxTextBytes);
}

// The whole text must be one finite number: "12x" stops the reader at the x, so ptr falls short of
// end, and isfinite turns away infinity and NaN. Use value only when the result is true.
bool ParseNumber(std::string_view text, double& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = pagewheel::compat::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end && std::isfinite(value);
}

// A trailing s chooses seconds: "1.5s" gives frame -1, the mark by which Add turns to time, and
// time 1.5; "30" gives frame 30. A lone "s" leaves an empty number and fails.
bool ParseWhen(std::string_view text, InputEvent& event) {
  double value = 0;
  if (!text.empty() && text.back() == 's') {
    if (!ParseNumber(text.substr(0, text.size() - 1), value) || value < 0) return false;
    event.frame = -1;
    event.time = value;
    return true;
  }
  // The bounds are tested on the double because casting a value outside int would be undefined. As
  // the text is read as a double, "30.0" also names frame 30, while "30.5" fails the floor test.
  if (!ParseNumber(text, value) || value < 0 || value != std::floor(value) || value > static_cast<double>(kMaxFrame))
    return false;
  event.frame = static_cast<int>(value);
  return true;
}

// Indexed by the value of engine::PadButton: ParsePad turns an index into a button and
// PadButtonName a button into an index, so the names must stand in the enum's order. One name too
// few would still compile and leave a null pointer at the end.
constexpr const char* kPadButtonNames[engine::kPadButtonCount] = {
    "left", "right", "up", "down", "leftshoulder", "rightshoulder", "south", "east", "west", "north", "start", "back"};

const char* const kPadUsage =
    "a pad event reads \"press BUTTON\", \"down BUTTON\", \"up BUTTON\", \"added\" or \"removed\"; buttons: left, "
    "right, up, down, leftshoulder, rightshoulder, south, east, west, north, start, back";

// The words after "pad": what it did, and the button for press, down and up.
bool ParsePad(const std::vector<std::string>& words, InputEvent& event, std::string& error) {
  using PadAction = InputEvent::PadAction;
  // kind and padAction are set before the button name is checked, so after a false return the
  // event is half filled and must not be used.
  event.kind = InputEvent::Kind::Pad;
  const std::string what = words.empty() ? "" : words[0];
  // The word count is part of the test: "added" and "removed" stand alone, the three others take
  // exactly one button. "press" by itself or "added south" falls through to the usage message.
  if ((what == "added" || what == "removed") && words.size() == 1) {
    event.padAction = what == "added" ? PadAction::Added : PadAction::Removed;
    return true;
  }
  if ((what == "press" || what == "down" || what == "up") && words.size() == 2) {
    event.padAction = what == "press" ? PadAction::Press : what == "down" ? PadAction::Down : PadAction::Up;
    for (int i = 0; i < engine::kPadButtonCount; ++i) {
      if (words[1] == kPadButtonNames[i]) {
        event.button = static_cast<engine::PadButton>(i);
        return true;
      }
    }
  }
  error = kPadUsage;
  return false;
}

std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Typed keys in one word: "\\" is a backslash, "\xHH" the byte HH; any other backslash is itself.
std::string UnescapeKeys(std::string_view word) {
  std::string keys;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // The bounds test comes first, so a backslash that ends the word is kept as it is. So is
    // "\x4", which lacks its second digit.
    if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == '\\') {
      keys += '\\';
      ++i;
    } else if (word[i] == '\\' && i + 3 < word.size() && word[i + 1] == 'x' && HexDigit(word[i + 2]) >= 0 &&
               HexDigit(word[i + 3]) >= 0) {
      // For "\x41" this is 4 * 16 + 1 = 65, the letter A. The index moves on by 3 and the loop
      // adds one, passing all four characters.
      keys += static_cast<char>(HexDigit(word[i + 2]) * 16 + HexDigit(word[i + 3]));
      i += 3;
    } else {
      keys += word[i];
    }
  }
  return keys;
}

// Inverse of UnescapeKeys, giving a word that Words will not split at a space, tab or line break.
// Bytes from 0x80 up stay as they are, so UTF-8 text remains readable.
std::string EscapeKeys(std::string_view keys) {
  std::string word;
  for (const char c : keys) {
    // As a plain char, bytes from 0x80 up can be negative and would then pass for control
    // characters below.
    const auto byte = static_cast<unsigned char>(c);
    // Doubling the backslash keeps typed text that looks like an escape: the four characters \x41
    // become \\x41, which reads back as those four and not as A.
    if (c == '\\') {
      word += "\\\\";
    } else if (byte <= 0x20 || byte == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      word += hex;
    } else {
      word += c;
    }
  }
  return word;
}

}  // namespace

const char* PadButtonName(engine::PadButton button) {
  const int i = static_cast<int>(button);
  return i >= 0 && i < engine::kPadButtonCount ? kPadButtonNames[i] : "?";
}

// Fills event as each key is met, in whatever order they come, and judges the set of keys after
// the loop. On false, event may hold part of the entry.
bool ParseInputEvent(const json& entry, InputEvent& event, std::string& error) {
  // Fields the entry does not name keep their defaults, such as 6 frames for a swipe, whatever the
  // caller's event held before.
  event = {};
  if (!entry.is_object()) {
    error = "an input entry must be an object like {\"frame\": 30, \"key\": \"d\"}";
    return false;
  }
  // These catch both missing and competing keys: {"frame": 3, "key": "d", "click": "Canvas/Next"}
  // ends with actionCount 2 and is refused.
  int whenCount = 0, actionCount = 0;
  for (const auto& [key, value] : entry.items()) {
    if (key == "frame") {
      ++whenCount;
      // Compared as long long before it is narrowed to int. 30.0 is refused, being a floating
      // number in JSON; an unsigned number too large for long long turns negative in get and fails
      // the first bound.
      if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > kMaxFrame) {
        error = "\"frame\" must be a whole number from 0 to " + std::to_string(kMaxFrame);
        return false;
      }
      event.frame = value.get<int>();
    } else if (key == "time") {
      ++whenCount;
      // Written as !(value >= 0) so that NaN, which fails the comparison, is refused too.
      if (!value.is_number() || !(value.get<double>() >= 0) || !std::isfinite(value.get<double>())) {
        error = "\"time\" must be a number of seconds of at least 0";
        return false;
      }
      event.frame = -1;
      event.time = value.get<double>();
    } else if (key == "key") {
      ++actionCount;
      if (!value.is_string() || value.get<std::string>().empty()) {
        error = "\"key\" must be a non-empty text of typed characters";
        return false;
      }
      if (error = TooLong("\"key\"", value.get_ref<const std::string&>()); !error.empty()) return false;
      event.kind = InputEvent::Kind::Key;
      event.text = value.get<std::string>();
    } else if (key == "down" || key == "move" || key == "up") {
      ++actionCount;
      event.kind = key == "down" ? InputEvent::Kind::Down : key == "move" ? InputEvent::Kind::Move : InputEvent::Kind::Up;
      if (!ReadPoint(value, event.at)) {
        error = "\"" + key + "\" must be a screen point [x, y] of numbers within the float range";
        return false;
      }
    } else if (key == "click") {
      ++actionCount;
      if (!value.is_string() || value.get<std::string>().empty()) {
        error = "\"click\" must be the path of a UI object";
        return false;
      }
      if (error = TooLong("\"click\"", value.get_ref<const std::string&>()); !error.empty()) return false;
      if (!CheckObjectPath(value.get_ref<const std::string&>(), error)) {
        error = "\"click\": " + error;
        return false;
      }
      event.kind = InputEvent::Kind::Click;
      event.text = value.get<std::string>();
    } else if (key == "swipe") {
      ++actionCount;
      event.kind = InputEvent::Kind::Swipe;
      if (!value.is_array() || value.size() != 2 || !ReadPoint(value[0], event.at) || !ReadPoint(value[1], event.to)) {
        error = "\"swipe\" must be [[x, y], [x, y]]: where the press starts and where it ends, numbers within the "
                "float range";
        return false;
      }
    } else if (key == "pad") {
      ++actionCount;
      // A value that is not text never reaches ParsePad, so the message is built here for both
      // cases.
      if (!value.is_string() || !ParsePad(Words(value.get<std::string>()), event, error)) {
        error = std::string("\"pad\": ") + kPadUsage;
        return false;
      }
    } else if (key == "frames") {
      // Counted neither as a time nor as an action; Add uses the number for a swipe only.
      if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > kMaxSwipeFrames) {
        error = "\"frames\" must be a whole number from 1 to " + std::to_string(kMaxSwipeFrames);
        return false;
      }
      event.frames = value.get<int>();
    } else {
      error = "unknown input key " + QuoteInput(key) + " (known: frame, time, key, down, move, up, click, swipe, pad, frames)";
      return false;
    }
  }
  if (whenCount != 1) {
    error = "an input entry needs exactly one of \"frame\" or \"time\"";
    return false;
  }
  if (actionCount != 1) {
    error = "an input entry needs exactly one of \"key\", \"down\", \"move\", \"up\", \"click\", \"swipe\" or \"pad\"";
    return false;
  }
  return true;
}

// Reads the time from the first word and lets the second choose how the rest is read: coordinates
// go through number, pad words through ParsePad, and a click goes back to the raw text.
bool ParseInputCommand(std::string_view command, InputEvent& event, std::string& error) {
  event = {};
  const std::vector<std::string> words = Words(command);
  const std::string usage =
      "input " + QuoteInput(command) +
      " must read WHEN ACTION ARGS, e.g. \"30 key d\", \"1.5s click Canvas/Next\", \"40 down 900 360\", "
      "\"60 swipe 900 360 300 360\"";
  // Each action takes at least one argument, so words[2] exists for the branches below.
  if (words.size() < 3 || !ParseWhen(words[0], event)) {
    error = usage;
    return false;
  }
  const std::string& action = words[1];
  // A number a float holds; one beyond the float range is refused with a line of its own.
  std::string outOfRange;
  // Reads words[i] into out and tells two failures apart: malformed text leaves outOfRange empty,
  // so the caller shows the usage, while a number out of range fills it with a message of its own.
  auto number = [&](std::size_t i, float& out) {
    double v = 0;
    if (i >= words.size()) return false;
    // A number beyond even a double ("1e309", "1e-400") is out of range as well, not malformed.
    const std::string& word = words[i];
    const auto [end, read] = pagewheel::compat::from_chars(word.data(), word.data() + word.size(), v);
    // The end test matters: "1e309" is out of range, but "1e309x" is malformed and goes on to
    // ParseNumber, which refuses it.
    const bool beyondDouble = read == std::errc::result_out_of_range && end == word.data() + word.size();
    if (!beyondDouble && !ParseNumber(word, v)) return false;
    if (beyondDouble || !FitsFloat(v)) {
      outOfRange = "input " + QuoteInput(command) + ": the number " + QuoteInput(words[i]) +
                   " is beyond the range of a float (about 3.4e38)";
      return false;
    }
    out = static_cast<float>(v);
    return true;
  };
  if (action == "key") {
    if (words.size() != 3) { error = usage; return false; }
    event.kind = InputEvent::Kind::Key;
    event.text = UnescapeKeys(words[2]);
    // Measured after unescaping, so "\x41" counts as one byte, not four, and the limit is the same
    // as for the JSON form.
    error = TooLong("the typed keys", event.text);
    return error.empty();
  }
  if (action == "click") {
    // Object names may hold spaces: the rest of the line is the path.
    const std::size_t at = command.find("click");
    std::string path(command.substr(at + 5));
    path.erase(0, path.find_first_not_of(" \t"));
    path.erase(path.find_last_not_of(" \t") + 1);
    event.kind = InputEvent::Kind::Click;
    event.text = path;
    error = TooLong("the path to click", event.text);
    if (error.empty() && !CheckObjectPath(event.text, error)) error = "click: " + error;
    return error.empty();
  }
  if (action == "down" || action == "move" || action == "up") {
    if (words.size() != 4 || !number(2, event.at.x) || !number(3, event.at.y)) {
      error = outOfRange.empty() ? usage : outOfRange;
      return false;
    }
    event.kind = action == "down" ? InputEvent::Kind::Down : action == "move" ? InputEvent::Kind::Move : InputEvent::Kind::Up;
    return true;
  }
  if (action == "swipe") {
    if ((words.size() != 6 && words.size() != 7) || !number(2, event.at.x) || !number(3, event.at.y) ||
        !number(4, event.to.x) || !number(5, event.to.y)) {
      error = outOfRange.empty() ? usage : outOfRange;
      return false;
    }
    event.kind = InputEvent::Kind::Swipe;
    // Without the seventh word event.frames keeps its default of 6.
    if (words.size() == 7) {
      float frames = 0;
      if (!number(6, frames) || frames < 1 || frames > kMaxSwipeFrames || frames != std::floor(frames)) {
        error = "swipe frames must be a whole number from 1 to " + std::to_string(kMaxSwipeFrames);
        return false;
      }
      event.frames = static_cast<int>(frames);
    }
    return true;
  }
  if (action == "pad") {
    if (ParsePad({words.begin() + 2, words.end()}, event, error)) return true;
    error = "input " + QuoteInput(command) + ": " + error;
    return false;
  }
  error = "unknown input action " + QuoteInput(action) + " (known: key, down, move, up, click, swipe, pad)";
  return false;
}

std::string FormatInputCommand(const InputEvent& event) {
  char when[48];
  // The same rule as in Add: a frame of 0 or more wins over time. Seventeen significant digits
  // bring a double back unchanged, so the time survives being written and read.
  if (event.frame >= 0) std::snprintf(when, sizeof when, "%d", event.frame);
  else std::snprintf(when, sizeof when, "%.17gs", event.time);
  // Nine significant digits bring every float back unchanged.
  auto point = [](engine::Vector2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return std::string(text);
  };
  std::string line = when;
  switch (event.kind) {
    case InputEvent::Kind::Key: return line + " key " + EscapeKeys(event.text);
    case InputEvent::Kind::Down: return line + " down " + point(event.at);
    case InputEvent::Kind::Move: return line + " move " + point(event.at);
    case InputEvent::Kind::Up: return line + " up " + point(event.at);
    // Written raw, as the parser takes the rest of the line for the path; typed keys need escaping
    // because they must stay one word.
    case InputEvent::Kind::Click: return line + " click " + event.text;
    case InputEvent::Kind::Swipe:
      return line + " swipe " + point(event.at) + " " + point(event.to) + " " + std::to_string(event.frames);
    case InputEvent::Kind::Pad:
      switch (event.padAction) {
        case InputEvent::PadAction::Press: return line + " pad press " + PadButtonName(event.button);
        case InputEvent::PadAction::Down: return line + " pad down " + PadButtonName(event.button);
        case InputEvent::PadAction::Up: return line + " pad up " + PadButtonName(event.button);
        case InputEvent::PadAction::Added: return line + " pad added";
        case InputEvent::PadAction::Removed: return line + " pad removed";
      }
  }
  return line;
}

bool InputScript::Add(const InputEvent& event, std::string* error) {
  // A count below 1 becomes 1: a press and a release one frame later, with no moves between.
  const int frames = event.frames < 1 ? 1 : event.frames;
  // Must equal 1 plus the followers pushed below, since Apply takes one off pending_ for each step
  // it runs; a mismatch would make empty() wrong. A swipe of 6 frames is a press, 5 moves and a
  // release: 7 steps.
  const std::size_t steps = event.kind == InputEvent::Kind::Swipe ? static_cast<std::size_t>(frames) + 1
                            : event.kind == InputEvent::Kind::Click ||
                                    (event.kind == InputEvent::Kind::Pad && event.padAction == InputEvent::PadAction::Press)
                                ? 2
                                : 1;
  if (pending_ + steps > kMaxPendingSteps) {
    if (error)
      *error = "the input holds more than " + std::to_string(kMaxPendingSteps) +
               " steps waiting to run (a click is two, a swipe one per frame it lasts, and one more)";
    return false;
  }
  Queued queued;
  // The shift leaves 1023 numbers after each event for its followers: the second event gets 1024,
  // the third 2048. The longest swipe the parsers accept, 600 frames, uses 600 of them; past 1023
  // its last steps would sort among those of the next event.
  queued.order = events_++ << 10;
  Step& step = queued.step;
  step.at = event.at;
  step.button = event.button;
  switch (event.kind) {
    case InputEvent::Kind::Key: step.action = Action::Type; step.text = event.text; break;
    case InputEvent::Kind::Down: step.action = Action::Down; break;
    case InputEvent::Kind::Move: step.action = Action::Move; break;
    case InputEvent::Kind::Up: step.action = Action::Up; break;
    case InputEvent::Kind::Click:
      step.action = Action::ClickDown;
      step.text = event.text;
      // The release carries the path and not a position, so Run finds the object again and uses
      // the centre it has a frame later.
      queued.followers.push_back({1, {Action::ClickUp, event.text, {}, event.button}});
      break;
    case InputEvent::Kind::Pad:
      switch (event.padAction) {
        case InputEvent::PadAction::Press:
          step.action = Action::PadDown;
          queued.followers.push_back({1, {Action::PadUp, {}, {}, event.button}});
          break;
        case InputEvent::PadAction::Down: step.action = Action::PadDown; break;
        case InputEvent::PadAction::Up: step.action = Action::PadUp; break;
        case InputEvent::PadAction::Added: step.action = Action::PadAdded; break;
        case InputEvent::PadAction::Removed: step.action = Action::PadRemoved; break;
      }
      break;
    case InputEvent::Kind::Swipe: {
      // Press, glide in straight steps, release on the last frame at the end point.
      step.action = Action::Down;
      queued.followers.reserve(static_cast<std::size_t>(frames));
      for (int i = 1; i < frames; ++i) {
        // From (900, 360) to (300, 360) in 6 frames the moves go to x = 800, 700, 600, 500 and 400
        // at delays 1 to 5. The release then takes event.to itself, free of rounding.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        queued.followers.push_back({i, {Action::Move, {}, event.at + (event.to - event.at) * t, event.button}});
      }
      queued.followers.push_back({frames, {Action::Up, {}, event.to, event.button}});
      break;
    }
  }
  pending_ += steps;
  if (event.frame >= 0) byFrame_[event.frame].push_back(std::move(queued));
  else byTime_[event.time].push_back(std::move(queued));
  return true;
}

bool ScreenCentre(const engine::GameObject& object, engine::Vector2& centre) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (!rect) return false;
  centre = rect->worldRect().center();
  return true;
}

// Looks at queued first steps, not at followers, so a click whose press has run is left out even
// while its release waits. Both maps are ordered by when steps are due, hence the sort by order.
// The pointers stay good because the queues do not change meanwhile.
std::vector<std::string> InputScript::ClickTargets() const {
  std::vector<const Queued*> clicks;
  const auto collect = [&](const auto& queue) {
    for (const auto& [when, steps] : queue)
      for (const Queued& queued : steps)
        if (queued.step.action == Action::ClickDown) clicks.push_back(&queued);
  };
  collect(byFrame_);
  collect(byTime_);
  std::sort(clicks.begin(), clicks.end(), [](const Queued* a, const Queued* b) { return a->order < b->order; });
  std::vector<std::string> targets;
  for (const Queued* queued : clicks) targets.push_back(queued->step.text);
  return targets;
}

void InputScript::Run(engine::World& world, const Step& step) {
  engine::InputState& input = world.input();
  switch (step.action) {
    case Action::Type: input.Type(step.text); break;
    case Action::Down: input.PressPointer(step.at); break;
    case Action::Move: input.MovePointer(step.at); break;
    case Action::Up: input.ReleasePointer(step.at); break;
    case Action::PadDown: input.PressPadButton(step.button); break;
    case Action::PadUp: input.ReleasePadButton(step.button); break;
    case Action::PadAdded: input.ConnectPad(); break;
    case Action::PadRemoved: input.DisconnectPad(); break;
    case Action::ClickDown:
    case Action::ClickUp: {
      // Looked up when the step runs, not when the event is added, so an object created in the
      // meantime can be clicked.
      engine::GameObject* target = world.Find(step.text);
      engine::Vector2 centre;
      if (!target || !ScreenCentre(*target, centre)) {
        // The release stays silent, so one missing object gives one error line instead of two.
        if (step.action == Action::ClickDown)
          world.log().Write(engine::LogType::Error,
                            "Input: cannot click " + QuoteInput(step.text) + ": no UI object with that path");
        break;
      }
      if (step.action == Action::ClickDown) input.PressPointer(centre);
      else input.ReleasePointer(centre);
      break;
    }
  }
}

void InputScript::Apply(engine::World& world, int frame, double time) {
  // Half a frame of slack, so "time": 0.5 at 60 frames per second lands on frame 30, not 31.
  constexpr double kSlack = 0.5 / 60.0;
  std::vector<Queued> due;
  // Steps of skipped frames are taken as well and run late. Due steps leave the maps before the
  // first one runs, which lets the loop below add to byFrame_ without disturbing this walk.
  for (auto it = byFrame_.begin(); it != byFrame_.end() && it->first <= frame; it = byFrame_.erase(it))
    for (Queued& queued : it->second) due.push_back(std::move(queued));
  // At 60 frames a second, frame 29 starts at 0.4833 and with the slack reaches 0.4917, short of
  // 0.5; frame 30 reaches 0.5083 and takes the step, even if summed frame times came out a hair
  // below 0.5.
  for (auto it = byTime_.begin(); it != byTime_.end() && time + kSlack >= it->first; it = byTime_.erase(it))
    for (Queued& queued : it->second) due.push_back(std::move(queued));
  if (due.empty()) return;
  // Merges the steps due by frame with those due by time into the order their events were added.
  std::stable_sort(due.begin(), due.end(), [](const Queued& a, const Queued& b) { return a.order < b.order; });
  for (Queued& queued : due) {
    Run(world, queued.step);
    // Followers were counted when the event was added, so queueing them below does not change
    // pending_.
    --pending_;
    // Followers keep the order of their event, so they run before the events added after it.
    std::uint64_t order = queued.order;
    // Delays count from the frame the first step really ran in, so an event given by time works
    // too. A click with order 2048 that runs in frame 30 queues its release for frame 31 with
    // order 2049. Delays are at least 1, so a follower is not due in this same call.
    for (Follower& follower : queued.followers)
      byFrame_[static_cast<long long>(frame) + follower.delay].push_back({++order, std::move(follower.step), {}});
  }
}

}  // namespace player
