// Attributes from the host's own marks (permission bits, user.DOSATTRIB,
// dot names) and the masks of find-first over them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

#include "dos/posix/posix_dos_fixture.h"

namespace dos::posix {
namespace {

// Wine's form of the attribute: hexadecimal text.
bool store_dosattrib(const std::string& host, const char* text) {
  // The length leaves out the terminating zero, so only the digits are stored. Flags of 0 create
  // the attribute or replace an existing one.
  return setxattr(host.c_str(), "user.DOSATTRIB", text, std::strlen(text), 0) == 0;
}

// Joins the names in the order find gave them, so the expected strings check the order as well as
// the selection.
std::string found_names(const std::vector<FoundEntry>& found) {
  std::string text;
  for (const FoundEntry& entry : found) text += entry.name + ";";
  return text;
}

class PosixDosAttributesTest : public PosixDosTest {
 protected:
  // A drive with ordinary, read-only, hidden, system and dot entries.
  void SetUp() override {
    c_.write_file("PLAIN.TXT", "12345");
    c_.write_file("readme", "");
    c_.write_file("ro.txt", "");
    // Mode 0444 has no owner write bit, which is what marks the entry read-only.
    chmod(c_.host("ro.txt").c_str(), 0444);
    c_.write_file(".profile", "");
    c_.make_directory("SUB");
    c_.make_directory(".cache");
    c_.write_file("HIDDEN.TXT", "");
    c_.write_file("SYSTEM.SYS", "");
    c_.write_file("ARCHIVE.TXT", "");
    // The chain stops at the first call that fails, so errno still belongs to that call when it is
    // saved. SetUp itself does not fail, which lets tests that need no extended attributes run
    // anyway.
    if (!store_dosattrib(c_.host("HIDDEN.TXT"), "0x22") ||
        !store_dosattrib(c_.host("SYSTEM.SYS"), "0x4") ||
        !store_dosattrib(c_.host("ARCHIVE.TXT"), "0x20")) {
      xattr_error_ = errno;
    }
  }
  void skip_without_xattrs() {
    if (xattr_error_ == ENOTSUP) GTEST_SKIP() << "this file system has no user extended attributes";
    ASSERT_EQ(xattr_error_, 0) << std::strerror(xattr_error_);
  }
  int xattr_error_ = 0;
};

struct AttributeCase {
  const char* path;
  int attributes;  // -1: no entry
  const char* guards;
};
// Several paths differ in case from the entries made in SetUp ("sub" for SUB, ".PROFILE" for
// .profile), so the table covers the case-blind lookup too.
constexpr AttributeCase kAttributeCases[] = {
    {"PLAIN.TXT", 0, "an ordinary file"},
    {"RO.TXT", kReadOnly, "no owner write bit is read-only"},
    {"sub", kDirectory, "a directory"},
    {".PROFILE", kHidden, "a dot name is hidden"},
    {".cache", kDirectory | kHidden, "a dot directory is hidden"},
    {"HIDDEN.TXT", kHidden | kArchive, "0x22 from user.DOSATTRIB"},
    {"SYSTEM.SYS", kSystem, "0x4 from user.DOSATTRIB"},
    {"ARCHIVE.TXT", kArchive, "0x20 from user.DOSATTRIB"},
    {"NONE.TXT", -1, "no entry"},
};

TEST_F(PosixDosAttributesTest, ReadsAttributes) {
  skip_without_xattrs();
  PosixDos& dos = make_dos();
  for (const AttributeCase& c : kAttributeCases) {
    SCOPED_TRACE(c.guards);
    std::optional<uint8_t> attributes = dos.attributes(c.path);
    // A missing entry becomes -1, which no uint8_t value can equal, and so stays apart from an
    // ordinary file with attributes 0.
    EXPECT_EQ(attributes ? *attributes : -1, c.attributes);
  }
}

TEST_F(PosixDosAttributesTest, SetsAttributes) {
  skip_without_xattrs();
  PosixDos& dos = make_dos();
  // The three bits go to two places: hidden and system into user.DOSATTRIB, read-only into the
  // permission bits.
  ASSERT_TRUE(dos.set_attributes("plain.txt", kHidden | kSystem | kReadOnly));
  EXPECT_EQ(dos.attributes("PLAIN.TXT"), kHidden | kSystem | kReadOnly);
  // getxattr adds no terminator. The buffer is zeroed and its last byte is held back, so the text
  // always ends in a zero.
  char text[16] = {};
  ASSERT_GT(getxattr(c_.host("PLAIN.TXT").c_str(), "user.DOSATTRIB", text, sizeof text - 1), 0);
  // Hidden 0x02 and system 0x04 make 0x6; read-only is not part of the stored text.
  EXPECT_STREQ(text, "0x6");
  ASSERT_TRUE(dos.set_attributes("plain.txt", 0));
  EXPECT_EQ(dos.attributes("PLAIN.TXT"), 0);
  struct stat info;
  ASSERT_EQ(stat(c_.host("PLAIN.TXT").c_str(), &info), 0);
  // Clearing the attributes must give the owner write bit back, or the file would go on reading as
  // read-only.
  EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

struct FindCase {
  const char* pattern;
  uint8_t mask;
  const char* names;
  const char* guards;
};
// The mask adds kinds of entries and never takes ordinary files away. An entry needs every one of
// its hidden, system and directory bits in the mask: .cache is both a directory and hidden, so
// 0x10 alone leaves it out and 0x12 lets it in. Read-only and archive need no bit, so ro.txt and
// ARCHIVE.TXT appear in every row.
constexpr FindCase kFindCases[] = {
    {"*.*", 0, "ARCHIVE.TXT;PLAIN.TXT;readme;ro.txt;", "mask 0: ordinary and read-only files"},
    {"*.*", kDirectory, "ARCHIVE.TXT;PLAIN.TXT;SUB;readme;ro.txt;", "0x10 adds directories"},
    {"*.*", kHidden | kDirectory, ".cache;.profile;ARCHIVE.TXT;HIDDEN.TXT;PLAIN.TXT;SUB;readme;ro.txt;",
     "0x02 admits hidden entries and dot names"},
    {"*.*", kSystem, "ARCHIVE.TXT;PLAIN.TXT;SYSTEM.SYS;readme;ro.txt;", "0x04 admits system files"},
};

TEST_F(PosixDosAttributesTest, FindsWithMasksAndWildcards) {
  skip_without_xattrs();
  PosixDos& dos = make_dos();
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(found_names(dos.find(std::string("C:\\") + c.pattern, c.mask)), c.names);
  }
}

// The host's own marks reach find-first: no owner write bit is read-only.
TEST_F(PosixDosAttributesTest, FindGivesThePermissionBitsAsReadOnly) {
  // Only permission bits matter here, so the test does not ask for extended attributes.
  PosixDos& dos = make_dos();
  std::vector<FoundEntry> ro = dos.find("RO.TXT", 0);
  ASSERT_EQ(ro.size(), 1u);
  EXPECT_EQ(ro[0].attributes, kReadOnly);
  std::vector<FoundEntry> plain = dos.find("PLAIN.TXT", 0);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].attributes, 0);
}

}  // namespace
}  // namespace dos::posix
