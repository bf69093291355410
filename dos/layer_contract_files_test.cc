// What every DOS services layer does alike with files: text and binary
// modes, the writing modes, create-new, saved positions, the refusals of
// open and of read-only files, the copy of a file's tail. Run against each
// layer of the build (layer_under_test.h).
#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "dos/copy_blocks.h"
#include "dos/testing/file_bytes.h"
#include "dos/testing/layer_under_test.h"

namespace dos {
namespace {

// The expected bytes pass through c() and d(), which give the stored form: two LFs written come
// back there as two CR LF pairs, so a layer that skipped the translation both ways would still
// fail here.
TEST_P(LayerContractTest, TextModeWritesCrLfAndReadsToCtrlZ) {
  DosServices& dos = make_dos();
  std::unique_ptr<File> out = dos.open("C:\\T.TXT", Mode::kWriteText);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->write("one\ntwo\n"));
  EXPECT_TRUE(out->close());
  EXPECT_EQ(c().read_file("T.TXT"), "one\r\ntwo\r\n");

  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
  // first two letters of "after" would be read as part of it. The same split recurs in the tests
  // below.
  c().write_file("Z.TXT", "a\r\nb\x1a" "after");
  EXPECT_EQ(read_all(dos, "Z.TXT", Mode::kReadText), "a\nb");
  EXPECT_EQ(read_all(dos, "Z.TXT", Mode::kReadBinary), "a\r\nb\x1a" "after");
  std::string binary;
  // All 256 byte values, so CR, LF, Ctrl-Z and NUL are among them and a binary mode that treated
  // one specially would change the result.
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  std::unique_ptr<File> bin = dos.open("D:\\B.BIN", Mode::kWriteBinary);
  ASSERT_TRUE(bin);
  EXPECT_TRUE(bin->write(binary));
  EXPECT_TRUE(bin->close());
  EXPECT_EQ(d().read_file("B.BIN"), binary);
}

// Carriage returns alone, in runs, at the ends of reads and of blocks, in
// texts of short and long lines: every one is dropped, nothing else is.
TEST_P(LayerContractTest, TextModeReadDropsEveryCarriageReturnAndNothingElse) {
  // The fixed seed gives the same texts on each run, so a failing round can be repeated.
  DosServices& dos = make_dos();
  std::mt19937 random(1996);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // Dense CRs in some rounds, a CR LF every line or two in others.
    const unsigned one_in = round % 3 == 0 ? 3 : round % 3 == 1 ? 40 : 400;
    std::string bytes(1 + random() % 5000, '\0');
    // The other bytes are 'a' to 't', so no LF or Ctrl-Z arises by chance; with one_in at 3 about
    // a third of the bytes are CRs, often in runs.
    for (char& c : bytes) c = random() % one_in == 0 ? '\r' : static_cast<char>('a' + random() % 20);
    // Puts the Ctrl-Z before the last seventh of the bytes: with 700 bytes it lands at offset 600.
    // What follows it has a CR LF of its own, which must not reach the reader.
    if (round % 5 == 0) bytes.insert(bytes.size() - bytes.size() / 7, "\x1a" "after the end\r\n");
    // Without a Ctrl-Z find gives npos, and substr then keeps the whole text.
    std::string expected = bytes.substr(0, bytes.find('\x1a'));
    std::erase(expected, '\r');
    c().write_file("CR.TXT", bytes);
    std::unique_ptr<File> file = dos.open("C:\\CR.TXT", Mode::kReadText);
    ASSERT_TRUE(file);
    // The same round % 5 decides the insertion above, so the rounds with a Ctrl-Z are the ones
    // read a single byte at a time; the other sizes meet CRs at the edges of larger reads.
    const size_t chunk = std::vector<size_t>{1, 7, 33, 4096, 1 << 16}[round % 5];
    std::string text;
    std::vector<char> buffer(chunk);
    for (size_t got; (got = file->read(buffer.data(), chunk)) > 0;) text.append(buffer.data(), got);
    // Compared inside ASSERT_TRUE rather than ASSERT_EQ, so that a failure prints the read size
    // and not thousands of bytes.
    ASSERT_TRUE(text == expected) << "read " << chunk << " bytes at a time";
  }
}

