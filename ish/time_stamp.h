// The moment a restored file was last changed, from its header record.
#pragma once

#include <cstdint>
#include <optional>

#include "ish/header_record.h"

namespace ish {

/// The furthest a zone may lie from UTC; a record beyond it names no real zone.
inline constexpr int32_t kZoneLimit = 24 * 3600;

/// Seconds since 1970 UTC of the record's time stamp. The DOS date and time
/// are the poster's local time and the zone field says how many seconds west
/// of UTC that was, so the restored file shows the poster's moment wherever
/// it is restored. nullopt when the record asks for no time stamp (flags 0),
/// when the date or time is no calendar time (month 13, 30 February, hour 24),
/// or when the zone lies further than kZoneLimit from UTC.
std::optional<int64_t> restored_mtime(const HeaderRecord& header);

}  // namespace ish
