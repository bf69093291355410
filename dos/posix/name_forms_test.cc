/*
 * Checks the conversion of names between UTF-8 on the host and code page 932 in DOS programs.
 * Tables of names are run through dos_form and host_form with conversion on and off, and names
 * that cannot be converted must come back byte for byte. The last test covers the setting that
 * decides whether names are converted at all.
 */
#include "dos/posix/name_forms.h"

#include <gtest/gtest.h>

namespace dos::posix {
namespace {

// Code page 932 forms of the test names.
constexpr const char* kOmoteSjis = "\x95\x5C";  // second byte is '\'
constexpr const char* kMemoSjis = "\x83\x81\x83\x82";
constexpr const char* kKanaSjis = "\xB6\xC5";     // half-width kana, one byte each
// The first byte announces a three-byte character, but '.' stands where the third should be, so
// the strict conversion gives up on the whole piece.
constexpr const char* kBrokenUtf8 = "\xE3\x81.txt";  // a cut-off sequence

struct FormCase {
  std::string host;
  std::string dos;
  const char* guards;
};

std::vector<FormCase> form_cases() {
  return {
      {"表.LZH", std::string(kOmoteSjis) + ".LZH", "0x5C as second byte"},
      {"メモ.txt", std::string(kMemoSjis) + ".txt", "full-width katakana"},
      {"ｶﾅ.TXT", std::string(kKanaSjis) + ".TXT", "half-width kana"},
      {"PLAIN.TXT", "PLAIN.TXT", "ASCII unchanged"},
  };
}

// Each pair is checked in both directions, since a name that a program reads and writes back must
// reach the same host file.
TEST(NameForms, UtfEightNamesHaveCodePageForms) {
  for (const FormCase& c : form_cases()) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(dos_form(c.host, true), c.dos);
    EXPECT_EQ(host_form(c.dos, true), c.host);
    EXPECT_EQ(dos_form(c.host, false), c.host) << "raw keeps the bytes";
    EXPECT_EQ(host_form(c.dos, false), c.dos) << "raw keeps the bytes";
  }
}

TEST(NameForms, NamesWithoutAFormPassAsTheirBytes) {
  struct Case {
    std::string text;
    const char* guards;
  };
  const Case cases[] = {
      {kBrokenUtf8, "invalid UTF-8"},
      {"\xF0\x9F\x98\x80.txt", "UTF-8 without a code page 932 form (an emoji)"},
      {"\x95\x5C", "already code page 932 bytes on the host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(dos_form(c.text, true), c.text);
  }
  // DOS text that is no code page 932 (a lone lead byte) is stored as it is.
  EXPECT_EQ(host_form("A\x81", true), "A\x81");
}

// Converted as a whole, this path would fail at its first folder and leave the UTF-8 folder
// unconverted too. Split at '/', only the middle piece changes.
TEST(NameForms, EachPieceOfAHostPathOnItsOwn) {
  std::string host = "/srv/\x95\x5C/メモ/" + std::string(kBrokenUtf8);
  EXPECT_EQ(dos_form(host, true), "/srv/\x95\x5C/" + std::string(kMemoSjis) + "/" + kBrokenUtf8);
}

// An unset or empty setting converts, as does an unknown word; "raw" is compared after lowering
// ASCII letters.
TEST(NameForms, OnlyTheRawSettingKeepsTheBytes) {
  EXPECT_TRUE(names_are_converted(std::nullopt));
  EXPECT_TRUE(names_are_converted(""));
  EXPECT_TRUE(names_are_converted("utf8"));
  EXPECT_FALSE(names_are_converted("raw"));
  EXPECT_FALSE(names_are_converted("RAW"));
}

}  // namespace
}  // namespace dos::posix
