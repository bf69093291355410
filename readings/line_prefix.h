// The prefixes log viewers and editors put before every line of a log they
// show or save: line numbers ("0001: ", cat -n's right-aligned number and
// tab), time stamps in brackets ("[12:34:56] ", "[2026-12-01 12:34] ") and a
// quoting name ("foo> "). Unlike a quoting prefix they change from line to
// line, so each line's own is found afresh.
#pragma once

#include <cstddef>
#include <string_view>

namespace ish::readings {

/// The longest quoting name taken (short handles, as mail readers wrote).
inline constexpr size_t kQuotingNameLimit = 8;

/// The bytes of such a prefix at the start of `line`, with the blanks and
/// tab after it; 0 when the line begins with none. Only the first few bytes
/// are looked at, and most lines are told apart by their first byte.
size_t line_prefix_length(std::string_view line);

}  // namespace ish::readings
