/*
 * Runs create_ish on an in-memory DOS whose programs are scripted, then compares the issued
 * commands, the files left, the log and the console text with exact expectations. A test fills a
 * CreateRun with settings and files, scripts what ISH writes to its redirect target, and only then
 * makes the call, since the script has to be in place when the command runs. Some tests let
 * create_archive choose the archive name and origin first; others set run.archive by hand to reach
 * a single branch. The last two tests check the number reading and the volume division on their
 * own, without a run.
 */
#include <gtest/gtest.h>

#include "frontend/create/create_steps.h"
#include "frontend/create/create_test_support.h"
#include "frontend/create/ish_work_file.h"
#include "frontend/run/stop_run.h"

namespace frontend {
namespace {

using testing::CreateRun;
using test_support::crlf;
using testing::ish_text;
using testing::script_ish_output;
using testing::script_lha_add;
using testing::sjis;

// Gives the log line with a bare "\n"; callers wrap the joined lines in crlf, because the log is
// compared with its DOS line ends.
std::string issued(const std::string& command) { return command + sjis(" を発行しました.\n"); }
std::string deleted(const std::string& path) { return sjis("中間ファイル " + path + " を削除しました.\n"); }

// ZUV-ISH A.TXT B.DOC with the defaults and nothing in the way.
TEST(CreateIsh, CreatingRunOfTwoFiles) {
  // create_archive is called directly, so the test sets named_file_count itself. It is 2 although
  // the argument list has three entries, as the program path in front is not counted.
  CreateRun t;
  t.memory.add_file("C:\\WORK\\A.TXT", "a");
  t.memory.add_file("C:\\WORK\\B.DOC", "b");
  // Occupies the first work file name, so the run has to move on to BA000001, the name expected in
  // the command and the log below.
  t.memory.add_file("C:\\WORK\\BA000000", "left by an earlier run");
  script_lha_add(t.memory);
  std::string text = ish_text(5, 5);
  script_ish_output(t.memory, text);
  t.run.named_file_count = 2;
  ArchiveOrigin origin = create_archive(t.run, {"C:\\TOOLS\\ZUV-ISH.EXE", "A.TXT", "B.DOC"});
  EXPECT_EQ(create_ish(t.run, origin), 1);
  EXPECT_EQ(t.run.posting_count, 1);

  const std::string ish = "ISH A.LZH /n/s7/t50/@ > BA000001";
  EXPECT_EQ(t.memory.commands(), (std::vector<std::string>{"LHA a A A.TXT", "LHA a A B.DOC", ish}));
  // The posting is the ISH text framed by a SUB: line and a /POST line, with CR LF line ends
  // throughout.
  EXPECT_EQ(t.memory.file("C:\\WORK\\A.ISH"), crlf("SUB:A.ISH\n" + text + "/POST\n"));
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\BA000001"));
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.LZH"));
  EXPECT_TRUE(t.memory.exists("C:\\WORK\\BA000000")) << "another file of the template is not touched";
  // Comparing the whole log also fixes the order: the conversion comes before the deletions, and
  // the work file goes before the archive, as in create_ish.
  EXPECT_EQ(t.log(), crlf(issued("LHA a A A.TXT") + issued("LHA a A B.DOC") + issued(ish) +
                          sjis("BA000001 から C:\\WORK\\A.ISH にテキスト変換しました.\n") +
                          deleted("BA000001") + deleted("A.LZH")));
  EXPECT_FALSE(t.run.error_seen);
}

// One scripted ISH text with the settings that decide its split. posting_count is the value
// create_ish returns, which need not equal the number of files.
struct VolumeCase {
  std::string work_text;
  int16_t maxlines;
  const char* multivolium;
  const char* myterm;
  int16_t posting_count;
  std::vector<const char*> files;  // posting files expected in C:\WORK
  const char* guards;
};

// With OFF the count is 1 + lines / (maxlines - 1), so 301 lines at 300 give 1 + 301/299 = 2. The
// first line of both ON rows says 1000 because the second line is read only when the count exceeds
// maxlines. The row promising 3 volumes has text for two files only, yet 3 is returned; the row
// with count 0 still leaves A.I01.
const VolumeCase kVolumeCases[] = {
    {ish_text(300, 300), 300, "OFF", "", 1, {"A.ISH"}, "line count equal to the limit: one volume"},
    {ish_text(301, 301), 300, "OFF", "", 2, {"A.I01", "A.I02"}, "301 lines: two volumes"},
    {ish_text(700, 700), 300, "OFF", "", 3, {"A.I01", "A.I02", "A.I03"}, "700 lines: 299, 299, 102"},
    {"no count here\n" + ish_text(400, 400), 300, "OFF", "", 1, {"A.ISH"},
     "a first line without \"[ \": one volume"},
    {ish_text(301, 301), 300, "OFF", "NIFTERM", 1, {"A.ISH"}, "NIFTERM: one file for all volumes"},
    {"<<< A.LZH 1/3 [ 1000 lines ] >>>\n/ 3 volumes\n" + ish_text(300, 300), 300, "ON", "", 3,
     {"A.I01", "A.I02"}, "ISH.COM's volumes: the count from the second line, not 1 + 1000/299 = 4"},
    {"[ 1000\nno slash\n", 300, "ON", "", 0, {"A.I01"}, "a second line without \"/\" gives volume count 0"},
};

TEST(CreateIsh, VolumeCount) {
  for (const VolumeCase& c : kVolumeCases) {
    SCOPED_TRACE(c.guards);
    CreateRun t;
    t.run.archive.archive_name = "A";
    t.run.settings.maxlines = c.maxlines;
    t.run.settings.multivolium = c.multivolium;
    t.run.settings.myterm = c.myterm;
    t.memory.add_file("C:\\WORK\\A.LZH", "archive");
    script_ish_output(t.memory, c.work_text);
    EXPECT_EQ(create_ish(t.run, ArchiveOrigin::kPacked), c.posting_count);
    std::vector<std::string> postings;
    for (const std::string& entry : t.memory.listing()) {
      // The prefix would match A.LZH too, so the comparison below also proves that the archive was
      // deleted. substr(8) cuts off "C:\WORK\", which is eight characters.
      if (entry.rfind("C:\\WORK\\A.", 0) == 0) postings.push_back(entry.substr(8));
    }
    EXPECT_EQ(postings, std::vector<std::string>(c.files.begin(), c.files.end()));
  }
}

// The option is a setting of its own, which ish_command puts between the encoding and the mark
// lines; turning multivolium ON does not add it. No archive file exists here, so the check against
// the volume limit finds no size and lets the command through.
TEST(CreateIsh, MultivolumeOptionGoesIntoTheCommand) {
  CreateRun t;
  t.run.archive.archive_name = "A";
  t.run.settings.multivolium = "ON";
  t.run.settings.multivolume_option = "/MV300";
  script_ish_output(t.memory, ish_text(3, 3));
  create_ish(t.run, ArchiveOrigin::kPacked);
  EXPECT_EQ(t.memory.commands(), std::vector<std::string>{"ISH A.LZH /n/s7/MV300/t50/@ > BA000000"});
}

TEST(CreateIsh, MissingSecondLineEndsWithoutReport) {
  CreateRun t;
  t.run.archive.archive_name = "A";
  t.run.settings.multivolium = "ON";
  t.memory.add_file("C:\\WORK\\A.LZH", "archive");
  // The count of 1000 exceeds the line limit and forces a read of the second line, which the text
  // does not have; count_volumes then calls stop_run, which prints nothing.
  script_ish_output(t.memory, "[ 1000 lines\n");
  EXPECT_THROW(create_ish(t.run, ArchiveOrigin::kPacked), StopRun);
  EXPECT_EQ(t.memory.console_error_text(), "");
  EXPECT_FALSE(t.run.work_log);
  // The run ends, and its intermediate files go with it.
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\BA000000"));
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.LZH"));
  // Deleting the files is not enough: remove_quietly must also take their names off the list of
  // files to be removed on an interrupt.
  EXPECT_TRUE(t.memory.interrupt_removals().empty());
}

// archive is both the file put in place before the run and the one looked for afterwards;
// archive_kept is true only for the named archive, which belongs to the user.
struct OriginCase {
  ArchiveOrigin origin;
  const char* ishdir;
  const char* command;
  const char* archive;
  bool archive_kept;
};

// The source lies in C:\DL and the output directory is D:\POST, so the path in the command shows
// which of the two archive_to_encode chose.
TEST(CreateIsh, ArchiveByOrigin) {
  const OriginCase cases[] = {
      {ArchiveOrigin::kPacked, "D:\\POST", "ISH D:\\POST\\FOO.LZH /n/s7/t50/@ > BA000000", "D:\\POST\\FOO.LZH", false},
      {ArchiveOrigin::kNamedArchive, "D:\\POST", "ISH C:\\DL\\FOO.LZH /n/s7/t50/@ > BA000000", "C:\\DL\\FOO.LZH", true},
      {ArchiveOrigin::kCopiedArchive, "D:\\POST", "ISH D:\\POST\\FOO.LZH /n/s7/t50/@ > BA000000", "D:\\POST\\FOO.LZH", false},
  };
  for (const OriginCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.origin));
    CreateRun t;
    t.memory.add_drive('D');
    t.memory.add_directory("D:\\POST");
    t.memory.add_file(c.archive, "archive");
    t.run.settings.ishdir = c.ishdir;
    // Both names are FOO, so that the rows differ by drive and directory alone.
    t.run.archive = {"FOO", "C:", "\\DL\\", ".LZH", "FOO", c.origin};
    script_ish_output(t.memory, ish_text(3, 3));
    create_ish(t.run, c.origin);
    EXPECT_EQ(t.memory.commands(), std::vector<std::string>{c.command});
    EXPECT_EQ(t.memory.exists(c.archive), c.archive_kept);
    // The deletion must be logged exactly when the archive is gone; a line for a kept archive
    // would fail here as well.
    EXPECT_EQ(t.log().find(crlf(deleted(c.archive))) != std::string::npos, !c.archive_kept);
    EXPECT_TRUE(t.memory.exists("D:\\POST\\FOO.ISH"));
    EXPECT_FALSE(t.run.error_seen) << "no deletion is attempted that must fail";
    EXPECT_EQ(t.memory.console_error_text(), "");
  }
}