// The pieces read_line gives until the end; "<cannot open>" or
// "<piece left at the end>" when the file or the end is wrong.
std::vector<std::string> read_pieces(DosServices& dos, std::string_view path, size_t limit) {
  std::vector<std::string> pieces;
  std::unique_ptr<File> file = dos.open(path, Mode::kReadText);
  // A marker instead of an empty list: an empty file rightly gives no pieces, and a failed open
  // must not pass for one.
  if (!file) return {"<cannot open>"};
  std::string piece;
  while (file->read_line(piece, limit)) pieces.push_back(piece);
  // The read_line call that returns false must also leave the piece empty. A layer that kept the
  // previous line in it, or returned false along with a last unfinished line, gets an extra entry
  // and fails the comparison.
  if (!piece.empty()) pieces.push_back("<piece left at the end>");
  return pieces;
}

// One row of the read_line table. The limit counts as in fgets, with one place kept for a
// terminator: a piece holds at most limit - 1 bytes, its LF included.
struct TextReadCase {
  const char* guards;
  std::string bytes;
  size_t limit;
  std::vector<std::string> pieces;
};

TEST_P(LayerContractTest, ReadLineDropsCarriageReturnsEndsAtCtrlZAndWorksLikeFgets) {
  // 2048 bytes before the line end: at limit 1024 that makes two full pieces of 1023 bytes and a
  // last one of "cc" with the LF.
  const std::string long_line = std::string(1023, 'a') + std::string(1023, 'b') + "cc";
  // The rows sit on the edges of the count. At limit 4, "abcdef" fills two pieces of 3 and leaves
  // the LF alone in a third. 1000 x, 100 CRs and 23 y make exactly 1023 counted bytes, so "z"
  // starts the next piece; had the CRs counted, the first piece would end at the x's. 1022 q and
  // the LF are 1023 bytes and stay together.
  const TextReadCase cases[] = {
      {"CR LF becomes LF", "one\r\ntwo\r\n", 256, {"one\n", "two\n"}},
      {"a lone CR goes too", "a\rb\n", 256, {"ab\n"}},
      {"Ctrl-Z ends the file", "one\r\n\x1atwo\r\n", 256, {"one\n"}},
      {"Ctrl-Z inside a line", "ab\x1a" "cd", 256, {"ab"}},
      {"last line without LF", "x\r\ny", 256, {"x\n", "y"}},
      {"pieces of limit - 1 bytes, the LF a piece of its own",
       "abcdef\r\nxy\r\nlast",
       4,
       {"abc", "def", "\n", "xy\n", "las", "t"}},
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
  DosServices& dos = make_dos();
  for (const TextReadCase& row : cases) {
    SCOPED_TRACE(row.guards);
    c().write_file("IN.TXT", row.bytes);
    // Written as IN.TXT and opened as in.txt, so each row also relies on the name being found in
    // another case.
    EXPECT_EQ(read_pieces(dos, "in.txt", row.limit), row.pieces);
  }
}

// The text rules by their definition: CRs dropped, the text ending at the
// first Ctrl-Z, and read_line's pieces of at most limit - 1 bytes that end
// after a newline.
std::string text_as_read(std::string_view bytes) {
  // Kept free of buffers and blocks on purpose, as the yardstick for the layers' reading:
  // "a\rb\x1a" followed by anything gives "ab".
  std::string text;
  for (char c : bytes) {
    if (c == '\x1a') break;
    if (c != '\r') text += c;
  }
  return text;
}

// Needs a limit of at least 2. With 1 the length would be 0, nothing would be taken off the text
// and the loop would not end; the callers draw their limits from 2 upwards.
std::vector<std::string> pieces_of(std::string_view text, size_t limit) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    size_t length = std::min(text.size(), limit - 1);
    size_t newline = text.substr(0, length).find('\n');
    // Only a newline within the window shortens the piece: at limit 4, "xy\nlast" has its newline
    // at index 2, so the piece is 3 bytes; "abcdef\n" has none in its first 3 bytes and gives
    // "abc".
    if (newline != std::string_view::npos) length = newline + 1;
    pieces.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return pieces;
}

