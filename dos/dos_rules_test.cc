/*
 * Pins the pure DOS rules of name matching, path resolving and command-text splitting by running
 * tables of inputs against expected results. A row carries its input, the expected outcome and a
 * phrase saying what it guards, which the loop attaches to a failure. The tests share no state and
 * can run in any order; the per-drive directories are built afresh where a test needs them.
 * Strings with hex escapes or converted by utf8_to_cp932 hold double-byte characters whose second
 * byte looks like ASCII, the case in which a byte-by-byte rule goes wrong.
 */
#include "dos/dos_rules.h"

#include "dos/code_page.h"

#include <gtest/gtest.h>

namespace dos {

// Found by the vector comparison through argument-dependent lookup.
bool operator==(const TailWord& a, const TailWord& b) {
  // The flag counts as well as the text: a quoted *.ISH must stay literal, while the same text
  // unquoted may be expanded, so the two words are not equal.
  return a.text == b.text && a.quoted == b.quoted;
}
// GoogleTest finds this printer through the namespace of TailWord, so it has to stay outside the
// unnamed namespace below. The brackets make an empty word or a blank inside a word visible, as in
// "[a b] quoted".
void PrintTo(const TailWord& w, std::ostream* os) {
  *os << "[" << w.text << "]" << (w.quoted ? " quoted" : "");
}

namespace {

struct MatchCase {
  // Pattern first, then name, the order wildcard_match takes them; as both are plain strings,
  // swapped values would still compile.
  const char* pattern;
  const char* name;
  bool matches;
  const char* guards;
};

// Both parts must match on their own, after a split at the last dot: ARCHIVE.TAR.GZ gives
// ARCHIVE.TAR and GZ. "*.*" is the exception that also finds a name without an extension. For
// "?A.TXT" against bytes 0x83 0x41, '?' takes both bytes and A is left without a partner; a
// matcher stepping by bytes would wrongly pair A with 0x41. In new rows, a hex escape swallows
// every hex digit after it, so a letter A-F or a digit cannot follow one directly.
constexpr MatchCase kMatchCases[] = {
    {"FOO.I*", "FOO.ISH", true, "'*' takes the rest of the extension"},
    {"FOO.I*", "FOO.I01", true, "'*' after a letter of the extension"},
    {"FOO.I*", "FOO", false, "an extension pattern needs an extension to start with I"},
    {"FOO.I*", "FOO.LZH", false, "first letter of the extension differs"},
    {"FOO.I*", "FOOD.ISH", false, "main part is not wild"},
    {"*.*", "FOO.ISH", true, "*.* finds names with an extension"},
    {"*.*", "FOO", true, "*.* finds names without one"},
    {"*.*", "LONGFILENAME.TEXT", true, "*.* finds long host names"},
    {"*.", "FOO", true, "*. finds names without an extension"},
    {"*.", "FOO.ISH", false, "*. refuses names with an extension"},
    {"*", "FOO", true, "a pattern without a dot finds a bare name"},
    {"*", "FOO.ISH", false, "a pattern without a dot refuses an extension"},
    {"FOO", "FOO.ISH", false, "exact pattern without a dot refuses an extension"},
    {"FOO?.TXT", "FOO.TXT", true, "'?' at the end of a part matches nothing"},
    {"FOO?.TXT", "FOO1.TXT", true, "'?' matches one character"},
    {"FOO?.TXT", "FOO12.TXT", false, "'?' matches no more than one"},
    {"F?O.TXT", "FO.TXT", false, "'?' inside a part still needs the letters after it"},
    {"FOO.T??", "FOO.T", true, "'?'s at the end of the extension match nothing"},
    {"????????.???", "README.TXT", true, "a full 8.3 wildcard pattern"},
    {"foo.ish", "FOO.ISH", true, "letters of the pattern in any case"},
    {"FOO.ISH", "foo.Ish", true, "letters of the name in any case"},
    {"A*B.TXT", "AXYZ.TXT", true, "'*' ends its part: letters after it are ignored"},
    {"LONG*.TEXT", "LONGFILENAME.TEXT", true, "long name: '*' over the whole main part"},
    {"*.TEXT", "LONGFILENAME.TEXT", true, "long extension matched whole"},
    {"*.TEX", "LONGFILENAME.TEXT", false, "a long extension is not cut to three letters"},
    {"LONGFILE.*", "LONGFILENAME.TEXT", false, "a long main part is not cut to eight letters"},
    {"*.GZ", "ARCHIVE.TAR.GZ", true, "the name splits at its last dot"},
    {"ARCHIVE.*", "ARCHIVE.TAR.GZ", false, "the main part keeps its inner dot"},
    {"*.*", ".profile", true, "a leading-dot host name has an empty main part"},
    {"*", ".profile", false, "... and an extension, so '*' alone does not find it"},
    {"\x83\x72.TXT", "\x83\x72.TXT", true, "same double-byte name"},
    {"\x83\x72.TXT", "\x83\x52.TXT", false, "second byte 0x72 is not 0x52 ignoring case"},
    {"\x83\x52.TXT", "\x83\x72.TXT", false, "... nor the other way"},
    {"?.TXT", "\x83\x72.TXT", true, "'?' takes a whole double-byte character"},
    {"?A.TXT", "\x83\x41.TXT", false, "'?' does not stop between the two bytes"},
};

TEST(WildcardMatch, Cases) {
  for (const MatchCase& c : kMatchCases) {
    // The std::string starts the concatenation, since two character pointers cannot be added.
    SCOPED_TRACE(std::string(c.guards) + ": " + c.pattern + " vs " + c.name);
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches);
  }
}

TEST(HasWildcards, StarAndQuestionMarkOnly) {
  EXPECT_TRUE(has_wildcards("FOO.I*"));
  EXPECT_TRUE(has_wildcards("FOO?.TXT"));
  EXPECT_FALSE(has_wildcards("FOO.ISH"));
  // The second byte 0x5C is a backslash by value. Neither '*' (0x2A) nor '?' (0x3F) can be a
  // second byte in Shift-JIS, where those start at 0x40.
  EXPECT_FALSE(has_wildcards("\x83\x5C.TXT"));
}

struct NameCase {
  const char* a;
  const char* b;
  bool same;
  const char* guards;
};

// 0x72 and 0x52, like 0x61 and 0x41, are the two cases of one ASCII letter, so folding byte by
// byte would make different characters equal. The lone lead byte has nothing after it to pair with
// and must count as a single byte.
constexpr NameCase kNameCases[] = {
    {"ZUV-ISH.LOG", "zuv-ish.log", true, "ASCII letters in any case"},
    {"ABC", "ABD", false, "different letters"},
    {"ABC", "ABCD", false, "different lengths"},
    {"\x83\x72", "\x83\x52", false, "second byte of a double-byte character compared as is"},
    {"\x83\x72", "\x83\x72", true, "same double-byte character"},
    {"a\x83\x72", "A\x83\x72", true, "case-blind before a double-byte character"},
    {"\x83", "\x83", true, "a lone lead byte at the end"},
    {"\xE0\x61", "\xE0\x41", false, "lead byte from the upper range takes its second byte"},
};

TEST(SameNameIgnoringCase, Cases) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(same_name_ignoring_case(c.a, c.b), c.same);
    // The swapped call shows that the order of the names does not matter, for example when the
    // longer of ABC and ABCD comes first.
    EXPECT_EQ(same_name_ignoring_case(c.b, c.a), c.same);
  }
}

