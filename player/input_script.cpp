// Scripted input: parsing timeline entries and command-line events, and playing them into a world.
#include "player/input_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "nlohmann/json.hpp"

namespace player {

namespace {

using nlohmann::json;

constexpr int kMaxSwipeFrames = 600;
// The last frame an event may name: some thirty days at 60 frames a second.
constexpr long long kMaxFrame = 100000000;

bool ReadPoint(const json& value, engine::Vector2& point) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
  const double x = value[0].get<double>(), y = value[1].get<double>();
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  point = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

bool ParseNumber(std::string_view text, double& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end && std::isfinite(value);
}

bool ParseWhen(std::string_view text, InputEvent& event) {
  double value = 0;
  if (!text.empty() && text.back() == 's') {
    if (!ParseNumber(text.substr(0, text.size() - 1), value) || value < 0) return false;
    event.frame = -1;
    event.time = value;
    return true;
  }
  if (!ParseNumber(text, value) || value < 0 || value != std::floor(value) || value > static_cast<double>(kMaxFrame))
    return false;
  event.frame = static_cast<int>(value);
  return true;
}

}  // namespace

bool ParseInputEvent(const json& entry, InputEvent& event, std::string& error) {
  event = {};
  if (!entry.is_object()) {
    error = "an input entry must be an object like {\"frame\": 30, \"key\": \"d\"}";
    return false;
  }
  int whenCount = 0, actionCount = 0;
  for (const auto& [key, value] : entry.items()) {
    if (key == "frame") {
      ++whenCount;
      if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > kMaxFrame) {
        error = "\"frame\" must be a whole number from 0 to " + std::to_string(kMaxFrame);
        return false;
      }
      event.frame = value.get<int>();
    } else if (key == "time") {
      ++whenCount;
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
      event.kind = InputEvent::Kind::Key;
      event.text = value.get<std::string>();
    } else if (key == "down" || key == "move" || key == "up") {
      ++actionCount;
      event.kind = key == "down" ? InputEvent::Kind::Down : key == "move" ? InputEvent::Kind::Move : InputEvent::Kind::Up;
      if (!ReadPoint(value, event.at)) {
        error = "\"" + key + "\" must be a screen point [x, y]";
        return false;
      }
    } else if (key == "click") {
      ++actionCount;
      if (!value.is_string() || value.get<std::string>().empty()) {
        error = "\"click\" must be the path of a UI object";
        return false;
      }
      event.kind = InputEvent::Kind::Click;
      event.text = value.get<std::string>();
    } else if (key == "swipe") {
      ++actionCount;
      event.kind = InputEvent::Kind::Swipe;
      if (!value.is_array() || value.size() != 2 || !ReadPoint(value[0], event.at) || !ReadPoint(value[1], event.to)) {
        error = "\"swipe\" must be [[x, y], [x, y]]: where the press starts and where it ends";
        return false;
      }
    } else if (key == "frames") {
      if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > kMaxSwipeFrames) {
        error = "\"frames\" must be a whole number from 1 to " + std::to_string(kMaxSwipeFrames);
        return false;
      }
      event.frames = value.get<int>();
    } else {
      error = "unknown input key \"" + key + "\" (known: frame, time, key, down, move, up, click, swipe, frames)";
      return false;
    }
  }
  if (whenCount != 1) {
    error = "an input entry needs exactly one of \"frame\" or \"time\"";
    return false;
  }
  if (actionCount != 1) {
    error = "an input entry needs exactly one of \"key\", \"down\", \"move\", \"up\", \"click\" or \"swipe\"";
    return false;
  }
  return true;
}