// Files larger than a layer's read-ahead, with CRs, Ctrl-Z and long lines
// at random places, read by read_line, by read in uneven sizes and by the
// three mixed: every way gives the text the rules define.
TEST_P(LayerContractTest, TextReadingAgreesWithTheRulesOnLargeFiles) {
  std::mt19937 random(3);
  DosServices& dos = make_dos();
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    std::string bytes;
    size_t size = 1000 + random() % 300000;
    while (bytes.size() < size) {
      // Out of 100 picks, 10 give a CR LF, 3 a lone CR and 3 a lone LF; most of the rest are short
      // runs of one letter.
      unsigned pick = random() % 100;
      if (pick < 10) {
        bytes += "\r\n";
      } else if (pick < 13) {
        bytes += '\r';
      } else if (pick < 16) {
        bytes += '\n';
      } else if (pick < 17 && random() % 8 == 0) {
        // About one piece in 800, a pick of 16 and then one chance in 8, so that much text usually
        // comes before the end. When the second draw fails, the pick falls through to the long run
        // below.
        bytes += '\x1a';
      } else if (pick < 19) {
        // Runs of 1000 to 3999 bytes, so that lines often exceed the 1024 limit of the even rounds
        // and must be split.
        bytes += std::string(1000 + random() % 3000, 'L');
      } else {
        bytes += std::string(1 + random() % 40, static_cast<char>('a' + random() % 26));
      }
    }
    c().write_file("BIG.TXT", bytes);
    const std::string text = text_as_read(bytes);
    // Even rounds use 1024; odd ones draw from 2 to 5001, the low end being the smallest limit
    // pieces_of can work with.
    size_t limit = round % 2 == 0 ? 1024 : 2 + random() % 5000;
    EXPECT_TRUE(read_pieces(dos, "BIG.TXT", limit) == pieces_of(text, limit)) << "read_line, limit " << limit;

    std::unique_ptr<File> file = dos.open("BIG.TXT", Mode::kReadText);
    ASSERT_NE(file, nullptr);
    std::string got;
    std::vector<char> buffer(200000);
    for (;;) {
      // At least 1: a read of 0 bytes would return 0, which the loop takes for the end of the
      // text.
      size_t want = 1 + random() % buffer.size();
      size_t count = file->read(buffer.data(), want);
      got.append(buffer.data(), count);
      if (count == 0) break;
      // A short count only at the end of the text.
      if (count < want) {
        // Callers may take a short count as the end, so a layer must go on filling the buffer
        // across its own read-ahead blocks, and must not return early because dropped CRs left
        // room.
        EXPECT_EQ(got.size(), text.size());
      }
    }
    EXPECT_TRUE(got == text) << "read: " << got.size() << " bytes, want " << text.size();

    file = dos.open("BIG.TXT", Mode::kReadText);
    got.clear();
    std::string piece;
    // The three calls have to share one position and one read-ahead. A layer where one of them
    // kept bytes to itself would lose or repeat text when the next call is of another kind.
    for (bool more = true; more;) {
      switch (random() % 3) {
        case 0: {
          // A negative value is the end. It must be tested before the conversion to char, or the
          // end would be added to the text as a byte.
          int c = file->read_char();
          more = c >= 0;
          if (more) got += static_cast<char>(c);
          break;
        }
        case 1:
          more = file->read_line(piece, 2 + random() % 3000);
          // Added even when read_line returned false: the piece is then expected to be empty, as
          // read_pieces checks, so a leftover would show up as extra text.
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
    // Coming to the end, by Ctrl-Z or by the last byte, must not be reported as a failed read.
    EXPECT_FALSE(file->read_failed());
  }
}

TEST_P(LayerContractTest, SavedPositionIsReturnedTo) {
  DosServices& dos = make_dos();
  c().write_file("LOG.TXT", "first\r\nsecond\r\nthird\r\n\x1a" "garbage");
  std::unique_ptr<File> file = dos.open("LOG.TXT", Mode::kReadText);
  ASSERT_NE(file, nullptr);
  std::string piece;
  ASSERT_TRUE(file->read_line(piece, 256));
  // The position has to be that of the next unread byte, not of whatever the layer has read ahead:
  // "first" with its CR LF takes 7 bytes, though the caller got only 6.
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
  // The 't' of "third": read_char goes on right where read_line stopped after the seek.
  EXPECT_EQ(file->read_char(), 't');
}

TEST_P(LayerContractTest, WritingModes) {
  struct Case {
    Mode mode;
    const char* before;  // nullptr: no file
    std::vector<std::string> written;  // one write each
    const char* after;
    const char* guards;
  };
  // Each row starts from `before`, makes its writes in turn and compares the stored bytes. The row
  // with two writes ends its first in the middle of a line and begins the next with two LFs, each
  // of which needs its own CR.
  const Case cases[] = {
      {Mode::kWriteText, "old contents", {"a\nb\n"}, "a\r\nb\r\n", "text write: LF as CR LF, replaces"},
      {Mode::kWriteText, nullptr, {"one\ntwo", "\n\n"}, "one\r\ntwo\r\n\r\n", "text write creates"},
      {Mode::kAppendText, "x\r\n", {"y\n"}, "x\r\ny\r\n", "text append"},
      {Mode::kAppendText, nullptr, {"y\n"}, "y\r\n", "text append creates"},
      {Mode::kWriteBinary, "old", {"a\nb\r\n\x1A"}, "a\nb\r\n\x1A", "binary write byte for byte"},
      {Mode::kAppendBinary, "ab", {"\n"}, "ab\n", "binary append"},
      {Mode::kAppendBinary, nullptr, {"\n"}, "\n", "binary append creates"},
      {Mode::kUpdateBinary, "abcdef", {"XY"}, "XYcdef", "update: no truncation"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.guards);
    // Asked for again in each row: the rows without a `before` count on finding no F.DAT left by
    // an earlier one.
    DosServices& dos = make_dos();
    if (row.before != nullptr) c().write_file("F.DAT", row.before);
    std::unique_ptr<File> file = dos.open("c:\\f.dat", row.mode);
    ASSERT_NE(file, nullptr);
    for (const std::string& piece : row.written) EXPECT_TRUE(file->write(piece));
    EXPECT_TRUE(file->close());
    // An existing file keeps its stored name F.DAT though it was opened as f.dat; a new one is
    // stored under the name as the caller wrote it.
    EXPECT_EQ(c().read_file(row.before != nullptr ? "F.DAT" : "f.dat"), row.after);
  }
}

TEST_P(LayerContractTest, BinaryFilesAreByteExact) {
  // The length is given because the bytes hold a NUL, at which a plain C string would end.
  const std::string bytes("\r\n\x1a\0\xff\n\r", 7);
  DosServices& dos = make_dos();
  std::unique_ptr<File> file = dos.open("DATA.BIN", Mode::kWriteBinary);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->write(bytes));
  ASSERT_TRUE(file->close());
  EXPECT_EQ(c().read_file("DATA.BIN"), bytes);
  file = dos.open("data.bin", Mode::kUpdateBinary);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->seek(3));
  // Offsets 3 and 4 held the NUL and 0xFF; only these two change, and the file stays 7 bytes long.
  ASSERT_TRUE(file->write("AB"));
  ASSERT_TRUE(file->close());
  EXPECT_EQ(c().read_file("DATA.BIN"), std::string("\r\n\x1a" "AB\n\r", 7));
  file = dos.open("DATA.BIN", Mode::kReadBinary);
  ASSERT_NE(file, nullptr);
  char buffer[16];
  EXPECT_EQ(file->read(buffer, sizeof buffer), 7u);
  EXPECT_EQ(file->read(buffer, sizeof buffer), 0u);
  EXPECT_FALSE(file->read_failed()) << "the end of a file is no read error";
}

