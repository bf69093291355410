/*
 * Checks how split_path and split_file_path divide a path, from tables of cases and from paths
 * built to a chosen length. The table tests convert the path to code page 932 before the call and
 * compare bytes, while the host-byte test passes UTF-8 in unconverted. SCOPED_TRACE adds the row's
 * note to a failure, so one loop can serve a whole table.
 */
#include "common/split_path.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/code_page.h"

namespace {

// Texts are written in UTF-8 and turned into code page 932 before the split,
// so that ソ and 表 carry their 0x5C second byte.
struct SplitCase {
  const char* path;
  const char* drive;
  const char* directory;
  const char* name;
  const char* extension;
  const char* guards;
};

// The scan runs from the end, so in A.B.C the dot at index 3 takes ".C" and the dot at index 1
// stays in the name. In C:\DIR\.. the last dot ends the text and its component starts after a
// backslash, so the name is closed empty before an extension can be taken.
constexpr SplitCase kSplitCases[] = {
    {"C:\\TOOLS\\ZUV-ISH.EXE", "C:", "\\TOOLS\\", "ZUV-ISH", ".EXE", "all four parts"},
    {"C:FILE.TXT", "C:", "", "FILE", ".TXT", "drive without directory"},
    {"A.B.C", "", "", "A.B", ".C", "only the last dot starts the extension"},
    {"FILE.", "", "", "FILE", ".", "a final dot is an extension of its own"},
    {"C:\\DIR\\..", "C:", "\\DIR\\..", "", "", "'..' belongs to the directory"},
    {"C:\\DIR\\.", "C:", "\\DIR\\.", "", "", "'.' belongs to the directory"},
    {"..", "", "..", "", "", "'..' alone is a directory"},
    {"C:..", "C:", "..", "", "", "'..' after the drive colon"},
    {"\\", "", "\\", "", "", "a lone backslash is the directory"},
    {"C:\\", "C:", "\\", "", "", "drive root"},
    {"LONGFILENAME.TEXT", "", "", "LONGFILE", ".TEX", "name cut to 8, extension to 4"},
    {"aあいうえ.TXT", "", "", "aあいう", ".TXT", "a cut at 8 would split え: 7 bytes"},
    {"A.あい", "", "", "A", ".あ", "nor does the extension's cut split a character"},
    {"C:\\ソ.TXT", "C:", "\\", "ソ", ".TXT", "0x5C second byte of ソ is no separator"},
    {"C:\\表\\A.TXT", "C:", "\\表\\", "A", ".TXT", "0x5C second byte inside the directory"},
    {"C:\\ソ", "C:", "\\", "ソ", "", "0x5C second byte as the last byte"},
    {"   C:\\A\\B.C", "C:", "\\A\\", "B", ".C", "leading blanks are skipped"},
    {"DIR.X\\FILE", "", "DIR.X\\", "FILE", "", "a dot in the directory is no extension"},
    {"A:B:C", "A:", "", "B:C", "", "only the second character can be the drive colon"},
    {"", "", "", "", "", "empty path"},
    {"    ", "", "", "", "", "blanks only"},
};

TEST(SplitPath, Cases) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.guards);
    common::PathParts parts = common::split_path(dos::utf8_to_cp932(c.path));
    EXPECT_EQ(parts.drive, dos::utf8_to_cp932(c.drive));
    EXPECT_EQ(parts.directory, dos::utf8_to_cp932(c.directory));
    EXPECT_EQ(parts.name, dos::utf8_to_cp932(c.name));
    EXPECT_EQ(parts.extension, dos::utf8_to_cp932(c.extension));
  }
}