bool ParseInputCommand(std::string_view command, InputEvent& event, std::string& error) {
  event = {};
  std::istringstream in{std::string(command)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  const std::string usage =
      "input \"" + std::string(command) +
      "\" must read WHEN ACTION ARGS, e.g. \"30 key d\", \"1.5s click Canvas/Next\", \"40 down 900 360\", "
      "\"60 swipe 900 360 300 360\"";
  if (words.size() < 3 || !ParseWhen(words[0], event)) {
    error = usage;
    return false;
  }
  const std::string& action = words[1];
  auto number = [&](std::size_t i, float& out) {
    double v = 0;
    if (i >= words.size() || !ParseNumber(words[i], v)) return false;
    out = static_cast<float>(v);
    return true;
  };
  if (action == "key") {
    if (words.size() != 3) { error = usage; return false; }
    event.kind = InputEvent::Kind::Key;
    event.text = words[2];
    return true;
  }
  if (action == "click") {
    // Object names may hold spaces: the rest of the line is the path.
    const std::size_t at = command.find("click");
    std::string path(command.substr(at + 5));
    path.erase(0, path.find_first_not_of(" \t"));
    path.erase(path.find_last_not_of(" \t") + 1);
    event.kind = InputEvent::Kind::Click;
    event.text = path;
    return true;
  }
  if (action == "down" || action == "move" || action == "up") {
    if (words.size() != 4 || !number(2, event.at.x) || !number(3, event.at.y)) { error = usage; return false; }
    event.kind = action == "down" ? InputEvent::Kind::Down : action == "move" ? InputEvent::Kind::Move : InputEvent::Kind::Up;
    return true;
  }
  if (action == "swipe") {
    if ((words.size() != 6 && words.size() != 7) || !number(2, event.at.x) || !number(3, event.at.y) ||
        !number(4, event.to.x) || !number(5, event.to.y)) {
      error = usage;
      return false;
    }
    event.kind = InputEvent::Kind::Swipe;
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
  error = "unknown input action \"" + action + "\" (known: key, down, move, up, click, swipe)";
  return false;
}

void InputScript::Push(const InputEvent& when, Action action, std::string text, engine::Vector2 at) {
  Step step;
  step.action = action;
  step.frame = when.frame;
  step.time = when.time;
  step.text = std::move(text);
  step.at = at;
  steps_.push_back(std::move(step));
}

void InputScript::PushAfter(int follows, int delay, Action action, std::string text, engine::Vector2 at) {
  Step step;
  step.action = action;
  step.follows = follows;
  step.delay = delay;
  step.text = std::move(text);
  step.at = at;
  steps_.push_back(std::move(step));
}

void InputScript::Add(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key: Push(event, Action::Type, event.text, {}); break;
    case InputEvent::Kind::Down: Push(event, Action::Down, {}, event.at); break;
    case InputEvent::Kind::Move: Push(event, Action::Move, {}, event.at); break;
    case InputEvent::Kind::Up: Push(event, Action::Up, {}, event.at); break;
    case InputEvent::Kind::Click: {
      Push(event, Action::ClickDown, event.text, {});
      PushAfter(static_cast<int>(steps_.size()) - 1, 1, Action::ClickUp, event.text, {});
      break;
    }
    case InputEvent::Kind::Swipe: {
      // Press, glide in straight steps, release on the last frame at the end point.
      Push(event, Action::Down, {}, event.at);
      const int press = static_cast<int>(steps_.size()) - 1;
      const int frames = event.frames < 1 ? 1 : event.frames;
      for (int i = 1; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        PushAfter(press, i, Action::Move, {}, event.at + (event.to - event.at) * t);
      }
      PushAfter(press, frames, Action::Up, {}, event.to);
      break;
    }
  }
}

std::vector<std::string> InputScript::ClickTargets() const {
  std::vector<std::string> targets;
  for (const Step& step : steps_)
    if (step.action == Action::ClickDown) targets.push_back(step.text);
  return targets;
}

bool ScreenCentre(const engine::GameObject& object, engine::Vector2& centre) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (!rect) return false;
  centre = rect->worldRect().center();
  return true;
}

void InputScript::Apply(engine::World& world, int frame, double time) {
  engine::InputState& input = world.input();
  // Half a frame of slack, so "time": 0.5 at 60 frames per second lands on frame 30, not 31.
  constexpr double kSlack = 0.5 / 60.0;
  for (Step& step : steps_) {
    if (step.ranAtFrame >= 0) continue;
    bool due = false;
    if (step.follows >= 0) {
      const int ran = steps_[static_cast<std::size_t>(step.follows)].ranAtFrame;
      due = ran >= 0 && frame >= ran + step.delay;
    } else if (step.frame >= 0) {
      due = frame >= step.frame;
    } else {
      due = time + kSlack >= step.time;
    }
    if (!due) continue;
    step.ranAtFrame = frame;
    switch (step.action) {
      case Action::Type: input.Type(step.text); break;
      case Action::Down: input.PressPointer(step.at); break;
      case Action::Move: input.MovePointer(step.at); break;
      case Action::Up: input.ReleasePointer(step.at); break;
      case Action::ClickDown:
      case Action::ClickUp: {
        engine::GameObject* target = world.Find(step.text);
        engine::Vector2 centre;
        if (!target || !ScreenCentre(*target, centre)) {
          if (step.action == Action::ClickDown)
            world.log().Write(engine::LogType::Error,
                              "Input: cannot click \"" + step.text + "\": no UI object with that path");
          break;
        }
        if (step.action == Action::ClickDown) input.PressPointer(centre);
        else input.ReleasePointer(centre);
        break;
      }
    }
  }
}

}  // namespace player
