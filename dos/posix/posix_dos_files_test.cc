// Text and binary files, saved positions, rename and its refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "dos/copy_blocks.h"
#include "dos/memory/memory_dos.h"
#include "dos/posix/host_file.h"
#include "dos/posix/posix_dos_fixture.h"
#include "dos/testing/file_bytes.h"

namespace dos::posix {
namespace {

std::vector<std::string> read_pieces(DosServices& dos, std::string_view path, size_t limit) {
  std::vector<std::string> pieces;
  std::unique_ptr<File> file = dos.open(path, Mode::kReadText);
  if (!file) return {"<cannot open>"};
  std::string piece;
  while (file->read_line(piece, limit)) pieces.push_back(piece);
  return pieces;
}

struct TextReadCase {
  const char* guards;
  std::string bytes;
  size_t limit;
  std::vector<std::string> pieces;
};

TEST_F(PosixDosTest, TextReadDropsCarriageReturnsAndEndsAtCtrlZ) {
  const std::string long_line = std::string(1023, 'a') + std::string(1023, 'b') + "cc";
  const TextReadCase cases[] = {
      {"CR LF becomes LF", "one\r\ntwo\r\n", 256, {"one\n", "two\n"}},
      {"a lone CR goes too", "a\rb\n", 256, {"ab\n"}},
      {"Ctrl-Z ends the file", "one\r\n\x1atwo\r\n", 256, {"one\n"}},
      {"Ctrl-Z inside a line", "ab\x1a" "cd", 256, {"ab"}},
      {"last line without LF", "x\r\ny", 256, {"x\n", "y"}},
      {"1023-byte pieces of a long line",
       long_line + "\r\n",
       1024,
       {std::string(1023, 'a'), std::string(1023, 'b'), "cc\n"}},
      {"CRs do not count toward a piece",
       std::string(1000, 'x') + std::string(100, '\r') + std::string(23, 'y') + "z\r\n",
       1024,
       {std::string(1000, 'x') + std::string(23, 'y'), "z\n"}},
      {"a line of exactly 1022 bytes and LF is one piece",
       std::string(1022, 'q') + "\r\nr",
       1024,
       {std::string(1022, 'q') + "\n", "r"}},
      {"empty file", "", 256, {}},
  };
  PosixDos& dos = make_dos();
  for (const TextReadCase& c : cases) {
    SCOPED_TRACE(c.guards);
    c_.write_file("IN.TXT", c.bytes);
    EXPECT_EQ(read_pieces(dos, "in.txt", c.limit), c.pieces);
  }
}

// The text rules by their definition: CRs dropped, the text ending at the
// first Ctrl-Z, and read_line's pieces of at most limit - 1 bytes that end
// after a newline.
std::string text_as_read(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1a') break;
    if (c != '\r') text += c;
  }
  return text;
}

std::vector<std::string> pieces_of(std::string_view text, size_t limit) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    size_t length = std::min(text.size(), limit - 1);
    size_t newline = text.substr(0, length).find('\n');
    if (newline != std::string_view::npos) length = newline + 1;
    pieces.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return pieces;
}

