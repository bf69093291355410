/*
 * Checks upper-casing of code page 932 text in both forms: upper_sjis, which cuts to 255 bytes
 * first, and upper_sjis_whole, which does not. The table rows are all shorter than the cut, so
 * both forms must agree on them; the later tests cover the places where length matters.
 */
#include "common/upper_sjis.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/code_page.h"

namespace {

struct UpperCase {
  const char* in;  // UTF-8, turned into code page 932
  const char* out;
  const char* guards;
};

constexpr UpperCase kUpperCases[] = {
    {"abcｱ", "ABCｱ", "half-width kana stay as they are"},
    {"ビ", "ビ", "second byte 0x72 ('r') of ビ is not upper-cased"},
    {"aビb", "AビB", "letters around a double-byte character"},
    {"file.txt", "FILE.TXT", "plain ASCII"},
    {"z{`a@", "Z{`A@", "only a to z change"},
    {"", "", "empty text"},
};

TEST(UpperSjis, Cases) {
  for (const UpperCase& c : kUpperCases) {
    SCOPED_TRACE(c.guards);
    std::string text = dos::utf8_to_cp932(c.in);
    EXPECT_EQ(common::upper_sjis(text), dos::utf8_to_cp932(c.out));
    EXPECT_EQ(text, dos::utf8_to_cp932(c.out)) << "changed in place";
    // A fresh copy is needed, since text is already in upper case by now.
    std::string whole = dos::utf8_to_cp932(c.in);
    EXPECT_EQ(common::upper_sjis_whole(whole), dos::utf8_to_cp932(c.out)) << "the uncut form agrees";
  }
}

// The loop steps over the byte after a lead byte even when there is none, and then ends with the
// lead byte unchanged.
TEST(UpperSjis, LeadByteAtTheEndIsKept) {
  std::string text = dos::utf8_to_cp932("aビ");
  text.pop_back();  // "a" and a lone lead byte
  std::string lead = text.substr(1);
  EXPECT_EQ(common::upper_sjis(text), "A" + lead);
}

TEST(UpperSjis, TextIsCutTo255Bytes) {
  std::string text(300, 'a');
  EXPECT_EQ(common::upper_sjis(text), std::string(255, 'A'));
}

TEST(UpperSjis, WholeFormKeepsEveryByte) {
  // A double-byte character across byte 255 stays whole, and so does the tail.
  std::string text = std::string(254, 'a') + dos::utf8_to_cp932("ビ") + "b";
  // ビ fills bytes 254 and 255, counted from 0, so a cut to 255 bytes would keep its lead byte
  // alone.
  std::string expected = std::string(254, 'A') + dos::utf8_to_cp932("ビ") + "B";
  EXPECT_EQ(common::upper_sjis_whole(text), expected);
}

}  // namespace