// The posting name is filled to eight characters, MY-A____, while the command must keep MY-A.LZH,
// the only name under which the archive exists on disk.
TEST(CreateIsh, FilledNamedArchiveIsEncodedUnderItsOwnName) {
  CreateRun t;
  t.memory.add_file("C:\\WORK\\MY-A.LZH", "archive");
  script_ish_output(t.memory, ish_text(3, 3));
  t.run.named_file_count = 1;
  ArchiveOrigin origin = create_archive(t.run, {"C:\\TOOLS\\ZUV-ISH.EXE", "MY-A.LZH"});
  ASSERT_EQ(origin, ArchiveOrigin::kNamedArchive);
  create_ish(t.run, origin);
  EXPECT_EQ(t.memory.commands(), std::vector<std::string>{"ISH MY-A.LZH /n/s7/t50/@ > BA000000"});
  EXPECT_TRUE(t.memory.exists("C:\\WORK\\MY-A____.ISH"));
  EXPECT_TRUE(t.memory.exists("C:\\WORK\\MY-A.LZH"));
  EXPECT_FALSE(t.run.error_seen);
}

TEST(CreateIsh, CopiedSingleArchiveIsDeletedAfterEncoding) {
  CreateRun t;
  t.memory.add_file("C:\\WORK\\FOO.ISH", "older posting");
  t.memory.add_file("C:\\WORK\\FOO.lzh", "archive");
  // Stands in for the COPY command: it creates the target under the fixed name FOO01.LZH without
  // reading the command, so the test compares the command text separately.
  t.memory.on_program("COPY", [](dos::MemoryDos& dos, std::string_view) {
    dos.add_file("C:\\WORK\\FOO01.LZH", "archive");
    return 0;
  });
  script_ish_output(t.memory, ish_text(3, 3));
  t.run.named_file_count = 1;
  ArchiveOrigin origin = create_archive(t.run, {"C:\\TOOLS\\ZUV-ISH.EXE", "FOO.lzh"});
  ASSERT_EQ(origin, ArchiveOrigin::kCopiedArchive);
  create_ish(t.run, origin);
  EXPECT_EQ(t.memory.commands(),
            (std::vector<std::string>{"COPY FOO.lzh FOO01.LZH", "ISH FOO01.LZH /n/s7/t50/@ > BA000000"}));
  // Only the copy counts as an intermediate file. The user's FOO.lzh stays, and the posting takes
  // its name from the copy.
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\FOO01.LZH"));
  EXPECT_TRUE(t.memory.exists("C:\\WORK\\FOO.lzh"));
  EXPECT_TRUE(t.memory.exists("C:\\WORK\\FOO01.ISH"));
}

