/*
 * Checks that everything an ISH line can hold comes back byte for byte after iconv has re-encoded
 * it, and that malformed or unmappable input is refused. The forward conversion is iconv's, not
 * the code under test, so an error in a converter does not cancel itself out. The kana cases first
 * pass their UTF-8 through cp932_from_utf8, so they depend on that converter working. Table rows
 * carry a text that SCOPED_TRACE prints when the row fails.
 */
#include "readings/cp932_from.h"

#include <gtest/gtest.h>

#include "ish/alphabets.h"
#include "readings/degrade_for_tests.h"

namespace ish::readings {
namespace {

using testing_forms::as_euc_jp;
using testing_forms::as_utf8;
using testing_forms::iconv_convert;

// Every character an ISH line can hold: the single bytes of all alphabets
// (lead bytes only with a trail), and every lead byte with every trail byte.
std::string every_ish_character() {
  std::string all;
  auto is_lead = [](uint8_t b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
  for (const Alphabet* a : {&j7_alphabet(), &j8_alphabet(), &sj_alphabet()})
    for (int i = 0; i < a->size; ++i)
      if (!is_lead(a->to_char[i])) all += static_cast<char>(a->to_char[i]);
  const Alphabet& leads = sjn_alphabet();
  const Alphabet& trails = sj2_alphabet();
  for (int l = 0; l < leads.size; ++l) {
    for (int t = 0; t < trails.size; ++t) {
      all += static_cast<char>(leads.to_char[l]);
      all += static_cast<char>(trails.to_char[t]);
    }
  }
  return all;
}

TEST(Cp932From, EveryIshCharacterComesBackFromEachEncoding) {
  const std::string all = every_ish_character();
  // An empty or short text would round-trip trivially, so the size is checked before the
  // comparisons.
  ASSERT_GT(all.size(), 11000u);
  std::string back;
  ASSERT_TRUE(cp932_from_utf8(as_utf8(all), back));
  // EXPECT_TRUE on the comparison keeps thousands of raw bytes out of a failure message.
  EXPECT_TRUE(back == all);
  // The converters append, so the last result has to go first.
  back.clear();
  ASSERT_TRUE(cp932_from_euc_jp(as_euc_jp(all), back));
  EXPECT_TRUE(back == all);
  // ISO-2022-JP has the double-byte characters and ASCII, not the kana.
  std::string no_kana;
  // Pairs are taken whole: i++ in the branch and ++i in the loop together step over both bytes. A
  // byte from A1 to DF matches no branch and is dropped.
  for (size_t i = 0; i < all.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(all[i]);
    if (b >= 0x80 && b < 0xA1) {
      no_kana += all.substr(i++, 2);
    } else if (b >= 0xE0) {
      no_kana += all.substr(i++, 2);
    } else if (b < 0x80) {
      no_kana += all[i];
    }
  }
  back.clear();
  ASSERT_TRUE(cp932_from_iso_2022_jp(iconv_convert(no_kana, "ISO-2022-JP", "CP932"), back));
  EXPECT_TRUE(back == no_kana);
}

struct Rejected {
  std::string text;
  const char* guards;
};

TEST(Cp932From, BrokenUtf8IsNoReading) {
  const Rejected cases[] = {
      {"\x80", "a continuation byte alone"},
      {"\xE3\x82", "a character cut short"},
      {"\xC0\xA1", "an overlong form of '!'"},
      {"\xE0\x81\xA1", "an overlong three-byte form"},
      {"\xED\xA0\x80", "a surrogate"},
      {"\xF0\x9F\x98\x80", "beyond the plane code page 932 covers"},
      {"\xE2\x98\x83", "a snowman, which code page 932 lacks"},
      {"\xE3\x82\xAB\xFF", "a byte no UTF-8 text holds"},
  };
  for (const Rejected& c : cases) {
    SCOPED_TRACE(c.guards);
    std::string out;
    // The contents of out are unspecified after a failure, so only the return value is checked.
    EXPECT_FALSE(cp932_from_utf8(c.text, out));
  }
  std::string out;
  // C2 A5 decodes to 2 << 6 | 25 = A5 and E2 80 BE to 203E, which the table must map to 5C and 7E.
  EXPECT_TRUE(cp932_from_utf8("\xC2\xA5\xE2\x80\xBE", out));
  EXPECT_EQ(out, "\\~") << "the yen sign and overline of Shift_JIS converters";
}

TEST(Cp932From, BrokenEucJpAndIso2022JpAreNoReading) {
  const Rejected euc[] = {
      {"\xA4", "a lead byte at the end"},
      {"\xA4\x41", "a second byte below A1"},
      {"\x8E\xE0", "an SS2 byte that is no half-width kana"},
      {"\x8F\xA2\xAF", "JIS X 0212, which code page 932 lacks"},
  };
  for (const Rejected& c : euc) {
    SCOPED_TRACE(c.guards);
    std::string out;
    EXPECT_FALSE(cp932_from_euc_jp(c.text, out));
  }
  const Rejected jis[] = {
      {"\x1b$B%", "half a double-byte character"},
      {"\x1b$(D", "an escape to a set we do not read"},
      {"\xB1", "an eight-bit byte"},
      {"\x1b(I\x60", "a half-width kana code beyond 5F"},
  };
  for (const Rejected& c : jis) {
    SCOPED_TRACE(c.guards);
    std::string out;
    EXPECT_FALSE(cp932_from_iso_2022_jp(c.text, out));
  }
  std::string out;
  ASSERT_TRUE(cp932_from_iso_2022_jp("a\x1b$B%\"\x1b(Bb\x1b(I1\x1b(Bc\x0e\x31\x0f", out));
  // The literal is split because a hex escape takes every hex digit after it, and b and c are hex
  // digits.
  EXPECT_EQ(out, "a\x83\x41" "b\xB1" "c\xB1") << "ア, then ｱ by ESC ( I and by SO";
}

struct NarrowCase {
  std::string wide_utf8;
  // Empty when nothing should change; the output must then equal the input.
  std::string half_cp932;
  const char* guards;
};

TEST(Cp932From, WidenedKanaComeBackHalfWidth) {
  const NarrowCase cases[] = {
      {"ア", "\xB1", "a plain kana"},
      {"ガ", "\xB6\xDE", "a voiced kana splits in two"},
      {"パ", "\xCA\xDF", "a semi-voiced kana splits in two"},
      {"ヴ", "\xB3\xDE", "ヴ is ｳﾞ"},
      {"。「」、・ー", "\xA1\xA2\xA3\xA4\xA5\xB0", "the signs"},
      {"゛゜", "\xDE\xDF", "the marks alone"},
      {"ァッン", "\xA7\xAF\xDD", "small kana and ン"},
      {"漢A", "", "kanji and ASCII stay"},
  };
  for (const NarrowCase& c : cases) {
    SCOPED_TRACE(c.guards);
    std::string cp932;
    ASSERT_TRUE(cp932_from_utf8(c.wide_utf8, cp932));
    std::string out;
    const bool changed = narrow_widened_kana(cp932, out);
    EXPECT_EQ(changed, !c.half_cp932.empty());
    EXPECT_EQ(out, changed ? c.half_cp932 : cp932);
  }
}

}  // namespace
}  // namespace ish::readings
