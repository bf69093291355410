// The program start-up, seen from inside a program started as a child.
#include <gtest/gtest.h>

#include <filesystem>

#include "dos/code_page.h"
#include "testing/run_program.h"
#include "testing/temp_drive.h"

namespace dos::posix {
namespace {

namespace fs = std::filesystem;

// Every test gets a fixture and drive of its own: SetUp puts the probe into TOOLS, the test starts
// it as a child, and the start-up is judged by the child's output and exit status.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_.make_directory("TOOLS");
    drive_.make_directory("WORK");
    // A copy, not a link: argument 0 comes from /proc/self/exe, which names a link's target, so a
    // linked probe would show its build folder instead of C:\TOOLS.
    fs::copy_file(ZUV_START_UP_PROBE, drive_.host("TOOLS/ZUV-ISH.EXE"));
  }
  test_support::ProgramOutcome run(std::vector<std::string> arguments, std::string directory,
                              std::vector<std::string> environment = {}) {
    test_support::ProgramCall call;
    call.program = drive_.host("TOOLS/ZUV-ISH.EXE");
    call.arguments = std::move(arguments);
    call.directory = std::move(directory);
    call.environment = std::move(environment);
    call.environment.push_back("DOSDRIVES=" + drive_.drive_entry('C'));
    return test_support::run_program(call);
  }
  test_support::TempDrive drive_;
};

TEST_F(StartUpTest, ProgramSeesItsDosNameAndCurrentDirectory) {
  test_support::ProgramOutcome outcome = run({}, drive_.host("WORK"));
  ASSERT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.output, "C:\\TOOLS\\ZUV-ISH.EXE\r\nC:\\WORK\r\n");
}

// The path as started, WORK/zuv-ish, must not show: it is used only when the program's own file
// yields no DOS name.
TEST_F(StartUpTest, ALowerCaseLinkStillGivesTheFileItself) {
  fs::create_symlink(drive_.host("TOOLS/ZUV-ISH.EXE"), drive_.host("WORK/zuv-ish"));
  test_support::ProgramCall call;
  call.program = drive_.host("WORK/zuv-ish");
  call.directory = drive_.host("WORK");
  call.environment = {"DOSDRIVES=" + drive_.drive_entry('C')};
  test_support::ProgramOutcome outcome = test_support::run_program(call);
  ASSERT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.output, "C:\\TOOLS\\ZUV-ISH.EXE\r\nC:\\WORK\r\n");
}

struct TypedWordsCase {
  const char* cmdline;  // nullptr: not set
  std::vector<std::string> argv;
  const char* seen;
  const char* guards;
};

// CMDLINE is taken only if its words without wildcards stand in argv in the same order and argv is
// at least as long. For "words l X.LZH *.BIN" three words are found, the pattern is skipped, and 5
// given words cover the 4 typed, so *.BIN comes back. "words other" stops at "other" and "words A
// *.X C" at "C", which argv lacks; both fall back to argv.
TEST_F(StartUpTest, ProgramMatchingWildcardsItselfSeesThemAsTyped) {
  const TypedWordsCase cases[] = {
      {nullptr, {"words", "A.BIN", "B.BIN"}, "A.BIN\r\nB.BIN\r\n", "no interpreter: argv"},
      {"words l X.LZH *.BIN", {"words", "l", "X.LZH", "A.BIN", "B.BIN"}, "l\r\nX.LZH\r\n*.BIN\r\n",
       "the expanded pattern comes back"},
      {"words \"a b\" *.BIN", {"words", "a b", "*.BIN"}, "a b\r\n*.BIN\r\n", "quotes removed"},
      {"words other", {"words", "mine"}, "mine\r\n", "a stale CMDLINE is not taken"},
      {"words A *.X C", {"words", "A"}, "A\r\n", "fewer words than typed: not taken"},
  };
  for (const TypedWordsCase& c : cases) {
    SCOPED_TRACE(c.guards);
    std::vector<std::string> environment;
    if (c.cmdline != nullptr) environment.push_back(std::string("CMDLINE=") + c.cmdline);
    test_support::ProgramOutcome outcome = run(c.argv, drive_.host("WORK"), environment);
    ASSERT_EQ(outcome.status, 0) << outcome.error;
    EXPECT_EQ(outcome.output, c.seen);
  }
}

TEST_F(StartUpTest, RemovedCurrentDirectoryCannotBeRead) {
  // The probe is started in the folder, which goes before it reads it.
  drive_.make_directory("GONE");
  test_support::ProgramCall call;
  call.program = "/bin/sh";
  // "sh" fills $0, the folder $1 and the probe $2. exec keeps the shell's process, and with it the
  // current directory that rmdir has just removed.
  call.arguments = {"-c", "cd \"$1\" && rmdir \"$1\" && exec \"$2\"", "sh", drive_.host("GONE"),
                    drive_.host("TOOLS/ZUV-ISH.EXE")};
  call.environment = {"DOSDRIVES=" + drive_.drive_entry('C')};
  test_support::ProgramOutcome outcome = test_support::run_program(call);
  ASSERT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.output, "C:\\TOOLS\\ZUV-ISH.EXE\r\n?\r\n");
}

// Only a leading '/' marks a host path, so ../in/MAIL.TXT merely has its slashes turned; the word
// with a blank stays one argument.
TEST_F(StartUpTest, SlashesInArgumentsBecomeBackslashes) {
  test_support::ProgramOutcome outcome =
      run({"args", "../in/MAIL.TXT", "a b", "C:\\X"}, drive_.host("WORK"));
  ASSERT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.output, "..\\in\\MAIL.TXT\r\na b\r\nC:\\X\r\n");
}

