/*
 * Checks member_mtime against a table of stored stamps and the Unix times they must give, or no
 * time when the stamp is not a calendar date and time. Some stamps are written as raw numbers and
 * others come from dos_stamp_from_fields, which does not check the day against the month.
 */
#include "tools/lha/dos_stamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace lzh {
namespace {

struct MemberTimeCase {
  int level;
  uint32_t stamp;
  std::optional<int64_t> mtime;
  const char* guards;
};
// In 0x3C210800 the date half 0x3C21 is year 30 after 1980, month 1, day 1, and the time half
// 0x0800 is hour 1, hence 3600 seconds more than the row above.
const MemberTimeCase kMemberTimeCases[] = {
    {1, 0x3C210000, 1262304000, "2010-01-01 00:00:00, as DOS LHA 2.13 stored it"},
    {0, 0x3C210800, 1262307600, "level 0 is a DOS stamp too: 01:00:00"},
    {1, dos_stamp_from_fields(2011, 12, 3, 16, 38, 50), 1322930330, "seconds are kept in twos"},
    {1, dos_stamp_from_fields(1996, 2, 29, 23, 59, 58), 825638398, "29 February of a leap year"},
    {1, dos_stamp_from_fields(2107, 12, 31, 23, 59, 58), 4354819198, "the latest DOS time, past 2038"},
    {2, 1300472873, 1300472873, "level 2 holds a Unix time, odd seconds and all"},
    {2, 0xFFFFFFFF, 4294967295, "an unsigned Unix time past 2106"},
    {1, 0x3DA10000, std::nullopt, "month 13"},
    {1, 0x3C010000, std::nullopt, "month 0"},
    {1, 0x3C200000, std::nullopt, "day 0"},
    {1, dos_stamp_from_fields(1997, 2, 29, 0, 0, 0), std::nullopt, "29 February of a common year"},
    {1, 0x3C21C000, std::nullopt, "hour 24"},
    {1, 0x3C210780, std::nullopt, "minute 60"},
    {1, 0x3C21001E, std::nullopt, "second 60"},
};

TEST(MemberMtime, Cases) {
  // DOS stamps are local time; the table is written for UTC.
  const char* zone = std::getenv("TZ");
  // Any other zone would shift the expected level-0 and level-1 times by its offset.
  if (zone == nullptr || std::string_view(zone) != "UTC") GTEST_SKIP() << "needs TZ=UTC, as ctest sets it";
  for (const MemberTimeCase& c : kMemberTimeCases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(member_mtime(c.level, c.stamp), c.mtime);
  }
}

}  // namespace
}  // namespace lzh