// Files larger than the layer's read-ahead, with CRs, Ctrl-Z and long lines
// at random places, read by read_line, by read in uneven sizes and by the
// three mixed: every way gives the text the rules define.
TEST_F(PosixDosTest, TextReadingAgreesWithTheRulesOnLargeFiles) {
  std::mt19937 random(3);
  PosixDos& dos = make_dos();
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    std::string bytes;
    size_t size = 1000 + random() % 300000;
    while (bytes.size() < size) {
      unsigned pick = random() % 100;
      if (pick < 10) {
        bytes += "\r\n";
      } else if (pick < 13) {
        bytes += '\r';
      } else if (pick < 16) {
        bytes += '\n';
      } else if (pick < 17 && random() % 8 == 0) {
        bytes += '\x1a';
      } else if (pick < 19) {
        bytes += std::string(1000 + random() % 3000, 'L');
      } else {
        bytes += std::string(1 + random() % 40, static_cast<char>('a' + random() % 26));
      }
    }
    c_.write_file("BIG.TXT", bytes);
    const std::string text = text_as_read(bytes);
    size_t limit = round % 2 == 0 ? 1024 : 2 + random() % 5000;
    EXPECT_TRUE(read_pieces(dos, "BIG.TXT", limit) == pieces_of(text, limit)) << "read_line, limit " << limit;

    std::unique_ptr<File> file = dos.open("BIG.TXT", Mode::kReadText);
    ASSERT_NE(file, nullptr);
    std::string got;
    std::vector<char> buffer(200000);
    for (;;) {
      size_t want = 1 + random() % buffer.size();
      size_t count = file->read(buffer.data(), want);
      got.append(buffer.data(), count);
      if (count == 0) break;
      // A short count only at the end of the text.
      if (count < want) {
        EXPECT_EQ(got.size(), text.size());
      }
    }
    EXPECT_TRUE(got == text) << "read: " << got.size() << " bytes, want " << text.size();

    file = dos.open("BIG.TXT", Mode::kReadText);
    got.clear();
    std::string piece;
    for (bool more = true; more;) {
      switch (random() % 3) {
        case 0: {
          int c = file->read_char();
          more = c >= 0;
          if (more) got += static_cast<char>(c);
          break;
        }
        case 1:
          more = file->read_line(piece, 2 + random() % 3000);
          got += piece;
          break;
        default: {
          size_t count = file->read(buffer.data(), 1 + random() % 5000);
          more = count > 0;
          got.append(buffer.data(), count);
        }
      }
    }
    EXPECT_TRUE(got == text) << "mixed: " << got.size() << " bytes, want " << text.size();
    EXPECT_FALSE(file->read_failed());
  }
}

std::string counting(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// The kernel's copy from an offset, after bytes still buffered in the
// target, and with the source's own reading position left where it was.
TEST_F(PosixDosTest, CopyFileTailCopiesFromTheOffset) {
  const std::string source = counting(3 * kCopyBlockSize + 77);
  const int64_t offsets[] = {0, 128, static_cast<int64_t>(source.size()) - 1,
                             static_cast<int64_t>(source.size()), static_cast<int64_t>(source.size()) + 5};
  c_.write_file("FROM.BIN", source);
  PosixDos& dos = make_dos();
  for (int64_t offset : offsets) {
    SCOPED_TRACE(offset);
    std::unique_ptr<File> from = dos.open("from.bin", Mode::kReadBinary);
    std::unique_ptr<File> to = dos.open("TO.BIN", Mode::kWriteBinary);
    ASSERT_TRUE(from && to);
    ASSERT_TRUE(to->write("head"));
    char first[5];
    ASSERT_EQ(from->read(first, 4), 4u);
    ASSERT_TRUE(dos.copy_file_tail(*from, offset, *to));
    ASSERT_TRUE(to->write("tail"));
    ASSERT_TRUE(to->close());
    size_t start = std::min(source.size(), static_cast<size_t>(offset));
    EXPECT_TRUE(c_.read_file("TO.BIN") == "head" + source.substr(start) + "tail");
    ASSERT_EQ(from->read(first, 1), 1u);
    EXPECT_EQ(first[0], source[4]);
  }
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

  std::unique_ptr<File> full = open_host_file("/dev/full", Mode::kWriteBinary);
  ASSERT_TRUE(from && full);
  EXPECT_FALSE(dos.copy_file_tail(*from, 128, *full));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(from->read_failed()) << "a full disk is a failed write";

  c_.write_file("TEXT.TXT", "skip\r\none\r\ntwo\x1athree");
  std::unique_ptr<File> text = dos.open("TEXT.TXT", Mode::kReadText);
  to = dos.open("TO.BIN", Mode::kWriteBinary);
  ASSERT_TRUE(text && to);
  EXPECT_TRUE(dos.copy_file_tail(*text, 6, *to));
  ASSERT_TRUE(to->close());
  EXPECT_EQ(c_.read_file("TO.BIN"), "one\ntwo") << "a text file keeps its rules";

  std::unique_ptr<File> unreadable = open_host_file("/proc/self/mem", Mode::kReadBinary);
  to = dos.open("TO.BIN", Mode::kWriteBinary);
  if (!unreadable) GTEST_SKIP() << "no /proc/self/mem here";
  EXPECT_FALSE(dos.copy_file_tail(*unreadable, 0, *to));
  EXPECT_TRUE(unreadable->read_failed()) << "a bad spot is a failed read";
}

TEST_F(PosixDosTest, SavedPositionIsReturnedTo) {
  c_.write_file("LOG.TXT", "first\r\nsecond\r\nthird\r\n\x1a" "garbage");
  PosixDos& dos = make_dos();
  std::unique_ptr<File> file = dos.open("LOG.TXT", Mode::kReadText);
  ASSERT_NE(file, nullptr);
  std::string piece;
  ASSERT_TRUE(file->read_line(piece, 256));
  int64_t second = file->tell();
  EXPECT_EQ(second, 7);  // the CR dropped still counts in the file
  ASSERT_TRUE(file->read_line(piece, 256));
  ASSERT_TRUE(file->read_line(piece, 256));
  EXPECT_EQ(piece, "third\n");
  EXPECT_FALSE(file->read_line(piece, 256));
  // Returning after Ctrl-Z ended the file reads again.
  ASSERT_TRUE(file->seek(second));
  ASSERT_TRUE(file->read_line(piece, 256));
  EXPECT_EQ(piece, "second\n");
  EXPECT_EQ(file->read_char(), 't');
}

TEST_F(PosixDosTest, TextWriteEndsLinesWithCrLf) {
  PosixDos& dos = make_dos();
  std::unique_ptr<File> file = dos.open("OUT.TXT", Mode::kWriteText);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->write("one\ntwo"));
  ASSERT_TRUE(file->write("\n\n"));
  ASSERT_TRUE(file->close());
  EXPECT_EQ(c_.read_file("OUT.TXT"), "one\r\ntwo\r\n\r\n");
  file = dos.open("out.txt", Mode::kAppendText);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->write("three\n"));
  ASSERT_TRUE(file->close());
  EXPECT_EQ(c_.read_file("OUT.TXT"), "one\r\ntwo\r\n\r\nthree\r\n");
}

