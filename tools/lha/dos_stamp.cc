#include "tools/lha/dos_stamp.h"

#include <chrono>
#include <ctime>

namespace lzh {

uint32_t dos_stamp_from_fields(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00
  if (second > 59) second = 59;  // a leap second has no DOS form
  if (year > 2107) year = 2107, month = 12, day = 31, hour = 23, minute = 59, second = 59;
  const uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
  const uint32_t time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
  return date << 16 | time;
}

uint32_t dos_stamp(int64_t unix_time) {
  const std::time_t t = static_cast<std::time_t>(unix_time);
  // The tool is single-threaded, so localtime's shared result is safe here.
  const std::tm* local = std::localtime(&t);
  if (local == nullptr) return dos_stamp_from_fields(1980, 1, 1, 0, 0, 0);
  return dos_stamp_from_fields(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                               local->tm_min, local->tm_sec);
}

std::optional<int64_t> member_mtime(int level, uint32_t stamp) {
  if (level == 2) return static_cast<int64_t>(stamp);
  const uint32_t date = stamp >> 16;
  const int year = static_cast<int>(1980 + (date >> 9));
  const unsigned month = (date >> 5) & 0x0F;
  const unsigned day = date & 0x1F;
  const int hour = static_cast<int>((stamp >> 11) & 0x1F);
  const int minute = static_cast<int>((stamp >> 5) & 0x3F);
  const int second = static_cast<int>(stamp & 0x1F) * 2;
  const std::chrono::year_month_day calendar_day{std::chrono::year{year}, std::chrono::month{month},
                                                 std::chrono::day{day}};
  // mktime would roll month 13 or hour 24 over into a time the archive never held.
  if (!calendar_day.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = static_cast<int>(month) - 1;
  local.tm_mday = static_cast<int>(day);
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // the zone's own rule says whether summer time held
  const std::time_t placed = std::mktime(&local);
  // -1 is also 1969-12-31 23:59:59 UTC, which no DOS date can be in any zone.
  if (placed == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<int64_t>(placed);
}

}  // namespace lzh
