// The lock a run holds on its folders, over MemoryDos: what it records, a
// lock of a run that ended without removing it, the lock during the
// editor, and a lock that cannot be removed at the end.
#include "frontend/run/run_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dos/memory/forwarding_dos.h"
#include "frontend/run/run_sequence.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"

namespace frontend {
namespace {

using testing::kWorkLog;
using testing::sjis;
using testing::TestRun;
using testing::with_program;

// The start folder's lock as absolute_folder and kLockFileName put it together: "C:\WORK\" and the
// file name.
constexpr char kLock[] = "C:\\WORK\\ZUV-ISH.LCK";

// Gives the status of a StopRun, or 0 when run_sequence returns normally.
int run_to_end(RunState& run) {
  try {
    run_sequence(run);
  } catch (const StopRun& stop) {
    return stop.status;
  }
  return 0;
}

// LHA.EXE makes the archive, ISH.COM a one-line text into the work file.
void script_tools(dos::MemoryDos& memory) {
  // The archive name is fixed, so these tools suit runs that pack A.TXT into C:\WORK.
  memory.on_program("LHA", [](dos::MemoryDos& m, std::string_view) {
    m.add_file("C:\\WORK\\A.LZH", "-lh5-");
    return 0;
  });
  // The output reaches the work file by redirection, so its name is taken from the command text.
  memory.on_program("ISH", [](dos::MemoryDos& m, std::string_view text) {
    m.add_file("C:\\WORK\\" + testing::redirect_target(text), "[ 1\r\nISH1\r\n");
    return 0;
  });
}

TEST(RunLock, TheLockNamesItsProcessAndHost) {
  TestRun t(with_program({"A.TXT"}));
  // Set before the lock is taken, because make_token reads the process and host once and keeps
  // them in run.lock_token.
  t.memory.set_this_process({4711, "desk"});
  t.memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
  take_run_locks(t.run);
  std::string lock = t.memory.file(kLock).value_or("");
  EXPECT_TRUE(lock.starts_with("ZUV-ISH run ")) << lock;
  // The four random numbers cannot be foretold, so the two ends are compared; the "." here is the
  // one after the fourth number.
  EXPECT_TRUE(lock.ends_with(".\nprocess 4711\nhost desk\n")) << lock;
  release_run_locks(t.run);
  EXPECT_FALSE(t.memory.exists(kLock));
}

TEST(RunLock, ALockOfAnEndedRunOnThisHostIsTakenOverAndLogged) {
  // The rows count on this run being process 100 on host MEMORY, which the test does not set
  // itself. With "process 42x", holder_on_this_host meets the x and names no holder, so the lock
  // is treated like a live run's. Process 100 counts as ended although it runs, because its id is
  // this run's own while the token differs.
  struct Row {
    const char* lock;
    bool ended;       // process 4242 no longer runs
    bool taken_over;  // else the run stops, naming the lock
    const char* guards;
  } rows[] = {
      {"ZUV-ISH run 1.2.3.4.\nprocess 4242\nhost MEMORY\n", true, true, "killed outright on this host"},
      {"ZUV-ISH run 1.2.3.4.\nprocess 4242\nhost MEMORY\n", false, false, "a run that still works"},
      {"ZUV-ISH run 1.2.3.4.\nprocess 4242\nhost OTHER\n", true, false, "another host's run: never told"},
      {"ZUV-ISH run 1.2.3.4.\nprocess 100\nhost MEMORY\n", false, true, "this process's id: that run ended"},
      {"ZUV-ISH run 1.2.3.4.\nprocess 42x\nhost MEMORY\n", true, false, "no process number"},
      {"ZUV-ISH run 1.2.3.4.\n", true, false, "no process and host: as a live run's"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    TestRun t(with_program({"A.TXT"}));
    // With 0 tenths lock_folder tries once and stops, instead of sleeping 100 ms between tries.
    t.run.lock_wait_tenths = 0;
    script_tools(t.memory);
    if (r.ended) t.memory.end_process(4242);
    t.memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
    t.memory.add_file(kLock, r.lock);
    int status = run_to_end(t.run);
    std::string log = t.memory.file(kWorkLog).value_or("");
    // The line names the process read from the lock: 100 in the row with this run's own id, 4242
    // in the others.
    std::string line = sjis(std::string("ロックファイル ") + kLock + " は終了したプロセス " +
                            (std::string(r.lock).find("process 100") != std::string::npos ? "100" : "4242") +
                            " のものなので引き継ぎました.\r\n");
    if (r.taken_over) {
      EXPECT_EQ(status, 0) << t.memory.console_error_text();
      // log_lock_takeovers runs straight after open_work_log, so its line follows the dashes that
      // end the log's opening.
      EXPECT_NE(log.find("----\r\n" + line), std::string::npos) << "first line of the run: " << log;
      EXPECT_TRUE(t.memory.exists("C:\\WORK\\A.ISH"));
      EXPECT_FALSE(t.memory.exists(kLock)) << "released at the end as the run's own";
    } else {
      // The stop comes before open_work_log, so no log exists and the search below runs over an
      // empty text.
      EXPECT_EQ(status, 1);
      EXPECT_EQ(log.find(line), std::string::npos);
      EXPECT_EQ(t.memory.file(kLock), r.lock) << "a lock not taken over stays as it was";
    }
    // take_over renames the old lock before judging it again; process 100 would use ZUVL0100.TMP.
    // That name must be gone whether or not the takeover succeeds.
    for (const std::string& entry : t.memory.listing()) {
      EXPECT_FALSE(entry.starts_with("C:\\WORK\\ZUVL")) << "nothing set aside stays: " << entry;
    }
  }
}

TEST(RunLock, TheLockIsHeldWhileTheEditorRuns) {
  TestRun t(with_program({"A.TXT"}));
  script_tools(t.memory);
  t.memory.add_directory("C:\\BIN");
  t.memory.add_file("C:\\BIN\\VZ.COM", "");
  t.memory.set_environment("MYEDITOR", "C:\\BIN\\VZ.COM");
  t.memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
  // A list rather than a flag: comparing it with one true also shows that the editor ran exactly
  // once.
  std::vector<bool> locked_in_editor;
  t.memory.on_program("VZ", [&locked_in_editor](dos::MemoryDos& m, std::string_view) {
    locked_in_editor.push_back(m.exists(kLock));
    return 0;
  });
  EXPECT_EQ(run_to_end(t.run), 0) << t.memory.console_error_text();
  EXPECT_EQ(locked_in_editor, std::vector<bool>{true});
  EXPECT_FALSE(t.memory.exists(kLock));
}

// The folder's lock cannot be removed (EACCES) at the end of the run.
class StickyLockDos : public dos::ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;
  // Other removals are passed on. The errno matters, because release_run_locks reports a lock that
  // stays but says nothing when the error is ENOENT.
  bool remove(std::string_view p) override {
    if (!std::string_view(p).ends_with("ZUV-ISH.LCK")) return inner_.remove(p);
    errno = EACCES;
    return false;
  }
};

TEST(RunLock, ALockThatCannotBeRemovedIsReportedAndMarksTheRun) {
  struct Row {
    const char* editor;  // MYEDITOR, or "" for none
    const char* guards;
  } rows[] = {
      {"", "no editor"},
      {"C:\\BIN\\VZ.COM", "after the editor"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    // Built by hand instead of with TestRun, because RunState has to work through the wrapper
    // while the test looks at the memory beneath it.
    dos::MemoryDos memory;
    memory.add_directory("C:\\WORK");
    memory.add_directory("C:\\BIN");
    memory.add_file("C:\\BIN\\VZ.COM", "");
    memory.set_current("C:\\WORK");
    memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
    if (*r.editor) memory.set_environment("MYEDITOR", r.editor);
    memory.on_program("VZ", [](dos::MemoryDos&, std::string_view) { return 0; });
    script_tools(memory);
    StickyLockDos sticky(memory);
    RunState run(sticky);
    run.arguments = with_program({"A.TXT"});
    // A lock left behind is a marking report and not a stop, so the status stays 0 while
    // error_seen is set.
    EXPECT_EQ(run_to_end(run), 0);
    EXPECT_TRUE(run.error_seen);
    std::string told = sjis(std::string("ロックファイル ") + kLock + " を削除できませんでした");
    EXPECT_NE(memory.console_error_text().find("\a\a" + told + ": " + std::strerror(EACCES) + "\n"),
              std::string::npos)
        << memory.console_error_text();
    std::string log = memory.file(kWorkLog).value_or("");
    // The locks are released after the log is closed, so report finds no open log and
    // append_to_closed_work_log adds the line. This copy ends after the message, without the
    // system error text the console shows.
    EXPECT_TRUE(log.ends_with(told + "\r\n")) << "appended to the closed log: " << log;
    EXPECT_TRUE(memory.exists(kLock));
  }
}

}  // namespace
}  // namespace frontend