TEST_P(LayerContractTest, UpdateReadsAndWritesAtTheSeekPositionAndExtends) {
  DosServices& dos = make_dos();
  c().write_file("F.DAT", "0123456789");
  std::unique_ptr<File> f = dos.open("C:\\F.DAT", Mode::kUpdateBinary);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->seek(4));
  EXPECT_EQ(f->read_char(), '4');
  ASSERT_TRUE(f->seek(8));
  // The first two bytes replace "89" and the other two go past the old end, so the file grows from
  // 10 to 12 bytes.
  ASSERT_TRUE(f->write("ABCD"));
  EXPECT_TRUE(f->close());
  EXPECT_EQ(c().read_file("F.DAT"), "01234567ABCD");
  f = dos.open("C:\\F.DAT", Mode::kUpdateBinary);
  ASSERT_NE(f, nullptr);
  // Two bytes past the end of the 12-byte file. The seek itself must succeed; the write then puts
  // "Z" at offset 14, and offsets 12 and 13 become the zeros of the gap.
  ASSERT_TRUE(f->seek(14));
  ASSERT_TRUE(f->write("Z"));
  EXPECT_TRUE(f->close());
  EXPECT_EQ(c().read_file("F.DAT"), std::string("01234567ABCD\0\0Z", 15)) << "a gap past the end holds zeros";
}

