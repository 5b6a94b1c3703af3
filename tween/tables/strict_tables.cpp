// The keys tween kinds, callbacks and the registry read, and the strict tables' warning line.
#include "tween/tables/strict_tables.h"

#include <array>
#include <string>

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

namespace {

// The array size is written by hand and must match the list: too small fails to compile, too large
// leaves empty trailing entries that would make an empty key count as read.
constexpr std::array<std::string_view, 47> kReadKeys = {
    "id",       "target",     "type",      "method",    "name",       "time",       "speed",     "delay",
    "looptype", "easetype",   "space",     "islocal",   "ignoretimescale", "ischild", "from",     "to",
    "position", "rotation",   "scale",     "amount",    "x",          "y",          "z",         "looktarget",
    "looktime", "lookahead",  "axis",      "up",        "orienttopath", "path",     "movetopath", "onstart",
    "onupdate", "oncomplete", "onend",     "onupdateparams",
    // A sequence's timeline.
    "parts",
    // Springs and glides.
    "stiffness", "damping", "mass", "duration", "bounce", "velocity", "restdistance", "restspeed", "friction",
    "snapto",
};

constexpr std::array<std::string_view, 4> kCallbackKeys = {"onstart", "onupdate", "oncomplete", "onend"};

}  // namespace

bool IsReadKey(std::string_view key) {
  // The match is exact and case-sensitive, so "onStart" fails here; callers pass keys already
  // lower-cased.
  for (std::string_view known : kReadKeys)
    if (key == known) return true;
  // A callback key followed by "target" or "params".
  for (std::string_view callback : kCallbackKeys) {
    if (!key.starts_with(callback)) continue;
    // "onstarttarget" leaves "target" and is accepted, while "onstartparam" leaves "param" and is
    // not. No callback key is a prefix of another, so at most one gets this far.
    const std::string_view rest = key.substr(callback.size());
    if (rest == "target" || rest == "params") return true;
  }
  return false;
}

// Does not check the strictTables setting itself, so the caller must. It keeps no record of what
// it has reported: passing the same table again goes through its unread keys again.
void ReportUnreadKeys(const ArgumentTable& table, const engine::GameObject& target) {
  for (const ArgumentTable::Entry& entry : table.storedEntries()) {
    if (IsReadKey(entry.key)) continue;
    engine::Debug::LogWarning("Tween Warning: no tween reads the key '" + std::string(entry.key) +
                                  "' in the table launched on '" + target.name() + "'; it is ignored.",
                              &target);
  }
}

}  // namespace pagewheel::tween