// ISH reports success but writes nothing, so the first read_line fails and stop_with throws
// StopRun. The cleanup then runs in the catch block of create_ish, not on its normal path.
TEST(CreateIsh, EmptyWorkFileStopsWithTheCommand) {
  CreateRun t;
  t.run.archive.archive_name = "A";
  t.memory.add_file("C:\\WORK\\A.LZH", "archive");
  script_ish_output(t.memory, "");
  EXPECT_THROW(create_ish(t.run, ArchiveOrigin::kPacked), StopRun);
  std::string text = sjis("■14■ ISH A.LZH /n/s7/t50/@ > BA000000 ファイル読み込みエラーです. \n");
  EXPECT_EQ(t.memory.console_error_text(), "\a" + text);
  // The exact match also shows that remove_quietly logs no deletions: the report is the last line.
  EXPECT_EQ(t.log(), crlf(issued("ISH A.LZH /n/s7/t50/@ > BA000000") + text));
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\BA000000"));
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.LZH"));
}

// The posting-making failures that no longer leave a posting or an
// intermediate file: the run is marked, nothing under a posting's name.
struct NoPostingCase {
  const char* guards;
  int ish_status;          // ISH.COM's exit status
  bool archive_incomplete; // an "LHA a" failed
  const char* multivolium;
  size_t archive_size;
  const char* report;      // UTF-8, "" for none
  // False where the run is refused before the command is issued, so no command may be recorded.
  bool ish_runs;
};

