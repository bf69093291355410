// The ISH work file: its unique name and the numbers that ISH.COM writes
// into its first two lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_services.h"

namespace frontend {

inline constexpr std::string_view kWorkFileTemplate = "BAXXXXXX";

/// Creates an empty work file in the current directory under a name of the
/// template's form that nothing held (created new, so that two runs can
/// never share one), registered for removal on an interrupt; the name, or
/// nullopt when every candidate is taken or the file cannot be made.
std::optional<std::string> create_work_file(dos::DosServices& dos);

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
