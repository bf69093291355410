// Whole runs of the front end over MemoryDos, as far as run control decides
// them: the usage text, the stops of the command line, the work log around a
// run, where the console says the log lies, and which names the run uses.
#include "frontend/run/run_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"

namespace frontend {
namespace {

using testing::kProgram;
using testing::kWorkLog;
using testing::sjis;
using testing::sjis_crlf;
using testing::TestRun;
using testing::with_program;

// What run_to_end gives when run_sequence returns; a StopRun with status 0 would give the same
// number, so tests that need to tell them apart look at the files and the console.
constexpr int kReachedTheEnd = 0;

// Exit status as main would return it.
int run_to_end(TestRun& t) {
  try {
    run_sequence(t.run);
  } catch (const StopRun& stop) {
    return stop.status;
  }
  return kReachedTheEnd;
}

// LHA.EXE makes the archive it is asked for; ISH.COM writes a three-line
// ISH text into the redirected work file.
void script_tools(dos::MemoryDos& memory) {
  // The archive is the word after " a ": in "LHA a A A.TXT" that text is found at 3, the rest
  // begins at 6, and the archive is "A". The file goes into C:\WORK, so tests that use another
  // folder set a handler of their own.
  memory.on_program("LHA", [](dos::MemoryDos& m, std::string_view text) {
    std::string_view rest = text.substr(text.find(" a ") + 3);
    std::string archive(rest.substr(0, rest.find(' ')));
    // A later command for the same archive leaves the file as it is.
    if (!m.exists(archive + ".LZH")) m.add_file("C:\\WORK\\" + archive + ".LZH", "-lh5-");
    return 0;
  });
  // The work file's name comes from the redirection in the command text, as the front end chooses
  // it anew by looking at the folder.
  memory.on_program("ISH", [](dos::MemoryDos& m, std::string_view text) {
    std::string work = testing::redirect_target(text);
    m.add_file("C:\\WORK\\" + work, "[ 3 lines\r\nISH1\r\nISH2\r\nISH3\r\n");
    return 0;
  });
}

TEST(RunSequence, UsageText) {
  // "-?" wins wherever it stands, even after "--", which in kStopCases turns a word with a dash
  // into a name.
  const std::vector<std::vector<std::string>> lines = {
      {}, {"-?"}, {"-?", "A.TXT"}, {"A.TXT", "-?"}, {"--", "-?"}};
  std::string usage = sjis(testing::read_source_file("frontend/run/usage_test_expected.txt"));
  for (const std::vector<std::string>& words : lines) {
    SCOPED_TRACE(words.empty() ? "no argument" : words.back());
    TestRun t(with_program(words));
    t.memory.add_file("C:\\WORK\\A.TXT", "text\r\n");
    // Status 0 is also what a finished run gives, so the exact console text and the missing work
    // log are what show that nothing else was done.
    EXPECT_EQ(run_to_end(t), 0);
    EXPECT_EQ(t.memory.console_error_text(), usage);
    EXPECT_FALSE(t.memory.exists(kWorkLog));
  }
}

// One command line that is refused. console is the whole console output, BELs included; the status
// is 1 in each row and so has no column.
struct StopCase {
  std::vector<std::string> words;
  const char* console;
  const char* guards;
};

// An invalid switch gives three BELs, the other rows two. In the "--" row the word passes as a
// name, so ■26■ does not come; as no such file exists, the run ends as if none had been named.
const StopCase kStopCases[] = {
    {{"-x", "A.TXT"}, "\a\a\a■26■ -x:無効なスイッチが指定されています.\n", "invalid switch"},
    {{"-o=MINE"}, "\a\a対象ファイルを指定して下さい。\n", "options without a name"},
    {{"SUBDIR"}, "\a\a対象ファイルを指定して下さい。\n", "a directory alone"},
    {{"--", "-X.TXT"}, "\a\a対象ファイルを指定して下さい。\n", "-- then a dash name"},
    {{"@NOFILE"}, "\a\a■27■ NOFILE: レスポンスファイルをオープンできません.\n", "missing response file"},
};

TEST(RunSequence, CommandLineStopsLeaveTheOlderLog) {
  for (const StopCase& c : kStopCases) {
    SCOPED_TRACE(c.guards);
    TestRun t(with_program(c.words));
    t.memory.add_directory("C:\\WORK\\SUBDIR");
    t.memory.add_file("C:\\WORK\\A.TXT", "text\r\n");
    t.memory.add_file(kWorkLog, "older log\r\n");
    EXPECT_EQ(run_to_end(t), 1);
    EXPECT_EQ(t.memory.console_error_text(), sjis(c.console));
    // These stops come before open_work_log, so the log of the run before is still whole.
    EXPECT_EQ(t.memory.file(kWorkLog), "older log\r\n");
    EXPECT_TRUE(t.memory.commands().empty());
  }
}

TEST(RunSequence, OrdinaryFileRunWritesTheWorkLog) {
  TestRun t(with_program({"A.TXT"}));
  script_tools(t.memory);
  t.memory.add_file("C:\\WORK\\A.TXT", "no ISH text here\r\n");
  // The older log must be replaced and not added to: the check of the opening below would fail if
  // this text still stood first.
  t.memory.add_file(kWorkLog, "older log that is longer than nothing\r\n");
  EXPECT_EQ(run_to_end(t), kReachedTheEnd) << t.memory.console_error_text();
  std::string log = t.memory.file(kWorkLog).value_or("");
  std::string opening = sjis_crlf(testing::read_source_file("frontend/run/run_sequence_test_opening.txt"));
  // An empty opening would make starts_with true for whatever the log holds.
  ASSERT_FALSE(opening.empty());
  EXPECT_TRUE(log.starts_with(opening)) << log;
  // The closing line names the program by the first argument, which run_sequence keeps as
  // program_path.
  EXPECT_TRUE(log.ends_with(sjis_crlf("C:\\TOOLS\\ZUV-ISH.EXE はエラーを検知せず(たぶん正常に)終了しました.\n")))
      << log;
  EXPECT_TRUE(t.memory.console_error_text().ends_with(sjis("作業過程は C:\\WORK\\ZUV-ISH.LOG に出力しました.\n")));
}

// At a root the current folder already ends in "\", so the log's path must come out as
// "D:\ZUV-ISH.LOG", with neither a doubled nor a missing separator.
TEST(RunSequence, ConsoleNamesTheLogAtADriveRoot) {
  TestRun t({kProgram, "A.TXT"});
  t.memory.add_drive('D');
  t.memory.set_current("D:\\");
  script_tools(t.memory);
  // This handler and the next are set after script_tools to take the place of its own, which write
  // into C:\WORK.
  t.memory.on_program("ISH", [](dos::MemoryDos& m, std::string_view text) {
    m.add_file("D:\\" + testing::redirect_target(text), "[ 1\r\nISH1\r\n");
    return 0;
  });
  t.memory.on_program("LHA", [](dos::MemoryDos& m, std::string_view) {
    m.add_file("D:\\A.LZH", "-lh5-");
    return 0;
  });
  t.memory.add_file("D:\\A.TXT", "plain\r\n");
  EXPECT_EQ(run_to_end(t), kReachedTheEnd) << t.memory.console_error_text();
  EXPECT_TRUE(t.memory.console_error_text().ends_with(sjis("作業過程は D:\\ZUV-ISH.LOG に出力しました.\n")));
  EXPECT_TRUE(t.memory.exists("D:\\ZUV-ISH.LOG"));
}

// Which words of a command text the run handed to LHA.EXE.
bool some_command_names(const dos::MemoryDos& memory, std::string_view name) {
  for (const std::string& command : memory.commands()) {
    // Commands for ISH.COM are passed over. The name is looked for as a substring, so the tests
    // use names that are not part of one another.
    if (command.starts_with("LHA") && command.find(name) != std::string::npos) return true;
  }
  return false;
}

TEST(RunSequence, ResponseFileNamesReplaceTheCommandLine) {
  // packed lists names that some LHA command must hold, not_packed names that none may hold.
  struct NamesCase {
    std::vector<std::string> words;
    std::vector<const char*> packed;
    std::vector<const char*> not_packed;
    const char* guards;
  };
  // In the first row A.TXT exists and is named, yet chosen_names returns the response list because
  // its first entry is not empty. In the second row the later "@" word replaces the list of the
  // earlier one, so D.TXT is dropped.
  const NamesCase cases[] = {
      {{"@LIST", "A.TXT"}, {"B.TXT", "C.TXT"}, {"A.TXT"}, "response file wins over names"},
      {{"@OTHER", "@LIST"}, {"B.TXT", "C.TXT"}, {"D.TXT"}, "the second response file is used"},
      {{"A.TXT"}, {"A.TXT"}, {"B.TXT"}, "no response file: the command line"},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.guards);
    TestRun t(with_program(c.words));
    script_tools(t.memory);
    // All four files exist in each row, so a name missing from the commands was left out by choice
    // and not because its file was absent.
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) {
      t.memory.add_file(std::string("C:\\WORK\\") + name, "plain\r\n");
    }
    t.memory.add_file("C:\\WORK\\LIST", "C.TXT\nB.TXT\n");
    t.memory.add_file("C:\\WORK\\OTHER", "D.TXT\n");
    EXPECT_EQ(run_to_end(t), kReachedTheEnd) << t.memory.console_error_text();
    for (const char* name : c.packed) EXPECT_TRUE(some_command_names(t.memory, name)) << name;
    for (const char* name : c.not_packed) EXPECT_FALSE(some_command_names(t.memory, name)) << name;
  }
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// Everything the run left in C:\WORK but the inputs and the log.
std::vector<std::string> left_in_work(const dos::MemoryDos& memory, const std::vector<std::string>& inputs) {
  std::vector<std::string> left;
  for (const std::string& entry : memory.listing()) {
    // The listing holds folders and other drives too: the entry of the folder itself, anything
    // outside it and the log are passed over. A lock file is not, so one left behind shows up in
    // the result.
    if (!entry.starts_with("C:\\WORK\\") || entry == "C:\\WORK\\" || entry == kWorkLog) continue;
    bool input = false;
    for (const std::string& name : inputs) input = input || entry == "C:\\WORK\\" + name;
    if (!input) left.push_back(entry);
  }
  return left;
}

TEST(RunLock, ARunHoldsItsFoldersAndLeavesNoLockBehind) {
  TestRun t(with_program({"A.TXT"}));
  script_tools(t.memory);
  t.memory.add_drive('D');
  t.memory.add_directory("D:\\POST");
  // With ISHDIR set, take_run_locks locks a second folder, and the archive and the posting are
  // made there.
  t.memory.set_environment("ISHDIR", "D:\\POST");
  t.memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
  std::vector<std::string> held_during_ish;
  t.memory.on_program("ISH", [&held_during_ish](dos::MemoryDos& m, std::string_view text) {
    // Taken while ISH.COM runs, because by the end of the run the list is empty again.
    held_during_ish = m.interrupt_removals();
    m.add_file("C:\\WORK\\" + testing::redirect_target(text), "[ 1\r\nISH1\r\n");
    return 0;
  });
  t.memory.on_program("LHA", [](dos::MemoryDos& m, std::string_view) {
    m.add_file("D:\\POST\\A.LZH", "-lh5-");
    return 0;
  });
  EXPECT_EQ(run_to_end(t), kReachedTheEnd) << t.memory.console_error_text();
  // The entries stand in the order they were registered: the start folder's lock, the output
  // folder's, the archive, then the work file, which is given without a folder.
  EXPECT_EQ(held_during_ish, (std::vector<std::string>{"C:\\WORK\\ZUV-ISH.LCK", "D:\\POST\\ZUV-ISH.LCK",
                                                       "D:\\POST\\A.LZH", "BA000000"}))
      << "the locks, the archive being made and the work file go on an interrupt";
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\ZUV-ISH.LCK"));
  EXPECT_FALSE(t.memory.exists("D:\\POST\\ZUV-ISH.LCK"));
  EXPECT_TRUE(t.memory.exists("D:\\POST\\A.ISH"));
  // release_run_locks also forgets each path: an entry that stayed could make a later interrupt
  // delete a lock that another run had since made.
  EXPECT_TRUE(t.memory.interrupt_removals().empty());
}

TEST(RunLock, ASecondRunStopsNamingTheLockAndTouchesNothing) {
  // The first row is stopped at the start folder. In the second that folder is locked already when
  // the output folder turns out to be held, so the first lock has to be given back.
  struct Row {
    const char* held;  // the lock another run holds
    const char* ishdir;
  } rows[] = {
      {"C:\\WORK\\ZUV-ISH.LCK", ""},
      {"D:\\POST\\ZUV-ISH.LCK", "D:\\POST"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.held);
    TestRun t(with_program({"A.TXT"}));
    t.run.lock_wait_tenths = 0;
    script_tools(t.memory);
    t.memory.add_drive('D');
    t.memory.add_directory("D:\\POST");
    if (*r.ishdir) t.memory.set_environment("ISHDIR", r.ishdir);
    t.memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
    t.memory.add_file(kWorkLog, "the other run's log\r\n");
    // This lock has no process and host lines, so nothing can show that its run has ended, and it
    // is not taken over.
    t.memory.add_file(r.held, "ZUV-ISH run 1.2.3.4.\n");
    EXPECT_EQ(run_to_end(t), 1);
    // The lock's path stands in the message twice: as the reason for the stop and as the file to
    // delete.
    EXPECT_EQ(t.memory.console_error_text(),
              "\a\a" + sjis(std::string("別の ZUV-ISH が作業中のため終了します(ロックファイル ") + r.held +
                            "). 実行中の ZUV-ISH がなければ " + r.held + " を削除してから実行して下さい.\n"));
    // The locks are taken before open_work_log, since the log is itself a file that the other run
    // may be writing.
    EXPECT_EQ(t.memory.file(kWorkLog), "the other run's log\r\n");
    EXPECT_EQ(t.memory.file(r.held), "ZUV-ISH run 1.2.3.4.\n") << "another run's lock is never taken";
    EXPECT_TRUE(t.memory.commands().empty());
    // In the C: row the one file left is the other run's lock; in the D: row C:\WORK must hold
    // nothing new.
    EXPECT_EQ(left_in_work(t.memory, {"A.TXT"}),
              std::string(r.held).starts_with("C:") ? std::vector<std::string>{r.held}
                                                   : std::vector<std::string>{})
        << "a lock taken before the held one is given back";
    EXPECT_TRUE(t.memory.interrupt_removals().empty());
  }
}

// "C:\WORK" gains its "\" in absolute_folder and gives the same lock path again. Creating it fails
// with EEXIST, the contents equal this run's token, and try_lock returns true without listing the
// path twice. With no waiting allowed, a run that took its own lock for another's would stop at
// once with status 1.
TEST(RunLock, TheStartFolderNamedAsOutputIsLockedOnce) {
  TestRun t(with_program({"A.TXT"}));
  t.run.lock_wait_tenths = 0;
  script_tools(t.memory);
  t.memory.set_environment("ISHDIR", "C:\\WORK");
  t.memory.on_program("LHA", [](dos::MemoryDos& m, std::string_view) {
    m.add_file("C:\\WORK\\A.LZH", "-lh5-");
    return 0;
  });
  t.memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
  EXPECT_EQ(run_to_end(t), kReachedTheEnd) << t.memory.console_error_text();
  EXPECT_TRUE(t.memory.exists("C:\\WORK\\A.ISH"));
  EXPECT_FALSE(t.memory.exists("C:\\WORK\\ZUV-ISH.LCK"));
}

TEST(RunLock, AStopReleasesTheLock) {
  // ISH.COM writes nothing: ■14■ stops the run part-way.
  TestRun t(with_program({"A.TXT"}));
  script_tools(t.memory);
  t.memory.on_program("ISH", [](dos::MemoryDos&, std::string_view) { return 0; });
  t.memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
  EXPECT_EQ(run_to_end(t), 1);
  // run_sequence releases the locks when it catches StopRun, before passing it on.
  EXPECT_EQ(left_in_work(t.memory, {"A.TXT"}), std::vector<std::string>{})
      << "no lock, no work file, no archive";
  EXPECT_TRUE(t.memory.interrupt_removals().empty());
}

TEST(WorkLogFailure, ALogCutShortIsToldAndMarksTheRun) {
  TestRun t(with_program({"A.TXT"}));
  script_tools(t.memory);
  t.memory.add_file("C:\\WORK\\A.TXT", "plain\r\n");
  // Set before the run, because the limit applies when the log is made; the 200 bytes run out
  // part-way through the log.
  t.memory.limit_size_when_made(kWorkLog, 200);
  // A log cut short marks the run but does not stop it, so the status is still 0 and error_seen
  // carries the failure.
  EXPECT_EQ(run_to_end(t), kReachedTheEnd);
  std::string console = t.memory.console_error_text();
  EXPECT_EQ(console.find(sjis("に出力しました")), std::string::npos) << "never named as written";
  EXPECT_NE(console.find("\a\a" + sjis("作業過程を ZUV-ISH.LOG に最後まで書き込めませんでした. 記録は不完全です.\n")),
            std::string::npos)
      << console;
  EXPECT_TRUE(t.run.error_seen);
  EXPECT_TRUE(t.memory.exists("C:\\WORK\\A.ISH")) << "the posting itself is whole";
}

}  // namespace
}  // namespace frontend
