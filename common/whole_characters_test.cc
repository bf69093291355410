/*
 * Checks where a name may be cut to a byte limit, and which texts count as multi-byte UTF-8. The
 * inputs mix plain ASCII, converted code page 932 and raw UTF-8 bytes, because the cut has to
 * respect both encodings when a text can be read as either.
 */
#include "common/whole_characters.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/code_page.h"

namespace {

struct CutCase {
  std::string text;
  size_t limit;
  size_t length;
  const char* guards;
};

TEST(WholeCharacters, CutsOnlyBetweenCharacters) {
  const std::string smile = "smile\xF0\x9F\x98\x80";  // an emoji code page 932 lacks
  // In the row valid in both encodings, length 6 is a boundary in code page 932 but inside a UTF-8
  // character, 5 is inside a character in both, and 4 is a boundary in both.
  const CutCase cases[] = {
      {"LONGFILENAME", 8, 8, "ASCII: the limit"},
      {"SHORT", 8, 5, "shorter than the limit: all of it"},
      {smile, 8, 5, "UTF-8 kept in the host's bytes: the emoji goes whole"},
      {smile, 9, 9, "the emoji fits"},
      {"\xE3\x83\xA1\xE3\x83\xA2\xE5\xB8\xB3", 8, 6, "UTF-8 kana: no third of a character"},
      {dos::utf8_to_cp932("aあいうえ"), 8, 7, "code page 932: no lead byte alone at the end"},
      {dos::utf8_to_cp932("あいうえお"), 8, 8, "code page 932: four whole characters"},
      {dos::utf8_to_cp932("ｱｲｳｴｵｶｷｸｹ"), 8, 8, "half-width kana are single bytes"},
      {dos::utf8_to_cp932("ソソソソソ"), 7, 6, "a 5C second byte is part of its character"},
      {"\xE3\x83\x83\x41\xE3\x83\x83\x41", 6, 4,
       "bytes that read as UTF-8 and as code page 932: a cut whole in both"},
      {"ab\xF0\x9F", 4, 4, "not UTF-8 (cut short): read as code page 932 only"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(common::whole_characters_within(c.text, c.limit), c.length);
  }
}

TEST(WholeCharacters, TellsMultibyteUtf8) {
  EXPECT_TRUE(common::is_multibyte_utf8("\xE3\x83\xA1"));
  EXPECT_FALSE(common::is_multibyte_utf8("ASCII"));
  // The first byte is 0x83, which cannot begin a UTF-8 sequence, so the whole text is rejected.
  EXPECT_FALSE(common::is_multibyte_utf8(dos::utf8_to_cp932("メモ")));
  EXPECT_FALSE(common::is_multibyte_utf8("\xC0\x80")) << "an overlong form is no UTF-8";
  EXPECT_FALSE(common::is_multibyte_utf8("\xED\xA0\x80")) << "a surrogate is no UTF-8";
}

}  // namespace