TEST(EndsInBackslash, SecondBytesAreNoBackslash) {
  struct Case {
    // A std::string, as some rows are converted at run time; this keeps the table from being
    // constexpr like the ones above.
    std::string text;
    bool ends;
    const char* guards;
  };
  // 表 is 0x95 0x5C in code page 932. "C:\表" is then five bytes and the walk by characters starts
  // its last one at index 3, not 4, so the final 0x5C is no backslash. With one more backslash the
  // last character starts at index 5 of six bytes, and the answer is true.
  const Case cases[] = {
      {"C:\\", true, "a root"},
      {"C:\\WORK", false, "no backslash"},
      {"", false, "empty"},
      {utf8_to_cp932("C:\\表"), false, "the second byte of the last character is 0x5C"},
      {utf8_to_cp932("C:\\表\\"), true, "a backslash after that character"},
      {utf8_to_cp932("ソ\\"), true, "a real backslash after a 0x5C second byte"},
      {utf8_to_cp932("表").substr(0, 1), false, "a lone lead byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(ends_in_backslash(c.text), c.ends);
  }
}

// Both sides of each range edge are tested. The gap from 0xA0 to 0xDF matters because half-width
// katakana lie there as single bytes.
TEST(IsLeadByte, RangeEdges) {
  EXPECT_FALSE(is_lead_byte(0x80));
  EXPECT_TRUE(is_lead_byte(0x81));
  EXPECT_TRUE(is_lead_byte(0x9F));
  EXPECT_FALSE(is_lead_byte(0xA0));
  EXPECT_FALSE(is_lead_byte(0xDF));
  EXPECT_TRUE(is_lead_byte(0xE0));
  EXPECT_TRUE(is_lead_byte(0xFC));
  EXPECT_FALSE(is_lead_byte(0xFD));
}

TEST(PickComponent, ExactWinsElseFirstInByteOrder) {
  const std::vector<std::string> names = {"zuv-ish.log", "Zuv-Ish.Log", "ZUV-ISH.LOG", "other"};
  // The exact name wins although ZUV-ISH.LOG comes earlier in byte order.
  EXPECT_EQ(pick_component("Zuv-Ish.Log", names), "Zuv-Ish.Log");
  // No entry is exact here, so byte order decides: capitals sort before small letters, which picks
  // the third entry of the list.
  EXPECT_EQ(pick_component("zUV-iSH.lOG", names), "ZUV-ISH.LOG");
  EXPECT_EQ(pick_component("missing", names), std::nullopt);
  // Byte order, not the order the directory lists them in.
  EXPECT_EQ(pick_component("OTHER", {"other", "Other"}), "Other");
  // The bytes differ like 'R' and 'r', but as second bytes they belong to different characters.
  EXPECT_EQ(pick_component("\x83\x52", {"\x83\x72"}), std::nullopt);
}

struct ResolveCase {
  const char* path;
  // nullopt means that resolving must fail; otherwise the text format_path gives for the result.
  std::optional<std::string> formatted;
  const char* guards;
};

TEST(ResolvePath, Cases) {
  // C: current in \WORK\SUB, D: at its root, E: not a drive.
  std::vector<std::vector<std::string>> dirs(26);
  // Slots are indexed by letter, A at 0, and an empty one stands for the root. E has such a slot
  // too, yet is refused, because the drive list "CD" passed below decides which drives exist.
  dirs['C' - 'A'] = {"WORK", "SUB"};
  const ResolveCase cases[] = {
      {"FILE.TXT", "C:\\WORK\\SUB\\FILE.TXT", "relative to the current directory"},
      {"\\FILE.TXT", "C:\\FILE.TXT", "leading backslash starts at the root"},
      {"/a/b", "C:\\a\\b", "slashes separate too"},
      {"..\\X", "C:\\WORK\\X", "'..' goes up"},
      {"..\\..\\..\\..\\X", "C:\\X", "'..' at the root stays at the root"},
      {".\\A\\.\\B", "C:\\WORK\\SUB\\A\\B", "'.' is dropped"},
      {"A\\\\B\\", "C:\\WORK\\SUB\\A\\B", "empty components are dropped"},
      {"D:X", "D:\\X", "another drive's current directory is its root"},
      {"d:\\X", "D:\\X", "drive letter in lower case"},
      {"c:", "C:\\WORK\\SUB", "a drive alone names its current directory"},
      {"E:\\X", std::nullopt, "unknown drive"},
      {"", std::nullopt, "empty path"},
      {"\x83\x5C\\B", "C:\\WORK\\SUB\\\x83\x5C\\B", "0x5C as a second byte does not separate"},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.guards);
    std::optional<ResolvedPath> resolved = resolve_path(c.path, 'C', dirs, "CD");
    // ASSERT leaves the test when success and failure disagree, so neither optional is
    // dereferenced empty below.
    ASSERT_EQ(resolved.has_value(), c.formatted.has_value());
    if (resolved) {
      EXPECT_EQ(format_path(*resolved), *c.formatted);
    }
  }
}

