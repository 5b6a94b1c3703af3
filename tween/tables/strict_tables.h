// Strict tables (SliderTween::Defaults::strictTables): a launch logs one warning line for each key
// of its table that no tween kind reads, naming the object and the key, so a misspelt key
// ("positon", "tiem") is seen instead of doing nothing. Off by default. Internal to the tween unit.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"
#include "tween/tables/argument_table.h"

namespace pagewheel::tween {

// Whether any tween kind, callback or the registry reads the (lower-case) key.
bool IsReadKey(std::string_view key);

// One warning per key of the table that nothing reads.
void ReportUnreadKeys(const ArgumentTable& table, const pagewheel::engine::GameObject& target);

}  // namespace pagewheel::tween
