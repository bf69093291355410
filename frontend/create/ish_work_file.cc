/*
 * Reads decimal counts out of text lines and works out how many volumes a text needs. Counts
 * beyond the integer range are held at its limit instead of wrapping.
 */
#include "frontend/create/ish_work_file.h"

#include "frontend/settings/setters.h"

namespace frontend {

int32_t count_after(std::string_view line, std::string_view marker) {
  size_t at = line.find(marker);
  if (at == std::string_view::npos) return 0;
  size_t i = at + 1;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  int64_t magnitude = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    // Digits past the limit are still consumed but no longer added, so the 64-bit value cannot
    // overflow however long the number is.
    if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (line[i] - '0');
  }
  if (magnitude > INT32_MAX) magnitude = INT32_MAX;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

int16_t number_after(std::string_view line, std::string_view marker) {
  size_t at = line.find(marker);
  if (at == std::string_view::npos) return 0;
  // Reading starts right after the first character of the marker, as the
  // blanks that follow are skipped anyway.
  return read_setting_number(line.substr(at + 1));
}

// With maxlines 300 the divisor is 299: 298 lines give 1 volume, 299 give 2 and 598 give 3.
int32_t divided_volume_count(int32_t ish_line_count, int16_t maxlines) {
  return 1 + ish_line_count / (maxlines - 1);
}

}  // namespace frontend
