/*
 * Runs convert_to_posting on an in-memory DOS drive and compares the posting files, log, console
 * text and error mark it leaves. Most tests go through Converter, which stores a work file, opens
 * it, moves its position off the start and makes the call; expected texts are built with "\n" and
 * turned into Shift-JIS and CRLF only for the comparison. Tests with a broken work file call the
 * function directly. The failure tests share one rule: either the whole posting appears under its
 * final names or nothing of it stays, neither a finished volume nor a ZUVI temporary file, nor an
 * entry on the interrupt removal list.
 */
#include "frontend/create/convert_to_posting.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "frontend/create/create_test_support.h"
#include "frontend/run/stop_run.h"

namespace frontend {
namespace {

using testing::CreateRun;
using test_support::crlf;
using testing::sjis;

// A relative name, while the fixture stores the file by its full path: opening it relies on
// C:\WORK being the current directory. The log lines repeat the name as it is passed here.
constexpr const char* kWork = "BA000000";

// "L1\n" ... "Ln\n": numbered lines, so a misplaced or lost line shows.
std::string numbered(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "L" + std::to_string(i) + "\n";
  return text;
}

// The archive name A gives the posting names A.ISH, A.I01, A.I02 and so on. Settings a test leaves
// alone keep the fixture's defaults, which the expected texts show: start tag SUB:, end tag /POST
// and a line limit of 300.
struct Converter : CreateRun {
  Converter() { run.archive.archive_name = "A"; }
  int16_t convert(const std::string& work_text, int32_t volume_count) {
    memory.add_file("C:\\WORK\\BA000000", work_text);
    std::unique_ptr<dos::File> work = memory.open(kWork, dos::Mode::kReadText);
    // The start is taken before the read below moves the position. A conversion that did not seek
    // back to it would lose the first line, and every comparison that expects L1 would fail.
    int64_t start = work->tell();
    std::string first;
    work->read_line(first, kLineBufferSize);  // as create_ish has done
    int16_t result = convert_to_posting(run, kWork, *work, start, volume_count);
    work->close();
    return result;
  }
  // A missing file comes back as a marker text, so a comparison fails with a readable difference
  // instead of throwing on an empty optional.
  std::string posting(const char* path) const { return memory.file(path).value_or("<missing>"); }
  std::string converted_line(const char* path) const {
    return crlf(sjis(std::string(kWork) + " から " + path + " にテキスト変換しました.\n"));
  }
};

TEST(ConvertToPosting, OneFileHasHeaderTextAndEndLine) {
  Converter t;
  EXPECT_EQ(t.convert(numbered(1, 5), 1), 1);
  EXPECT_EQ(t.posting("C:\\WORK\\A.ISH"), crlf("SUB:A.ISH\n" + numbered(1, 5) + "/POST\n"));
  EXPECT_EQ(t.log(), t.converted_line("C:\\WORK\\A.ISH")) << "an absolute path without ishdir";
}

TEST(ConvertToPosting, OneFileHasNoLineLimit) {
  Converter t;
  // With several volumes a limit of 3 would put two lines in each; a count of 1 never applies it,
  // so all ten lines stay in A.ISH.
  t.run.settings.maxlines = 3;
  EXPECT_EQ(t.convert(numbered(1, 10), 1), 1);
  EXPECT_EQ(t.posting("C:\\WORK\\A.ISH"), crlf("SUB:A.ISH\n" + numbered(1, 10) + "/POST\n"));
}

struct HeaderCase {
  int16_t mail_mode;
  int16_t internet_mode;
  const char* ext;
  const char* starttag;
  const char* prefix;
  const char* postfix;
  const char* header;
  const char* guards;
};

// The TO: line needs mail_mode, and internet_mode only changes it to TO:INET:. The FROM: line
// appears when either mode is set, so internet_mode alone gives FROM: without TO:. The extension
// setting touches the title only: the file checked is A.ISH in every row.
const HeaderCase kHeaderCases[] = {
    {0, 0, "ON", "SUB:", "", "", "SUB:A.ISH\n", "defaults"},
    {1, 0, "ON", "SUB:", "", "", "TO:\nSUB:A.ISH\nFROM:\n", "mail: TO: before, FROM: after"},
    {1, 1, "ON", "SUB:", "", "", "TO:INET:\nSUB:A.ISH\nFROM:\n", "internet mail: TO:INET:"},
    {0, 1, "ON", "SUB:", "", "", "SUB:A.ISH\nFROM:\n", "internet alone: no mail-to line"},
    {0, 0, "OFF", "SUB:", "", "", "SUB:A\n", "EXT OFF: bare title"},
    {0, 0, "off", "SUB:", "", "", "SUB:A.ISH\n", "only OFF exactly leaves the extension out"},
    {0, 0, "ON", "", "", "", "A.ISH\n", "an empty start tag still leaves a title line"},
    {0, 0, "ON", "SUB:", "【", "】", "SUB:【A.ISH】\n", "prefix and postfix around the name"},
};

TEST(ConvertToPosting, Header) {
  for (const HeaderCase& c : kHeaderCases) {
    SCOPED_TRACE(c.guards);
    Converter t;
    Settings& s = t.run.settings;
    s.mail_mode = c.mail_mode;
    s.internet_mode = c.internet_mode;
    s.ext = c.ext;
    s.starttag = c.starttag;
    // The literals here are UTF-8 while settings hold Shift-JIS, so the brackets are converted
    // before they are stored, and the expected header is converted in the same way.
    s.prefix = sjis(c.prefix);
    s.postfix = sjis(c.postfix);
    t.convert("L1\n", 1);
    EXPECT_EQ(t.posting("C:\\WORK\\A.ISH"), crlf(sjis(c.header) + "L1\n/POST\n"));
  }
}

// The limit of 300 leaves 299 text lines for a volume: 301 lines split into 1 to 299 and 300 to
// 301. The header and end lines come on top and are not counted.
TEST(ConvertToPosting, VolumesOfMaxlinesLessOne) {
  Converter t;
  EXPECT_EQ(t.convert(numbered(1, 301), 2), 2);
  EXPECT_EQ(t.posting("A.I01"), crlf("SUB:A.I01\n" + numbered(1, 299) + "/POST\n"));
  EXPECT_EQ(t.posting("A.I02"), crlf("SUB:A.I02\n" + numbered(300, 301) + "/POST\n"));
  EXPECT_EQ(t.log(), t.converted_line("A.I01") + t.converted_line("A.I02"))
      << "one line per volume, relative names";
}

TEST(ConvertToPosting, VolumesInOutputDirectoryWithBareTitles) {
  Converter t;
  t.memory.add_drive('D');
  t.memory.add_directory("D:\\POST");
  t.run.settings.ishdir = "D:\\POST";
  t.run.settings.ext = "OFF";
  // A limit of 4 means three lines per volume, so seven lines give 3, 3 and 1. With EXT set to OFF
  // the three titles are alike and only the file names tell the volumes apart.
  t.run.settings.maxlines = 4;
  EXPECT_EQ(t.convert(numbered(1, 7), 3), 3);
  EXPECT_EQ(t.posting("D:\\POST\\A.I01"), crlf("SUB:A\n" + numbered(1, 3) + "/POST\n"));
  EXPECT_EQ(t.posting("D:\\POST\\A.I02"), crlf("SUB:A\n" + numbered(4, 6) + "/POST\n"));
  EXPECT_EQ(t.posting("D:\\POST\\A.I03"), crlf("SUB:A\n" + numbered(7, 7) + "/POST\n"));
}

// The split is the same 299 and 2 lines, but each part keeps its own header and end line inside
// A.ISH, and the title carries (part/count) because the file name no longer shows the part.
TEST(ConvertToPosting, NiftermPutsAllVolumesInOneFile) {
  Converter t;
  t.run.settings.myterm = "NIFTERM";
  EXPECT_EQ(t.convert(numbered(1, 301), 2), 2);
  EXPECT_EQ(t.posting("A.ISH"),
            crlf("SUB:A.ISH (1/2)\n" + numbered(1, 299) + "/POST\nSUB:A.ISH (2/2)\n" + numbered(300, 301) + "/POST\n"));
  EXPECT_FALSE(t.memory.exists("A.I01"));
  EXPECT_EQ(t.log(), t.converted_line("A.ISH")) << "one log line for the whole file";
}

// A count of 0 is handled as several volumes, not as one file, hence the (1/0) in the title. The
// result is the count passed in, so 0 comes back here although A.ISH was written.
TEST(ConvertToPosting, NiftermWithExtOffAndVolumeCountZero) {
  Converter t;
  t.run.settings.myterm = "XNIFTERM98";
  t.run.settings.ext = "OFF";
  EXPECT_EQ(t.convert("L1\n", 0), 0);
  EXPECT_EQ(t.posting("A.ISH"), crlf("SUB:A (1/0)\nL1\n/POST\n"));
}

TEST(ConvertToPosting, NiftermMatchesWholeCharactersOnly) {
  struct Row {
    const char* myterm;
    bool nifterm;
  } rows[] = {
      {"NIFTERM", true},
      {"MY NIFTERM 2", true},
      {"nifterm", false},
      {"NIFTER", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.myterm);
    Settings s;
    s.myterm = r.myterm;
    EXPECT_EQ(myterm_is_nifterm(s), r.nifterm);
  }
  // 0x83 'N' is one double-byte character: the N is no start of NIFTERM.
  Settings s;
  // A plain byte search would find NIFTERM here. Read as Shift-JIS, 0x83 is a lead byte that takes
  // the N as its second byte, which leaves only IFTERM. Below, 0x83 0x40 is a complete character
  // and the N after it starts a new one.
  s.myterm = std::string("\x83NIFTERM");
  EXPECT_FALSE(myterm_is_nifterm(s));
  s.myterm = std::string("\x83\x40NIFTERM");
  EXPECT_TRUE(myterm_is_nifterm(s));
}

// A limit of 3 gives two lines per volume, so volume 1 is closed by the line limit and volume 2 by
// the end of the work file. An empty end tag treats the two differently: the first still gets an
// empty line, the second gets nothing.
TEST(ConvertToPosting, EndLineRules) {
  struct Row {
    const char* endtag;
    const char* work;
    const char* volume1;
    const char* volume2;
    const char* guards;
  } rows[] = {
      {"", "L1\nL2\nL3\n", "SUB:A.I01\nL1\nL2\n\n", "SUB:A.I02\nL3\n",
       "empty end tag: empty line at the limit, nothing at the end"},
      {"/POST", "L1\nL2\nL3", "SUB:A.I01\nL1\nL2\n/POST\n", "SUB:A.I02\nL3/POST\n",
       "a last line without line end takes the end line on it"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    Converter t;
    t.run.settings.endtag = r.endtag;
    t.run.settings.maxlines = 3;
    EXPECT_EQ(t.convert(r.work, 2), 2);
    EXPECT_EQ(t.posting("A.I01"), crlf(r.volume1));
    EXPECT_EQ(t.posting("A.I02"), crlf(r.volume2));
  }
}

// The 299 lines fill the first volume exactly. A second one is begun only when there is another
// line for it, so no A.I02 with a bare header appears, while the result is still the count passed
// in.
TEST(ConvertToPosting, OneVolumeOfTextWithCountTwoWritesOneFile) {
  Converter t;
  EXPECT_EQ(t.convert(numbered(1, 299), 2), 2);
  EXPECT_TRUE(t.memory.exists("A.I01"));
  EXPECT_FALSE(t.memory.exists("A.I02"));
}

TEST(ConvertToPosting, LongLineCountsAsPiecesAndIsCopiedWhole) {
  Converter t;
  // Volume 1 takes L1 and the first 1023 bytes of the long line. That piece has no line end, so
  // /POST follows the last x directly. Volume 2 takes the other 477 bytes with their line end,
  // then L3.
  t.run.settings.maxlines = 3;  // two pieces per volume
  std::string long_line(1500, 'x');
  // The 1500-byte line is read as 1023 + 477 bytes: two lines of the split.
  EXPECT_EQ(t.convert("L1\n" + long_line + "\nL3\n", 2), 2);
  EXPECT_EQ(t.posting("A.I01"), crlf("SUB:A.I01\nL1\n" + long_line.substr(0, 1023) + "/POST\n"));
  EXPECT_EQ(t.posting("A.I02"), crlf("SUB:A.I02\n" + long_line.substr(1023) + "\nL3\n/POST\n"));
}

TEST(ConvertToPosting, HundredthVolumeIsIa0) {
  Converter t;
  // A limit of 2 leaves one text line per volume, so volume n holds line Ln and a wrong name shows
  // at once. After I99 the numbering goes on with ia0, keeping the extension at three characters.
  t.run.settings.maxlines = 2;
  EXPECT_EQ(t.convert(numbered(1, 100), 100), 100);
  EXPECT_EQ(t.posting("A.I99"), crlf("SUB:A.I99\nL99\n/POST\n"));
  EXPECT_EQ(t.posting("A.ia0"), crlf("SUB:A.ia0\nL100\n/POST\n"));
}

// The files of the drive whose names begin with `prefix`.
std::vector<std::string> files_from(const dos::MemoryDos& memory, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& entry : memory.listing()) {
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix without a scan of the whole entry.
    if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
  }
  return found;
}

// With one line per volume the 252 lines need 252 volumes, and the names end at 250. A passed
// count of 252 is refused at once and reported as 252. A passed count of 2 gets by that check, so
// the limit is met while writing volume 251, and the 250 volumes before it have to go as well.
TEST(ConvertToPosting, MoreVolumesThanNamesLeaveNoPosting) {
  struct Row {
    int16_t volume_count;
    int reported;
    const char* guards;
  } rows[] = {
      {252, 252, "refused before anything is written"},
      {2, 251, "a count below the real length: found at volume 251, and all of it goes"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    Converter t;
    t.run.settings.maxlines = 2;
    EXPECT_EQ(t.convert(numbered(1, 252), r.volume_count), 0);
    EXPECT_TRUE(t.run.error_seen);
    std::string text = sjis("A の巻の数 " + std::to_string(r.reported) +
                            " が 250 を超えるため投稿ファイルを作りませんでした"
                            "(MAXLINES を大きくして下さい).\n");
    EXPECT_EQ(t.memory.console_error_text(), "\a\a" + text);
    EXPECT_EQ(t.log(), crlf(text)) << "no volume is logged as converted";
    EXPECT_EQ(files_from(t.memory, "C:\\WORK\\A."), std::vector<std::string>{});
    EXPECT_EQ(files_from(t.memory, "C:\\WORK\\ZUVI"), std::vector<std::string>{});
    EXPECT_TRUE(t.memory.interrupt_removals().empty());
  }
}

// All parts share one file name here, so the limit of 250 names does not apply. Only the returned
// count is held to 16 bits: 40000 comes back as 32767, while the titles run on to (40000/40000).
TEST(ConvertToPosting, NiftermTitlesCarryCountsBeyond16Bits) {
  Converter t;
  t.run.settings.myterm = "NIFTERM";
  t.run.settings.maxlines = 2;
  EXPECT_EQ(t.convert(numbered(1, 40000), 40000), INT16_MAX) << "the count of files is held";
  std::string posting = t.posting("A.ISH");
  EXPECT_NE(posting.find("SUB:A.ISH (40000/40000)\r\nL40000\r\n/POST\r\n"), std::string::npos);
  EXPECT_EQ(posting.find("(40001/"), std::string::npos);
}

// A volume holds maxlines - 1 lines, which is 0 or less for these values, so no volume could ever
// take a line. The count of 2 matters, because a single file ignores the limit.
TEST(ConvertToPosting, LineLimitOfOneOrBelowWritesNothing) {
  for (int16_t maxlines : {int16_t{1}, int16_t{0}, int16_t{-5}}) {
    SCOPED_TRACE(maxlines);
    Converter t;
    t.run.settings.maxlines = maxlines;
    EXPECT_EQ(t.convert(numbered(1, 5), 2), 0);
    EXPECT_FALSE(t.memory.exists("A.I01"));
    EXPECT_TRUE(t.run.error_seen);
    std::string text = sjis("ISHファイル制限行数 " + std::to_string(maxlines) +
                            " では巻に分けられないため投稿ファイルを作成しませんでした.\n");
    EXPECT_EQ(t.memory.console_error_text(), "\a\a" + text);
  }
}

// Ten bytes cannot hold even the title line, as SUB:A.I01 with CR and LF takes 11. The report
// names the final file, not the temporary one that failed. In the last row volume 1 is already
// complete when volume 2 fails, and it must not get its final name.
TEST(ConvertToPosting, WriteErrorLeavesNoPartOfThePosting) {
  struct Row {
    int16_t volume_count;
    const char* failing;  // the temporary file that meets the full disk
    const char* reported;
    std::vector<const char*> finals;
  } rows[] = {
      {1, "C:\\WORK\\ZUVI0000.TMP", "C:\\WORK\\A.ISH", {"C:\\WORK\\A.ISH"}},
      {2, "C:\\WORK\\ZUVI0000.TMP", "A.I01", {"C:\\WORK\\A.I01", "C:\\WORK\\A.I02"}},
      {2, "C:\\WORK\\ZUVI0001.TMP", "A.I02", {"C:\\WORK\\A.I01", "C:\\WORK\\A.I02"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.failing);
    Converter t;
    t.run.settings.maxlines = 3;
    t.memory.limit_size_when_made(r.failing, 10);
    EXPECT_EQ(t.convert(numbered(1, 3), r.volume_count), 0);
    EXPECT_TRUE(t.run.error_seen);
    std::string text = sjis(std::string("投稿ファイル ") + r.reported +
                            " の書き込みに失敗したため投稿ファイルを作りませんでした.\n");
    EXPECT_EQ(t.memory.console_error_text(), "\a\a" + text);
    EXPECT_EQ(t.log(), crlf(text)) << "nothing logged as converted";
    for (const char* path : r.finals) EXPECT_FALSE(t.memory.exists(path)) << path;
    EXPECT_EQ(files_from(t.memory, "C:\\WORK\\ZUVI"), std::vector<std::string>{});
    EXPECT_TRUE(t.memory.interrupt_removals().empty());
  }
}

TEST(ConvertToPosting, VolumesAreWrittenUnderTemporaryNamesRegisteredForInterrupts) {
  Converter t;
  t.run.settings.maxlines = 3;
  // The first temporary name is occupied beforehand, so the conversion has to pick others, and its
  // cleanup must remove only files it made itself.
  t.memory.add_file("C:\\WORK\\ZUVI0000.TMP", "another run's");
  std::vector<std::string> seen_during;
  // The second volume's file cannot be made: the run stops, and what an
  // interrupt would have removed shows the unfinished files.
  t.memory.add_file("C:\\WORK\\A.I02", "the user's", dos::kReadOnly);
  // Both volumes are written in full; what fails is giving the second its final name, as a
  // read-only A.I02 holds it. The result is 0 with the run marked, and A.I01 must be gone again.
  EXPECT_EQ(t.convert(numbered(1, 3), 2), 0);
  EXPECT_EQ(t.memory.file("C:\\WORK\\ZUVI0000.TMP"), "another run's") << "a held name is never taken";
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.I01")) << "a posting without its last volume is no posting";
  EXPECT_EQ(t.memory.file("C:\\WORK\\A.I02"), "the user's");
  EXPECT_EQ(files_from(t.memory, "C:\\WORK\\ZUVI"), std::vector<std::string>{"C:\\WORK\\ZUVI0000.TMP"});
  EXPECT_TRUE(t.memory.interrupt_removals().empty());
  EXPECT_TRUE(t.run.error_seen);
}

// The output directory lies on a drive that does not exist. The tag tells the two paths apart: (1)
// for the single file, (2) for volumes. The path shown is the final name, although writing goes to
// a temporary one.
TEST(ConvertToPosting, OpenFailuresStopWithTheirTags) {
  struct Row {
    int16_t volume_count;
    const char* path;
    const char* tag;
  } rows[] = {
      {1, "Q:\\NONE\\A.ISH", "WriteOpen(1) outfile"},
      {2, "Q:\\NONE\\A.I01", "WriteOpen(2) outfile"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tag);
    Converter t;
    t.run.settings.ishdir = "Q:\\NONE";
    t.run.settings.maxlines = 3;
    EXPECT_THROW(t.convert(numbered(1, 3), r.volume_count), StopRun);
    std::string text = sjis(std::string("■01■ ") + r.path + " をオープンできませんでした.(" + r.tag + ")\n");
    EXPECT_EQ(t.memory.console_error_text(), "\a\a" + text);
    EXPECT_EQ(t.log(), crlf(text));
  }
}

// A work file that cannot be read again: every read fails with EIO, and
// the seek back to the start may fail too.
class UnreadableWorkFile : public dos::File {
 public:
  explicit UnreadableWorkFile(bool seek_works) : seek_works_(seek_works) {}
  bool read_line(std::string&, size_t) override { return fail(); }
  // fail() always returns false, so this gives -1 and read() below gives 0. The calls are there to
  // set errno on the way.
  int read_char() override { return fail() ? 0 : -1; }
  size_t read(char*, size_t) override { return fail() ? 1 : 0; }
  bool read_failed() const override {
    // Set again on each query, so that the report's error text is that of EIO even if another call
    // changed errno after the failing read.
    errno = EIO;
    return true;
  }
  bool write(std::string_view) override { return fail(); }
  int64_t tell() override { return 0; }
  // When the seek works, the short circuit leaves errno alone; the error then has to come from the
  // first read.
  bool seek(int64_t) override { return seek_works_ || fail(); }
  bool flush_to_disk() override { return fail(); }
  bool close() override { return true; }

 private:
  static bool fail() {
    errno = EIO;
    return false;
  }
  bool seek_works_;
};

TEST(ConvertToPosting, UnreadableWorkFileStopsWithReport17) {
  struct Row {
    int16_t volume_count;
    bool seek_works;
    const char* guards;
  } rows[] = {
      {2, true, "several volumes: the first line cannot be read again"},
      {0, true, "a count of 0 takes the several-volume path"},
      {1, false, "the work file cannot be set back to its start"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    Converter t;
    UnreadableWorkFile work(r.seek_works);
    EXPECT_THROW(convert_to_posting(t.run, kWork, work, 0, r.volume_count), StopRun);
    std::string error = std::strerror(EIO);
    EXPECT_EQ(t.memory.console_error_text(), "\a" + sjis("■17■ ISH テンポラリ読み込み時エラー２: ") + error + "\n");
    EXPECT_EQ(t.log(), crlf(sjis("■17■ ISH テンポラリ読み込み時エラー２: (") + error + ")\n"))
        << "the log copy has its own words";
    EXPECT_FALSE(t.run.work_log) << "the run stops";
    for (const char* path : {"A.I01", "A.ISH", "C:\\WORK\\A.ISH"}) {
      EXPECT_FALSE(t.memory.exists(path)) << path;
    }
  }
}

// A read error part-way through the work file must not leave a posting that
// looks whole: the volume being written goes, and so do the volumes finished
// before it.
TEST(ConvertToPosting, ReadErrorPartWayStopsWithReport17) {
  struct Row {
    int16_t volume_count;
    size_t readable;
    const char* gone;
    const char* guards;
  } rows[] = {
      {1, 20, "C:\\WORK\\A.ISH", "one file"},
      {2, 20, "A.I01", "in the first volume"},
      {2, 1500, "A.I01", "in the second volume: the finished first one goes too"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    Converter t;
    t.run.settings.maxlines = 300;
    // The first 299 lines take 9 x 3 + 90 x 4 + 200 x 5 = 1387 bytes. A limit of 20 bytes
    // therefore falls inside L7 in volume 1, and one of 1500 falls in volume 2, after volume 1 is
    // complete.
    t.memory.add_file("C:\\WORK\\BA000000", numbered(1, 400));
    t.memory.fail_reads_after("C:\\WORK\\BA000000", r.readable);
    std::unique_ptr<dos::File> work = t.memory.open(kWork, dos::Mode::kReadText);
    ASSERT_TRUE(work);
    EXPECT_THROW(convert_to_posting(t.run, kWork, *work, 0, r.volume_count), StopRun);
    std::string error = std::strerror(EIO);
    EXPECT_EQ(t.memory.console_error_text(), "\a" + sjis("■17■ ISH テンポラリ読み込み時エラー２: ") + error + "\n");
    EXPECT_FALSE(t.memory.exists(r.gone)) << r.gone;
    EXPECT_FALSE(t.memory.exists("A.I02"));
    EXPECT_EQ(files_from(t.memory, "C:\\WORK\\ZUVI"), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace frontend
