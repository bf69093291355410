/*
 * Checks name_in_code_page against a table of byte strings: one name that converts and four that
 * must come back byte for byte.
 */
#include "readings/name_in_code_page.h"

#include <gtest/gtest.h>

namespace ish::readings {
namespace {

// The last two names begin with a character that does convert (E3 83 A1 to 83 81), so a conversion
// given up halfway would show.
TEST(NameInCodePage, UtfEightNamesTakeTheirCodePageForm) {
  struct Row {
    std::string name;
    std::string expected;
    const char* guards;
  } rows[] = {
      {"\xE3\x83\xA1\xE3\x83\xA2__.LZH", "\x83\x81\x83\x82__.LZH", "メモ in UTF-8 bytes"},
      {"\x83\x81\x83\x82__.LZH", "\x83\x81\x83\x82__.LZH", "code page 932 is no UTF-8: as it stands"},
      {"FOO.LZH", "FOO.LZH", "ASCII"},
      {"\xE3\x83\xA1\xF0\x9F\x98\x80.LZH", "\xE3\x83\xA1\xF0\x9F\x98\x80.LZH",
       "a character code page 932 lacks: all of it as it stands"},
      {"\xE3\x83\xA1\xE3\x83.LZH", "\xE3\x83\xA1\xE3\x83.LZH", "a character cut short: as it stands"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    EXPECT_EQ(name_in_code_page(r.name), r.expected);
  }
}

}  // namespace
}  // namespace ish::readings