TEST(SplitPath, NameInHostBytesIsCutBetweenCharacters) {
  // A UTF-8 name with a character code page 932 lacks reaches the programs
  // in its host bytes: cut at 8 it would end in three bytes of the emoji.
  common::PathParts parts = common::split_path("C:\\IN\\smile\xF0\x9F\x98\x80.txt");
  EXPECT_EQ(parts.name, "smile");
  EXPECT_EQ(parts.extension, ".txt");
  // Nine bytes, three to a character: lengths 8 and 7 fall inside the last one, so the cut steps
  // back to 6.
  parts = common::split_path("\xE3\x83\xA1\xE3\x83\xA2\xE5\xB8\xB3.txt");  // メモ帳 in UTF-8
  EXPECT_EQ(parts.name, "\xE3\x83\xA1\xE3\x83\xA2");
}

TEST(SplitPath, LooksAtEightyCharactersOnly) {
  // 90 characters: the directory runs to byte 80, so the split sees no name
  // part beyond it and the cut must not reach past the work copy.
  std::string dir(75, 'D');
  std::string path = "C:\\" + dir + "\\NAME.TXT";  // 3 + 75 + 1 + 8 = 87
  path += "XYZ";                                    // 90
  ASSERT_EQ(path.size(), 90u);
  common::PathParts parts = common::split_path(path);
  // First 80 bytes: "C:\" + 75 D's + "\" + "N".
  EXPECT_EQ(parts.drive, "C:");
  EXPECT_EQ(parts.name, "N");
  // The dot is at index 83, past the 80 bytes looked at, so the scan never meets it.
  EXPECT_EQ(parts.extension, "");
  // Uncut, the directory is 1 + 75 + 1 = 77 bytes; the 65 kept are the backslash and 64 D's,
  // without the closing backslash.
  EXPECT_EQ(parts.directory, ("\\" + dir + "\\").substr(0, 65));
}

TEST(SplitPath, LeadingBlanksDoNotCountTowardsEighty) {
  // If the blanks counted, the 80 bytes would hold 20 blanks and 60 A's, and the extension would
  // be lost.
  std::string path = std::string(20, ' ') + std::string(76, 'A') + ".TXT";  // 80 after the blanks
  common::PathParts parts = common::split_path(path);
  EXPECT_EQ(parts.extension, ".TXT");
  EXPECT_EQ(parts.name, "AAAAAAAA");
}

}  // namespace

TEST(SplitFilePath, TakesALongHostFolderWhole) {
  struct Case {
    std::string path;
    const char* drive;
    std::string directory;
    const char* name;
    const char* extension;
    const char* guards;
  };
  // 5 + 70 + 5 = 80 bytes. With the drive and ZUV-ISH.EXE the path is 93, so split_path alone
  // would not reach the name and would cut the directory to 65.
  const std::string deep = "\\OPT\\" + std::string(70, 'P') + "\\BIN\\";
  // Only the last component goes through split_path. For C:\DIR\.. it returns ".." as directory,
  // which is joined to the "\DIR\" kept aside.
  const Case cases[] = {
      {"C:" + deep + "ZUV-ISH.EXE", "C:", deep, "ZUV-ISH", ".EXE", "a folder past 65 and a path past 80"},
      {"C:\\TOOLS\\ZUV-ISH.EXE", "C:", "\\TOOLS\\", "ZUV-ISH", ".EXE", "a short path as split_path splits it"},
      {"C:" + deep + "LONGFILENAME.TEXT", "C:", deep, "LONGFILE", ".TEX", "the name still cut to 8.3"},
      {"  C:\\ソ\\A.B", "C:", "\\ソ\\", "A", ".B", "leading blanks; 0x5C second byte"},
      {"ZUV-ISH.EXE", "", "", "ZUV-ISH", ".EXE", "no folder"},
      {"C:\\DIR\\..", "C:", "\\DIR\\..", "", "", "'..' stays directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    common::PathParts parts = common::split_file_path(dos::utf8_to_cp932(c.path));
    EXPECT_EQ(parts.drive, c.drive);
    EXPECT_EQ(parts.directory, dos::utf8_to_cp932(c.directory));
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.extension, c.extension);
  }
}