TEST_F(StartUpTest, AbsoluteHostPathsMeanTheirDosForm) {
  // C: is the test's folder, so the host root is only Z:.
  test_support::ProgramOutcome outcome =
      run({"args", drive_.host("WORK/MAIL.TXT"), "/usr/bin"}, drive_.host("WORK"));
  ASSERT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.output, "C:\\WORK\\MAIL.TXT\r\nZ:\\usr\\bin\r\n");
}

struct LocaleCase {
  std::vector<std::string> environment;
  bool utf8;
  const char* guards;
};

// In the last case the empty LC_ALL counts as unset and LANG decides. The locale's name has to be
// enough, since the result must not depend on its being installed.
TEST_F(StartUpTest, ConsoleFollowsTheLocale) {
  const LocaleCase cases[] = {
      {{"LC_ALL=C"}, false, "C locale: bytes unchanged"},
      {{"LC_ALL=POSIX"}, false, "POSIX locale: bytes unchanged"},
      {{"LC_ALL=C.UTF-8"}, true, "a UTF-8 locale converts"},
      {{"LC_ALL=", "LANG=ja_JP.UTF-8"}, true, "a UTF-8 locale that is not installed"},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.guards);
    test_support::ProgramOutcome outcome = run({"japanese"}, drive_.host("WORK"), c.environment);
    ASSERT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, c.utf8 ? "復元します\r\n" : utf8_to_cp932("復元します\r\n"));
  }
}

// The probe shows its arguments and current directory on a UTF-8 console,
// so a name the start-up converted reads as written, and one passed as raw
// UTF-8 bytes reads as code page 932 garbage.
TEST_F(StartUpTest, UtfEightNamesArriveInCodePage932) {
  drive_.make_directory("WORK/メモ");
  struct Case {
    std::vector<std::string> environment;
    bool converted;
    const char* guards;
  };
  const Case cases[] = {
      {{"LC_ALL=C.UTF-8"}, true, "a UTF-8 locale converts names"},
      {{"LC_ALL=C.UTF-8", "DOSNAMES=raw"}, false, "DOSNAMES=raw keeps the bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    test_support::ProgramOutcome args =
        run({"args", "メモ.txt", "/srv/表/x"}, drive_.host("WORK/メモ"), c.environment);
    ASSERT_EQ(args.status, 0) << args.error;
    test_support::ProgramOutcome where = run({}, drive_.host("WORK/メモ"), c.environment);
    ASSERT_EQ(where.status, 0) << where.error;
    // In code page 932 the second byte of 表 is 0x5C, the backslash's own code, so this path comes
    // out whole only if the converted name is walked by characters, not bytes.
    std::string seen = "メモ.txt\r\nZ:\\srv\\表\\x\r\n";
    std::string here = "C:\\TOOLS\\ZUV-ISH.EXE\r\nC:\\WORK\\メモ\r\n";
    if (c.converted) {
      EXPECT_EQ(args.output, seen);
      EXPECT_EQ(where.output, here);
    } else {
      EXPECT_EQ(args.output, cp932_to_utf8(seen));
      EXPECT_EQ(where.output, cp932_to_utf8(here));
    }
  }
}

// A file size limit plays the full disk: 5000 bytes against 1000 must fail. Part of the data may
// wait in the stdio buffer until close, so the probe reports success only if both write and close
// succeed.
TEST_F(StartUpTest, AFullDiskIsAFailedWrite) {
  struct FullDiskCase {
    // 0 means no limit.
    uint64_t limit;
    const char* output;
    const char* guards;
  };
  const FullDiskCase cases[] = {
      {1000, "write failed: File too large\r\n", "the loss is reported, not success"},
      {0, "written\r\n", "without a limit the same write succeeds"},
  };
  for (const FullDiskCase& c : cases) {
    SCOPED_TRACE(c.guards);
    test_support::ProgramCall call;
    call.program = drive_.host("TOOLS/ZUV-ISH.EXE");
    call.arguments = {"write", "OUT.TXT"};
    call.directory = drive_.host("WORK");
    call.environment = {"DOSDRIVES=" + drive_.drive_entry('C')};
    call.file_size_limit = c.limit;
    test_support::ProgramOutcome outcome = test_support::run_program(call);
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_EQ(outcome.status, c.limit == 0 ? 0 : 1);
  }
}

// Checks the limit that the full-disk test relies on, without the probe. Exactly 1000 bytes
// arrive, and head's own message shows that its write returned an error rather than SIGXFSZ ending
// it.
TEST(RunProgramHelper, FileSizeLimitMakesWritesFail) {
  test_support::TempDrive drive;
  test_support::ProgramCall call;
  call.program = "/bin/sh";
  call.arguments = {"-c", "head -c 5000 /dev/zero > big || exit 9"};
  call.directory = drive.host_dir();
  call.environment = {"PATH=/usr/bin:/bin"};
  call.file_size_limit = 1000;
  test_support::ProgramOutcome outcome = test_support::run_program(call);
  EXPECT_TRUE(outcome.started);
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(drive.read_file("big")->size(), 1000u);
  EXPECT_NE(outcome.error.find("File too large"), std::string::npos) << outcome.error;
}

// No program that exits by itself can give -1, as exit codes run from 0 to 255.
TEST(RunProgramHelper, ProgramThatCannotStart) {
  test_support::ProgramCall call;
  call.program = "/nonexistent/PROGRAM.EXE";
  test_support::ProgramOutcome outcome = test_support::run_program(call);
  EXPECT_FALSE(outcome.started);
  EXPECT_EQ(outcome.status, -1);
}

}  // namespace
}  // namespace dos::posix
