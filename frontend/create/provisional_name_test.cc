/*
 * Checks how a posting's main name is filled, tested for clashes and replaced by a numbered one,
 * using files placed on an in-memory disk. Each case builds its own CreateRun, so files from one
 * case cannot clash in the next. The tables compare both the returned flag and the name rewritten
 * in place; the later tests cover the end of the candidate range and the reports on console and in
 * the work log.
 */
#include "frontend/create/provisional_name.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "frontend/create/create_test_support.h"
#include "frontend/run/stop_run.h"

namespace frontend {
namespace {

using testing::CreateRun;
using testing::sjis;

// Selects the function under test: kArchive lets an existing .LZH clash at the first test,
// kPosting looks at .I* files only.
enum class Check { kArchive, kPosting };

struct ClashCase {
  const char* name;                 // UTF-8, as split from the first named file
  std::vector<const char*> files;   // UTF-8 paths that exist beforehand
  const char* ishdir;
  Check check;
  const char* expected;             // UTF-8
  int flag;
  const char* guards;
};

// LETTER12 shows the full path: its length is 8, five bytes are kept, "01" makes seven and one "_"
// pads to eight. For ABCD漢字 bytes 5 and 6 form one character, so the first candidate keeps four
// bytes and becomes ABCD01__. Byte 5 is then the digit 0, so the second candidate keeps five
// bytes, "ABCD0", and adds "02", giving ABCD002_.
const ClashCase kClashCases[] = {
    {"FOO", {"C:\\WORK\\FOO.ISH"}, "", Check::kArchive, "FOO01", 1, "posting file clashes"},
    {"FOO", {"C:\\WORK\\FOO.I03"}, "", Check::kArchive, "FOO01", 1, "any .I* volume clashes"},
    {"FOO", {"C:\\WORK\\FOO.LZH"}, "", Check::kArchive, "FOO01", 1, "the archive clashes"},
    {"FOO", {"C:\\WORK\\FOO.LZH"}, "", Check::kPosting, "FOO", 0,
     "single archive: its own .LZH is no clash"},
    {"FOO", {"C:\\WORK\\FOO.ISH", "C:\\WORK\\FOO01.ISH"}, "", Check::kArchive, "FOO02", 1,
     "a taken candidate is passed over"},
    {"FOO", {"C:\\WORK\\FOO.ISH", "C:\\WORK\\FOO01.LZH"}, "", Check::kPosting, "FOO02", 1,
     "candidates test the archive too, also in the single-archive check"},
    {"REPORT", {"C:\\WORK\\REPORT.ISH"}, "", Check::kArchive, "REPOR01", 1, "L=6 keeps five bytes"},
    {"ABCDEFG", {"C:\\WORK\\ABCDEFG.ISH"}, "", Check::kArchive, "ABCDE01", 1, "L=7 keeps five bytes"},
    {"AB", {"C:\\WORK\\AB.ISH"}, "", Check::kArchive, "AB01", 1, "a short name keeps all of itself"},
    {"LETTER12", {"C:\\WORK\\LETTER12.ISH"}, "", Check::kArchive, "LETTE01_", 1, "L=8 pads with _"},
    {"MY-FILE", {"C:\\WORK\\MY-FILE_.ISH"}, "", Check::kArchive, "MY-FI01_", 1,
     "the filled name is what clashes"},
    {"MY-FILE", {"C:\\WORK\\MY-FILE.ISH"}, "", Check::kArchive, "MY-FILE_", 0,
     "filled without a clash: the unfilled name's files do not count"},
    {"ABCD漢字", {"C:\\WORK\\ABCD漢字.ISH"}, "", Check::kArchive, "ABCD01__", 1,
     "a cut after byte 5 would split a double-byte character"},
    {"ABCD漢字", {"C:\\WORK\\ABCD漢字.ISH", "C:\\WORK\\ABCD01__.ISH"}, "", Check::kArchive, "ABCD002_", 1,
     "the split test reads the digits the first candidate left"},
    {"漢字", {}, "", Check::kArchive, "漢字____", 0, "double-byte names are filled"},
    {"FOO", {"D:\\POST\\FOO.ISH"}, "D:\\POST", Check::kArchive, "FOO01", 1, "the output directory is searched"},
    {"FOO", {"C:\\WORK\\FOO.ISH"}, "D:\\POST", Check::kArchive, "FOO", 0,
     "files outside the output directory do not count"},
};

TEST(ProvisionalName, Cases) {
  for (const ClashCase& c : kClashCases) {
    SCOPED_TRACE(c.guards);
    CreateRun t;
    t.memory.add_drive('D');
    t.memory.add_directory("D:\\POST");
    for (const char* f : c.files) t.memory.add_file(sjis(f), "x");
    t.run.settings.ishdir = c.ishdir;
    // The names are converted first because lengths and cuts count bytes: a kanji takes two bytes
    // in code page 932 but three in UTF-8.
    std::string name = sjis(c.name);
    int flag = c.check == Check::kArchive ? check_archive_clash(t.run, name) : check_posting_clash(t.run, name);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(name, sjis(c.expected));
  }
}

// The emoji takes four bytes. In "ab😀" it fills bytes 3 to 6, so the cut after byte 4 moves back
// to byte 2, and "ab01" is padded to eight.
TEST(ProvisionalName, NameInHostBytesIsCutBetweenCharacters) {
  // UTF-8 bytes as the host holds them (code page 932 has no emoji): the
  // split test of code page 932 would keep three bytes of the emoji.
  struct Row {
    std::string name;
    std::string expected;
    const char* guards;
  } rows[] = {
      {"ab😀", "ab01____", "filled to 8; a cut after byte 4 would split the emoji"},
      {"ab😀cd", "ab01____", "a cut after byte 5 would split it too"},
      {"abcd😀", "abcd01__", "the emoji after the cut goes whole"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    CreateRun t;
    std::string name = r.name;
    // The clashing file must carry the filled name, so the same "_" padding is added here: "ab😀"
    // has six bytes and gets two.
    t.memory.add_file("C:\\WORK\\" + r.name + (r.name.size() < 8 ? std::string(8 - r.name.size(), '_') : "") + ".ISH", "x");
    EXPECT_EQ(check_archive_clash(t.run, name), 1);
    EXPECT_EQ(name, r.expected);
  }
}

// The directory would match the posting pattern and the hidden file the archive pattern, so both
// searches must pass over them.
TEST(ProvisionalName, EntriesThatAreNotOrdinaryFilesDoNotClash) {
  CreateRun t;
  t.memory.add_directory("C:\\WORK\\FOO.ISH");
  t.memory.add_file("C:\\WORK\\FOO.LZH", "x", dos::kHidden);
  std::string name = "FOO";
  EXPECT_EQ(check_archive_clash(t.run, name), 0);
  EXPECT_EQ(name, "FOO");
}

// FOO.ISH forces the first clash, then a first volume blocks each candidate from 01 to `last`. An
// .I01 file is enough, as the posting search matches .I*.
void add_candidates(CreateRun& t, int last) {
  t.memory.add_file("C:\\WORK\\FOO.ISH", "x");
  for (int n = 1; n <= last; ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "C:\\WORK\\FOO%02d.I01", n);
    t.memory.add_file(path, "x");
  }
}

// Together with the next test this pins the upper bound: 99 must still be tried, and nothing after
// it.
TEST(ProvisionalName, LastCandidateIsStillTaken) {
  CreateRun t;
  add_candidates(t, 98);
  std::string name = "FOO";
  EXPECT_EQ(check_archive_clash(t.run, name), 1);
  EXPECT_EQ(name, "FOO99");
}

TEST(ProvisionalName, AllCandidatesTakenStops) {
  CreateRun t;
  add_candidates(t, 99);
  std::string name = "FOO";
  EXPECT_THROW(check_archive_clash(t.run, name), StopRun);
  std::string expected = sjis("■25■ 仮ファイル名を作成できませんでした.\n");
  EXPECT_EQ(t.memory.console_error_text(), "\a\a" + expected);
  // The stop has closed the log, so its text is read back from the file on the in-memory disk.
  EXPECT_FALSE(t.run.work_log);
  EXPECT_EQ(t.log(), test_support::crlf(expected));
}

TEST(ReportProvisionalName, NamesTheDirectoryOrStaysSilent) {
  struct Row {
    int flag;
    const char* directory;
    const char* console;
  } rows[] = {
      {0, "C:\\WORK\\", ""},
      {1, "C:\\WORK\\", "\a\a■22■ C:\\WORK\\ に同じ主ファイル名があるため仮ファイル名 FOO01 を作成しました.\n"},
      {1, "D:\\POST", "\a\a■22■ D:\\POST に同じ主ファイル名があるため仮ファイル名 FOO01 を作成しました.\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.directory);
    CreateRun t;
    report_provisional_name(t.run, r.flag, "FOO01", r.directory);
    EXPECT_EQ(t.memory.console_error_text(), sjis(r.console));
    // Drops the two BEL characters, which go to the console but not into the log.
    std::string log_copy = r.flag ? std::string(sjis(r.console)).substr(2) : "";
    EXPECT_EQ(t.log(), test_support::crlf(log_copy));
    // A provisional name is a notice, not an error: were the run marked, its end would offer the
    // log in place of the posting.
    EXPECT_FALSE(t.run.error_seen);
  }
}

}  // namespace
}  // namespace frontend
