/*
 * Unpacks the header's DOS date and time, rejects impossible values and shifts the local time to
 * UTC seconds.
 */
#include "ish/time_stamp.h"

#include <chrono>

namespace ish {

std::optional<int64_t> restored_mtime(const HeaderRecord& header) {
  if (header.flags == 0) return std::nullopt;
  if (header.zone_west > kZoneLimit || header.zone_west < -kZoneLimit) return std::nullopt;
  // Seven bits of year from 1980, four of month, five of day: 0x5A21 is 1 January 2025.
  const uint32_t date = header.dos_time >> 16;
  const uint32_t time = header.dos_time & 0xFFFF;
  const std::chrono::year_month_day day{std::chrono::year{static_cast<int>(1980 + (date >> 9))},
                                        std::chrono::month{(date >> 5) & 0x0F},
                                        std::chrono::day{date & 0x1F}};
  const uint32_t hour = time >> 11;
  const uint32_t minute = (time >> 5) & 0x3F;
  const uint32_t second = (time & 0x1F) * 2;
  // Must come before sys_days, which would roll 30 February into March; second fields 30 and 31
  // give 60 and 62 and fail here.
  if (!day.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const int64_t days = std::chrono::sys_days{day}.time_since_epoch().count();
  const int64_t local = days * 86400 + hour * 3600 + minute * 60 + second;
  // West of UTC the clocks are behind, so UTC is the local time plus the offset.
  return local + header.zone_west;
}

}  // namespace ish
