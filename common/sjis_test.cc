/*
 * Checks that is_second_byte_at tells a real backslash from the 0x5C that ends a double-byte
 * character, including a text that stops after a lead byte.
 */
#include "common/sjis.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/code_page.h"

namespace {

struct SecondByteCase {
  const char* text;  // UTF-8, turned into code page 932
  // Counts bytes of the converted text, not of the UTF-8 literal.
  size_t index;
  bool second;
  const char* guards;
};

constexpr SecondByteCase kSecondByteCases[] = {
    {"ソ", 1, true, "0x5C after a lead byte"},
    {"A\\", 1, false, "a plain backslash"},
    {"表\\", 2, false, "a backslash after a whole double-byte character"},
    {"ｱ\\", 1, false, "half-width kana are single bytes"},
    {"ソソ", 3, true, "classified from the start, not by the byte before"},
    {"ビ", 0, false, "a lead byte is no second byte"},
};

TEST(Sjis, SecondByteAt) {
  for (const SecondByteCase& c : kSecondByteCases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(common::is_second_byte_at(dos::utf8_to_cp932(c.text), c.index), c.second);
  }
}

TEST(Sjis, LoneLeadByteAtTheEnd) {
  // A lead byte with nothing after it pairs with nothing.
  std::string text = dos::utf8_to_cp932("ソ").substr(0, 1) + "\\";
  // Here the lead byte does have a byte after it, so it takes the appended backslash as its second
  // byte.
  EXPECT_TRUE(common::is_second_byte_at(text, 1));
  EXPECT_FALSE(common::is_second_byte_at(text.substr(0, 1), 0));
}

}  // namespace