TEST(CreateIsh, FailuresLeaveNoPostingAndNoIntermediateFile) {
  // The rows fail at different points: after ISH ran, before a work file is made, and before the
  // command is issued. In the last one a volume takes 300 / 63 = 4 blocks of 3600 bytes, 14,400 in
  // all; 1,425,601 bytes rounded up to whole volumes make 100, one above the limit.
  const NoPostingCase cases[] = {
      {"ISH.COM failed: its output may be cut", 2, false, "OFF", 10,
       "ISH A.LZH /n/s7/t50/@ > BA000000 が終了コード 2 で終わったため投稿ファイルを作りませんでした.\n", true},
      {"a member is missing from the archive", 0, true, "OFF", 10,
       "A.LZH にファイルが揃わなかったため投稿ファイルを作りませんでした.\n", false},
      {"ISH.COM's own volumes would pass its limit of 99", 0, false, "ON", 4 * 3600 * 99 + 1,
       "A.LZH は少なくとも 100 巻になり ISH.COM の上限 99 巻を超えるため投稿ファイルを作りませんでした"
       "(MAXLINES を大きくするか MULTIVOLIUM を OFF にして下さい).\n", false},
  };
  for (const NoPostingCase& c : cases) {
    SCOPED_TRACE(c.guards);
    CreateRun t;
    t.run.archive.archive_name = "A";
    t.run.archive.incomplete = c.archive_incomplete;
    t.run.settings.multivolium = c.multivolium;
    t.memory.add_file("C:\\WORK\\A.LZH", std::string(c.archive_size, 'z'));
    int status = c.ish_status;
    // Writes a complete text even when the status is 2, so a posting would appear if create_ish
    // ignored the exit status.
    t.memory.on_program("ISH", [status](dos::MemoryDos& dos, std::string_view command) {
      dos::write_file(dos, testing::redirect_target(command), dos::Mode::kWriteText, ish_text(5, 5));
      return status;
    });
    EXPECT_EQ(create_ish(t.run, ArchiveOrigin::kPacked), 0);
    EXPECT_TRUE(t.run.error_seen);
    EXPECT_EQ(t.memory.console_error_text(), "\a\a" + sjis(c.report));
    EXPECT_EQ(t.memory.commands().size(), c.ish_runs ? 1u : 0u);
    std::vector<std::string> left;
    for (const std::string& entry : t.memory.listing()) {
      // The listing also holds the directory itself and the log file, which rightly remain;
      // anything else is a leftover.
      if (entry.rfind("C:\\WORK\\", 0) == 0 && entry != "C:\\WORK\\" && entry != "C:\\WORK\\ZUV-ISH.LOG") left.push_back(entry);
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "no posting, no BA file, no archive";
    EXPECT_TRUE(t.memory.interrupt_removals().empty());
  }
}

TEST(CreateIsh, IshVolumeLimitIsCheckedOnlyWhereItIsCertain) {
  // 4 blocks of 60 x 60 bytes a volume at 300 lines: 99 volumes hold
  // 1,425,600 bytes, so an archive of that size may still fit.
  CreateRun t;
  t.run.archive.archive_name = "A";
  t.run.settings.multivolium = "ON";
  // One byte less than the refused size in the test above: 1,425,600 / 14,400 is exactly 99, which
  // is not above the limit, so ISH runs.
  t.memory.add_file("C:\\WORK\\A.LZH", std::string(4 * 3600 * 99, 'z'));
  script_ish_output(t.memory, ish_text(5, 5));
  EXPECT_EQ(create_ish(t.run, ArchiveOrigin::kPacked), 1);
  EXPECT_FALSE(t.run.error_seen);
  EXPECT_TRUE(t.memory.exists("C:\\WORK\\A.ISH"));
}

TEST(CreateIsh, LineCountsBeyond16BitsSplitTheText) {
  // MAXLINES=32767 and a text of 88,000 lines: three volumes, not one file.
  CreateRun t;
  t.run.archive.archive_name = "A";
  // A count held at 16 bits would stop at 32767, equal this limit and give one volume. Carried in
  // full, it gives 1 + 88000 / 32766 = 3.
  t.run.settings.maxlines = INT16_MAX;
  t.memory.add_file("C:\\WORK\\A.LZH", "archive");
  script_ish_output(t.memory, ish_text(88000, 88000));
  EXPECT_EQ(create_ish(t.run, ArchiveOrigin::kPacked), 3);
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.ISH"));
  for (const char* name : {"C:\\WORK\\A.I01", "C:\\WORK\\A.I02", "C:\\WORK\\A.I03"}) {
    EXPECT_TRUE(t.memory.exists(name)) << name;
  }
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.I04"));
}

TEST(CreateIsh, MissingInterpreterStopsWithReport13) {
  CreateRun t;
  t.run.archive.archive_name = "A";
  t.memory.remove_interpreter();
  EXPECT_THROW(create_ish(t.run, ArchiveOrigin::kPacked), StopRun);
  std::string head = "\a\a" + sjis("■13■ ISH.COM が見つかりません. (作成時): ");
  // Only the head is compared, since the console report goes on after the colon. The log receives
  // the separate log_text, which ends without that tail.
  EXPECT_EQ(t.memory.console_error_text().substr(0, head.size()), head);
  EXPECT_EQ(t.log(), crlf(sjis("■13■ ISH.COM が見つかりません. (作成時)\n")));
  EXPECT_FALSE(t.run.work_log);
}

TEST(CreateIsh, NoWorkFileNameStopsWithReport12) {
  CreateRun t;
  // Takes the names BA000000 to BA000999, so that create_work_file finds none free and the run
  // stops before any command is issued.
  for (int n = 0; n < 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "C:\\WORK\\BA%06d", n);
    t.memory.add_file(name, "");
  }
  EXPECT_THROW(create_ish(t.run, ArchiveOrigin::kPacked), StopRun);
  EXPECT_TRUE(t.memory.commands().empty());
  std::string text = sjis("■12■ ISH 作業ファイル名を作成できませんでした.\n");
  EXPECT_EQ(t.memory.console_error_text(), "\a\a" + text);
  EXPECT_EQ(t.log(), crlf(text));
}

