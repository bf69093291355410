/*
 * Tests the work log from its opening to its closing by final_report, over an in-memory DOS. The
 * first tests go through open_work_log; the table-driven ones open the log file directly and set
 * only the fields they need, so that the console line, the closing line and the start of the
 * editor can be checked apart from the opening block.
 */
#include "frontend/run/work_log.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/run/final_report.h"
#include "frontend/run/report.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"

namespace frontend {
namespace {

using testing::sjis;
using testing::sjis_crlf;
using testing::kWorkLog;
using testing::TestRun;

// The values a run has after the defaults, with two changed so that a
// Japanese phrase and a non-empty short field are echoed too.
void fill_settings(Settings& s) {
  testing::set_default_switches(s);
  s.settings_source = sjis("既定値");
  s.prefix = sjis("【投稿】");
  s.hdrcutary = "ZUV";
}

// Opens the log, records one command and closes it, then compares the whole file.
TEST(WorkLog, WholeLogByteForByte) {
  TestRun t({"C:\\TOOLS\\ZUV-ISH.EXE", "A.TXT", "B.TXT"});
  // None of this older text is in the expected log, so appending instead of replacing would fail
  // the test.
  t.memory.add_file(kWorkLog, "an older log\n");
  fill_settings(t.run.settings);
  open_work_log(t.run);
  log_command(t.run, "LHA a A A.TXT");
  final_report(t.run);
  EXPECT_FALSE(t.run.work_log) << "final_report closes the log";
  std::string expected = sjis_crlf(testing::read_source_file("frontend/run/work_log_test_expected.txt"));
  // A missing expectation file reads as an empty string; stopping here tells that apart from a
  // wrong log.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(t.memory.file(kWorkLog), expected);
  EXPECT_EQ(t.memory.console_error_text(), sjis("作業過程は C:\\WORK\\ZUV-ISH.LOG に出力しました.\n"));
}

TEST(WorkLog, CannotBeCreated) {
  TestRun t({"C:\\TOOLS\\ZUV-ISH.EXE", "A.TXT"});
  // The read-only file makes the open fail, and its content shows below that the failed attempt
  // left it untouched.
  t.memory.add_file(kWorkLog, "kept\r\n", dos::kReadOnly);
  fill_settings(t.run.settings);
  try {
    open_work_log(t.run);
    ADD_FAILURE() << "no stop";
  } catch (const StopRun& stop) {
    EXPECT_EQ(stop.status, 1);
  }
  EXPECT_EQ(t.memory.console_error_text(),
            sjis("\a\a■01■ ZUV-ISH.LOG をオープンできませんでした.(WriteOpen log)\n"));
  EXPECT_EQ(t.memory.file(kWorkLog), "kept\r\n");
  EXPECT_FALSE(t.run.work_log);
}

// One row sets the fields that final_report reads and gives the console line and the closing line
// expected from them.
struct ClosingCase {
  const char* current_dir;
  const char* logdir;
  const char* log_path;
  bool error_seen;
  const char* console;
  const char* closing;
  const char* guards;
};

// A bare log name is joined to current_dir, so "D:\" and "ZUV-ISH.LOG" give "D:\ZUV-ISH.LOG" with
// a single backslash; the last row's log_path is already full and is shown as it stands.
constexpr ClosingCase kClosingCases[] = {
    {"C:\\WORK\\", "", "ZUV-ISH.LOG", 0, "作業過程は C:\\WORK\\ZUV-ISH.LOG に出力しました.\n",
     "C:\\TOOLS\\ZUV-ISH.EXE はエラーを検知せず(たぶん正常に)終了しました.\n",
     "current directory before the log name"},
    {"D:\\", "", "ZUV-ISH.LOG", 0, "作業過程は D:\\ZUV-ISH.LOG に出力しました.\n",
     "C:\\TOOLS\\ZUV-ISH.EXE はエラーを検知せず(たぶん正常に)終了しました.\n",
     "started at a drive root"},
    {"C:\\WORK\\", "D:\\LOG", "D:\\LOG\\ZUV-ISH.LOG", 1, "作業過程は D:\\LOG\\ZUV-ISH.LOG に出力しました.\n",
     "C:\\TOOLS\\ZUV-ISH.EXE 処理中に *** エラー *** を検出しました.\n",
     "log directory set; run with errors"},
};

TEST(FinalReport, ConsoleLineAndClosingLine) {
  for (const ClosingCase& c : kClosingCases) {
    SCOPED_TRACE(c.guards);
    TestRun t;
    t.memory.add_drive('D');
    t.memory.add_directory("D:\\LOG");
    t.run.settings.current_dir = c.current_dir;
    t.run.settings.logdir = c.logdir;
    t.run.settings.log_path = c.log_path;
    t.run.error_seen = c.error_seen;
    // Opened without open_work_log, so the file holds the closing line and nothing before it.
    t.run.work_log = t.memory.open(c.log_path, dos::Mode::kWriteText);
    final_report(t.run);
    EXPECT_EQ(t.memory.console_error_text(), sjis(c.console)) << "the console gets one line only";
    EXPECT_EQ(t.memory.file(c.log_path), sjis_crlf(c.closing));
    EXPECT_TRUE(t.memory.commands().empty()) << "no editor without myeditor";
  }
}

struct EditorCase {
  bool restore_mode;
  bool error_seen;
  int16_t openfiles;
  bool editor_started;
  const char* guards;
};

// In the first row restore_mode alone holds the editor back, as openfiles is 1; in the last,
// error_seen outweighs both restore_mode and openfiles 0.
constexpr EditorCase kEditorCases[] = {
    {1, 0, 1, false, "a clean restoring run starts no editor"},
    {0, 0, 0, false, "openfiles 0: the posting is not opened"},
    {1, 1, 0, true, "after errors the log is offered, whichever path"},
};

TEST(FinalReport, EditorOnlyWhereItBelongs) {
  for (const EditorCase& c : kEditorCases) {
    SCOPED_TRACE(c.guards);
    TestRun t;
    t.memory.add_file("C:\\WINDOWS\\notepad.exe", "");
    t.run.settings.current_dir = "C:\\WORK\\";
    t.run.settings.log_path = "ZUV-ISH.LOG";
    t.run.settings.myeditor = "C:\\WINDOWS\\notepad.exe";
    t.run.settings.openfiles = c.openfiles;
    t.run.restore_mode = c.restore_mode;
    t.run.error_seen = c.error_seen;
    t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
    try {
      final_report(t.run);
    } catch (const StopRun&) {
      // The editor hand-off may stop on its own reports; the log is closed first.
    }
    // The editor is started through a DOS command, so an empty command list means that none was
    // started.
    EXPECT_EQ(!t.memory.commands().empty(), c.editor_started);
    EXPECT_TRUE(t.memory.file(kWorkLog).has_value());
  }
}

}  // namespace
}  // namespace frontend
