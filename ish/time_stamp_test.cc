/*
 * Checks restored_mtime against a table of packed DOS times, each with a zone offset, flag bits
 * and the UTC second expected back, or nullopt where no time should come out. The packer does not
 * check its field values, which lets the table hold dates no calendar has. One loop copies each
 * row into a fresh HeaderRecord and compares the result, so a new case is one more row.
 */
#include "ish/time_stamp.h"

#include <gtest/gtest.h>

namespace ish {
namespace {

constexpr int64_t kPostedUtc = 827066096;  // 1996-03-17 12:34:56 UTC

// Raw packed fields, so that impossible dates can be written too.
constexpr uint32_t packed(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                          uint32_t half_seconds) {
  // Fields are shifted but not masked, so each must fit its width or it spills into the next one.
  // 1996-03-17 12:34:56 gives 16 << 25, 3 << 21, 17 << 16, 12 << 11, 34 << 5 and 28, together
  // 0x2071645C.
  return ((year - 1980) << 25) | (month << 21) | (day << 16) | (hour << 11) | (minute << 5) | half_seconds;
}

struct TimeCase {
  uint32_t dos_time;
  // Seconds to add to local time to reach UTC, so zones to the east are negative: 21:34:56 with
  // -32400 is 12:34:56.
  int32_t zone_west;
  uint8_t flags;
  std::optional<int64_t> mtime;
  const char* guards;
};
const TimeCase kTimeCases[] = {
    {0x2071645C, 0, 0x03, kPostedUtc, "the fixtures' bytes 5C 64 71 20 in zone UTC"},
    {packed(1996, 3, 17, 21, 34, 28), -32400, 0x03, kPostedUtc, "Tokyo is 9 hours east: 21:34:56 there"},
    {packed(1996, 3, 17, 7, 34, 28), 18000, 0x1F, kPostedUtc, "New York is 5 hours west; multi-volume flags"},
    {packed(1996, 3, 18, 3, 4, 28), -52200, 0x03, kPostedUtc, "a zone past midnight, half hours"},
    {packed(1996, 2, 29, 0, 0, 0), 0, 0x03, 825552000, "29 February of a leap year"},
    {packed(1980, 1, 1, 0, 0, 0), 0, 0x03, 315532800, "the earliest DOS date"},
    {packed(1980, 1, 1, 0, 0, 0), -32400, 0x03, 315500400, "which in Tokyo was 1979 in UTC"},
    {packed(2107, 12, 31, 23, 59, 29), 0, 0x03, 4354819198, "the latest DOS time, past 2038"},
    {0x2071645C, 0, 0x00, std::nullopt, "flags 0: no time stamp asked for"},
    {packed(1996, 13, 1, 0, 0, 0), 0, 0x03, std::nullopt, "month 13"},
    {packed(1996, 0, 1, 0, 0, 0), 0, 0x03, std::nullopt, "month 0"},
    {packed(1996, 3, 0, 0, 0, 0), 0, 0x03, std::nullopt, "day 0"},
    {packed(1997, 2, 29, 0, 0, 0), 0, 0x03, std::nullopt, "29 February of a common year"},
    {packed(1996, 3, 17, 24, 0, 0), 0, 0x03, std::nullopt, "hour 24"},
    {packed(1996, 3, 17, 12, 60, 0), 0, 0x03, std::nullopt, "minute 60"},
    {packed(1996, 3, 17, 12, 34, 30), 0, 0x03, std::nullopt, "second 60"},
    {0x2071645C, 86400, 0x03, kPostedUtc + 86400, "a whole day west is still taken"},
    {0x2071645C, 86401, 0x03, std::nullopt, "further west is no zone"},
    {0x2071645C, -86401, 0x03, std::nullopt, "nor further east"},
};

TEST(RestoredMtime, Cases) {
  for (const TimeCase& c : kTimeCases) {
    SCOPED_TRACE(c.guards);
    HeaderRecord header;
    header.dos_time = c.dos_time;
    header.zone_west = c.zone_west;
    header.flags = c.flags;
    EXPECT_EQ(restored_mtime(header), c.mtime);
  }
}

}  // namespace
}  // namespace ish
