/*
 * Checks which commands the editor hand-off issues, where the editor runs, and what is reported
 * and logged when it cannot be started. The tests call open_in_editor and offer_log_in_editor
 * directly on a fresh EditorRun, whose work log is already written and closed as the hand-off
 * requires. MemoryDos records the command lines in order, drive and directory changes included, so
 * comparing the whole list also shows that nothing extra was started. Failures surface as StopRun,
 * after which console text, log file and command list are examined.
 */
#include <gtest/gtest.h>

#include "frontend/create/create_steps.h"
#include "frontend/create/create_test_support.h"
#include "frontend/run/stop_run.h"

namespace frontend {
namespace {

using testing::CreateRun;
using test_support::crlf;
using testing::sjis;

constexpr const char* kNotepad = "C:\\WINDOWS\\notepad.exe";

// The state final_report leaves: the work log written and closed.
struct EditorRun : CreateRun {
  EditorRun() {
    // This line gives the failure test something to find again: a hand-off that overwrote the log
    // instead of appending to it would lose it.
    run.work_log->write("log\n");
    run.work_log->close();
    run.work_log.reset();
    memory.add_drive('D');
    memory.add_directory("D:\\POST");
    run.settings.myeditor = kNotepad;
    run.settings.openfiles = 1;
    run.archive.archive_name = "FOO";
  }
};

struct EditorCase {
  int16_t posting_count;
  const char* commandlines;
  int16_t openfiles;
  const char* ishdir;
  // The full expected list in order; empty means that no command may be issued.
  std::vector<std::string> commands;
  const char* guards;
};

// Must stay above kEditorCases: both are built at run time, and within one source file that
// happens in order of definition.
const std::string kN = std::string(kNotepad) + " ";

// One-line commands end in a blank because each name is added with one behind it. That form adds
// volume 1 before its loop, so a posting_count of 0 still gives FOO.I01. The way back always names
// the drive, as it is taken from the start directory: with ishdir \POST only "cd \POST" leads out,
// but "C:" and "cd \WORK" lead back.
const EditorCase kEditorCases[] = {
    {1, "OFF", 1, "", {kN + "FOO.ISH"}, "one file, current directory"},
    {1, "ON", 9, "D:\\POST", {kN + "D:\\POST\\FOO.ISH"}, "one file whatever commandlines and openfiles say"},
    {4, "OFF", 2, "D:\\POST", {kN + "D:\\POST\\FOO.I01", kN + "D:\\POST\\FOO.I02"}, "one start per volume up to openfiles"},
    {3, "OFF", 5, "", {kN + "FOO.I01", kN + "FOO.I02", kN + "FOO.I03"}, "no more starts than volumes"},
    {0, "OFF", 5, "", {}, "no volume: nothing opened"},
    {3, "on", 5, "", {kN + "FOO.I01", kN + "FOO.I02", kN + "FOO.I03"}, "only ON exactly selects one line"},
    {4, "ON", 1, "", {kN + "FOO.I01 "}, "one line: openfiles 1 names the first volume only"},
    {0, "ON", 5, "", {kN + "FOO.I01 "}, "one line: the first volume is always named"},
    {3, "ON", 5, "D:\\POST", {"D:", "cd \\POST", kN + "FOO.I01 FOO.I02 FOO.I03 ", "C:", "cd \\WORK"},
     "one line inside the output directory, then back"},
    {2, "ON", 5, "D:", {"D:", "cd \\", kN + "FOO.I01 FOO.I02 ", "C:", "cd \\WORK"}, "a bare drive: its root"},
    {2, "ON", 5, "\\POST", {"cd \\POST", kN + "FOO.I01 FOO.I02 ", "C:", "cd \\WORK"},
     "no drive in ishdir: no drive command"},
    {1, "OFF", 1, "C:\\MY POST", {kN + "\"C:\\MY POST\\FOO.ISH\""}, "a path with a blank is quoted"},
};

TEST(OpenInEditor, Forms) {
  for (const EditorCase& c : kEditorCases) {
    SCOPED_TRACE(c.guards);
    EditorRun t;
    // The row with ishdir \POST has no drive, so its cd is resolved on the current drive C: and
    // needs this directory beside D:\POST.
    t.memory.add_directory("C:\\POST");
    t.run.settings.commandlines = c.commandlines;
    t.run.settings.openfiles = c.openfiles;
    t.run.settings.ishdir = c.ishdir;
    open_in_editor(t.run, c.posting_count);
    EXPECT_EQ(t.memory.commands(), c.commands);
    EXPECT_EQ(t.memory.current_directory(), std::optional<std::string>("C:\\WORK"));
  }
}

TEST(OpenInEditor, OneLineRunsInsideTheOutputDirectory) {
  EditorRun t;
  t.run.settings.commandlines = "ON";
  t.run.settings.openfiles = 5;
  t.run.settings.ishdir = "D:\\POST";
  std::optional<std::string> where;
  t.memory.on_program("NOTEPAD", [&where](dos::MemoryDos& dos, std::string_view) {
    where = dos.current_directory();
    return 0;
  });
  open_in_editor(t.run, 3);
  EXPECT_EQ(where, std::optional<std::string>("D:\\POST"));
}

// Each name "ABCDEFGH.Inn " adds 13 characters to editor + " ".
TEST(OpenInEditor, OneLineStopsAt108Characters) {
  struct Row {
    const char* editor;
    int names;
    const char* guards;
  } rows[] = {
      {"C:\\WINDOWS\\notepad.exe", 6, "22 + 1 + 6 * 13 = 101; a seventh would make 114"},
      {"C:\\WINDOWS\\SYSTEM\\notepad.exe", 6, "29 + 1 + 6 * 13 = 108 exactly: still within the limit"},
      {"C:\\WINDOWS\\SYSTEM\\notepad1.exe", 5, "30 + 1 + 6 * 13 = 109: the sixth name is left out"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.guards);
    EditorRun t;
    t.run.settings.myeditor = r.editor;
    t.run.archive.archive_name = "ABCDEFGH";
    t.run.settings.commandlines = "ON";
    // Ten volumes with openfiles 10 leave the length limit as the only thing that can end the
    // list.
    t.run.settings.openfiles = 10;
    open_in_editor(t.run, 10);
    std::string expected = std::string(r.editor) + " ";
    // The fixed "I0" matches the two-digit volume number only while names stays below 10.
    for (int k = 1; k <= r.names; ++k) expected += "ABCDEFGH.I0" + std::to_string(k) + " ";
    EXPECT_EQ(t.memory.commands(), std::vector<std::string>{expected});
  }
}

struct FailureCase {
  int16_t posting_count;
  const char* commandlines;
  // Selects offer_log_in_editor; posting_count and commandlines then have no effect on the row.
  bool log_offered;
  const char* console;
  const char* log;
  std::vector<std::string> commands;  // all that were started
};

TEST(EditorHandOff, InterpreterMissingStopsAndAppendsToTheLog) {
  const FailureCase cases[] = {
      {1, "OFF", false, "■18■ 指定エディタが見つかりません.", "■18■ エディタ C:\\WINDOWS\\notepad.exe が見つかりません.\n",
       {kN + "D:\\POST\\FOO.ISH"}},
      {2, "OFF", false, "■19■ 指定エディタが見つかりません.", "■19■ エディタ C:\\WINDOWS\\notepad.exe が見つかりません.\n",
       {kN + "D:\\POST\\FOO.I01"}},
      {2, "ON", false, "■20■ 指定エディタが見つかりません", "■20■ エディタ C:\\WINDOWS\\notepad.exe が見つかりません.\n",
       {"D:", "cd \\POST", kN + "FOO.I01 FOO.I02 "}},
      {0, "OFF", true, "■21■ 指定エディタが見つかりません.", "■21■ エディタ C:\\WINDOWS\\notepad.exe が見つかりません.\n",
       {kN + "zuv-ish.log"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.console);
    EditorRun t;
    t.run.settings.commandlines = c.commandlines;
    t.run.settings.openfiles = 5;
    t.run.settings.ishdir = "D:\\POST";
    // Command lines are recorded even though none can run. In the one-line row the two moves fail
    // unnoticed, since move_to ignores their result; the editor start is the first failure that
    // counts, and its StopRun skips the move back.
    t.memory.remove_interpreter();
    if (c.log_offered) {
      EXPECT_THROW(offer_log_in_editor(t.run), StopRun);
    } else {
      EXPECT_THROW(open_in_editor(t.run, c.posting_count), StopRun);
    }
    std::string head = "\a\a" + sjis(c.console) + ": ";
    std::string console = t.memory.console_error_text();
    // Only the part up to the colon is compared; the reason that follows is left open, apart from
    // the line end checked next.
    EXPECT_EQ(console.substr(0, head.size()), head);
    EXPECT_EQ(console.back(), '\n');
    EXPECT_EQ(t.log(), crlf("log\n" + sjis(c.log))) << "appended to the closed work log";
    EXPECT_EQ(t.memory.commands(), c.commands) << "no later volume, and no move back";
  }
}

TEST(OfferLogInEditor, NamesTheWorkLog) {
  struct Row {
    const char* logdir;
    const char* now_in;
    const char* command;
  } rows[] = {
      {"", "C:\\WORK", "C:\\WINDOWS\\notepad.exe zuv-ish.log"},
      {"D:\\LOG", "C:\\WORK", "C:\\WINDOWS\\notepad.exe D:\\LOG\\zuv-ish.log"},
      {"", "D:\\POST", "C:\\WINDOWS\\notepad.exe C:\\WORK\\zuv-ish.log"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    EditorRun t;
    t.run.settings.logdir = r.logdir;
    // Moves the run but leaves settings.current_dir at the start directory. In the third row the
    // two differ, so the bare log name would point into D:\POST and the start directory is put
    // before it.
    t.memory.set_current(r.now_in);
    offer_log_in_editor(t.run);
    EXPECT_EQ(t.memory.commands(), std::vector<std::string>{r.command});
  }
}

TEST(OfferLogInEditor, StartFolderEndingInA5CSecondByteIsStillWhereTheRunIs) {
  EditorRun t;
  // In Shift_JIS this character is the bytes 95 5C, and 5C is also the backslash. A plain look at
  // the last byte would take the path as already ending in a separator, add none, find it unequal
  // to current_dir and name the log by its full path.
  const std::string folder = sjis("C:\\表");
  t.memory.add_directory(folder);
  t.memory.set_current(folder);
  t.run.settings.current_dir = folder + "\\";
  offer_log_in_editor(t.run);
  EXPECT_EQ(t.memory.commands(), std::vector<std::string>{"C:\\WINDOWS\\notepad.exe zuv-ish.log"});
}

TEST(EditorHandOff, EditorPathWithDoubleQuoteIsRefused) {
  EditorRun t;
  t.run.settings.myeditor = "C:\\A\"B.EXE";
  EXPECT_THROW(open_in_editor(t.run, 1), StopRun);
  // The editor word is checked before any command is put together, so the refusal comes with
  // nothing started.
  EXPECT_TRUE(t.memory.commands().empty());
  EXPECT_NE(t.memory.console_error_text().find(sjis("は二重引用符を含むため")), std::string::npos);
}

}  // namespace
}  // namespace frontend