// Positions count the bytes on disk (a text write's CR too); an append goes
// to the end wherever the position was put.
TEST_P(LayerContractTest, WritePositionsAndAppendsAtTheEnd) {
  DosServices& dos = make_dos();
  std::unique_ptr<File> text = dos.open("C:\\T.TXT", Mode::kWriteText);
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->write("a\nb"));
  // Three characters written, four bytes counted: the LF took a CR with it.
  EXPECT_EQ(text->tell(), 4);
  EXPECT_TRUE(text->close());
  c().write_file("A.BIN", "abc");
  std::unique_ptr<File> append = dos.open("C:\\A.BIN", Mode::kAppendBinary);
  ASSERT_NE(append, nullptr);
  // The seek succeeds but does not decide where an append goes: "X" must land after "abc", not
  // over its 'a'.
  ASSERT_TRUE(append->seek(0));
  ASSERT_TRUE(append->write("X"));
  EXPECT_TRUE(append->close());
  EXPECT_EQ(c().read_file("A.BIN"), "abcX");
}

// A file opened for reading takes no writes, in either mode.
TEST_P(LayerContractTest, AFileOpenedForReadingTakesNoWrites) {
  DosServices& dos = make_dos();
  c().write_file("R.TXT", "kept\r\n");
  for (Mode mode : {Mode::kReadBinary, Mode::kReadText}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::unique_ptr<File> file = dos.open("C:\\R.TXT", mode);
    ASSERT_NE(file, nullptr);
    // Either call may be the one that refuses, since a layer may buffer the write and fail only at
    // the flush; what must not happen is that both succeed.
    EXPECT_FALSE(file->write("over") && file->flush());
    file->close();
    EXPECT_EQ(c().read_file("R.TXT"), "kept\r\n");
  }
}

TEST_P(LayerContractTest, OpenRefusalsSetErrno) {
  struct Case {
    const char* path;
    Mode mode;
    int error;
    const char* guards;
    // Only the errno check is waived for the layer named here; it must still refuse the open and
    // give an error text.
    const char* differs = "";  // a layer that gives another errno here
  };
  const Case cases[] = {
      {"C:\\MISSING.TXT", Mode::kReadText, ENOENT, "missing file"},
      {"MISSING.TXT", Mode::kUpdateBinary, ENOENT, "update does not create"},
      {"C:\\NODIR\\NEW.TXT", Mode::kWriteText, ENOENT, "missing folder on the way"},
      // Windows says ENOENT here: the system reports a path not found.
      {"C:\\FILE.TXT\\NEW.TXT", Mode::kWriteText, ENOTDIR, "a file on the way", "windows"},
      {"C:\\DIR", Mode::kReadBinary, EISDIR, "a folder"},
      {"sub", Mode::kReadBinary, EISDIR, "a folder in other case, relative"},
      {"C:\\", Mode::kReadBinary, EISDIR, "the drive root"},
      {"Q:\\X.TXT", Mode::kWriteText, ENOENT, "an unknown drive"},
      {"C:\\NODIR\\NEW.TMP", Mode::kCreateNewBinary, ENOENT, "create-new in a missing folder"},
  };
  DosServices& dos = make_dos();
  c().write_file("FILE.TXT", "x");
  c().make_directory("DIR");
  c().make_directory("SUB");
  for (const Case& row : cases) {
    SCOPED_TRACE(row.guards);
    // Cleared for each row, so that the value left by the row before cannot pass for this one's.
    errno = 0;
    EXPECT_EQ(dos.open(row.path, row.mode), nullptr);
    if (layer() != row.differs) {
      EXPECT_EQ(errno, row.error);
    }
    EXPECT_FALSE(dos.last_error_text().empty());
  }
  // Several rows use modes that create files; a refused open must not leave an empty file or a
  // folder behind.
  EXPECT_EQ(c().names(), (std::vector<std::string>{"DIR", "FILE.TXT", "SUB"})) << "nothing was made";
}

