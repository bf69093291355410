// What only the POSIX layer does with files: the kernel's copy and its
// fallbacks, read errors the host gives, links planted under a name, FIFOs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "dos/copy_blocks.h"
#include "dos/memory/memory_dos.h"
#include "dos/posix/host_file.h"
#include "dos/posix/posix_dos_fixture.h"
#include "dos/testing/file_bytes.h"

namespace dos::posix {
namespace {

// The product alone repeats after 256 bytes; adding i / 251 breaks that rhythm, so a copy from a
// wrong offset shows. Byte 0 is 0, while byte 256 is 1792 + 1, which wraps to 1.
std::string counting(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// Where the kernel will not copy (a device, a file of another layer), the
// blocks do it, and a failure is told as the read or the write it is.
TEST_F(PosixDosTest, CopyFileTailFallsBackAndTellsWhichSideFailed) {
  const std::string source = counting(kCopyBlockSize + 999);
  c_.write_file("FROM.BIN", source);
  PosixDos& dos = make_dos();

  MemoryDos memory;
  memory.add_file("C:\\M.BIN", source);
  std::unique_ptr<File> other = memory.open("C:\\M.BIN", Mode::kReadBinary);
  std::unique_ptr<File> to = dos.open("TO.BIN", Mode::kWriteBinary);
  ASSERT_TRUE(other && to);
  EXPECT_TRUE(dos.copy_file_tail(*other, 128, *to));
  ASSERT_TRUE(to->close());
  EXPECT_TRUE(c_.read_file("TO.BIN") == source.substr(128)) << "a file of another layer";

  // Splice refuses a target opened for appending only once a pipe's worth
  // is read: those bytes must still reach the target.
  c_.write_file("LONG.BIN", "head");
  std::unique_ptr<File> from = dos.open("FROM.BIN", Mode::kReadBinary);
  std::unique_ptr<File> appended = dos.open("LONG.BIN", Mode::kAppendBinary);
  ASSERT_TRUE(from && appended);
  EXPECT_TRUE(dos.copy_file_tail(*from, 128, *appended));
  ASSERT_TRUE(appended->close());
  EXPECT_TRUE(c_.read_file("LONG.BIN") == "head" + source.substr(128)) << "a target opened for appending";

  // The device /dev/full can be opened, but writing to it fails with ENOSPC, like a full disk.
  std::unique_ptr<File> full = open_host_file("/dev/full", Mode::kWriteBinary);
  ASSERT_TRUE(from && full);
  EXPECT_FALSE(dos.copy_file_tail(*from, 128, *full));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(from->read_failed()) << "a full disk is a failed write";

  c_.write_file("TEXT.TXT", "skip\r\none\r\ntwo\x1athree");
  std::unique_ptr<File> text = dos.open("TEXT.TXT", Mode::kReadText);
  to = dos.open("TO.BIN", Mode::kWriteBinary);
  ASSERT_TRUE(text && to);
  // The offset counts bytes in the file, so "skip" with its CR LF makes 6. The rest is still read
  // as text: the CR goes and Ctrl-Z ends it before "three".
  EXPECT_TRUE(dos.copy_file_tail(*text, 6, *to));
  ASSERT_TRUE(to->close());
  EXPECT_EQ(c_.read_file("TO.BIN"), "one\ntwo") << "a text file keeps its rules";

  std::unique_ptr<File> unreadable = open_host_file("/proc/self/mem", Mode::kReadBinary);
  to = dos.open("TO.BIN", Mode::kWriteBinary);
  if (!unreadable) GTEST_SKIP() << "no /proc/self/mem here";
  // Reading starts at address 0 of this process, where nothing is mapped, so the failure must be
  // charged to the source and not to the target.
  EXPECT_FALSE(dos.copy_file_tail(*unreadable, 0, *to));
  EXPECT_TRUE(unreadable->read_failed()) << "a bad spot is a failed read";
}

// The start of this process's own memory map is never mapped, so reading
// /proc/self/mem there fails with EIO: a read error the host really gives.
TEST(HostFileRead, ErrorIsToldApartFromTheEnd) {
  const char* ways[] = {"read", "read_char", "read_line"};
  // Opened afresh for each way, so that an earlier failure cannot stand in for the one tested.
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    std::string how = way;
    std::unique_ptr<File> file =
        open_host_file("/proc/self/mem", how == "read_line" ? Mode::kReadText : Mode::kReadBinary);
    if (!file) GTEST_SKIP() << "no /proc/self/mem here";
    EXPECT_FALSE(file->read_failed()) << "nothing read yet";
    char buffer[16];
    std::string piece;
    if (how == "read") {
      EXPECT_EQ(file->read(buffer, sizeof buffer), 0u);
    } else if (how == "read_char") {
      EXPECT_EQ(file->read_char(), -1);
    } else {
      EXPECT_FALSE(file->read_line(piece, sizeof buffer));
    }
    // Wipes what the failing read left behind, so the EIO expected below must be put back by
    // read_failed() itself.
    errno = 0;
    EXPECT_TRUE(file->read_failed());
    EXPECT_EQ(errno, EIO) << "the reason is kept for the caller";
  }
}

// A symbolic link holds its name, also one that leads nowhere: create-new
// neither takes it nor follows it.
TEST_F(PosixDosTest, CreateNewNeitherTakesNorFollowsALink) {
  std::filesystem::create_symlink(c_.host_dir() + "/nowhere", c_.host_dir() + "/LINK.TMP");
  PosixDos& dos = make_dos();
  errno = 0;
  EXPECT_EQ(dos.open("link.tmp", Mode::kCreateNewBinary), nullptr);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(std::filesystem::exists(c_.host_dir() + "/nowhere")) << "the link was not followed";
}

TEST_F(PosixDosTest, WritingModesNeverFollowALinkPlantedUnderTheName) {
  c_.write_file("target.txt", "theirs");
  for (Mode mode : {Mode::kWriteText, Mode::kWriteBinary, Mode::kAppendText, Mode::kAppendBinary,
                    Mode::kUpdateBinary}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Both links are renewed for each mode, so the rounds do not depend on each other. remove
    // takes the link and not its target, and does not mind a missing name in the first round.
    std::filesystem::remove(c_.host_dir() + "/LOG.TXT");
    std::filesystem::create_symlink(c_.host_dir() + "/target.txt", c_.host_dir() + "/LOG.TXT");
    std::filesystem::remove(c_.host_dir() + "/GONE.TXT");
    std::filesystem::create_symlink(c_.host_dir() + "/made.txt", c_.host_dir() + "/GONE.TXT");
    PosixDos& dos = make_dos();
    std::unique_ptr<File> file = dos.open("LOG.TXT", mode);
    EXPECT_EQ(file, nullptr);
    // ELOOP is how Linux refuses to open a symbolic link that it was told not to follow.
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(dos.open("GONE.TXT", mode), nullptr) << "a dangling link makes no file either";
    EXPECT_FALSE(std::filesystem::exists(c_.host_dir() + "/made.txt"));
  }
  PosixDos& dos = make_dos();
  EXPECT_EQ(read_all(dos, "TARGET.TXT", Mode::kReadBinary, 256), "theirs");
  EXPECT_EQ(read_all(dos, "LOG.TXT", Mode::kReadBinary, 256), "theirs") << "reading follows links";
  // An ordinary file is still replaced, extended and updated.
  c_.write_file("PLAIN.TXT", "old");
  std::unique_ptr<File> appended = dos.open("PLAIN.TXT", Mode::kAppendBinary);
  ASSERT_NE(appended, nullptr);
  ASSERT_TRUE(appended->write("+"));
  ASSERT_TRUE(appended->close());
  EXPECT_EQ(read_all(dos, "PLAIN.TXT", Mode::kReadBinary, 256), "old+");
  std::unique_ptr<File> replaced = dos.open("PLAIN.TXT", Mode::kWriteText);
  ASSERT_NE(replaced, nullptr);
  ASSERT_TRUE(replaced->write("n\n"));
  ASSERT_TRUE(replaced->close());
  // Shorter than the old contents, so a file that was not emptied first would show leftover bytes.
  EXPECT_EQ(read_all(dos, "PLAIN.TXT", Mode::kReadBinary, 256), "n\r\n");
}

TEST_F(PosixDosTest, EntryKindTellsAFifoFromAFile) {
  c_.write_file("FILE.TXT", "x");
  mkfifo((c_.host_dir() + "/PIPE").c_str(), 0600);
  PosixDos& dos = make_dos();
  EXPECT_EQ(dos.entry_kind("file.txt"), EntryKind::kFile);
  EXPECT_EQ(dos.entry_kind("PIPE"), EntryKind::kSpecial);
  EXPECT_EQ(dos.entry_kind("pipe"), EntryKind::kSpecial);
}

}  // namespace
}  // namespace dos::posix