// A failed deletion marks the run but takes nothing back: the return value stays 1 and the posting
// remains. One file is read-only per row, so the single report expected also shows that the other
// file was deleted.
TEST(CreateIsh, FailedDeletionsMarkTheRun) {
  struct Row {
    bool work_read_only;
    bool archive_read_only;
    const char* report;
  } rows[] = {
      {true, false, "■15■ 中間ファイル BA000000 の削除に失敗しました.\n"},
      {false, true, "■16■ 中間ファイル A.LZH の削除に失敗しました.\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.report);
    CreateRun t;
    t.run.archive.archive_name = "A";
    t.memory.add_file("C:\\WORK\\A.LZH", "archive", r.archive_read_only ? dos::kReadOnly : 0);
    bool read_only = r.work_read_only;
    t.memory.on_program("ISH", [read_only](dos::MemoryDos& dos, std::string_view command) {
      std::string target = testing::redirect_target(command);
      // The redirect target is a bare name, so the directory is put in front. The read-only
      // attribute set here is what makes the later removal fail.
      dos.add_file("C:\\WORK\\" + target, "[ 3\nL2\nL3\n", read_only ? dos::kReadOnly : 0);
      return 0;
    });
    EXPECT_EQ(create_ish(t.run, ArchiveOrigin::kPacked), 1);
    EXPECT_TRUE(t.run.error_seen);
    EXPECT_EQ(t.memory.console_error_text(), "\a\a" + sjis(r.report));
    EXPECT_NE(t.log().find(crlf(sjis(r.report))), std::string::npos);
    EXPECT_TRUE(t.memory.exists("C:\\WORK\\A.ISH")) << "the posting stays";
  }
}

// At a limit of 1 the division by maxlines - 1 would be a division by zero, so count_volumes
// reports and returns nullopt first. Nothing is thrown: create_ish returns 0 and deletes its files
// on the normal path.
TEST(CreateIsh, LineLimitOfOneOrBelowNeverDivides) {
  for (int16_t maxlines : {int16_t{1}, int16_t{0}, int16_t{-5}}) {
    // Both settings must give the same result, because the limit is tested before multivolium is
    // looked at.
    for (const char* multivolium : {"OFF", "ON"}) {
      SCOPED_TRACE(std::to_string(maxlines) + " " + multivolium);
      CreateRun t;
      t.run.archive.archive_name = "A";
      t.run.settings.maxlines = maxlines;
      t.run.settings.multivolium = multivolium;
      t.memory.add_file("C:\\WORK\\A.LZH", "archive");
      script_ish_output(t.memory, ish_text(50, 50));
      EXPECT_EQ(create_ish(t.run, ArchiveOrigin::kPacked), 0);
      EXPECT_TRUE(t.run.error_seen);
      EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.ISH"));
      EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.I01"));
      EXPECT_FALSE(t.memory.exists("C:\\WORK\\BA000000")) << "intermediate files are still cleaned up";
      EXPECT_FALSE(t.memory.exists("C:\\WORK\\A.LZH"));
    }
  }
}

// Blanks after the marker are skipped, a sign is accepted, and reading ends at the first other
// character. The first marker in the line counts, the whole marker must match ("[301" lacks its
// space), and no number gives 0. Values too large are held at INT16_MAX, unlike the count in the
// 88,000-line test, which create_ish reads with count_after.
TEST(NumberAfter, Cases) {
  struct Row {
    const char* line;
    const char* marker;
    int16_t number;
  } rows[] = {
      {"<<< A.LZH [ 301 lines ] >>>", "[ ", 301},
      {"[ \t 12x", "[ ", 12},
      {"[ -7", "[ ", -7},
      {"[ +7", "[ ", 7},
      {"[301", "[ ", 0},
      {"no marker", "[ ", 0},
      {"[ lines", "[ ", 0},
      {"[ 99999", "[ ", INT16_MAX},
      {"a [ 5 [ 6", "[ ", 5},
      {"volume 1/3", "/", 3},
      {"/ 12 volumes", "/", 12},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(number_after(r.line, r.marker), r.number);
  }
}

// The expected values follow 1 + lines / (maxlines - 1) in whole numbers: 1000 / 299 is 3, giving
// 4. The one is added even without a remainder, so 598, exactly 2 x 299, gives 3. A limit of 2
// leaves one line a volume, hence 6 for 5 lines.
TEST(DividedVolumeCount, Cases) {
  struct Row {
    int32_t ish_line_count;
    int16_t maxlines;
    int32_t volume_count;
  } rows[] = {
      {1000, 300, 4},
      {598, 300, 3},
      {301, 300, 2},
      {5, 2, 6},
      {INT16_MAX, 2, 32768},  // carried exactly, never wrapped or held
      {88000, INT16_MAX, 3},  // a text beyond 16-bit counts still splits
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.ish_line_count) + " / " + std::to_string(r.maxlines));
    EXPECT_EQ(divided_volume_count(r.ish_line_count, r.maxlines), r.volume_count);
  }
}

}  // namespace
}  // namespace frontend