TEST_F(PosixDosTest, BinaryFilesAreByteExact) {
  const std::string bytes("\r\n\x1a\0\xff\n\r", 7);
  PosixDos& dos = make_dos();
  std::unique_ptr<File> file = dos.open("DATA.BIN", Mode::kWriteBinary);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->write(bytes));
  ASSERT_TRUE(file->close());
  EXPECT_EQ(c_.read_file("DATA.BIN"), bytes);
  file = dos.open("data.bin", Mode::kUpdateBinary);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->seek(3));
  ASSERT_TRUE(file->write("AB"));
  ASSERT_TRUE(file->close());
  EXPECT_EQ(c_.read_file("DATA.BIN"), std::string("\r\n\x1a" "AB\n\r", 7));
  file = dos.open("DATA.BIN", Mode::kReadBinary);
  ASSERT_NE(file, nullptr);
  char buffer[16];
  EXPECT_EQ(file->read(buffer, sizeof buffer), 7u);
  EXPECT_EQ(file->read(buffer, sizeof buffer), 0u);
  EXPECT_FALSE(file->read_failed()) << "the end of a file is no read error";
}

// The start of this process's own memory map is never mapped, so reading
// /proc/self/mem there fails with EIO: a read error the host really gives.
TEST(HostFileRead, ErrorIsToldApartFromTheEnd) {
  const char* ways[] = {"read", "read_char", "read_line"};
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
    errno = 0;
    EXPECT_TRUE(file->read_failed());
    EXPECT_EQ(errno, EIO) << "the reason is kept for the caller";
  }
}