// The formatted text alone could not tell the components "a" and "B.txt" from a single one holding
// a backslash, so the list itself is compared.
TEST(ResolvePath, KeepsComponentsApart) {
  std::vector<std::vector<std::string>> dirs(26);
  std::optional<ResolvedPath> resolved = resolve_path("D:\\a\\B.txt", 'C', dirs, "CD");
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->drive, 'D');
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(resolved->components, (std::vector<std::string>{"a", "B.txt"}));
}

struct ChangeCase {
  const char* command;
  DirectoryChange::Kind kind;
  // 0 unless the kind is kDrive: "cd D:\FILES" keeps its drive letter inside the directory text.
  char drive;
  const char* directory;
  const char* guards;
};

constexpr DirectoryChange::Kind kNone = DirectoryChange::Kind::kNone;
constexpr DirectoryChange::Kind kDrive = DirectoryChange::Kind::kDrive;
constexpr DirectoryChange::Kind kCd = DirectoryChange::Kind::kChangeDirectory;

// What follows "cd" decides: a blank, tab, backslash or dot begins an argument, while a letter
// makes it another program's name, as in cdrom. "cd D:" only prints and gives kNone, but "cd
// D:\FILES" is a change.
constexpr ChangeCase kChangeCases[] = {
    {"D:", kDrive, 'D', "", "drive change"},
    {"d:", kDrive, 'D', "", "drive letter in lower case"},
    {" D: ", kDrive, 'D', "", "blanks around a drive change"},
    {"D:\\", kNone, 0, "", "a path is not a drive change"},
    {"1:", kNone, 0, "", "not a letter"},
    {"cd D:\\FILES", kCd, 0, "D:\\FILES", "cd with a drive path"},
    {"CD\\FILES", kCd, 0, "\\FILES", "cd directly followed by a backslash"},
    {"chdir ..", kCd, 0, "..", "chdir"},
    {"cd..", kCd, 0, "..", "cd directly followed by a dot"},
    {"Cd  sub  ", kCd, 0, "sub", "mixed case, blanks trimmed"},
    {"cd\tsub", kCd, 0, "sub", "tab separates"},
    {"cd /d", kCd, 0, "/d", "no /D switch in DOS: a directory written with a slash"},
    {"cd", kNone, 0, "", "cd alone only prints"},
    {"cd   ", kNone, 0, "", "cd with blanks only prints"},
    {"cd D:", kNone, 0, "", "cd with a drive only prints that drive's directory"},
    {"cdrom", kNone, 0, "", "a program whose name starts with cd"},
    {"chdirx y", kNone, 0, "", "a program whose name starts with chdir"},
    {"ISH /S FOO", kNone, 0, "", "any other command"},
    {"", kNone, 0, "", "empty text"},
};

