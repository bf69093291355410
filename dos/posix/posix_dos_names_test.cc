// Japanese names between the host (UTF-8) and the programs (code page 932).
#include <gtest/gtest.h>

#include <cerrno>

#include "dos/posix/posix_dos_fixture.h"
#include "dos/testing/file_bytes.h"

namespace dos::posix {
namespace {

// Checks how file names pass between a host folder in UTF-8 and callers that use code page 932.
// SetUp fills C: with UTF-8 names, one name that is invalid UTF-8 and one already in code page 932
// bytes. Each test then builds a layer with make_dos, acts through DOS names, and compares the
// result with what the folder holds under its host names. Conversion is on wherever a test sets
// convert_names_ before make_dos; the raw-name test leaves it off.
constexpr const char* kOmote = "\x95\x5C";  // second byte is '\'
constexpr const char* kMemo = "\x83\x81\x83\x82";
constexpr const char* kKana = "\xB6\xC5";
// 0xE3 opens a three-byte sequence, but 'z' stands where the third byte should be.
const std::string kBroken = "\xE3\x81z.txt";  // invalid UTF-8

// Keeps the order in which find returns the entries, so comparing with a list checks the order as
// well.
std::vector<std::string> found_names(PosixDos& dos, std::string_view pattern) {
  std::vector<std::string> names;
  for (const FoundEntry& entry : dos.find(pattern, kDirectory)) names.push_back(entry.name);
  return names;
}

class PosixDosNamesTest : public PosixDosTest {
 protected:
  void SetUp() override {
    c_.write_file("メモ.txt", "memo");
    c_.write_file("表.LZH", "lzh");
    c_.write_file("ｶﾅ.TXT", "kana");
    c_.write_file(kBroken, "broken");
    c_.write_file(std::string(kOmote) + "RAW.TXT", "raw bytes");
  }
};

TEST_F(PosixDosNamesTest, SearchesPresentUtfEightNamesInCodePage932) {
  convert_names_ = true;
  PosixDos& dos = make_dos();
  std::vector<std::string> expected = {std::string(kMemo) + ".txt", std::string(kOmote) + ".LZH",
                                       std::string(kOmote) + "RAW.TXT", std::string(kKana) + ".TXT",
                                       kBroken};
  // Order goes by the presented bytes: 0x83, 0x95, 0xB6, 0xE3. The host names would sort
  // differently, with the raw 0x95 name first and the broken one second.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found_names(dos, "*.*"), expected);
  // Patterns match the presented form.
  EXPECT_EQ(found_names(dos, "*.LZH"), std::vector<std::string>{std::string(kOmote) + ".LZH"});
}

TEST_F(PosixDosNamesTest, RawNamesPassByteForByte) {
  PosixDos& dos = make_dos();
  EXPECT_EQ(found_names(dos, "*.*"), c_.names());
  ASSERT_TRUE(write_file(dos, std::string(kMemo) + "2.TXT", Mode::kWriteBinary, "x"));
  EXPECT_TRUE(c_.exists(std::string(kMemo) + "2.TXT"));
  // The file written above ends in "2.TXT", so it cannot satisfy this lookup by accident.
  EXPECT_FALSE(dos.attributes("\x83\x81\x83\x82.txt").has_value()) << "no UTF-8 lookup when raw";
}

TEST_F(PosixDosNamesTest, LookupsFindEitherForm) {
  convert_names_ = true;
  PosixDos& dos = make_dos();
  struct Case {
    std::string dos_path;
    std::string host;
    const char* guards;
  };
  const Case cases[] = {
      {std::string(kMemo) + ".TXT", "メモ.txt", "UTF-8 file, ASCII part in another case"},
      {std::string(kOmote) + ".lzh", "表.LZH", "0x5C second byte, not a separator"},
      {std::string(kKana) + ".txt", "ｶﾅ.TXT", "half-width kana"},
      {std::string(kOmote) + "raw.txt", std::string(kOmote) + "RAW.TXT", "raw bytes on the host"},
      {kBroken, kBroken, "invalid UTF-8 as its bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(dos.host_path(c.dos_path).value_or("<none>"), c_.host(c.host));
    // host_path also answers for a missing file, with the name as written, so the kind is what
    // proves that the entry was found.
    EXPECT_EQ(dos.entry_kind(c.dos_path), EntryKind::kFile);
  }
}

TEST_F(PosixDosNamesTest, SameEntryFindsAUtfEightFileUnderItsCodePage932Name) {
  convert_names_ = true;
  PosixDos& dos = make_dos();
  EXPECT_FALSE(dos.same_entry(kMemo + std::string(".txt"), std::string(kMemo) + ".TX"))
      << "a name that finds nothing";
  EXPECT_TRUE(dos.same_entry(kMemo + std::string(".txt"), "\\" + std::string(kMemo) + ".TXT"))
      << "the UTF-8 file under its code page 932 name, in another case";
}

TEST_F(PosixDosNamesTest, NewNamesAreStoredInUtfEight) {
  convert_names_ = true;
  PosixDos& dos = make_dos();
  ASSERT_TRUE(dos.make_directory(std::string(kOmote)));
  // The path holds 0x95 0x5C 0x5C: the first 0x5C belongs to the character, and only the second
  // separates folder from file.
  ASSERT_TRUE(write_file(dos, std::string(kOmote) + "\\" + kKana + "NEW.TXT", Mode::kWriteBinary, "new"));
  EXPECT_EQ(c_.read_file("表/ｶﾅNEW.TXT"), "new");
  ASSERT_TRUE(dos.rename("C:\\" + std::string(kMemo) + ".TXT", std::string(kMemo) + "2.TXT"));
  EXPECT_TRUE(c_.exists("メモ2.TXT"));
  EXPECT_FALSE(c_.exists("メモ.txt"));
  // A name that is no code page 932 text is stored as written.
  ASSERT_TRUE(write_file(dos, "LONE\x81.TXT", Mode::kWriteBinary, "lone"));
  // 0x81 opens a two-byte character, and '.' cannot be its second byte.
  EXPECT_EQ(c_.read_file("LONE\x81.TXT"), "lone");
}

TEST_F(PosixDosNamesTest, CurrentDirectoryAndDosPathsInCodePage932) {
  convert_names_ = true;
  c_.make_directory("表/メモ");
  PosixDos& dos = make_dos();
  std::string dos_dir = "C:\\" + std::string(kOmote) + "\\" + kMemo;
  EXPECT_EQ(dos.dos_path(c_.host("表/メモ")), dos_dir);
  ASSERT_TRUE(dos.change_directory(dos_dir));
  EXPECT_EQ(dos.current_directory(), dos_dir);
  ASSERT_TRUE(write_file(dos, "HERE.TXT", Mode::kWriteBinary, "here"));
  EXPECT_EQ(c_.read_file("表/メモ/HERE.TXT"), "here");
  ASSERT_TRUE(dos.change_directory(".."));
  // The remaining path ends in the byte 0x5C, which must be kept as half of a character and not
  // dropped as a trailing separator.
  EXPECT_EQ(dos.current_directory(), "C:\\" + std::string(kOmote));
}

}  // namespace
}  // namespace dos::posix
