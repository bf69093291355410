/*
 * Checks the three steps a header line goes through: recognising it and its OS kind, taking the
 * restored name from it, and judging whether that name is a plain file name. The functions share
 * no state, so each is driven by its own table of inputs and expected results. Many rows put an
 * ASCII sign behind a Shift-JIS lead byte, where reading byte by byte and reading by character
 * give different answers.
 */
#include "frontend/restore/ish_header.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/restore/restore_test_texts.h"

namespace frontend {
namespace {

struct HeaderCase {
  std::string line;
  // nullopt is an ordinary line. It must stay distinct from kOsMsDos, whose value is 0, so the
  // test compares the optionals themselves.
  std::optional<int16_t> os_kind;
  const char* guards;
};

TEST(IsIshHeader, Cases) {
  const std::string so = want::kSo;  // 0x83 0x5C
  // Most refused rows spoil one of the needed texts and leave the others whole. In "\x83use" the
  // byte 0x83 takes the 'u' as its second byte, and since the line holds no other "use" it is no
  // header. When both systems are named, MS-DOS wins because it is searched for first.
  const HeaderCase cases[] = {
      {"<<< FOO.LZH for MS-DOS ( use shift_jis ish ) [ 308 lines ] >>>\n", kOsMsDos,
       "the ordinary header for MS-DOS"},
      {"<<< FOO.SIT for Macintosh ( use jis7 ish ) [ 12 lines ] >>>\n", kOsMacintosh,
       "Mac anywhere makes a Macintosh header"},
      {"<<< FOO for MS-DOS and Mac ( use jis7 ish ) [ 1 lines ] >>>", kOsMsDos,
       "both systems named: MS-DOS wins"},
      {"<<< FOO for OS/2 ( use jis7 ish ) [ 1 lines ] >>>", std::nullopt,
       "neither system named: an ordinary line"},
      {" lines ] >>> text use it Mac <<< ", kOsMacintosh, "the three texts in any order"},
      {"<<<FOO for MS-DOS ( use jis7 ish ) [ 1 lines ] >>>", std::nullopt,
       "no blank after <<<"},
      {"<<< FOO for MS-DOS ( USE jis7 ish ) [ 1 lines ] >>>", std::nullopt,
       "the search is case-sensitive"},
      {"<<< FOO for ms-dos ( use jis7 ish ) [ 1 LINES ] >>>", std::nullopt,
       "upper-case LINES does not count"},
      {"<<< FOO for MS-DOS ( use jis7 ish ) [ 1 lines ]", std::nullopt, "no closing >>>"},
      {"\x83use <<< FOO for MS-DOS [ 1 lines ] >>>", std::nullopt,
       "'u' as the second byte of a double-byte character is no match"},
      {"<<< FOO for \x83Mac ( use ) [ 1 lines ] >>>", std::nullopt,
       "'M' as a second byte is no match"},
      {"<<< " + so + " for MS-DOS ( use jis7 ish ) [ 1 lines ] >>>", kOsMsDos,
       "a Japanese name with a 0x5C second byte"},
      {"", std::nullopt, "an empty line"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(is_ish_header(c.line), c.os_kind);
  }
}

struct NameCase {
  std::string header;
  std::optional<std::string> name;
  const char* guards;
};

TEST(TakeRestoredName, Cases) {
  const std::string hyou = want::kHyou;
  // A line that begins with '<' is split whole: "<<<", then the name. Otherwise the text up to and
  // including the first '<' is dropped: "> <<< foo.lzh" leaves "<< foo.lzh", with the same second
  // word, while "a<b c" leaves "b c" and gives C. The name with 0x83 0x20 is returned as it
  // stands; check_plain_name refuses it later.
  const NameCase cases[] = {
      {"<<< foo.lzh for MS-DOS ( use jis7 ish ) [ 1 lines ] >>>\n", "FOO.LZH",
       "the word after <<< at the start, upper-cased"},
      {"> <<< foo.lzh for MS-DOS ( use jis7 ish ) [ 1 lines ] >>>\n", "FOO.LZH",
       "a quoting mark before <<< gives the same word"},
      {"a<b c <<< FOO.LZH for MS-DOS\n", "C",
       "an earlier < cuts there: the second word after it"},
      {"<<<\tfoo.lzh\tfor\n", "FOO.LZH", "tabs separate words too"},
      {"<<< \n", std::nullopt, "no second word"},
      {"no angle at all\n", std::nullopt, "no < in the line"},
      {"<<< " + hyou + "abc.lzh for Mac\n", hyou + "ABC.LZH",
       "Japanese characters stay, letters after them are upper-cased"},
      {"<<< \x83\x20x.lzh for\n", "\x83\x20X.LZH",
       "a blank that is a second byte does not end the word"},
      {"<<< \xE3\x83\xA1\xE3\x83\xA2__.lzh for\n", "\x83\x81\x83\x82__.LZH",
       "a name in UTF-8 bytes is read in code page 932, as ISH.COM reads the record"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(take_restored_name(c.header), c.name);
  }
}

TEST(TakeRestoredName, LongWordIsKeptWhole) {
  // upper_sjis works on 255 bytes; a cut here would name another file.
  std::string word(300, 'a');
  // 300 bytes are over the limit of 255, so upper-casing is skipped and the word comes back at
  // full length.
  std::optional<std::string> name = take_restored_name("<<< " + word + " for MS-DOS\n");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->size(), 300u);
}

struct PlainCase {
  std::string name;
  NameFault fault;
  const char* guards;
};

TEST(CheckPlainName, Cases) {
  const std::string so = want::kSo;
  // The order of the checks shows in the results: "C:\X.LZH" is kDrive because the colon at index
  // 1 is tested before the backslash is reached, while the colon at index 2 of "AB:C" is only
  // kForbidden. '|' (0x7C) is a valid second byte and '>' (0x3E) is not, hence kNone for one and
  // kBrokenCharacter for the other. "A\x01" "B" is written in two pieces because B is a hex digit
  // and would otherwise join the escape.
  const PlainCase cases[] = {
      {"FOO.LZH", NameFault::kNone, "an ordinary DOS name"},
      {"A.B.C", NameFault::kNone, "several dots are fine"},
      {so + ".TXT", NameFault::kNone, "0x5C as a second byte is no backslash"},
      {"\x81|X", NameFault::kNone, "'|' as a second byte is no pipe"},
      {"..\\X.LZH", NameFault::kSeparator, "a way out of the restore directory"},
      {"DIR/X.LZH", NameFault::kSeparator, "a slash"},
      {"C:\\X.LZH", NameFault::kDrive, "a drive with a path"},
      {"C:X.LZH", NameFault::kDrive, "a drive without a path"},
      {".", NameFault::kDotName, "the directory itself"},
      {"..", NameFault::kDotName, "the parent directory"},
      {"A>B.LZH", NameFault::kForbidden, "a redirection sign"},
      {"A<B", NameFault::kForbidden, "input redirection"},
      {"A|B", NameFault::kForbidden, "a pipe"},
      {"A\"B", NameFault::kForbidden, "a quote"},
      {"A*.LZH", NameFault::kForbidden, "a wildcard star"},
      {"A?.LZH", NameFault::kForbidden, "a wildcard question mark"},
      {"AB:C", NameFault::kForbidden, "a colon elsewhere"},
      {"A\x01" "B", NameFault::kControl, "a control byte"},
      {"A\x7F", NameFault::kControl, "DEL"},
      {"\x81>X.LZH", NameFault::kBrokenCharacter, "'>' is no second byte: it would redirect"},
      {"\x83\x20X.LZH", NameFault::kBrokenCharacter, "a blank kept in the word after a lead byte"},
      {"\x81\"X", NameFault::kBrokenCharacter, "a quote after a lead byte"},
      {"X.LZ\x81", NameFault::kBrokenCharacter, "a lead byte at the end of the name"},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(check_plain_name(c.name), c.fault);
  }
}

}  // namespace
}  // namespace frontend
