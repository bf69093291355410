/*
 * Feeds plain_member_name a table of stored names and checks both halves of the NameCheck it
 * returns. A row states just the expected name; an empty one stands for a refusal, and the loop
 * derives from it whether a refusal text must be present. The accepted rows pin down what is
 * dropped or converted, the others what must not become a file name.
 */
#include "tools/lha/member_name.h"

#include <gtest/gtest.h>

namespace lzh {
namespace {

struct NameCase {
  const char* stored;
  // True turns off splitting at separators: "back\\slash.txt" then stays one part and is refused
  // for its backslash, where false would give "slash.txt".
  bool from_extension;
  const char* directory;
  const char* name;  // empty: refused
  const char* guards;
};

// A hex escape takes in all hex digits that follow, so "\xC2\xA5" "EVIL.TXT" is two literals:
// joined, the E would become part of the escape.
const NameCase kNameCases[] = {
    {"GPL-2", false, "", "GPL-2", "plain DOS name kept in its case"},
    {"Long Filename.txt", false, "", "Long Filename.txt", "blanks are fine"},
    {"SUB\\DIR\\HELLO.TXT", false, "", "HELLO.TXT", "relative directory part dropped"},
    {"sub/hello.txt", false, "", "hello.txt", "slash separates too"},
    {"HELLO.TXT", false, "SUBDIR\xFFSUBDIR2\xFF", "HELLO.TXT", "directory extension dropped"},
    {"\x95\x5C.TXT", false, "", "\x95\x5C.TXT", "0x5C as a Shift-JIS second byte is no separator"},
    {"\x95\x5C.txt", true, "", "\x95\x5C.txt", "the same in the name extension"},
    {"\x83\x7C.TXT", false, "", "\x83\x7C.TXT", "0x7C as a second byte is no '|'"},
    {"SUB/\xE3\x83\xA1\xE3\x83\xA2.TXT", false, "", "\x83\x81\x83\x82.TXT",
     "a UTF-8 name (an archiver on a UTF-8 host) in code page 932"},
    {"\xC2\xA5" "EVIL.TXT", false, "", "", "U+00A5 is a backslash in code page 932"},
    {"\\SUBDIR\\X.TXT", false, "", "X.TXT", "absolute path: only its last part is written"},
    {"\\X.TXT", false, "", "X.TXT", "a file in the root"},
    {"/etc/passwd", false, "", "passwd", "absolute host path, also only its last part"},
    {"\\", false, "", "", "the root itself, no file name"},
    {"C:\\DOS\\EVIL.TXT", false, "", "", "drive with a path"},
    {"C:EVIL.TXT", false, "", "", "drive without a path"},
    {"..\\..\\EVIL.TXT", false, "", "", "parent parts"},
    {"SUB\\..\\EVIL.TXT", false, "", "", "parent part in the middle"},
    {"..", false, "", "", "the parent itself"},
    {"EVIL.TXT", false, "..\xFF..\xFF", "", "parent parts in the directory extension"},
    {"back\\slash.txt", true, "", "", "backslash inside an extension name"},
    {"SUB\\", false, "", "", "directory only, no file name"},
    {".", false, "", "", "the folder itself"},
    {"", false, "", "", "empty name"},
    {"ESC\x1B[31m.TXT", false, "", "", "control byte"},
    {"A*B.TXT", false, "", "", "wildcard"},
    {"A<B.TXT", false, "", "", "redirection character"},
    {"A\"B.TXT", false, "", "", "quote"},
    {"A|B.TXT", false, "", "", "pipe outside a double-byte character"},
    {"A?.TXT", false, "", "", "question mark"},
    {"DEL\x7F.TXT", false, "", "", "DEL byte"},
};

TEST(PlainMemberName, Cases) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.guards);
    NameCheck check = plain_member_name(c.stored, c.from_extension, c.directory);
    EXPECT_EQ(check.name, c.name);
    // The wording of a refusal is not compared, just its presence; it is printed when the two
    // disagree.
    EXPECT_EQ(check.refusal.empty(), *c.name != '\0') << check.refusal;
  }
}

}  // namespace
}  // namespace lzh
