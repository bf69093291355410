// The codec against texts made by another ISH implementation.
#include <gtest/gtest.h>

#include "ish/decoder.h"
#include "ish/encoder.h"
#include "ish/header_record.h"
#include "ish/sha256_for_tests.h"
#include "ish/test_files.h"

namespace ish {
namespace {

using testing_support::fixture;
using testing_support::sha256_hex;

// The high word 0x2071 unpacks to 16, 3 and 17, which is 1980 + 16, March, day 17. The low word
// 0x645C gives 12, 34 and 28, the seconds being stored halved.
constexpr uint32_t kFixtureTime = 0x2071645C;  // 1996-03-17 12:34:56

// One stored text with the options that must reproduce it. The same row drives both directions:
// the encoder test compares against `text`, the decoder test against `original`, `marks`, `os` and
// the time.
struct FixtureCase {
  const char* text;
  const char* original;
  const char* name;
  const Packing& (*packing)();
  uint8_t os;
  bool colour;
  int title_every;
  int line_limit;
  // Intact texts expect only 'o' here; DamagedTextsAreRepaired shows a '1' where a block had to be
  // repaired.
  const char* marks;  // what the decoder reports for the blocks
  const char* guards;
};

// rand1000.bin goes through three packings with otherwise equal options, so a failure in just one
// of those rows points at that packing. No row sets a line limit; volumes have tests of their own
// below.
const FixtureCase kFixtures[] = {
    {"ish/empty.s7.ish", "ish/empty.bin", "empty.bin", jis7_packing, 0x00, false, 50, 0, "o",
     "empty file: one data line with only the CRC of nothing"},
    {"ish/rand1000.s7.ish", "ish/rand1000.bin", "rand1000.bin", jis7_packing, 0x00, false, 50, 0,
     "o", "jis7 short block"},
    {"ish/rand1000.s8.ish", "ish/rand1000.bin", "rand1000.bin", jis8_packing, 0x00, false, 50, 0,
     "o", "jis8: header record packed as jis8 too"},
    {"ish/rand1000.sn.ish", "ish/rand1000.bin", "rand1000.bin", non_kana_packing, 0x00, false, 50,
     0, "o", "non-kana budget endings"},
    {"ish/FOO.ss.ish", "ish/FOO.LZH", "FOO.LZH", shift_jis_packing, 0x00, false, 50, 0, "ooooo",
     "shift_jis, file CRC split over the last two lines"},
    {"ish/text.s7.ma-e-t10.ish", "ish/text.txt", "text.txt", jis7_packing, 0x41, true, 10, 0, "o",
     "Mac code, colour escapes, title every 10 lines"},
};

TEST(Fixtures, EncoderWritesTheSameText) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.guards);
    EncodeOptions o;
    o.packing = &c.packing();
    // The options hold a pointer, so the accessor is called here and the address of the packing it
    // returns is kept.
    o.name = c.name;
    o.os = c.os;
    o.colour = c.colour;
    o.title_every = c.title_every;
    o.line_limit = c.line_limit;
    // The time is stored in the header record and covered by its CRC, so with any other value the
    // texts could not match byte for byte.
    o.dos_time = kFixtureTime;
    EncodeResult r = encode(fixture(c.original), o);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.text, fixture(c.text));
  }
}

// Decodes the stored texts rather than fresh encoder output, so a mistake made alike in both
// directions cannot cancel itself out.
TEST(Fixtures, DecoderRestoresTheOriginal) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.guards);
    std::vector<RestoredText> texts = decode_texts(fixture(c.text));
    // Must be an ASSERT: the lines below index texts[0], which does not exist when nothing was
    // decoded.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].status, TextStatus::kRestored);
    EXPECT_EQ(texts[0].data, fixture(c.original));
    EXPECT_EQ(texts[0].marks, c.marks);
    EXPECT_EQ(texts[0].header.os, c.os);
    EXPECT_EQ(texts[0].header.dos_time, kFixtureTime);
  }
}

