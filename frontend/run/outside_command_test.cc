/*
 * Checks how a command text is measured, run, logged and reported, down to the exact console and
 * log bytes. A test builds a TestRun over an in-memory DOS, scripts how the interpreter or a
 * program behaves, makes the call, then compares the results. Tests that look at the log open
 * work_log themselves first, because log_line writes nothing without it. When a call stops the
 * run, stop_run has closed the log before StopRun reaches the test.
 */
#include "frontend/run/outside_command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "frontend/run/messages.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/test_support.h"

namespace frontend {
namespace {

using testing::sjis;
using testing::sjis_crlf;
using testing::kWorkLog;
using testing::TestRun;

// With an empty log_text, write_report makes the console copy only.
const CommandFailure kLhaMissing{kMsg05Kind, kMsg05, ""};
const CommandStop kIshMissing{kMsg13Kind, kMsg13, ""};

// One text length against one buffer size. The rows sit on both sides of capacity - 1, as the
// terminating NUL takes the last byte.
struct LengthCase {
  size_t length;
  size_t capacity;
  bool runs;
  const char* guards;
};

constexpr LengthCase kLengthCases[] = {
    {255, kCommandCapacity, true, "255 bytes fill the 256-byte buffer"},
    {256, kCommandCapacity, false, "one byte more is refused"},
    {127, kCopyCommandCapacity, true, "the copy buffer holds 127"},
    {128, kCopyCommandCapacity, false, "the copy command refuses 128"},
};

TEST(OutsideCommand, TooLongIsRefusedNotCut) {
  for (const LengthCase& c : kLengthCases) {
    SCOPED_TRACE(c.guards);
    TestRun t;
    t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
    // The prefix is 8 bytes long, so a length of 255 takes 247 X's and the whole text has exactly
    // c.length bytes.
    std::string text = "LHA a A " + std::string(c.length - 8, 'X');
    bool stopped = false;
    try {
      EXPECT_TRUE(run_outside_command(t.run, text, c.capacity, kLhaMissing));
    } catch (const StopRun& stop) {
      stopped = true;
      EXPECT_EQ(stop.status, 1);
    }
    EXPECT_EQ(stopped, !c.runs);
    if (c.runs) {
      ASSERT_EQ(t.memory.commands().size(), 1u);
      EXPECT_EQ(t.memory.commands()[0], text);
      // Closed by hand only where the command ran: after a refusal stop_run has already closed and
      // reset work_log, and the pointer is null.
      t.run.work_log->close();
      EXPECT_EQ(t.memory.file(kWorkLog), sjis_crlf(text + " を発行しました.\n"));
    } else {
      EXPECT_TRUE(t.memory.commands().empty()) << "nothing is run, not even a cut text";
      std::string message = sjis("コマンド行が長すぎるため実行しませんでした: ") + text + "\n";
      EXPECT_EQ(t.memory.console_error_text(), "\a\a" + message);
      EXPECT_EQ(t.memory.file(kWorkLog), sjis_crlf("コマンド行が長すぎるため実行しませんでした: ") + text + "\r\n");
    }
  }
}

TEST(OutsideCommand, NoInterpreterMakesTheCallersReport) {
  TestRun t;
  t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
  t.memory.remove_interpreter();
  // ■05■ does not stop: the result tells the caller, and no line says "issued".
  EXPECT_FALSE(run_outside_command(t.run, "LHA e A.LZH", kCommandCapacity,
                                   {kMsg05Kind, kMsg05, "log words\n"}));
  // kMsg05Kind has Outcome::kNone, so report leaves the mark alone.
  EXPECT_FALSE(t.run.error_seen);
  std::string console = t.memory.console_error_text();
  EXPECT_EQ(testing::count_bels(console), 2u);
  EXPECT_TRUE(console.find(std::string(kMsg05) + ": ") != std::string::npos) << "form S";
  // ■13■ stops.
  EXPECT_THROW(run_outside_command_or_stop(t.run, "ISH A.LZH", kCommandCapacity,
                                           {kMsg13Kind, kMsg13, std::string_view("x\n")}),
               StopRun);
  // Just the two log_text copies: a failed start returns or throws before run_reporting comes to
  // log the issued line.
  EXPECT_EQ(t.memory.file(kWorkLog), "log words\r\nx\r\n");
}

TEST(OutsideCommand, AProgramTheInterpreterCannotStartMakesTheCallersReport) {
  TestRun t;
  t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
  // As COMMAND.COM ends after "Bad command or file name".
  t.memory.on_program("ISH", [](dos::MemoryDos&, std::string_view) { return dos::kProgramNotStarted; });
  t.memory.on_program("LHA", [](dos::MemoryDos&, std::string_view) { return dos::kProgramNotStarted; });
  EXPECT_EQ(run_outside_command_status(t.run, "LHA e A.LZH", kCommandCapacity, {kMsg05Kind, kMsg05, "log words\n"}),
            std::nullopt);
  // run_reporting sets errno to ENOENT for this status, which gives the reason here. No
  // interpreter is named, since it did start.
  EXPECT_EQ(t.memory.console_error_text(), "\a\a" + std::string(kMsg05) + ": " + std::strerror(ENOENT) + "\n");
  EXPECT_THROW(run_outside_command_or_stop(t.run, "ISH A.LZH", kCommandCapacity, {kMsg13Kind, kMsg13, std::string_view("x\n")}),
               StopRun);
  EXPECT_EQ(t.memory.file(kWorkLog), "log words\r\nx\r\n") << "neither is logged as issued";
}

TEST(OutsideCommand, NoInterpreterIsNamedOnTheConsole) {
  struct Case {
    const char* comspec;  // nullptr: not set
    const char* named;
  };
  // Without COMSPEC the report falls back to the name COMMAND.
  const Case cases[] = {{"C:\\TOOLS\\COMMAND.COM", "C:\\TOOLS\\COMMAND.COM"}, {nullptr, "COMMAND"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    TestRun t;
    if (c.comspec != nullptr) t.memory.set_environment("COMSPEC", c.comspec);
    t.memory.remove_interpreter();
    errno = ENOENT;
    EXPECT_FALSE(run_outside_command(t.run, "LHA e A.LZH", kCommandCapacity, {kMsg05Kind, kMsg05, ""}));
    // The form S kind is switched to plain for this text, so the reason is added once, after the
    // interpreter's name.
    EXPECT_EQ(t.memory.console_error_text(),
              "\a\a" + std::string(kMsg05) + ": " + c.named + ": " + std::strerror(ENOENT) + "\n");
  }
}

TEST(OutsideCommand, AKilledInterpreterMarksTheRun) {
  TestRun t;
  t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
  t.memory.on_program("LHA", [](dos::MemoryDos&, std::string_view) { return dos::kCommandKilled; });
  // A killed interpreter did start, so the kMsg11 failure is not reported and the status comes
  // back with no StopRun.
  EXPECT_EQ(run_outside_command_status_or_stop(t.run, "LHA a A A.TXT", kCommandCapacity, {kMsg11Kind, kMsg11, "x\n"}),
            dos::kCommandKilled);
  EXPECT_TRUE(t.run.error_seen);
  std::string message = sjis("LHA a A A.TXT の実行中にコマンドインタプリタが強制終了されました.\n");
  EXPECT_EQ(t.memory.console_error_text(), "\a\a" + message);
  t.run.work_log->close();
  // The issued line comes before the report of the kill, and the "x" of the unused failure is not
  // in the log.
  EXPECT_EQ(t.memory.file(kWorkLog), sjis_crlf("LHA a A A.TXT を発行しました.\n") + sjis_crlf("LHA a A A.TXT の実行中にコマンドインタプリタが強制終了されました.\n"));
}

TEST(OutsideCommand, LogForms) {
  struct LogCase {
    CommandLog log;
    const char* expected;
  };
  // The text brings one blank of its own: kWithBlank adds a second, kWithoutBlank leaves the one,
  // and with kNone the issued text stays empty, so log_line is not called.
  const LogCase cases[] = {
      {CommandLog::kWithBlank, "LHA e A.LZH  を発行しました.\n"},
      {CommandLog::kWithoutBlank, "LHA e A.LZH を発行しました.\n"},
      {CommandLog::kNone, ""},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.expected);
    TestRun t;
    t.run.work_log = t.memory.open(kWorkLog, dos::Mode::kWriteText);
    // The extraction command ends with a blank of its own.
    EXPECT_NO_THROW(run_outside_command_or_stop(t.run, "LHA e A.LZH ", kCommandCapacity, kIshMissing, c.log));
    t.run.work_log->close();
    EXPECT_EQ(t.memory.file(kWorkLog), sjis_crlf(c.expected));
  }
}

}  // namespace
}  // namespace frontend
