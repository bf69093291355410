// Code page 932 conversion, the same on every host (iconv on Linux, the
// system's tables on Windows).
#include "dos/code_page.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

struct ConvertCase {
  const char* cp932;
  const char* utf8;
  const char* guards;
};
// The CP932 side is written as bytes here on purpose: these rows are the
// conversion table under test, not texts of the programs.
constexpr ConvertCase kToUtf8Cases[] = {
    {"ISH 1.0\r\n", "ISH 1.0\r\n", "ASCII unchanged"},
    {"\x82\xa0\x83\x5c", "あソ", "double-byte, 0x5C as a second byte"},
    {"\xb1\xb2", "ｱｲ", "half-width katakana"},
    {"\\~", "\\~", "0x5C and 0x7E stay ASCII"},
    {"a\xa0z", "a?z", "an undefined byte becomes '?'"},
    {"ab\x82", "ab?", "a lead byte at the end becomes '?'"},
};

TEST(CodePage, ToUtf8) {
  for (const ConvertCase& c : kToUtf8Cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(cp932_to_utf8(c.cp932), c.utf8);
  }
}

constexpr ConvertCase kToCp932Cases[] = {
    {"\x95\x9c\x8c\xb3", "復元", "kanji"},
    {"\x82\xa0?b", "あ😀b", "a character outside code page 932 is one '?'"},
    {"?", "\xe3\x81", "an incomplete sequence at the end"},
};

TEST(CodePage, ToCp932) {
  for (const ConvertCase& c : kToCp932Cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(utf8_to_cp932(c.utf8), c.cp932);
  }
}

}  // namespace
}  // namespace dos
