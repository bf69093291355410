// Drives, the case-blind lookup of names and the current directories.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "dos/posix/posix_dos_fixture.h"
#include "dos/testing/file_bytes.h"

namespace dos::posix {
namespace {

struct LookupCase {
  const char* dos_path;
  const char* host;  // relative to C:'s folder
  const char* guards;
};
constexpr LookupCase kLookupCases[] = {
    {"C:\\MAIL\\IN.TXT", "Mail/in.txt", "every component in another case"},
    {"mail/IN.txt", "Mail/in.txt", "relative, '/' separating"},
    {"C:\\Mail\\Twin.txt", "Mail/Twin.txt", "an exact name wins over its twin"},
    {"C:\\MAIL\\TWIN.TXT", "Mail/TWIN.txt", "else the first twin in byte order"},
    {"C:\\MAIL\\NEW\\X.TXT", "Mail/NEW/X.TXT", "missing components as written"},
    {"C:\\..\\..\\MAIL\\IN.TXT", "Mail/in.txt", "'..' at the root stays at the root"},
    {"C:\\MAIL\\.\\..\\MAIL\\IN.TXT", "Mail/in.txt", "'.' and '..' by name"},
    {"C:\\", "", "the drive root"},
};

TEST_F(PosixDosTest, LooksUpNamesWithoutCase) {
  c_.write_file("Mail/in.txt", "in");
  c_.write_file("Mail/Twin.txt", "exact");
  c_.write_file("Mail/TWIN.txt", "first twin");
  c_.write_file("Mail/twin.txt", "second twin");
  PosixDos& dos = make_dos();
  for (const LookupCase& c : kLookupCases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(dos.host_path(c.dos_path).value_or("<none>"), c_.host(c.host));
  }
}

TEST_F(PosixDosTest, WritingAnUpperCaseNameReplacesTheLowerCaseFile) {
  c_.write_file("zuv-ish.log", "older run\r\n");
  PosixDos& dos = make_dos();
  ASSERT_TRUE(write_file(dos, "ZUV-ISH.LOG", Mode::kWriteBinary, "this run\r\n"));
  EXPECT_EQ(c_.names(), std::vector<std::string>{"zuv-ish.log"});
  EXPECT_EQ(c_.read_file("zuv-ish.log"), "this run\r\n");
}

TEST_F(PosixDosTest, NewFilesGetTheNameAsWritten) {
  c_.make_directory("work");
  PosixDos& dos = make_dos();
  ASSERT_TRUE(write_file(dos, "C:\\WORK\\New File.Txt", Mode::kWriteBinary, "x"));
  EXPECT_EQ(c_.names("work"), std::vector<std::string>{"New File.Txt"});
  ASSERT_TRUE(dos.make_directory("WORK\\SUB"));
  EXPECT_FALSE(dos.make_directory("work\\sub"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(c_.exists("work/SUB"));
}

TEST_F(PosixDosTest, UnknownDriveIsAnError) {
  PosixDos& dos = make_dos();
  errno = 0;
  EXPECT_FALSE(dos.open("E:\\X.TXT", Mode::kWriteText));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(dos.change_drive('E'));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(dos.current_directory(), "C:\\");
}

TEST_F(PosixDosTest, MapsPathsBothWays) {
  c_.make_directory("Tools/Sub");
  PosixDos& dos = make_dos();
  EXPECT_EQ(dos.host_path("D:\\INCOMING\\A.TXT"), d_.host("INCOMING/A.TXT"));
  EXPECT_EQ(dos.host_path("tools\\sub"), c_.host("Tools/Sub"));
  EXPECT_EQ(dos.dos_path(c_.host("Tools/Sub/x.lzh")), "C:\\Tools\\Sub\\x.lzh");
  EXPECT_EQ(dos.dos_path(d_.host_dir()), "D:\\");
  EXPECT_FALSE(dos.dos_path("/definitely/not/under/a/drive").has_value());
}

TEST_F(PosixDosTest, NestedDriveTakesTheLongestPrefix) {
  PosixDosOptions options;
  c_.make_directory("srv/in");
  options.drives = {{'C', c_.host_dir()}, {'D', c_.host("srv/in")}};
  PosixDos dos(std::move(options));
  EXPECT_EQ(dos.dos_path(c_.host("srv/in/mail")), "D:\\mail");
  EXPECT_EQ(dos.dos_path(c_.host("srv/inbox")), "C:\\srv\\inbox");
}

TEST_F(PosixDosTest, EachDriveKeepsItsCurrentDirectory) {
  c_.make_directory("WORK");
  d_.make_directory("Files");
  PosixDos& dos = make_dos();
  ASSERT_TRUE(dos.change_directory("work"));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK");
  // cd on another drive changes that drive only, not the current one.
  ASSERT_TRUE(dos.change_directory("D:\\FILES"));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK");
  EXPECT_EQ(std::filesystem::current_path(), c_.host("WORK"));
  ASSERT_TRUE(dos.change_drive('d'));
  EXPECT_EQ(dos.current_directory(), "D:\\Files");
  EXPECT_EQ(std::filesystem::current_path(), d_.host("Files"));
  EXPECT_EQ(dos.host_path("C:X.TXT"), c_.host("WORK/X.TXT"));
  ASSERT_TRUE(dos.change_drive('C'));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK");
}

TEST_F(PosixDosTest, ChangeDirectoryRefusals) {
  c_.write_file("FILE.TXT", "");
  PosixDos& dos = make_dos();
  EXPECT_FALSE(dos.change_directory("NOWHERE"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(dos.change_directory("file.txt"));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_EQ(dos.current_directory(), "C:\\");
  // cd .. at the root stays there.
  EXPECT_TRUE(dos.change_directory(".."));
  EXPECT_EQ(dos.current_directory(), "C:\\");
}

TEST_F(PosixDosTest, StartsInTheDriveOfTheHostDirectory) {
  d_.make_directory("mail");
  std::filesystem::current_path(d_.host("mail"));
  PosixDosOptions options;
  options.drives = {{'C', c_.host_dir()}, {'D', d_.host_dir()}};
  PosixDos dos(std::move(options));
  EXPECT_EQ(dos.current_directory(), "D:\\mail");
  // A drive not yet current starts at its root.
  EXPECT_EQ(dos.host_path("C:X"), c_.host("X"));
}

TEST_F(PosixDosTest, RemovedCurrentDirectoryCannotBeRead) {
  c_.make_directory("gone");
  std::filesystem::current_path(c_.host("gone"));
  std::filesystem::remove(c_.host("gone"));
  PosixDosOptions options;
  options.drives = {{'C', c_.host_dir()}};
  PosixDos dos(std::move(options));
  EXPECT_FALSE(dos.current_directory().has_value());
  // Relative names cannot be placed; absolute ones still work.
  EXPECT_FALSE(dos.open("X.TXT", Mode::kWriteText));
  EXPECT_FALSE(c_.exists("X.TXT"));
  EXPECT_TRUE(dos.open("C:\\Y.TXT", Mode::kWriteText));
}

TEST_F(PosixDosTest, CurrentDirectoryLongerThan255BytesCannotBeRead) {
  // "C:" and 4 x (backslash + 60 bytes) = 246; a backslash and 8 more = 255,
  // the most DOS allows.
  std::string name(60, 'd');
  std::string base = name + "/" + name + "/" + name + "/" + name;
  c_.make_directory(base + "/eeeeeeee");
  c_.make_directory(base + "/fffffffff");
  PosixDos& dos = make_dos();
  ASSERT_TRUE(dos.change_directory(base + "/eeeeeeee"));
  ASSERT_TRUE(dos.current_directory().has_value());
  EXPECT_EQ(dos.current_directory()->size(), 255u);
  ASSERT_TRUE(dos.change_directory("..\\fffffffff"));
  EXPECT_FALSE(dos.current_directory().has_value());
  EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST_F(PosixDosTest, ReadsAndWritesThroughLookup) {
  c_.write_file("Data/File.BIN", std::string("\0\r\n\x1a\xff", 5));
  PosixDos& dos = make_dos();
  EXPECT_EQ(read_all(dos, "DATA\\FILE.BIN", Mode::kReadBinary, 256), std::string("\0\r\n\x1a\xff", 5));
}

}  // namespace
}  // namespace dos::posix
