// DOS date and time stamps of level-0/1 headers.
#pragma once

#include <cstdint>
#include <optional>

namespace lzh {

/// DOS date << 16 | DOS time for a calendar time (local, no zone). Odd
/// seconds round down; times before 1980 become 1980-01-01 00:00:00 and
/// times after 2107 the last representable second.
uint32_t dos_stamp_from_fields(int year, int month, int day, int hour, int minute, int second);

/// The stamp of a file modified at `unix_time` (seconds since 1970 UTC), in
/// the host's local time zone as DOS programs see it.
uint32_t dos_stamp(int64_t unix_time);

/// Seconds since 1970 UTC of a member's stored time. Levels 0 and 1 hold a
/// DOS date and time with no zone, taken as the host's local time (TZ), as
/// DOS LHA restores it on the machine it runs on; level 2 holds a Unix time.
/// nullopt for a DOS stamp that is no calendar time (month 13, hour 24) or
/// that the host cannot place.
std::optional<int64_t> member_mtime(int level, uint32_t stamp);

}  // namespace lzh
