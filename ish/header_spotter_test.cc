// HeaderSpotter fed the lines of texts: it tells the copies of a header
// record, and nothing else, in every packing.
#include "ish/header_spotter.h"

#include <gtest/gtest.h>

#include "ish/encoder.h"
#include "testing/test_data.h"

namespace ish {
namespace {

using test_support::lines_of;

struct SpotCase {
  const Packing* packing;
  // The jis8 case uses a non-default code, so the check below would notice a code that was not
  // carried through.
  uint8_t os;
  const char* guards;
};

TEST(HeaderSpotter, FindsEachGoodCopyOfTheRecordAndNothingElse) {
  const SpotCase cases[] = {
      {&jis7_packing(), kOsMsDos, "jis7: records begin with '!'"},
      {&jis8_packing(), kOsMac, "jis8: records begin with '#'"},
      {&shift_jis_packing(), kOsMsDos, "shift_jis"},
      {&non_kana_packing(), kOsMsDos, "non-kana"},
  };
  for (const SpotCase& c : cases) {
    SCOPED_TRACE(c.guards);
    EncodeOptions o;
    o.packing = c.packing;
    o.name = "SPOT.LZH";
    o.os = c.os;
    const std::string data = test_support::pseudo_random(3000, 5);
    EncodeResult r = encode(data, o);
    ASSERT_TRUE(r.ok) << r.reason;
    std::vector<std::string> lines = lines_of(r.text);
    HeaderSpotter spotter;
    EXPECT_FALSE(spotter.line(lines[0])) << "the header text line holds no record";
    std::string damaged = lines[1];
    // Picks a letter that differs from the one present, so the line really changes.
    damaged[20] = damaged[20] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(spotter.line(damaged)) << "a copy whose CRC fails";
    for (size_t i = 1; i <= 3; ++i) {
      std::optional<SpottedHeader> found = spotter.line(lines[i]);
      ASSERT_TRUE(found) << "copy " << i;
      EXPECT_EQ(found->header.name83, "SPOT    LZH");
      // The type is that of the data lines, even where the header line itself is packed
      // differently, as for shift_jis and non-kana.
      EXPECT_EQ(found->header.type_code, c.packing->type_code);
      EXPECT_EQ(found->header.os, c.os);
      EXPECT_EQ(found->header.size, data.size());
      EXPECT_EQ(found->record, spotter.line(lines[1])->record) << "every copy holds the same record";
    }
    // Every later line must be turned down, whatever character it begins with.
    for (size_t i = 4; i < lines.size(); ++i) EXPECT_FALSE(spotter.line(lines[i])) << "data line " << i;
  }
}

}  // namespace
}  // namespace ish