TEST_P(LayerContractTest, CreateNewNeverTakesAHeldName) {
  DosServices& dos = make_dos();
  c().write_file("WORK0000.TMP", "held");
  // Given to c() with the stored spelling and a forward slash; the DOS side asks for it as
  // C:\DIR\TAKEN.TXT.
  c().write_file("DIR/taken.txt", "theirs");
  c().make_directory("WORK0002.TMP");
  struct Case {
    const char* path;
    Mode mode;
    const char* guards;
  };
  const Case cases[] = {
      {"C:\\WORK0000.TMP", Mode::kCreateNewBinary, "the name written alike"},
      {"c:\\work0000.tmp", Mode::kCreateNewText, "a name in other case"},
      {"C:\\DIR\\TAKEN.TXT", Mode::kCreateNewBinary, "a lower-case file under an upper-case name"},
      {"C:\\WORK0002.TMP", Mode::kCreateNewBinary, "a folder holds its name too"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.guards);
    errno = 0;
    EXPECT_EQ(dos.open(row.path, row.mode), nullptr);
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(c().read_file("WORK0000.TMP"), "held");
  EXPECT_EQ(c().read_file("DIR/taken.txt"), "theirs");
  // On a host that tells case apart, an exclusive create of TAKEN.TXT would succeed beside
  // taken.txt. The layer has to look for the name in any case first, and this shows that no second
  // file appeared.
  EXPECT_EQ(c().names("DIR"), std::vector<std::string>{"taken.txt"});
  // A free name is taken, and the two create-new modes differ as the other writing modes do: the
  // text one stores CR LF, the binary one a bare LF.
  std::unique_ptr<File> fresh = dos.open("C:\\WORK0001.TMP", Mode::kCreateNewText);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->write("x\n"));
  EXPECT_TRUE(fresh->close());
  EXPECT_EQ(c().read_file("WORK0001.TMP"), "x\r\n");
  std::unique_ptr<File> binary = dos.open("C:\\DIR\\NEW.BIN", Mode::kCreateNewBinary);
  ASSERT_TRUE(binary);
  EXPECT_TRUE(binary->write("a\n"));
  EXPECT_TRUE(binary->close());
  EXPECT_EQ(c().read_file("DIR/NEW.BIN"), "a\n");
}

// A file found under a name in other case is the file written: its own
// name stays.
TEST_P(LayerContractTest, WritingANameInOtherCaseReplacesThatFile) {
  DosServices& dos = make_dos();
  c().write_file("zuv-ish.log", "older run\r\n");
  c().write_file("DIR/zuv-ish.log", "old");
  ASSERT_TRUE(write_file(dos, "ZUV-ISH.LOG", Mode::kWriteBinary, "this run\r\n"));
  // One log file, not two differing in case: the open must resolve to the stored name before it
  // truncates.
  EXPECT_EQ(c().names(), (std::vector<std::string>{"DIR", "zuv-ish.log"}));
  EXPECT_EQ(c().read_file("zuv-ish.log"), "this run\r\n");
  ASSERT_TRUE(write_file(dos, "c:\\dir\\ZUV-ISH.LOG", Mode::kWriteText, "new\n"));
  EXPECT_EQ(c().names("DIR"), std::vector<std::string>{"zuv-ish.log"});
  EXPECT_EQ(c().read_file("DIR/zuv-ish.log"), "new\r\n");
}

