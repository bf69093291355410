/*
 * Checks the path and letter-case helpers, above all that the second byte of a double-byte
 * character is never read as a separator or a letter.
 */
#include "tools/command/names.h"

#include <gtest/gtest.h>

namespace command {
namespace {

struct PathCase {
  const char* path;
  size_t directory;
  const char* joined;  // the path's directory part joined with "X.COM"
  const char* guards;
};

// In "A:B:C" the colon at index 1 gives length 2, and the one at index 3 is ignored.
constexpr PathCase kPathCases[] = {
    {"C:\\A\\B.TXT", 5, "C:\\A\\X.COM", "drive and directories"},
    {"B.TXT", 0, "X.COM", "no directory"},
    {"D:B.TXT", 2, "D:X.COM", "a drive alone: its current directory, no '\\' added"},
    {"/usr/bin/vi", 9, "/usr/bin/X.COM", "host slashes"},
    {"C:\\\x83\x5C", 3, "C:\\X.COM", "0x5C as a second byte is part of the name"},
    {"A:B:C", 2, "A:X.COM", "only the second byte may be a drive colon"},
};

TEST(Names, DirectoryLengthAndJoin) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.guards);
    std::string_view path = c.path;
    EXPECT_EQ(directory_length(path), c.directory);
    EXPECT_EQ(join_path(path.substr(0, directory_length(path)), "X.COM"), c.joined);
  }
  // The directory length is 3 but the text has 5 bytes, so a backslash is added.
  EXPECT_EQ(join_path("C:\\\x83\x5C", "X.COM"), "C:\\\x83\x5C\\X.COM");
  EXPECT_EQ(join_path("C:\\DIR", "X.COM"), "C:\\DIR\\X.COM");
}

TEST(Names, UpperAsciiKeepsDoubleByteCharacters) {
  EXPECT_EQ(upper_ascii("ish.com"), "ISH.COM");
  // 0x72 alone would be "r"; as a second byte it stays, while the "x" after it changes.
  EXPECT_EQ(upper_ascii("\x83\x72x"), "\x83\x72X");
  EXPECT_EQ(upper_ascii("\x83"), "\x83");
}

}  // namespace
}  // namespace command
