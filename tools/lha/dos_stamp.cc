#include "tools/lha/dos_stamp.h"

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

}  // namespace lzh