TEST_P(LayerContractTest, NewFilesAndFoldersGetTheNameAsWritten) {
  DosServices& dos = make_dos();
  c().make_directory("work");
  ASSERT_TRUE(write_file(dos, "C:\\WORK\\New File.Txt", Mode::kWriteBinary, "x"));
  EXPECT_EQ(c().names("work"), std::vector<std::string>{"New File.Txt"});
  ASSERT_TRUE(dos.make_directory("WORK\\SUB"));
  // The folder just made as SUB is found under the other case, so this is a refusal and not a
  // second folder.
  EXPECT_FALSE(dos.make_directory("work\\sub"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(c().names("work"), (std::vector<std::string>{"New File.Txt", "SUB"}));
  ASSERT_TRUE(write_file(dos, "C:\\WORK\\sub\\In.Sub", Mode::kWriteText, "in\n"));
  // Folders on the way are matched in any case and keep their stored names, while the new last
  // component is stored exactly as written.
  EXPECT_EQ(c().read_file("work/SUB/In.Sub"), "in\r\n");
}

TEST_P(LayerContractTest, ReadOnlyFilesRefuseEveryWritingModeAndRemoval) {
  DosServices& dos = make_dos();
  c().write_file("ro.txt", "keep");
  c().write_file("OTHER.TXT", "other");
  ASSERT_TRUE(dos.set_attributes("C:\\RO.TXT", kReadOnly));
  // The create-new modes are left out because a held name stops them with EEXIST, whatever its
  // attributes.
  for (Mode mode : {Mode::kWriteText, Mode::kAppendText, Mode::kWriteBinary, Mode::kAppendBinary,
                    Mode::kUpdateBinary}) {
    SCOPED_TRACE(static_cast<int>(mode));
    errno = 0;
    EXPECT_EQ(dos.open("c:\\Ro.Txt", mode), nullptr);
    EXPECT_EQ(errno, EACCES);
  }
  errno = 0;
  EXPECT_FALSE(dos.remove("RO.TXT"));
  EXPECT_EQ(errno, EACCES);
  // The protection covers the target name too: a rename must not put another file in the place of
  // RO.TXT. The listing at the end shows that OTHER.TXT kept its name.
  EXPECT_FALSE(dos.rename("C:\\OTHER.TXT", "C:\\RO.TXT"));
  EXPECT_EQ(c().read_file("ro.txt"), "keep");
  EXPECT_EQ(read_all(dos, "C:\\RO.TXT", Mode::kReadText), "keep");
  // The DOS way out: clear the attribute, then it can go.
  ASSERT_TRUE(dos.set_attributes("RO.TXT", 0));
  EXPECT_TRUE(dos.remove("RO.TXT"));
  EXPECT_FALSE(c().exists("ro.txt"));
  EXPECT_EQ(c().names(), std::vector<std::string>{"OTHER.TXT"});
}

// The i / 251 term breaks the repeat that i * 7 alone has every 256 bytes: index 0 gives 0 and
// index 256 gives 1793, which is 1 as a byte. Data copied from a place 256 bytes off is therefore
// noticed.
std::string counting(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// The copy from an offset, after bytes the target holds already, with the
// source's own reading position left where it was.
TEST_P(LayerContractTest, CopyFileTailCopiesFromTheOffset) {
  // Three whole blocks and 77 bytes, so the copy has to go round several times and finish on a
  // partial block.
  const std::string source = counting(3 * kCopyBlockSize + 77);
  // From the start, from inside the first block, the last byte alone, exactly at the end and 5
  // bytes past it. The last two copy nothing and must still succeed.
  const int64_t offsets[] = {0, 128, static_cast<int64_t>(source.size()) - 1,
                             static_cast<int64_t>(source.size()), static_cast<int64_t>(source.size()) + 5};
  DosServices& dos = make_dos();
  c().write_file("FROM.BIN", source);
  for (int64_t offset : offsets) {
    SCOPED_TRACE(offset);
    std::unique_ptr<File> from = dos.open("from.bin", Mode::kReadBinary);
    std::unique_ptr<File> to = dos.open("TO.BIN", Mode::kWriteBinary);
    ASSERT_TRUE(from && to);
    ASSERT_TRUE(to->write("head"));
    char first[5];
    ASSERT_EQ(from->read(first, 4), 4u);
    ASSERT_TRUE(dos.copy_file_tail(*from, offset, *to));
    // Shows that the target's own position stands after the copied bytes; a copy that went around
    // the file's position would have "tail" overwrite part of them.
    ASSERT_TRUE(to->write("tail"));
    ASSERT_TRUE(to->close());
    // Held to the size because substr throws for a start beyond the end; at the size itself it
    // gives an empty string, as the last two offsets need.
    size_t start = std::min(source.size(), static_cast<size_t>(offset));
    EXPECT_TRUE(c().read_file("TO.BIN") == "head" + source.substr(start) + "tail");
    ASSERT_EQ(from->read(first, 1), 1u);
    // Four bytes were read before the copy, so the next must be the fifth: the copy may not leave
    // the source where it finished reading.
    EXPECT_EQ(first[0], source[4]);
    EXPECT_FALSE(from->read_failed());
  }
}

// The registering forms of create-new and rename refuse what these refuse,
// and register nothing then; what they make or rename is made or renamed
// at once.
TEST_P(LayerContractTest, RegisteringCallsRefuseAsCreateNewAndRename) {
  DosServices& dos = make_dos();
  c().write_file("HELD.TMP", "held");
  c().make_directory("DIR.TMP");
  c().write_file("B.TXT", "b");
  for (const char* held : {"C:\\HELD.TMP", "c:\\held.tmp", "C:\\DIR.TMP"}) {
    SCOPED_TRACE(held);
    errno = 0;
    // The refusal matters doubly here: had the held name been registered, an interrupt would
    // remove a file that the caller never made.
    EXPECT_EQ(dos.create_removed_on_interrupt(held, Mode::kCreateNewBinary), nullptr);
    EXPECT_EQ(errno, EEXIST);
  }
  std::unique_ptr<File> made = dos.create_removed_on_interrupt("C:\\A.TMP", Mode::kCreateNewText);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->write("a\n"));
  EXPECT_TRUE(made->close());
  errno = 0;
  // The target is B.TXT in another case, so the rename is refused and A.TMP keeps its name for the
  // two calls that follow.
  EXPECT_FALSE(dos.rename_undone_on_interrupt("C:\\A.TMP", "C:\\b.txt"));
  EXPECT_EQ(errno, EEXIST);
  // A rename stays within one drive; the refusal has to be EXDEV and leave nothing on D:, which is
  // checked further down.
  EXPECT_FALSE(dos.rename_undone_on_interrupt("C:\\A.TMP", "D:\\A.TXT"));
  EXPECT_EQ(errno, EXDEV);
  EXPECT_TRUE(dos.rename_undone_on_interrupt("C:\\A.TMP", "C:\\A.TXT"));
  dos.keep_renames_on_interrupt();
  // Neither this call nor the one before returns anything to test. The listing that follows shows
  // that they leave the renamed file in place and touch no other.
  dos.forget_on_interrupt("C:\\A.TMP");
  EXPECT_EQ(c().names(), (std::vector<std::string>{"A.TXT", "B.TXT", "DIR.TMP", "HELD.TMP"}));
  EXPECT_EQ(c().read_file("A.TXT"), "a\r\n");
  EXPECT_EQ(c().read_file("HELD.TMP"), "held");
  EXPECT_TRUE(d().names().empty());
  // Only registers the line; the file is not written to unless an interrupt comes.
  EXPECT_TRUE(dos.append_on_interrupt("C:\\A.TXT", "last line\n"));
  // Empty bytes take the registration back, so none is left over from this test.
  EXPECT_TRUE(dos.append_on_interrupt("C:\\A.TXT", "")) << "withdrawn";
}

}  // namespace
}  // namespace dos
