// The numbers that ISH.COM writes into the first two lines of the ISH work
// file (frontend/run/work_file.h makes the file).
#pragma once

#include <cstdint>
#include <string_view>

namespace frontend {

/// As number_after, but exact beyond 16 bits (held below 2^31): line and
/// volume counts of a long text must not wrap or be cut.
int32_t count_after(std::string_view line, std::string_view marker);

/// The number after the first `marker` of the line: blanks and tabs
/// skipped, an optional sign, decimal digits. 0 without the marker or a
/// digit; held to the signed 16-bit range.
int16_t number_after(std::string_view line, std::string_view marker);

/// The volume count for ish_line_count lines with the line limit when
/// ISH.COM made no volumes itself: 1 + lines div (maxlines - 1), exact.
/// maxlines must be above 1.
int32_t divided_volume_count(int32_t ish_line_count, int16_t maxlines);

}  // namespace frontend