TEST(ParseDirectoryChange, Cases) {
  for (const ChangeCase& c : kChangeCases) {
    SCOPED_TRACE(std::string(c.guards) + ": [" + c.command + "]");
    DirectoryChange change = parse_directory_change(c.command);
    EXPECT_EQ(change.kind, c.kind);
    // Checked for every kind, so a field that does not belong to the kind must keep its default.
    EXPECT_EQ(change.drive, c.drive);
    EXPECT_EQ(change.directory, c.directory);
  }
}

struct TailCase {
  const char* tail;
  std::vector<TailWord> words;
  const char* guards;
};

TEST(SplitCommandTail, Cases) {
  // Empty quotes yield one word with empty text and the quoted flag, whereas an empty or blank
  // tail yields no word at all. One quoted stretch marks the whole word, so x"a b"y becomes "xa
  // by", quoted.
  const TailCase cases[] = {
      {"a b", {{"a", false}, {"b", false}}, "blank separates"},
      {"  a \t b\t", {{"a", false}, {"b", false}}, "runs of blanks and tabs"},
      {"\"a b\" c", {{"a b", true}, {"c", false}}, "quotes group and are removed"},
      {"x\"a b\"y", {{"xa by", true}}, "quotes inside a word"},
      {"\"\"", {{"", true}}, "empty quotes give an empty word"},
      {"\"*.ISH\" *.LZH", {{"*.ISH", true}, {"*.LZH", false}}, "quoted flag per word"},
      {"\"open", {{"open", true}}, "an unclosed quote runs to the end"},
      {"C:\\DIR\\ x", {{"C:\\DIR\\", false}, {"x", false}}, "backslashes are ordinary"},
      {"", {}, "empty tail"},
      {"   ", {}, "blanks only"},
  };
  for (const TailCase& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(split_command_tail(c.tail), c.words);
  }
}

