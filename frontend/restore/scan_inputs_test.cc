/*
 * Checks how scan_inputs turns the files named on a command line into the restore, archive and
 * clash lists of a run, and how settle_restore_lists then sorts those lists and drops repeats. A
 * test fills the simulated DOS of a RestoreHarness with files, sets zuvdir where it matters, runs
 * the scan over a name list whose entry 0 is the program path, and compares the run's lists and
 * flags, the log and the console text. Files, drives and settings have to stand before the scan,
 * and settling comes after it. The texts come from ish_text, and small helpers cut, stretch or
 * damage them line by line. Most checks start from a fresh harness, since the run and its log keep
 * what an earlier scan left there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/format_text.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/restore/restore_test_support.h"
#include "frontend/restore/restore_test_texts.h"
#include "frontend/run/stop_run.h"
#include "testing/test_data.h"

namespace frontend {
namespace {

using testing::dos_header;
using testing::ish_text;
using testing::mac_header;
using testing::RestoreHarness;
using testing::restore_rows;

// Holds "!!!", which the scan looks for while a header is pending, yet is no valid header record.
// After a header text line it therefore marks the file as one that tried to be a text, and without
// such a line it counts for nothing.
const std::string kMark = "!!S\"!!gR!2\"DRo-@S'=o!s$o^2;K!'\"HP0F=\"9!\"!!!!!!!!!!!!!!!!xG(I\r\n";
// Holds none of the needles in scan_needles.h, so it stands for the lines the scan passes over.
const std::string kOther = "an ordinary line of the conference log\r\n";

struct File {
  std::string path;
  std::string contents;
};

// One row of the table: the files on the disk, the names given, and the state expected straight
// after scan_inputs, before any settling. Rows are brace-initialised by position, so a new field
// must be added to all of them in the same place.
struct ScanCase {
  const char* guards;
  std::vector<File> files;
  std::vector<std::string> names;  // [0] is the program path
  // Empty means that restored names are looked for in the current directory, which is C:\WORK in
  // these rows.
  std::string zuvdir;
  std::vector<std::string> restore;  // "NAME:os"
  // Archive names in the order they are found, with repeats: the same FOO.LZH text in two files
  // gives two entries.
  std::vector<std::string> lzh;
  std::vector<std::string> clash;  // "INPUT>RESTORED"
  // Also set when nothing can be restored, as with a header followed by marks only or with a name
  // that clashes, because such a file must not be posted.
  bool restore_mode;
  // True in just the rows whose lzh list has an entry; an archive that clashes does not set it.
  bool has_lzh;
  // Counts the names after the program path, directories included, but not options, response files
  // or the first "--". For "-x", "@R", "--", "-A.TXT", "--", "@R" it is 3.
  int16_t named_file_count;
};

// Joins each pair into one string so that a whole list compares with a single EXPECT_EQ. The '>'
// cannot be mistaken for part of a restored name, since names holding it are refused before they
// reach the clash list.
std::vector<std::string> clash_rows(const RunState& run) {
  std::vector<std::string> rows;
  for (const ClashEntry& e : run.lists.clash_list) rows.push_back(e.input_name + ">" + e.restored_name);
  return rows;
}

// The header text line alone, without records: what follows it in a test decides whether the scan
// sees a text, a failed text or nothing.
const std::string kHeader = dos_header("FOO.LZH") + "\r\n";

// `text` with `extra` after its line `n` (from 0).
std::string with_line_after(const std::string& text, size_t n, const std::string& extra) {
  // Steps over n + 1 line ends, so n = 0 inserts after the first line. The text needs at least
  // that many line ends: a failed find gives npos, and npos + 1 is 0, which would start again at
  // the top.
  size_t at = 0;
  for (size_t i = 0; i <= n; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at) + extra + text.substr(at);
}

// `text` without its line `n`.
std::string without_line(const std::string& text, size_t n) {
  // Steps over only n line ends, so `at` is the start of line n itself; for n = 0 it stays 0 and
  // the result begins after the first '\n'.
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

// `text` with the given copies (from 0) of its header record changed in
// one character, so that their CRC fails. The copies follow the header
// text line.
std::string with_record_damaged(std::string text, std::initializer_list<size_t> copies) {
  // Damage swaps one byte for another and moves nothing, so the line positions hold for the next
  // copy and the order of the copies does not matter.
  for (size_t copy : copies) {
    size_t at = 0;
    for (size_t i = 0; i <= copy; ++i) at = text.find('\n', at) + 1;
    char& c = text[at + 20];
    // Picks a letter that differs from the present one, so the record changes whatever stood
    // there; writing a fixed 'A' would leave a record with an 'A' at this place intact.
    c = c == 'A' ? 'B' : 'A';
  }
  return text;
}

// The last three values of a row are restore_mode, has_lzh and named_file_count. Expected input
// names are upper-cased even where the name was given in lower case, so "mail.txt" is filed as
// "MAIL.TXT:0"; the digit after the colon is 0 for an MS-DOS header and 1 for a Macintosh one. One
// file appears once per text found in it, which is why two texts in A.TXT expect "A.TXT:0" twice
// here but would give one entry after settling.
std::vector<ScanCase> scan_cases() {
  return {
      {"no ISH text: nothing filed, a creating run",
       {{"C:\\WORK\\A.TXT", kOther + kOther}}, {"ZUV-ISH.EXE", "A.TXT"}, "", {}, {}, {}, 0, 0, 1},
      {"one text for MS-DOS naming an archive",
       {{"C:\\WORK\\MAIL.TXT", kOther + ish_text(dos_header("FOO.LZH"))}},
       {"ZUV-ISH.EXE", "mail.txt"}, "D:\\IN", {"MAIL.TXT:0"}, {"FOO.LZH"}, {}, 1, 1, 1},
      {"a Macintosh text that is no archive",
       {{"C:\\WORK\\M.TXT", ish_text(mac_header("pict.sit"))}}, {"ZUV-ISH.EXE", "M.TXT"}, "",
       {"M.TXT:1"}, {}, {}, 1, 0, 1},
      {"lines between the header text line and the records are allowed",
       {{"C:\\WORK\\A.TXT", with_line_after(ish_text(dos_header("FOO.LZH")), 0, kOther + kOther)}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {"A.TXT:0"}, {"FOO.LZH"}, {}, 1, 1, 1},
      {"records without their header text line are a text, as ISH.COM reads them",
       {{"C:\\WORK\\A.TXT", kOther + without_line(ish_text(dos_header("FOO.LZH")), 0)}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {"A.TXT:0"}, {"FOO.LZH"}, {}, 1, 1, 1},
      {"a header whose first record copy is damaged is found by the next copy",
       {{"C:\\WORK\\A.TXT", with_record_damaged(ish_text(dos_header("FOO.LZH")), {0})}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {"A.TXT:0"}, {"FOO.LZH"}, {}, 1, 1, 1},
      {"only the last copy holds",
       {{"C:\\WORK\\A.TXT", with_record_damaged(ish_text(dos_header("FOO.LZH")), {0, 1})}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {"A.TXT:0"}, {"FOO.LZH"}, {}, 1, 1, 1},
      {"a header text line at the end of one file, its records at the start of the next",
       {{"C:\\WORK\\A.TXT", kOther + kHeader},
        {"C:\\WORK\\B.TXT", without_line(ish_text(dos_header("FOO.LZH")), 0)}},
       {"ZUV-ISH.EXE", "A.TXT", "B.TXT"}, "", {"B.TXT:0"}, {"FOO.LZH"}, {}, 1, 1, 2},
      {"the same text in two files is filed under each",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("FOO.LZH"))}, {"C:\\WORK\\B.TXT", ish_text(dos_header("FOO.LZH"))}},
       {"ZUV-ISH.EXE", "A.TXT", "B.TXT"}, "", {"A.TXT:0", "B.TXT:0"}, {"FOO.LZH", "FOO.LZH"}, {}, 1, 1, 2},
      {"mark lines that are no header record make no text, but the file is no file to post",
       {{"C:\\WORK\\A.TXT", kHeader + kMark + kMark + kMark}}, {"ZUV-ISH.EXE", "A.TXT"}, "", {}, {}, {},
       1, 0, 1},
      {"every copy of the record damaged: no text, and the file is not posted",
       {{"C:\\WORK\\A.TXT", with_record_damaged(ish_text(dos_header("FOO.LZH")), {0, 1, 2})}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {}, {}, {}, 1, 0, 1},
      {"marks without a header are ordinary lines",
       {{"C:\\WORK\\A.TXT", kMark + kMark + kMark}}, {"ZUV-ISH.EXE", "A.TXT"}, "", {}, {}, {}, 0, 0, 1},
      {"a header text line with neither system named is an ordinary line",
       {{"C:\\WORK\\A.TXT", "<<< FOO.LZH for OS/2 ( use jis7 ish ) [ 1 lines ] >>>\r\n" + kMark}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {}, {}, {}, 0, 0, 1},
      {"two texts in one file: two entries before settling",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("X.LZH")) + ish_text(dos_header("Y.LZH"))}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {"A.TXT:0", "A.TXT:0"}, {"X.LZH", "Y.LZH"}, {}, 1, 1, 1},
      {"the name is the record's 8.3 name, which ISH.COM writes: A.LZH.TXT is A.TXT, PHOTO.LZHX the archive PHOTO.LZH",
       {{"C:\\WORK\\LOG.TXT", ish_text(dos_header("A.LZH.TXT")) + ish_text(dos_header("PHOTO.LZHX"))}},
       {"ZUV-ISH.EXE", "LOG.TXT"}, "", {"LOG.TXT:0", "LOG.TXT:0"}, {"PHOTO.LZH"}, {}, 1, 1, 1},
      {"only an archive's own extension is an archive",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("LZH.TXT")) + ish_text(dos_header("PHOTO.LZX"))}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {"A.TXT:0", "A.TXT:0"}, {}, {}, 1, 0, 1},
      {"a restore directory holding .LZH makes no text an archive",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("MEMO.TXT")) + ish_text(dos_header("B.LZH"))}},
       {"ZUV-ISH.EXE", "A.TXT"}, "C:\\X.LZH", {"A.TXT:0", "A.TXT:0"}, {"B.LZH"}, {}, 1, 1, 1},
      {"the search is case-sensitive: .lzh is no archive",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("memo.txt"))}}, {"ZUV-ISH.EXE", "A.TXT"},
       "C:\\x.lzh", {"A.TXT:0"}, {}, {}, 1, 0, 1},
      {"an existing file in the current directory clashes when zuvdir is empty",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("FOO.LZH"))}, {"C:\\WORK\\FOO.LZH", "old"}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {}, {}, {"A.TXT>FOO.LZH"}, 1, 0, 1},
      {"with zuvdir set only that directory is looked in",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("FOO.LZH"))}, {"C:\\WORK\\FOO.LZH", "old"}},
       {"ZUV-ISH.EXE", "A.TXT"}, "D:\\IN", {"A.TXT:0"}, {"FOO.LZH"}, {}, 1, 1, 1},
      {"an existing file in zuvdir clashes",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("FOO.LZH"))}, {"D:\\IN\\FOO.LZH", "old"}},
       {"ZUV-ISH.EXE", "A.TXT"}, "D:\\IN", {}, {}, {"A.TXT>FOO.LZH"}, 1, 0, 1},
      {"a clashing and a new text in one file",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("OLD.TXT")) + ish_text(dos_header("NEW.TXT"))},
        {"C:\\WORK\\OLD.TXT", "old"}},
       {"ZUV-ISH.EXE", "A.TXT"}, "", {"A.TXT:0"}, {}, {"A.TXT>OLD.TXT"}, 1, 0, 1},
      {"before -- options and response files are passed over; after it every entry is a name",
       {{"C:\\WORK\\-A.TXT", ish_text(dos_header("A.LZH"))},
        {"C:\\WORK\\--", ish_text(dos_header("B.LZH"))},
        {"C:\\WORK\\@R", ish_text(dos_header("C.LZH"))}},
       {"ZUV-ISH.EXE", "-x", "@R", "--", "-A.TXT", "--", "@R"}, "", {"-A.TXT:0", "--:0", "@R:0"},
       {"A.LZH", "B.LZH", "C.LZH"}, {}, 1, 1, 3},
      {"entry 0, the program path, is never scanned",
       {{"C:\\WORK\\ZUV-ISH.EXE", ish_text(dos_header("P.LZH"))}}, {"ZUV-ISH.EXE"}, "", {}, {}, {},
       0, 0, 0},
      {"a directory is counted but not read",
       {{"C:\\WORK\\A.TXT", kOther}}, {"ZUV-ISH.EXE", "A.TXT", "C:\\WORK"}, "", {}, {}, {}, 0, 0, 2},
      {"a jis8 text: its records begin with '#'",
       {{"C:\\WORK\\A.TXT", ish_text(dos_header("J8.LZH"), ish::jis8_packing())}}, {"ZUV-ISH.EXE", "A.TXT"},
       "", {"A.TXT:0"}, {"J8.LZH"}, {}, 1, 1, 1},
  };
}

// Each row gets its own harness, so no list, flag or file of one row reaches the next. EXPECT
// rather than ASSERT lets the remaining checks and rows run after a mismatch, and the trace names
// the row that failed.
TEST(ScanInputs, Cases) {
  for (const ScanCase& c : scan_cases()) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    // The drive is made before the directory on it. Both exist in every row, so rows with zuvdir
    // "D:\IN" differ from the others only in the setting and in the files they add.
    h.dos.add_drive('D');
    h.dos.add_directory("D:\\IN");
    for (const File& f : c.files) h.dos.add_file(f.path, f.contents);
    h.run.settings.zuvdir = c.zuvdir;
    scan_inputs(h.run, c.names);
    EXPECT_EQ(restore_rows(h.run), c.restore);
    EXPECT_EQ(h.run.lists.lzh_list, c.lzh);
    EXPECT_EQ(clash_rows(h.run), c.clash);
    EXPECT_EQ(h.run.restore_mode, c.restore_mode);
    EXPECT_EQ(h.run.has_lzh, c.has_lzh);
    EXPECT_EQ(h.run.named_file_count, c.named_file_count);
  }
}

// Only a file of the restored name is a clash. The same setup with a file FOO.LZH in the table
// above moves the text to the clash list; here, with a directory, the text is filed for restoring
// as usual.
TEST(ScanInputs, ADirectoryOfTheRestoredNameIsNoClash) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\A.TXT", ish_text(dos_header("FOO.LZH")));
  h.dos.add_directory("C:\\WORK\\FOO.LZH");
  scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT"});
  EXPECT_TRUE(h.run.lists.clash_list.empty());
  ASSERT_EQ(h.run.lists.restore_list.size(), 1u);
}

// `shown` is separate from `name` because the log gives the name as the record holds it. The two
// differ only in the first row, where "..\X.LZH" comes back as ".LZH".
struct RefusedCase {
  const char* name;   // given to the encoder
  const char* shown;  // the record's 8.3 field, as the log shows it
  const char* guards;
};

// A refused name restores nothing, and the file that holds the text is no
// file to post either: the refusal is logged, the file reported.
TEST(ScanInputs, UnsafeRestoredNamesAreDroppedAndLogged) {
  // In the row with 0x81, that byte is a lead byte in code page 932. A check that steps over two
  // bytes after a lead byte would skip the '>' behind it, so the row makes sure that the sign is
  // still seen.
  const RefusedCase cases[] = {
      {"..\\X.LZH", ".LZH", "a way out of the restore directory: no base name"},
      {"C:\\X.LZH", "C:\\X.LZH", "a drive and a root path"},
      {"A>B.LZH", "A>B.LZH", "a redirection in the command text"},
      {"DIR/X.LZH", "DIR/X.LZH", "a slash"},
      {"*.LZH", "*.LZH", "a wildcard"},
      {"\x81>X.LZH", "\x81>X.LZH", "a redirection sign hidden behind a lead byte"},
      {"CON.LZH", "CON.LZH", "a device name"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    h.dos.add_file("C:\\WORK\\MAIL.TXT", ish_text(dos_header(c.name)));
    scan_inputs(h.run, {"ZUV-ISH.EXE", "mail.txt"});
    // A refused name still puts the run in restore mode and sets error_seen, while all three lists
    // stay empty: the text is neither restored nor treated as a clash.
    EXPECT_TRUE(h.run.restore_mode);
    EXPECT_TRUE(h.run.error_seen);
    EXPECT_TRUE(h.run.lists.restore_list.empty());
    EXPECT_TRUE(h.run.lists.lzh_list.empty());
    EXPECT_TRUE(h.run.lists.clash_list.empty());
    // The refusal naming the input file as it was named and the name, then
    // the report of the file.
    const std::string report = common::format_text(want::kNoRestorableText, {"mail.txt", c.shown});
    // The log holds two lines, first the refusal and then the report of the file. Both use
    // "mail.txt" as it was typed, not the upper-cased form that the lists hold.
    std::string log = h.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    EXPECT_TRUE(log.find("mail.txt ") == 0 && log.find(c.shown) != std::string::npos) << log;
    EXPECT_TRUE(log.ends_with(report)) << log;
    // The console gets the report alone, after two bell characters; the refusal line goes to the
    // log only.
    EXPECT_EQ(h.dos.console_error_text(), "\a\a" + report);
  }
}

// A file whose texts' headers stand there but none of whose texts can be
// restored is reported with each of them; a file that gave a text is
// restored, and ISH.COM tells of its other texts.
TEST(ScanInputs, AFileWithHeadersButNoRestorableTextIsReportedWithItsTexts) {
  RestoreHarness h;
  // Three headers fail in three ways: FOO.LZH is followed by marks that are no records, BAR.TXT
  // directly by the next header, and BAZ.LZH by records whose copies are all damaged. The damage
  // is done before the pieces are joined, because with_record_damaged counts lines from the start
  // of the text it is given.
  h.dos.add_file("C:\\WORK\\A.TXT", kOther + kHeader + kMark + kMark + kOther + dos_header("BAR.TXT") + "\r\n" +
                                          with_record_damaged(ish_text(dos_header("BAZ.LZH")), {0, 1, 2}));
  // The first header here has no records either, but the file also gives GOOD.LZH, so nothing is
  // reported for it. C.TXT has no header at all and is passed over in silence.
  h.dos.add_file("C:\\WORK\\B.TXT", kHeader + ish_text(dos_header("GOOD.LZH")));
  h.dos.add_file("C:\\WORK\\C.TXT", kOther);
  scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT", "B.TXT", "C.TXT"});
  EXPECT_EQ(restore_rows(h.run), std::vector<std::string>{"B.TXT:0"});
  EXPECT_TRUE(h.run.restore_mode);
  EXPECT_TRUE(h.run.error_seen);
  std::string expected;
  // The reports come in the order of the headers in the file. Comparing the whole log also proves
  // that B.TXT and C.TXT add no line to it.
  for (const char* name : {"FOO.LZH", "BAR.TXT", "BAZ.LZH"})
    expected += common::format_text(want::kNoRestorableText, {"A.TXT", name});
  EXPECT_EQ(h.log(), expected);
}

// The limit applies to zuvdir, a backslash and the restored name together. The name fills all 8 +
// 3 places, so its 8.3 form keeps the 12 bytes that the sums below count on.
TEST(ScanInputs, APathLongerThan255BytesIsRefused) {
  RestoreHarness h;
  const std::string name = "NNNNNNNN.LZH";
  h.dos.add_file("C:\\WORK\\A.TXT", ish_text(dos_header(name)));
  h.run.settings.zuvdir = "C:\\" + std::string(241, 'D');  // 3 + 241 + 1 + 12 = 257
  scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT"});
  EXPECT_TRUE(h.run.lists.restore_list.empty());
  EXPECT_NE(h.log().find(name), std::string::npos);

  // A second harness is needed because the first log already holds the refusal. Only the length of
  // zuvdir differs between the two runs, so restore mode with an empty log shows that 255 bytes
  // are still accepted.
  RestoreHarness fits;
  fits.dos.add_file("C:\\WORK\\A.TXT", ish_text(dos_header(name)));
  fits.run.settings.zuvdir = "C:\\" + std::string(239, 'D');  // 3 + 239 + 1 + 12 = 255
  scan_inputs(fits.run, {"ZUV-ISH.EXE", "A.TXT"});
  EXPECT_TRUE(fits.run.restore_mode);
  EXPECT_EQ(fits.log(), "");
}

// The name given is 200 + 1 + 104 = 305 bytes long. The 255-byte limit is for the restored path
// and must not be applied to the input name.
TEST(ScanInputs, ALongInputNameIsKeptWhole) {
  // Upper-cased whole: cut to 255 bytes it would name another file.
  RestoreHarness h;
  const std::string dir(200, 'd');
  h.dos.add_directory("C:\\WORK\\" + dir);
  h.dos.add_file("C:\\WORK\\" + dir + "\\" + std::string(100, 'm') + ".txt", ish_text(dos_header("FOO.LZH")));
  scan_inputs(h.run, {"ZUV-ISH.EXE", dir + "\\" + std::string(100, 'm') + ".txt"});
  ASSERT_EQ(h.run.lists.restore_list.size(), 1u);
  EXPECT_EQ(h.run.lists.restore_list[0].input_name,
            std::string(200, 'D') + "\\" + std::string(100, 'M') + ".TXT");
}

// The names are taken in order and the first that cannot be opened ends the scan with StopRun. The
// count is 1 at that point: A.TXT was counted, missing.txt was not, and B.TXT was never reached.
TEST(ScanInputs, AnInputThatCannotBeOpenedStops) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\A.TXT", ish_text(dos_header("FOO.LZH")));
  EXPECT_THROW(scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT", "missing.txt", "B.TXT"}), StopRun);
  std::string expected = common::format_text(want::kMsg01, {"missing.txt", "ReadOpen argv"});
  // The same message goes to both places, with two bells before it on the console and none in the
  // log.
  EXPECT_EQ(h.dos.console_error_text(), "\a\a" + expected);
  EXPECT_EQ(h.log(), expected);
  EXPECT_EQ(h.run.named_file_count, 1);
}

// The check has to come before the open, since opening a FIFO that has no writer can block for
// good. The message differs from that of a failed open, which shows which of the two checks
// stopped the run.
TEST(ScanInputs, ADeviceOrFifoIsRefusedBeforeItIsOpened) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\A.TXT", ish_text(dos_header("FOO.LZH")));
  h.dos.add_device("C:\\WORK\\PIPE");
  EXPECT_THROW(scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT", "pipe", "B.TXT"}), StopRun);
  std::string expected = common::format_text(want::kNotAFile, {"pipe"});
  EXPECT_EQ(h.dos.console_error_text(), "\a\a" + expected);
  EXPECT_EQ(h.log(), expected);
  EXPECT_EQ(h.run.named_file_count, 1);
}

// The count only tells one named file from more: past 65,535 names it must
// not come round to 1, where a named .LZH would be posted alone and every
// other name left out.
TEST(ScanInputs, ManyNamesNeverCountAsOne) {
  RestoreHarness h;
  // Directories are counted but not read, so tens of thousands of entries of this one name make
  // the count large without reading any file.
  h.dos.add_directory("C:\\WORK\\SUB");
  h.dos.add_file("C:\\WORK\\A.LZH", "not a text");
  // With A.LZH added the totals are 65,536 and 65,537, which a plain 16-bit counter would show as
  // 0 and 1. Both must come out above 1.
  for (size_t directories : {size_t{65535}, size_t{65536}}) {
    SCOPED_TRACE(directories);
    // The harness is shared by both rounds, so the count of the first must be cleared before the
    // second scan.
    h.run.named_file_count = 0;
    std::vector<std::string> names{"ZUV-ISH.EXE"};
    names.insert(names.end(), directories, "SUB");
    names.push_back("A.LZH");
    scan_inputs(h.run, names);
    EXPECT_GT(h.run.named_file_count, 1);
  }
}

// A read error part-way could hide the texts after it, so the run must not
// choose its path on what was read before.
TEST(ScanInputs, AnInputThatFailsPartWayStops) {
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\A.TXT", "hello\n" + ish_text(dos_header("FOO.LZH")));
  h.dos.fail_reads_after("C:\\WORK\\A.TXT", 3);
  EXPECT_THROW(scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT"}), StopRun);
  std::string expected = common::format_text(want::kMsg01, {"A.TXT", "ReadOpen argv"});
  EXPECT_EQ(h.dos.console_error_text(), "\a\a" + expected);
  EXPECT_FALSE(h.run.restore_mode);
}

// All texts of the log lie in one input file, so settling leaves a single restore entry for it,
// and lzh_list keeps each archive name once. The sizes of the lists therefore do not tell how many
// texts were found.
TEST(ScanInputs, SavedConferenceLogFindsItsThreeTexts) {
  std::optional<std::string> log = test_support::sample_conference_log();
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\CONF-LOG.TXT", *log);
  h.run.settings.zuvdir = "C:\\WORK";
  scan_inputs(h.run, {"ZUV-ISH.EXE", "conf-log.txt"});
  settle_restore_lists(h.run);
  EXPECT_EQ(restore_rows(h.run), (std::vector<std::string>{"CONF-LOG.TXT:0"}));
  EXPECT_EQ(h.run.lists.lzh_list, (std::vector<std::string>{"GPL2.LZH", "PLAYS.LZH"}));
  EXPECT_TRUE(h.run.lists.clash_list.empty());
}

// A row with a name expects one report per round; a row with an empty name expects the scan to
// pass over its line without a word.
struct ArrowCase {
  std::string header;
  std::string name;  // restored, in code page 932; empty: no header
  int16_t os_kind;
  const char* guards;
};

// Lines that look almost like header text lines, each followed by three
// lines that only look like header records: the scan files none of them,
// and reports, in order, exactly the lines that are header text lines in
// one of the readings, in a log of thousands of them. The cheap tests that
// pass over most lines of a log must refuse no line the whole test takes.
TEST(ScanInputs, ArrowLinesAlmostLikeHeaders) {
  // The report gives the name in code page 932, so the row with a UTF-8 header expects other bytes
  // than those standing in its header line.
  const std::string hyou = want::kHyou;
  const ArrowCase cases[] = {
      {"<<< REF.LZH for MS-DOS ( use jis7 ish ) [ 1 lines &#93; &gt;&gt;&gt;", "REF.LZH", 0,
       "the ']' only as a web page's reference"},
      {"<<< TAG.LZH for MS-DOS ( u<b>se</b> jis7 ish ) [ 1 lines ] >>>", "TAG.LZH", 0, "'use' split by tags"},
      {"<<< TAGMAC.SIT for M<i>ac</i> ( use jis7 ish ) [ 1 lines ] >>>", "TAGMAC.SIT", 1, "'Mac' split by tags"},
      {"<<< ESC.LZH for MS-\x1b(BDOS ( use jis7 ish ) [ 1 lines ] >>>", "ESC.LZH", 0,
       "'for MS-DOS' split by an ISO-2022-JP escape"},
      {"<<< ESC2.LZH for MS-DOS ( use jis7 ish ) [ 1 lines ]\x1b(B >>>", "ESC2.LZH", 0,
       "the closing split by an ISO-2022-JP escape"},
      {"[x] <<< FIRST.LZH for MS-DOS ( use jis7 ish ) [ 1 lines ] >>>", "FIRST.LZH", 0,
       "the first ']' is not the closing's"},
      {"]<<< BR.LZH for MS-DOS ( use jis7 ish ) [ 1 lines ] >>>", "BR.LZH", 0, "a ']' at the very start"},
      // Lines under 40 bytes are no ISH lines in any reading and are not read.
      {" lines ] >>> use Mac, as the words go <<< ANY.SIT", "ANY.SIT", 1, "the words before the opening"},
      {"<<< \xE8\xA1\xA8.LZH for MS-DOS ( use jis7 ish ) [ 1 lines ] >>>", hyou + ".LZH", 0, "UTF-8"},
      {"<<< NO.LZH for MS-DOS ( use jis7 ish ) [ 1 lines ] >>", "", 0, "one '>' short"},
      {"<<< NO.LZH for MS-DOS ( use jis7 ish ) [ 1 lines ]>>>", "", 0, "no blank before >>>"},
      {"<<< NO.LZH for MS-DOS ( jis7 ish ) [ 1 lines ] >>>", "", 0, "no 'use'"},
      {"<<< NO.LZH for OS/2 ( use jis7 ish ) [ 1 lines ] >>>", "", 0, "no system"},
      {"<<< NO.LZH for MS-DOS ( \x83use ) [ 1 lines ] >>>", "", 0, "'use' on a second byte"},
      {"<<< NO.LZH for MS-DOS ( use jis7 ish ) [ 1 lines &#93 &gt;&gt;&gt;", "", 0, "a broken reference"},
      {"<<< NO.LZH for MS-DOS ( use jis7 ish ) [ 1 lines \x81] >>>", "", 0, "the ']' a second byte"},
      {"HANDLE <<< thanks, I use it on the Mac [ really ]", "", 0, "an arrow with a few of the words"},
  };
  // Each of the 17 rows adds six lines, so a round has 102 lines and the log 30,600. Nine rows
  // have a name, which makes 9 reports a round and 2,700 in all.
  constexpr int kRounds = 300;
  std::string log;
  std::vector<std::string> expected;  // one round's reports
  for (int round = 0; round < kRounds; ++round) {
    for (const ArrowCase& c : cases) {
      // The three marks make a header that the scan accepts a failed text, which is what brings
      // out a report; after a line that is no header they are ordinary lines.
      log += c.header + "\r\n" + kMark + kMark + kMark;
      // Every round repeats the same lines, so the reports of round 0 serve as the pattern for all
      // of them.
      if (round == 0 && !c.name.empty())
        expected.push_back(common::format_text(want::kNoRestorableText, {"A.TXT", c.name}));
      // Arrows and half headers between them, so that the lines stand all
      // over the blocks the scan reads.
      log += "<<< an arrow\r\n" + c.header.substr(0, c.header.size() / 2) + "\r\n";
    }
  }
  RestoreHarness h;
  h.dos.add_file("C:\\WORK\\A.TXT", log);
  scan_inputs(h.run, {"ZUV-ISH.EXE", "A.TXT"});
  EXPECT_TRUE(h.run.lists.expected_files.empty());
  EXPECT_TRUE(h.run.lists.restore_list.empty());
  std::vector<std::string> found;
  const std::string console = h.dos.console_error_text();
  // Cuts the console text into reports, each running from its two bells to its line end. With `at`
  // = 0 and `end` = 50 it takes 49 bytes from place 2, which drops the bells and keeps the '\n'
  // that the expected strings also have.
  for (size_t at = 0; (at = console.find("\a\a", at)) != std::string::npos;) {
    const size_t end = console.find('\n', at);
    found.push_back(console.substr(at + 2, end + 1 - (at + 2)));
    at = end;
  }
  // The first round is compared before the total, so a failure shows which line was missed or
  // wrongly taken and not just a wrong number. The min keeps the range inside `found` when there
  // are fewer reports than one round should give.
  const std::vector<std::string> first(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(
                                                                   std::min(found.size(), expected.size())));
  ASSERT_EQ(first, expected);
  // Has to be an ASSERT: the loop below takes slices of `found` by round, and they lie inside it
  // only if the total is exact.
  ASSERT_EQ(found.size(), expected.size() * kRounds);
  for (int round = 0; round < kRounds; ++round) {
    // With 9 reports a round, round 2 covers places 18 to 26.
    const auto from = found.begin() + static_cast<std::ptrdiff_t>(round * expected.size());
    ASSERT_EQ(std::vector<std::string>(from, from + static_cast<std::ptrdiff_t>(expected.size())), expected)
        << "round " << round;
  }
}

TEST(SettleRestoreLists, SortsAndKeepsEachNameOnce) {
  RestoreHarness h;
  RestoreLists& lists = h.run.lists;
  // B.TXT is filed first with kind 1 and later with 0, A.TXT the other way round, so the result
  // tells "first entry wins" from "lowest kind wins" or "last entry wins".
  lists.restore_list = {{"B.TXT", 1}, {"A.TXT", 0}, {"B.TXT", 0}, {"A.TXT", 1}, {"\x83\x40.TXT", 0}};
  lists.lzh_list = {"Z.LZH", "A.LZH", "Z.LZH", "M.LZH"};
  // Settling splits the pairs into two lists, each sorted and without repeats, so which input
  // belonged to which restored name is no longer kept there. Three pairs become the inputs A.TXT
  // and B.TXT and the names X.DOC and Y.DOC, with X.DOC listed once although both inputs had it.
  lists.clash_list = {{"B.TXT", "Y.DOC"}, {"A.TXT", "X.DOC"}, {"B.TXT", "X.DOC"}};
  settle_restore_lists(h.run);
  // Byte order: 0x83 sorts after the ASCII letters. The first entry filed
  // of each input keeps its OS kind.
  EXPECT_EQ(restore_rows(h.run), (std::vector<std::string>{"A.TXT:0", "B.TXT:1", "\x83\x40.TXT:0"}));
  EXPECT_EQ(lists.lzh_list, (std::vector<std::string>{"A.LZH", "M.LZH", "Z.LZH"}));
  EXPECT_EQ(lists.clash_input_names, (std::vector<std::string>{"A.TXT", "B.TXT"}));
  EXPECT_EQ(lists.clash_restored_names, (std::vector<std::string>{"X.DOC", "Y.DOC"}));
}

// Settling also has to work for a run in which the scan filed nothing, and it must not add an
// empty name to any list.
TEST(SettleRestoreLists, EmptyListsStayEmpty) {
  RestoreHarness h;
  settle_restore_lists(h.run);
  EXPECT_TRUE(h.run.lists.restore_list.empty());
  EXPECT_TRUE(h.run.lists.clash_input_names.empty());
  EXPECT_TRUE(h.run.lists.clash_restored_names.empty());
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// A later file of a text cut into files holds no header: the one beside it
// does, and the text is filed under the named file for ISH.COM to read
// with the rest of its posting.
TEST(ScanInputs, AFileOfAPostingWithoutAHeaderTakesTheHeaderBesideIt) {
  // The whole text, header and records, goes into BIG.I01, so BIG.I02 and BIG.I03 can be
  // recognised only through that file.
  const std::string first = testing::ish_text(testing::dos_header("BIG.LZH"));
  struct Case {
    const char* guards;
    std::vector<std::string> named;
    std::vector<std::string> restore;
    bool restore_mode;
  };
  // An empty `restore` goes with restore_mode 0: without a header in the file or beside it, the
  // file is an ordinary one. In the third row BIG.I03 leads to the posting already filed under
  // BIG.I01, so it adds no second entry.
  const Case cases[] = {
      {"a later file alone", {"BIG.I03"}, {"BIG.I03:0"}, 1},
      {"any case", {"big.i03"}, {"BIG.I03:0"}, 1},
      {"the first file and a later one: the posting is filed once", {"BIG.I01", "BIG.I03"}, {"BIG.I01:0"}, 1},
      {"a later file of a posting without its first file", {"LOST.I02"}, {}, 0},
      {"no volume name: no files beside it are read", {"BIG.TXT"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    RestoreHarness h;
    // The same files stand on the disk in every case, so only the names given decide the outcome.
    // LOST has a second and a third file but no first, and so no header anywhere.
    h.dos.add_file("C:\\WORK\\BIG.I01", "SUB:BIG.I01\r\n" + first);
    h.dos.add_file("C:\\WORK\\BIG.I02", "SUB:BIG.I02\r\nlines of the text\r\n");
    h.dos.add_file("C:\\WORK\\BIG.I03", "SUB:BIG.I03\r\nmore lines\r\n");
    h.dos.add_file("C:\\WORK\\BIG.TXT", "notes\r\n");
    h.dos.add_file("C:\\WORK\\LOST.I02", "SUB:LOST.I02\r\nlines\r\n");
    h.dos.add_file("C:\\WORK\\LOST.I03", "SUB:LOST.I03\r\nlines\r\n");
    std::vector<std::string> names{"ZUV-ISH.EXE"};
    names.insert(names.end(), c.named.begin(), c.named.end());
    scan_inputs(h.run, names);
    EXPECT_EQ(restore_rows(h.run), c.restore);
    EXPECT_EQ(h.run.restore_mode, c.restore_mode);
    // BIG.LZH is the only archive in these files, so the archive list has one entry when the
    // posting is filed and none otherwise, the same size as the restore list.
    EXPECT_EQ(h.run.lists.lzh_list.size(), c.restore.size());
  }
}

}  // namespace
}  // namespace frontend