TEST_F(PosixDosTest, OpenRefusals) {
  c_.make_directory("SUB");
  PosixDos& dos = make_dos();
  EXPECT_EQ(dos.open("MISSING.TXT", Mode::kReadText), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(dos.open("MISSING.TXT", Mode::kUpdateBinary), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(dos.open("NODIR\\NEW.TXT", Mode::kWriteText), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(dos.open("sub", Mode::kReadBinary), nullptr);
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(dos.last_error_text().empty());
}

TEST_F(PosixDosTest, CreateNewTakesOnlyANameNothingHolds) {
  c_.write_file("taken.txt", "theirs");
  std::filesystem::create_symlink(c_.host_dir() + "/nowhere", c_.host_dir() + "/LINK.TMP");
  PosixDos& dos = make_dos();
  for (const char* name : {"TAKEN.TXT", "link.tmp"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dos.open(name, Mode::kCreateNewBinary), nullptr);
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_FALSE(std::filesystem::exists(c_.host_dir() + "/nowhere")) << "the link was not followed";
  EXPECT_EQ(read_all(dos, "TAKEN.TXT", Mode::kReadBinary, 256), "theirs");
  std::unique_ptr<File> made = dos.open("NEW.TXT", Mode::kCreateNewText);
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(made->write("a\n"));
  ASSERT_TRUE(made->close());
  EXPECT_EQ(read_all(dos, "NEW.TXT", Mode::kReadBinary, 256), "a\r\n");
}

TEST_F(PosixDosTest, WritingModesNeverFollowALinkPlantedUnderTheName) {
  c_.write_file("target.txt", "theirs");
  for (Mode mode : {Mode::kWriteText, Mode::kWriteBinary, Mode::kAppendText, Mode::kAppendBinary,
                    Mode::kUpdateBinary}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::filesystem::remove(c_.host_dir() + "/LOG.TXT");
    std::filesystem::create_symlink(c_.host_dir() + "/target.txt", c_.host_dir() + "/LOG.TXT");
    std::filesystem::remove(c_.host_dir() + "/GONE.TXT");
    std::filesystem::create_symlink(c_.host_dir() + "/made.txt", c_.host_dir() + "/GONE.TXT");
    PosixDos& dos = make_dos();
    std::unique_ptr<File> file = dos.open("LOG.TXT", mode);
    EXPECT_EQ(file, nullptr);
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
  EXPECT_EQ(read_all(dos, "PLAIN.TXT", Mode::kReadBinary, 256), "n\r\n");
}

TEST_F(PosixDosTest, EntryKindTellsFilesFromDevices) {
  c_.write_file("FILE.TXT", "x");
  c_.make_directory("SUB");
  mkfifo((c_.host_dir() + "/PIPE").c_str(), 0600);
  PosixDos& dos = make_dos();
  EXPECT_EQ(dos.entry_kind("file.txt"), EntryKind::kFile);
  EXPECT_EQ(dos.entry_kind("SUB"), EntryKind::kFolder);
  EXPECT_EQ(dos.entry_kind("C:\\"), EntryKind::kFolder);
  EXPECT_EQ(dos.entry_kind("PIPE"), EntryKind::kSpecial);
  EXPECT_EQ(dos.entry_kind("MISSING"), EntryKind::kMissing);
}

struct RenameCase {
  const char* from;
  const char* to;
  bool done;
  int error;
  const char* names;  // the folder afterwards, in byte order
  const char* guards;
};
constexpr RenameCase kRenameCases[] = {
    {"C:\\A.TXT", "C:\\C.TXT", true, 0, "B.TXT;C.TXT;", "a free name"},
    {"C:\\A.TXT", "C:\\B.TXT", false, EEXIST, "A.TXT;B.TXT;", "never replaces"},
    {"C:\\A.TXT", "C:\\b.txt", false, EEXIST, "A.TXT;B.TXT;", "nor a twin differing in case"},
    {"C:\\a.txt", "C:\\NEW\\X.TXT", false, ENOENT, "A.TXT;B.TXT;", "target folder missing"},
    {"C:\\Z.TXT", "C:\\Y.TXT", false, ENOENT, "A.TXT;B.TXT;", "source missing"},
    {"C:\\A.TXT", "C:\\a.txt", true, 0, "B.TXT;a.txt;", "a case change of the file itself"},
    {"C:\\A.TXT", "D:\\A.TXT", false, EXDEV, "A.TXT;B.TXT;", "another drive"},
    {"C:\\A.TXT", "C:\\", false, EEXIST, "A.TXT;B.TXT;", "onto the drive root"},
};

TEST(PosixDosRename, NeverReplaces) {
  test_support::TempDrive other;
  for (const RenameCase& c : kRenameCases) {
    SCOPED_TRACE(c.guards);
    test_support::TempDrive folder;
    folder.write_file("A.TXT", "a");
    folder.write_file("B.TXT", "b");
    PosixDosOptions options;
    options.drives = {{'C', folder.host_dir()}, {'D', other.host_dir()}};
    PosixDos dos(std::move(options));
    errno = 0;
    EXPECT_EQ(dos.rename(c.from, c.to), c.done);
    if (!c.done) {
      EXPECT_EQ(errno, c.error);
    }
    std::string names;
    for (const std::string& name : folder.names()) names += name + ";";
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(folder.read_file("B.TXT"), "b");
  }
}

TEST_F(PosixDosTest, RenameMovesIntoAnotherFolderOfTheDrive) {
  c_.write_file("IN/A.LZH", "lzh");
  c_.make_directory("Out");
  PosixDos& dos = make_dos();
  ASSERT_TRUE(dos.rename("in\\a.lzh", "OUT\\B.LZH"));
  EXPECT_EQ(c_.read_file("Out/B.LZH"), "lzh");
  EXPECT_FALSE(c_.exists("IN/A.LZH"));
}

// The time as the host keeps it, -1 when the entry cannot be read.
int64_t host_mtime(const std::string& host) {
  struct stat info;
  return stat(host.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : -1;
}

struct ModificationTimeCase {
  const char* path;
  int64_t mtime;
  int error;            // 0: the time is set
  const char* host;     // the entry to look at, relative to C:
  const char* guards;
};
constexpr ModificationTimeCase kModificationTimeCases[] = {
    {"C:\\PLAIN.TXT", 827066096, 0, "PLAIN.TXT", "1996-03-17 12:34:56 UTC on a plain file"},
    {"c:\\plain.txt", 1262304000, 0, "PLAIN.TXT", "names are looked up without regard to case"},
    {"C:\\RO.TXT", 1262304000, 0, "ro.txt", "a read-only file still takes its time"},
    {"C:\\SUB\\IN.TXT", 315532800, 0, "SUB/in.txt", "1980-01-01, the earliest DOS date"},
    {"C:\\MISSING.TXT", 1262304000, ENOENT, "MISSING.TXT", "no such file"},
    {"C:\\NODIR\\A.TXT", 1262304000, ENOENT, "NODIR/A.TXT", "no such folder on the way"},
    {"C:\\SUB", 1262304000, EISDIR, "SUB", "a directory takes no time"},
};

TEST_F(PosixDosTest, SetModificationTime) {
  c_.write_file("PLAIN.TXT", "plain");
  c_.write_file("ro.txt", "ro");
  chmod(c_.host("ro.txt").c_str(), 0444);
  c_.write_file("SUB/in.txt", "in");
  PosixDos& dos = make_dos();
  for (const ModificationTimeCase& c : kModificationTimeCases) {
    SCOPED_TRACE(c.guards);
    const int64_t before = host_mtime(c_.host(c.host));
    errno = 0;
    EXPECT_EQ(dos.set_modification_time(c.path, c.mtime), c.error == 0);
    if (c.error != 0) {
      EXPECT_EQ(errno, c.error);
      EXPECT_EQ(host_mtime(c_.host(c.host)), before) << "a refusal changes nothing";
      continue;
    }
    EXPECT_EQ(host_mtime(c_.host(c.host)), c.mtime);
    std::vector<FoundEntry> found = dos.find(c.path, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].mtime, c.mtime) << "find-first shows the time set";
  }
  EXPECT_EQ(c_.read_file("PLAIN.TXT"), "plain") << "the contents stay";
  EXPECT_EQ(dos.attributes("RO.TXT"), kReadOnly) << "the file stays read-only";
}

}  // namespace
}  // namespace dos::posix
