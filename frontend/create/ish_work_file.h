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

/// A name of the template's form whose six "X" are replaced so that no
/// entry of that name (file, directory, hidden or not) lies in the current
/// directory; nullopt when every candidate is taken.
std::optional<std::string> make_work_file_name(dos::DosServices& dos);

/// The number after the first `marker` of the line: blanks and tabs
/// skipped, an optional sign, decimal digits. 0 without the marker or a
/// digit; held to the signed 16-bit range.
int16_t number_after(std::string_view line, std::string_view marker);

/// The volume count for ish_line_count lines with the line limit when
/// ISH.COM made no volumes itself: 1 + lines div (maxlines - 1), held to
/// the signed 16-bit range. maxlines must be above 1.
int16_t divided_volume_count(int16_t ish_line_count, int16_t maxlines);

}  // namespace frontend
