// The POSIX layer's drives: host paths both ways, nested drives, the
// process's own current directory.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "dos/posix/posix_dos_fixture.h"
#include "dos/testing/file_bytes.h"

namespace dos::posix {
namespace {

// Checks how DOS paths map to host paths and back, and how the process's own directory is tied to
// the current drive. A table drives the plain lookups; the other tests each set up their own
// folders. Tests about the starting state or a special drive map construct PosixDos directly,
// because make_dos always switches to the root of C:. Several tests move the whole process, and
// the fixture's destructor moves it back.
struct LookupCase {
  const char* dos_path;
  const char* host;  // relative to C:'s folder
  const char* guards;
};
constexpr LookupCase kLookupCases[] = {
    {"C:\\MAIL\\IN.TXT", "Mail/in.txt", "every component in another case"},
    {"C:\\MAIL\\TWIN.TXT", "Mail/TWIN.txt", "the first twin in byte order"},
    {"C:\\MAIL\\NEW\\X.TXT", "Mail/NEW/X.TXT", "missing components as written"},
    {"C:\\", "", "the drive root"},
};

TEST_F(PosixDosTest, HostPathsOfTheLookups) {
  c_.write_file("Mail/in.txt", "in");
  c_.write_file("Mail/TWIN.txt", "first twin");
  // The request TWIN.TXT equals neither name exactly. 'T' (0x54) sorts before 't' (0x74), so
  // TWIN.txt has to win, whatever order the host lists them in.
  c_.write_file("Mail/twin.txt", "second twin");
  PosixDos& dos = make_dos();
  for (const LookupCase& c : kLookupCases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(dos.host_path(c.dos_path).value_or("<none>"), c_.host(c.host));
  }
}

TEST_F(PosixDosTest, MapsPathsBothWays) {
  c_.make_directory("Tools/Sub");
  PosixDos& dos = make_dos();
  // INCOMING does not exist, so the name is kept as written and only the separators change.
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
  // "srv/inbox" starts with the letters of "srv/in" but is not inside that folder, so a prefix
  // counts only when it ends at a component boundary.
  EXPECT_EQ(dos.dos_path(c_.host("srv/inbox")), "C:\\srv\\inbox");
}

// The host's current directory follows the current drive's, so that a
// child started from here starts there.
TEST_F(PosixDosTest, TheProcessFollowsTheCurrentDirectory) {
  c_.make_directory("WORK");
  d_.make_directory("Files");
  PosixDos& dos = make_dos();
  ASSERT_TRUE(dos.change_directory("work"));
  EXPECT_EQ(dos.current_directory(), "C:\\WORK");
  // Only the directory remembered for D: changes here, as C: is still the current drive.
  ASSERT_TRUE(dos.change_directory("D:\\FILES"));
  EXPECT_EQ(std::filesystem::current_path(), c_.host("WORK")) << "cd on another drive leaves the process";
  ASSERT_TRUE(dos.change_drive('d'));
  EXPECT_EQ(dos.current_directory(), "D:\\Files") << "the folder by its own name";
  EXPECT_EQ(std::filesystem::current_path(), d_.host("Files"));
  // C: keeps its own directory while D: is current, and a drive letter without a backslash is
  // relative to it.
  EXPECT_EQ(dos.host_path("C:X.TXT"), c_.host("WORK/X.TXT"));
}

TEST_F(PosixDosTest, StartsInTheDriveOfTheHostDirectory) {
  d_.make_directory("mail");
  // This has to come before the layer is built, since the constructor takes its starting drive and
  // folder from the process.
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
  // Linux lets a process's current folder be removed; getcwd fails from then on.
  std::filesystem::remove(c_.host("gone"));
  PosixDosOptions options;
  options.drives = {{'C', c_.host_dir()}};
  PosixDos dos(std::move(options));
  EXPECT_FALSE(dos.current_directory().has_value());
  // Relative names cannot be placed; absolute ones still work.
  EXPECT_FALSE(dos.open("X.TXT", Mode::kWriteText));
  // The refused open must not have fallen back to the root of C:.
  EXPECT_FALSE(c_.exists("X.TXT"));
  EXPECT_TRUE(dos.open("C:\\Y.TXT", Mode::kWriteText));
}

}  // namespace
}  // namespace dos::posix
