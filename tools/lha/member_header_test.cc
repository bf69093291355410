/*
 * Checks level1_header against a header stored in a fixture, then parses built headers back, then
 * reads fixture headers of levels 0, 1 and 2 and tests the DOS time helpers. The comparison with
 * stored bytes matters because a mistake shared by writer and parser would pass a round trip
 * unnoticed.
 */
#include "tools/lha/member_header.h"

#include <gtest/gtest.h>

#include "tools/lha/dos_stamp.h"
#include "tools/lha/lzh_fixture.h"

namespace lzh {
namespace {

using testing::lzh_fixture;

// The same fields give the very header DOS LHA 2.13 wrote.
TEST(Level1Header, EqualsDosLhaForTheSameFields) {
  MemberFields fields{"GPL-2", "-lh5-", 7004, 18092, dos_stamp_from_fields(2010, 1, 1, 0, 0, 0), 0xA33A};
  std::optional<std::string> header = level1_header(fields);
  ASSERT_TRUE(header);
  EXPECT_EQ(*header, lzh_fixture("lha213/lh5.lzh").substr(0, 32));
}

TEST(Level1Header, NamesReadBack) {
  struct Case {
    const char* name;
    bool in_extension;
    const char* guards;
  };
  const Case cases[] = {
      {"README.TXT", false, "ASCII name in the base header"},
      {"\x8A\xBF\x8E\x9A.TXT", false, "Shift-JIS without 0x5C"},
      {"\x95\x5C.TXT", true, "a 0x5C second byte moves the name into the extension"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    std::optional<std::string> header = level1_header({c.name, "-lh0-", 3, 3, 0x00210000, 0x1234});
    ASSERT_TRUE(header);
    // Three data bytes follow, as the packed size says. For the 0x5C name the extensions take 9 +
    // 5 = 14 bytes, so the size field holds 17 and parse_header must subtract 14 to give 3 again.
    std::optional<StoredHeader> stored = parse_header(*header + "abc");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, c.name);
    EXPECT_EQ(stored->name_from_extension, c.in_extension);
    EXPECT_EQ(stored->packed_size, 3u) << "extensions are counted in the level-1 size, not in the data";
    EXPECT_EQ(stored->header_size, header->size());
    EXPECT_EQ(stored->crc, 0x1234);
    EXPECT_EQ(stored->os, 'M');
    // StoredHeader has no attribute field, so the raw byte is read; 2 + 5 + 3 * 4 = 19 bytes come
    // before it.
    EXPECT_EQ(static_cast<unsigned char>((*header)[19]), 0x20u);
  }
}

TEST(Level1Header, RefusesNamesThatDoNotFit) {
  EXPECT_FALSE(level1_header({"", "-lh0-", 0, 0, 0, 0}));
  // The size byte holds 25 plus the name length: 230 gives 255, the largest value that fits, and
  // 231 would give 256.
  EXPECT_TRUE(level1_header({std::string(230, 'A'), "-lh0-", 0, 0, 0, 0}));
  EXPECT_FALSE(level1_header({std::string(231, 'A'), "-lh0-", 0, 0, 0, 0})) << "the size byte would wrap";
}

TEST(ParseHeader, FixtureHeaders) {
  struct Case {
    const char* archive;
    int level;
    size_t header_size;
    uint64_t packed;
    const char* name;
    const char* directory;
  };
  // With a five-byte name level 0 takes 24 + 5 = 29 bytes and level 1 takes 27 + 5 = 32. Level 2
  // has 26 fixed bytes and gets its name from an extension, here 3 + 5 more.
  const Case cases[] = {
      {"lha213/lh5.lzh", 1, 32, 7004, "GPL-2", ""},
      {"lha213/subdir.lzh", 1, 59, 12, "HELLO.TXT", "SUBDIR\xFFSUBDIR2\xFF"},
      {"explzh_723/h0_lh5.lzh", 0, 29, 6996, "gpl-2", ""},
      {"lha_unix114i/h2_lh5.lzh", 2, 51, 6996, "gpl-2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    std::optional<StoredHeader> h = parse_header(lzh_fixture(c.archive));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->level, c.level);
    EXPECT_EQ(h->header_size, c.header_size);
    EXPECT_EQ(h->packed_size, c.packed);
    EXPECT_EQ(h->name, c.name);
    EXPECT_EQ(h->directory, c.directory);
  }
}

TEST(DosStamp, Fields) {
  struct Case {
    int year, month, day, hour, minute, second;
    uint32_t stamp;
    const char* guards;
  };
  // The date is the upper half: 2010-01-01 is 30 << 9 | 1 << 5 | 1 = 0x3C21. Seconds are stored
  // halved, so 15 becomes 7.
  const Case cases[] = {
      {2010, 1, 1, 0, 0, 0, 0x3C210000, "the fixture's stamp"},
      {2011, 12, 11, 21, 30, 15, (31u << 9 | 12u << 5 | 11u) << 16 | (21u << 11 | 30u << 5 | 7u),
       "odd second rounds down"},
      {1979, 12, 31, 23, 59, 59, 0x00210000, "before 1980 clamps to its first second"},
      {1970, 1, 1, 0, 0, 0, 0x00210000, "the Unix epoch too"},
      {2200, 6, 1, 0, 0, 0, (127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u),
       "after 2107 clamps to the last second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(dos_stamp_from_fields(c.year, c.month, c.day, c.hour, c.minute, c.second), c.stamp);
  }
  // Tests run with TZ=UTC: the file time is taken in local time.
  EXPECT_EQ(dos_stamp(1262304000), 0x3C210000u);
}

}  // namespace
}  // namespace lzh