// encode() returns the volumes one after the other in a single string, hence the comparison with
// the two stored files joined in order.
TEST(Fixtures, MultiVolumeEncodesAsBothVolumes) {
  EncodeOptions o;
  o.packing = &shift_jis_packing();
  o.name = "FOO.LZH";
  o.line_limit = 300;
  o.dos_time = kFixtureTime;
  EncodeResult r = encode(fixture("ish/FOO.LZH"), o);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.volumes, 2);
  EXPECT_EQ(r.text, fixture("ish/FOO.ss.mv300.i01") + fixture("ish/FOO.ss.mv300.i02"));
}

// Volumes are matched by what their headers say, not by their place in the input, and two of them
// must come back as one restored text.
TEST(Fixtures, VolumesRestoreInEitherOrder) {
  const std::string one = fixture("ish/FOO.ss.mv300.i01");
  const std::string two = fixture("ish/FOO.ss.mv300.i02");
  struct Order { std::string input; const char* guards; };
  // The last case combines the reversed order with foreign lines before, between and directly next
  // to the volumes.
  const Order orders[] = {{one + two, "in order"},
                          {two + one, "second volume first"},
                          {"From: a\nSubject: x\n\n" + two + "\n-- \nsig\n" + one, "mail text around"}};
  for (const Order& order : orders) {
    SCOPED_TRACE(order.guards);
    std::vector<RestoredText> texts = decode_texts(order.input);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].status, TextStatus::kRestored);
    EXPECT_EQ(texts[0].volumes_found, 2);
    EXPECT_EQ(sha256_hex(texts[0].data),
              "88eb294efa234937fa52c422b90080f0298832edf636e91b6049feecf8d6626d");
  }
  // With only the second volume there is still one entry, which reports the gap in its status and
  // hands out no partial data.
  std::vector<RestoredText> alone = decode_texts(two);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].status, TextStatus::kVolumesMissing);
  EXPECT_TRUE(alone[0].data.empty());
}

// Damage must be both repaired and reported: the status and data are those of an intact text,
// while the marks show which block needed help. For FOO.LZH that is the second of five, "o1ooo"
// against "ooooo" for the undamaged text.
TEST(Fixtures, DamagedTextsAreRepaired) {
  struct Damaged { const char* text; const char* original; const char* marks; };
  const Damaged damaged[] = {{"ish/rand1000.s7.char.ish", "ish/rand1000.bin", "1"},
                             {"ish/FOO.ss.del1.ish", "ish/FOO.LZH", "o1ooo"}};
  for (const Damaged& d : damaged) {
    SCOPED_TRACE(d.text);
    std::vector<RestoredText> texts = decode_texts(fixture(d.text));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].status, TextStatus::kRestored);
    EXPECT_EQ(texts[0].marks, d.marks);
    EXPECT_EQ(texts[0].data, fixture(d.original));
  }
}

// One input holds three texts, each in a different packing, so the decoder has to switch packing
// between them and keep their order.
TEST(Fixtures, ConferenceLogRestoresItsThreeFiles) {
  std::vector<RestoredText> texts = decode_texts(test_support::sample_conference_log());
  struct Expected { const char* name83; const char* packing; const char* sha256; };
  const Expected expected[] = {
      {"GPL2    LZH", "jis7", "7f10d0be69536733217e984e4ff81d8980f2df06822581d7c006257bfad34851"},
      {"PLAYS   LZH", "shift_jis", "8bc9c2c20bf12d0fa50a8ffbfae5e2fc7af88f63fc3be894fa2aff633db37877"},
      {"MEMO    TXT", "non-kana", "52dcf610683ae7b07f31073b60e93ac02bf2540dc312753cf66ef706eb0dd7c6"},
  };
  ASSERT_EQ(texts.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name83);
    EXPECT_EQ(texts[i].header.name83, expected[i].name83);
    // Both sides are C strings, so EXPECT_EQ would compare addresses instead of characters.
    EXPECT_STREQ(texts[i].packing->name, expected[i].packing);
    EXPECT_EQ(texts[i].status, TextStatus::kRestored);
    EXPECT_EQ(sha256_hex(texts[i].data), expected[i].sha256);
  }
  EXPECT_EQ(texts[0].data, fixture("lzh/lha213/lh5.lzh"));
}

}  // namespace
}  // namespace ish
