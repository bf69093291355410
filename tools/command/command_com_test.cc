// COMMAND.COM itself, started as the front end starts it ("/C" and the text)
// on a temporary folder mapped as drive C:.
#include <gtest/gtest.h>

#include <filesystem>

#include "dos/dos_services.h"
#include "testing/run_program.h"
#include "testing/temp_drive.h"

namespace command {
namespace {

// Each test gets a fixture of its own, so it starts on a fresh folder that goes away with drive_
// when the test ends.
class CommandComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_.make_directory("WORK");
    drive_.make_directory("BIN");
    // A host program along PATH that shows its arguments and where it runs.
    drive_.write_file("BIN/ARGS.COM",
                      "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\necho\npwd\n");
    // The host starts a "#!" script only with its execute bit set. perm_options::add keeps the
    // permissions the file already has.
    std::filesystem::permissions(drive_.host("BIN/ARGS.COM"), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }

  // Starts a new process for each call, in WORK. Files written by one call are there for the next,
  // but a directory change is not.
  test_support::ProgramOutcome run(std::vector<std::string> arguments) {
    test_support::ProgramCall call;
    call.program = test_support::program_path("COMMAND.COM");
    call.arguments = std::move(arguments);
    // PATH holds a host path, not "C:\BIN"; the interpreter has to find the programs there through
    // the drive mapping.
    call.environment = {"DOSDRIVES=" + drive_.drive_entry('C'), "PATH=" + drive_.host("BIN")};
    call.directory = drive_.host("WORK");
    return test_support::run_program(call);
  }

  test_support::TempDrive drive_;
};

TEST_F(CommandComTest, EchoRedirectionWritesDosText) {
  struct Step {
    std::vector<std::string> arguments;
    const char* contents;
    const char* guards;
  };
  // The steps share OUT.TXT and depend on their order: the second adds to the first's line, the
  // third replaces both. The third's separate words are joined with single blanks to "echo hello >
  // OUT.TXT", which is where the blank after "hello" comes from.
  const Step steps[] = {
      {{"/C", "echo hello> OUT.TXT"}, "hello\r\n", "'>' creates, CR LF"},
      {{"/C", "echo more>>OUT.TXT"}, "hello\r\nmore\r\n", "'>>' appends"},
      {{"/c", "echo", "hello", ">", "OUT.TXT"},
       "hello \r\n",
       "text in several words; blank before '>' kept"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.guards);
    test_support::ProgramOutcome outcome = run(s.arguments);
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    EXPECT_EQ(drive_.read_file("WORK/OUT.TXT"), s.contents);
    // The line must go to the file alone, with no copy on standard output.
    EXPECT_EQ(outcome.output, "");
  }
}

TEST_F(CommandComTest, CopyIsByteForByte) {
  std::string bytes;
  // Every byte value, then CR LF, a lone LF and 0x1A (the DOS end-of-file mark) with text after
  // it: a copy in text mode would change the line ends or stop early.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "\r\n\n\x1A tail";
  drive_.write_file("WORK/SRC.LZH", bytes);
  drive_.make_directory("OUT");
  test_support::ProgramOutcome outcome = run({"/C", "COPY SRC.LZH C:\\OUT"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(drive_.read_file("OUT/SRC.LZH"), bytes);
  EXPECT_EQ(outcome.output, "        1 file(s) copied\r\n");

  outcome = run({"/C", "COPY NONE.LZH C:\\OUT"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, "File not found\r\n");
}

TEST_F(CommandComTest, ProgramAlongPathGetsDosArguments) {
  // B.TXT is created before A.TXT, so the expected order shows that matches are sorted rather than
  // listed as created. SUB stays empty, so SUB\*.* has no match and arrives as typed.
  drive_.write_file("WORK/B.TXT", "");
  drive_.write_file("WORK/A.TXT", "");
  drive_.make_directory("WORK/SUB");
  test_support::ProgramOutcome outcome =
      run({"/C", "args *.TXT \"two words\" \"*.TXT\" *.NONE SUB\\*.*"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.output,
            "[A.TXT][B.TXT][two words][*.TXT][*.NONE][SUB\\*.*]\n" + drive_.host("WORK") + "\n");
}

// A program found by its bare name is a host program: it knows no drives,
// so names of existing entries reach it as host paths in their case on
// disk; a DOS program (ARGS.COM) sees the same words in their DOS form.
TEST_F(CommandComTest, HostProgramGetsHostPathsOfExistingEntries) {
  drive_.write_file("BIN/show", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\necho\n");
  std::filesystem::permissions(drive_.host("BIN/show"), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  // The names on disk are in mixed case while the command types them in another, so the expected
  // host paths can only come from a look at the folder. NEW.TXT and -x name no entry and must pass
  // unchanged.
  drive_.write_file("WORK/Out/Nihongo.ish", "");
  const std::string words = " C:\\WORK\\OUT\\NIHONGO.ISH out NEW.TXT -x";
  test_support::ProgramOutcome host = run({"/C", "show" + words});
  EXPECT_EQ(host.status, 0) << host.error;
  EXPECT_EQ(host.output, "[" + drive_.host("WORK/Out/Nihongo.ish") + "][" + drive_.host("WORK/Out") +
                             "][NEW.TXT][-x]\n");
  test_support::ProgramOutcome dos = run({"/C", "args" + words});
  EXPECT_EQ(dos.output, "[C:\\WORK\\OUT\\NIHONGO.ISH][out][NEW.TXT][-x]\n" + drive_.host("WORK") + "\n");
}

TEST_F(CommandComTest, ProgramOutputRedirected) {
  test_support::ProgramOutcome outcome = run({"/C", "ARGS one>LIST.TXT"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  // The program's own "\n" line ends reach the file as they are, whereas a built-in's lines are
  // written with CR LF.
  EXPECT_EQ(drive_.read_file("WORK/LIST.TXT"), "[one]\n" + drive_.host("WORK") + "\n");
}

TEST_F(CommandComTest, MissingProgramFails) {
  test_support::ProgramOutcome outcome = run({"/C", "NOSUCH /S FOO"});
  // COMMAND.COM itself did start; the status below is its report that NOSUCH did not.
  ASSERT_TRUE(outcome.started);
  EXPECT_EQ(outcome.status, dos::kProgramNotStarted);
  EXPECT_EQ(outcome.error, "Bad command or file name\r\n");
}

TEST_F(CommandComTest, ChildStatusIsPassedOn) {
  drive_.write_file("BIN/FAIL.COM", "#!/bin/sh\nexit 3\n");
  std::filesystem::permissions(drive_.host("BIN/FAIL.COM"), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  // 3 differs from the 0 and 1 the interpreter returns for its own commands, so it can only come
  // from the script.
  EXPECT_EQ(run({"/C", "fail"}).status, 3);
}

TEST_F(CommandComTest, CdPrintsAndFailsAsDos) {
  drive_.make_directory("WORK/SUB");
  EXPECT_EQ(run({"/C", "cd"}).output, "C:\\WORK\r\n");
  // This change ends with its process, so "cd NONE" below is again resolved from WORK, not from
  // SUB.
  EXPECT_EQ(run({"/C", "cd SUB"}).status, 0);
  test_support::ProgramOutcome outcome = run({"/C", "cd NONE"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, "Invalid directory\r\n");
  outcome = run({"/C", "Q:"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, "Invalid drive specification\r\n");
}

}  // namespace
}  // namespace command