struct RedirectionCase {
  const char* text;
  const char* command;
  const char* input;
  const char* output;
  bool append;
  const char* guards;
};

// Only the operator, the blanks after it and the name are cut out. "echo a > ONE > TWO" thus keeps
// the blank before each '>' and leaves "echo a" with two blanks. Quotes stay in the command but
// are removed from a file name. An unquoted '|' ends the name and remains in the command, while
// the 0x7C inside the double-byte character does not end it.
constexpr RedirectionCase kRedirectionCases[] = {
    {"echo hello > OUT.TXT", "echo hello ", "", "OUT.TXT", false,
     "blank before '>' stays, as in DOS"},
    {"echo x >ZUV-ISH.LOG", "echo x ", "", "ZUV-ISH.LOG", false, "name right after '>'"},
    {"echo x.>>ZUV-ISH.LOG", "echo x.", "", "ZUV-ISH.LOG", true, "'>>' appends"},
    {"ISH A.LZH /n > BA1 /x", "ISH A.LZH /n  /x", "", "BA1", false, "redirection in the middle"},
    {"sort < IN.TXT > OUT.TXT", "sort  ", "IN.TXT", "OUT.TXT", false, "input and output"},
    {"echo \"a > b\" c", "echo \"a > b\" c", "", "", false, "'>' inside quotes is ordinary"},
    {"echo a > \"my file\"", "echo a ", "", "my file", false, "a quoted file name"},
    {"echo a > ONE > TWO", "echo a  ", "", "TWO", false, "the later redirection wins"},
    {"echo a > \x83\x7C.TXT|x", "echo a |x", "", "\x83\x7C.TXT", false,
     "0x7C as second byte stays in the name"},
    {"echo plain", "echo plain", "", "", false, "no redirection"},
};

TEST(SplitRedirection, Cases) {
  for (const RedirectionCase& c : kRedirectionCases) {
    SCOPED_TRACE(std::string(c.guards) + ": [" + c.text + "]");
    RedirectedCommand r = split_redirection(c.text);
    EXPECT_EQ(r.command, c.command);
    EXPECT_EQ(r.input_path, c.input);
    EXPECT_EQ(r.output_path, c.output);
    EXPECT_EQ(r.append_output, c.append);
    // Every row of the table names a file or has no redirection, so the flag must stay false
    // throughout.
    EXPECT_FALSE(r.missing_name);
  }
}

// Covers the text ending right after the operator and only blanks following it, for output and
// input; just the flag is checked, not the other fields.
TEST(SplitRedirection, MissingNameIsReported) {
  EXPECT_TRUE(split_redirection("echo a >").missing_name);
  EXPECT_TRUE(split_redirection("echo a >>   ").missing_name);
  EXPECT_TRUE(split_redirection("ISH <").missing_name);
}

}  // namespace
}  // namespace dos
