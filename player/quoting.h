// Quoting outside input in error messages: a short piece, escaped, so a message never grows with
// the input nor puts control bytes on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace player {

// The text in double quotes, as an error may show it: quotes, backslashes, control bytes and bytes
// that are not UTF-8 as escapes (\", \\, \xHH), invisible characters such as a byte-order mark as
// \u{FEFF}; cut after its first `shown` characters with "..." and the length: "abc..." (20971520
// bytes). Names and paths, which a reader needs whole to find the place, may show more.
std::string QuoteInput(std::string_view text, std::size_t shown = 40);
inline constexpr std::size_t kShownPathCharacters = 200;

}  // namespace player
