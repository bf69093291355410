/*
 * Checks the interpreter against an in-memory DOS, without real files or processes. Most tests set
 * up drives and files, run one command text after another and compare the returned status, the
 * file contents and the console texts. Programs are not executed: the in-memory DOS logs each
 * start, and a test can attach a handler that records the text and picks the exit status. Console
 * texts and files build up within a test, so the order of the commands matters in many of them.
 * Messages end in "\n" on this console, while redirected lines hold CR LF.
 */
#include "tools/command/command_interpreter.h"

#include <gtest/gtest.h>

#include "dos/memory/memory_dos.h"

namespace command {
namespace {

class InterpreterTest : public ::testing::Test {
 protected:
  // Only D: has to be added, since C: is there from the start. Commands begin in C:\WORK, so
  // relative names in the tests mean files there.
  void SetUp() override {
    dos_.add_drive('D');
    dos_.add_directory("C:\\WORK");
    dos_.set_current("C:\\WORK");
  }

  // Records every program the interpreter starts under `word`.
  void record(std::string_view word, int status = 0) {
    // The handler captures this fixture and fills its texts_. What it returns becomes the
    // program's exit status.
    dos_.on_program(word, [this, status](dos::MemoryDos&, std::string_view text) {
      texts_.emplace_back(text);
      return status;
    });
  }

  int run(std::string_view text) { return run_command_text(dos_, text); }

  dos::MemoryDos dos_;
  std::vector<std::string> texts_;  // what MemoryDos::run_program passed on
};

TEST_F(InterpreterTest, EchoRedirectsAsDosText) {
  struct Step {
    const char* text;
    const char* file;
    const char* guards;
  };
  // Each expected text is the whole file after that step, so the steps cannot be reordered. In the
  // sixth, "echo" is followed by three blanks: one is the separator and two are written.
  const Step steps[] = {
      {"echo hello>OUT.TXT", "hello\r\n", "'>' creates, line ends CR LF"},
      {"ECHO second >> OUT.TXT", "hello\r\nsecond \r\n", "'>>' appends; the blank before it stays"},
      {"Echo third>OUT.TXT", "third\r\n", "'>' replaces"},
      {"echo.>>OUT.TXT", "third\r\n\r\n", "echo. writes an empty line"},
      {"ECHO>>OUT.TXT", "third\r\n\r\nECHO is on\r\n", "ECHO alone"},
      {">OUT.TXT echo   front", "  front\r\n", "redirection first; one separator goes"},
      {"echo \"a > b\" >OUT.TXT", "\"a > b\" \r\n", "'>' inside quotes is text"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.guards);
    EXPECT_EQ(run(s.text), 0);
    EXPECT_EQ(dos_.file("C:\\WORK\\OUT.TXT"), s.file);
  }
  // Not even "ECHO is on" may reach the console when it is redirected.
  EXPECT_EQ(dos_.console_output_text(), "");
}

TEST_F(InterpreterTest, RedirectionFailures) {
  dos_.add_file("C:\\WORK\\RO.TXT", "keep", dos::kReadOnly);
  // "long line " with CR LF is 12 bytes, over the limit of 3. The file opens, and the failure
  // turns up when the output is closed, which makes the status 1 although ECHO itself returns 0.
  dos_.limit_file_size("C:\\WORK\\FULL.TXT", 3);
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"echo x > RO.TXT", "File creation error\n"},
      {"echo x >", "Syntax error\n"},
      {"echo long line > FULL.TXT", "Insufficient disk space\n"},
      {"echo x > C:\\NODIR\\F.TXT", "File creation error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The error text grows over the cases, so only the part added by this command is compared.
    size_t before = dos_.console_error_text().size();
    EXPECT_EQ(run(c.text), 1);
    EXPECT_EQ(dos_.console_error_text().substr(before), c.message);
  }
  EXPECT_EQ(dos_.file("C:\\WORK\\RO.TXT"), "keep");
  EXPECT_EQ(dos_.console_output_text(), "");
}

TEST_F(InterpreterTest, EchoToTheConsole) {
  // The text contains the byte 0x5C, the code of '\', which must come out unchanged.
  EXPECT_EQ(run("echo \x83\x5C\x83\x74\x83\x67 ok"), 0);
  // Sets the echo state and prints nothing, so the expected output below has two lines for three
  // commands.
  EXPECT_EQ(run("echo off"), 0);
  EXPECT_EQ(run("ECHO"), 0);
  EXPECT_EQ(dos_.console_output_text(), "\x83\x5C\x83\x74\x83\x67 ok\nECHO is on\n");
}

TEST_F(InterpreterTest, CopyIsByteForByte) {
  // The length is passed because the text contains a zero byte, at which a plain C string would
  // end.
  const std::string bytes("LH\x00\r\n\x1A\xFF\n", 8);
  dos_.add_file("C:\\WORK\\A.LZH", bytes);
  dos_.add_directory("D:\\OUT");
  struct Case {
    const char* text;
    const char* target;
  };
  // A directory as target, with or without a final '\', receives the file under the name as typed,
  // so "a.lzh" stays in lower case. The lookup of the source ignores case.
  const Case cases[] = {
      {"COPY A.LZH B.LZH", "C:\\WORK\\B.LZH"},
      {"copy c:\\work\\a.lzh D:\\OUT", "D:\\OUT\\a.lzh"},
      {"COPY A.LZH D:\\OUT\\", "D:\\OUT\\A.LZH"},
      {"COPY /B A.LZH D:\\OUT\\C.LZH", "D:\\OUT\\C.LZH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(run(c.text), 0);
    EXPECT_EQ(dos_.file(c.target), bytes);
  }
  EXPECT_EQ(run("COPY A.LZH A.LZH"), 0);
  EXPECT_EQ(dos_.file("C:\\WORK\\A.LZH"), bytes) << "copy onto itself must not empty it";
  std::string line = "        1 file(s) copied\n";
  // Five lines: one for each of the four cases and one for the copy onto itself, which still
  // counts as a copied file.
  EXPECT_EQ(dos_.console_output_text(), line + line + line + line + line);
}

TEST_F(InterpreterTest, CopyFailures) {
  dos_.add_file("C:\\WORK\\A.TXT", "a");
  dos_.add_file("C:\\WORK\\RO.TXT", "ro", dos::kReadOnly);
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"COPY NONE.TXT B.TXT", "File not found\n"},
      {"COPY C:\\WORK B.TXT", "File not found\n"},  // a directory is no source
      {"COPY A.TXT RO.TXT", "Access denied\n"},
      {"COPY", "Required parameter missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dos::MemoryDos& d = dos_;
    size_t before = d.console_error_text().size();
    EXPECT_EQ(run(c.text), 1);
    EXPECT_EQ(d.console_error_text().substr(before), c.message);
  }
  EXPECT_EQ(dos_.file("C:\\WORK\\RO.TXT"), "ro");
  // Neither the missing source nor the directory given as a source may leave an empty target
  // behind.
  EXPECT_FALSE(dos_.exists("C:\\WORK\\B.TXT"));
}

TEST_F(InterpreterTest, CopyFullDiskFails) {
  dos_.add_file("C:\\WORK\\A.TXT", "0123456789");
  // The source has 10 bytes and the target takes 4, so the copy fails while writing. It must then
  // print the error without the "file(s) copied" line.
  dos_.limit_file_size("C:\\WORK\\B.TXT", 4);
  EXPECT_EQ(run("COPY A.TXT B.TXT"), 1);
  EXPECT_EQ(dos_.console_error_text(), "Insufficient disk space\n");
  EXPECT_EQ(dos_.console_output_text(), "");
}

// A source that fails to read part-way is not a shorter file: nothing is
// written, not even the targets of the sources that read well.
TEST_F(InterpreterTest, CopyReadErrorWritesNoTarget) {
  struct Case {
    const char* text;
    const char* target;
  };
  // In the wildcard cases A.TXT reads well before B.TXT fails, so a copy that wrote each file as
  // soon as it was read would leave D:\OUT\A.TXT behind. With a plain file name as target, the
  // sources are joined into it.
  const Case cases[] = {
      {"COPY B.TXT NEW.TXT", "C:\\WORK\\NEW.TXT"},
      {"COPY B.TXT OLD.TXT", "C:\\WORK\\OLD.TXT"},
      {"COPY *.TXT D:\\OUT", "D:\\OUT\\A.TXT"},
      {"COPY *.TXT JOINED.TXT", "C:\\WORK\\JOINED.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case has a DOS of its own, so its console texts and listing hold nothing from the case
    // before.
    dos::MemoryDos d;
    d.add_drive('D');
    d.add_directory("D:\\OUT");
    d.add_file("C:\\WORK\\A.TXT", "whole");
    d.add_file("C:\\WORK\\B.TXT", std::string(20000, 'b'));
    d.add_file("C:\\WORK\\OLD.TXT", "old");
    d.set_current("C:\\WORK");
    // B.TXT has 20000 bytes, so the fault comes after a good part of it has been read, not at the
    // open.
    d.fail_reads_after("C:\\WORK\\B.TXT", 9000);
    const std::vector<std::string> before = d.listing();
    EXPECT_EQ(run_command_text(d, c.text), 1);
    EXPECT_EQ(d.console_error_text(), "Read fault\n");
    EXPECT_EQ(d.console_output_text(), "");
    EXPECT_EQ(d.listing(), before) << c.target;
    // OLD.TXT existed before, so its contents are checked as well: it must not be emptied ahead of
    // the failed read.
    EXPECT_EQ(d.file("C:\\WORK\\OLD.TXT"), "old");
  }
}

TEST_F(InterpreterTest, DirectoryAndDriveChanges) {
  dos_.add_directory("D:\\FILES\\SUB");
  struct Step {
    const char* text;
    int status;
    const char* current;
    const char* guards;
  };
  // Each step starts where the one before it ended. The first sets the directory of D: while C:
  // stays current, which is why "D:" then arrives in D:\FILES and not at the root.
  const Step steps[] = {
      {"cd D:\\FILES", 0, "C:\\WORK", "another drive's directory: the drive stays"},
      {"D:", 0, "D:\\FILES", "drive change keeps the drive's directory"},
      {"CD SUB", 0, "D:\\FILES\\SUB", "relative"},
      {"chdir..", 0, "D:\\FILES", "chdir directly followed by dots"},
      {"cd \\NONE", 1, "D:\\FILES", "missing directory"},
      {"q:", 1, "D:\\FILES", "unknown drive"},
      {" c: ", 0, "C:\\WORK", "blanks around the drive"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.guards);
    EXPECT_EQ(run(s.text), s.status);
    EXPECT_EQ(dos_.current_directory(), s.current);
  }
  // Compared as a whole: the two failing steps print one message each and the others none.
  EXPECT_EQ(dos_.console_error_text(), "Invalid directory\nInvalid drive specification\n");
}

TEST_F(InterpreterTest, CdAlonePrints) {
  dos_.add_directory("D:\\FILES");
  ASSERT_EQ(run("cd D:\\FILES"), 0);
  EXPECT_EQ(run("cd"), 0);
  // Printing the directory of D: makes that drive current for a moment. The next command and the
  // check at the end show that C: is current again.
  EXPECT_EQ(run("CD d:"), 0);
  EXPECT_EQ(run("cd > WHERE.TXT"), 0);
  // The third CD is missing here because its line went to WHERE.TXT.
  EXPECT_EQ(dos_.console_output_text(), "C:\\WORK\nD:\\FILES\n");
  EXPECT_EQ(dos_.file("C:\\WORK\\WHERE.TXT"), "C:\\WORK\r\n");
  EXPECT_EQ(dos_.current_directory(), "C:\\WORK");
}

TEST_F(InterpreterTest, ProgramLookupOrder) {
  dos_.add_file("C:\\WORK\\TOOL.EXE", "");
  dos_.add_file("C:\\BIN\\TOOL.COM", "");
  dos_.add_file("C:\\BIN\\ISH.COM", "");
  dos_.add_file("C:\\BIN2\\ISH.COM", "");
  dos_.add_file("C:\\BIN2\\LHA.EXE", "");
  dos_.add_file("C:\\BIN2\\EDIT", "#!/bin/sh\n");
  dos_.add_file("C:\\BIN2\\vi.com", "");
  // PATH lists host directories, so C: needs a host folder to match them against: with "/" as its
  // root, /BIN is C:\BIN.
  dos_.set_host_directory('C', "/");
  // The empty entry and the directory that does not exist stand before /BIN2, so the search must
  // pass over both to find LHA.
  dos_.set_environment("PATH", "/BIN::/nowhere:/BIN2");
  record("TOOL");
  record("ISH");
  record("LHA");
  record("VI");
  record("EDIT");
  struct Case {
    const char* text;
    const char* program;
    const char* guards;
  };
  // The expected path shows what was typed and what was looked up: "\BIN2\ISH.COM" keeps its form
  // without a drive, while a name found along PATH comes back with drive and directory.
  const Case cases[] = {
      {"tool", "C:\\WORK\\TOOL.EXE", "current directory before PATH"},
      {"ISH /S", "C:\\BIN\\ISH.COM", "first PATH directory that has it"},
      {"lha", "C:\\BIN2\\LHA.EXE", "later PATH directory, .EXE"},
      {"C:\\BIN\\TOOL", "C:\\BIN\\TOOL.COM", "a directory part: only there"},
      {"\\BIN2\\ISH.COM", "\\BIN2\\ISH.COM", "an extension: taken as written"},
      {"VI", "C:\\BIN2\\vi.com", "extension added, found case-blind, spelt as stored"},
      {"\\BIN2\\edit", "\\BIN2\\EDIT", "a bare host file only when executable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    texts_.clear();
    EXPECT_EQ(run(c.text), 0);
    ASSERT_EQ(texts_.size(), 1u);
    // The recorded text starts with the program's path. Only the part before the first blank is
    // compared, so the "/S" of the second case does not count.
    EXPECT_EQ(texts_[0].substr(0, texts_[0].find(' ')), c.program);
  }
}

TEST_F(InterpreterTest, AHostProgramIsAnyFileThatIsNoDosProgram) {
  dos_.add_file("C:\\BIN\\ISH.COM", "");
  dos_.add_file("C:\\BIN\\LHA.EXE", "");
  dos_.add_file("C:\\BIN\\edit", "#!/bin/sh\n");
  dos_.add_file("C:\\BIN\\vim.basic", "\x7f" "ELF");
  dos_.add_file("C:\\BIN\\edit.sh", "#!/bin/sh\n");
  dos_.set_host_directory('C', "/");
  dos_.set_environment("PATH", "/BIN");
  struct Case {
    const char* text;
    bool host_program;
    const char* guards;
  };
  // .COM and .EXE mark a DOS program, whether typed or added by the search. Other extensions, or
  // none, make it a host program, which is to get host paths as arguments.
  const Case cases[] = {
      {"ISH", false, ".COM found by its main name"},
      {"LHA.EXE", false, ".EXE named with its extension"},
      {"edit", true, "a bare name"},
      {"vim.basic", true, "a dot that is no DOS program extension"},
      {"C:\\BIN\\edit.sh", true, "a host script named with a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    size_t before = dos_.program_runs().size();
    EXPECT_EQ(run(c.text), 0);
    // The count is checked first, so that back() cannot be the run of an earlier case.
    ASSERT_EQ(dos_.program_runs().size(), before + 1);
    EXPECT_EQ(dos_.program_runs().back().host_program, c.host_program);
  }
}

TEST_F(InterpreterTest, MissingProgramsAndBatchFiles) {
  dos_.add_file("C:\\WORK\\RUN.BAT", "");
  dos_.add_file("C:\\WORK\\NOTES", "");  // no extension, not executable
  dos_.add_directory("C:\\WORK\\TOOLS.EXE");
  // Each name fails for a reason of its own: RUN exists only as a batch file, TOOLS matches only a
  // directory called TOOLS.EXE, and D:ISH names a drive that has no such file.
  const char* texts[] = {"NOSUCH", "RUN", "RUN.BAT", "NOTES", "TOOLS", "C:\\NONE\\ISH", "D:ISH"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    size_t before = dos_.console_error_text().size();
    EXPECT_EQ(run(text), dos::kProgramNotStarted);
    EXPECT_EQ(dos_.console_error_text().substr(before), "Bad command or file name\n");
  }
  // No command may have got as far as being started.
  EXPECT_EQ(dos_.commands().size(), 0u);
}

TEST_F(InterpreterTest, ProgramStatusAndRedirectionPassOn) {
  dos_.add_file("C:\\WORK\\ISH.COM", "");
  dos_.add_file("C:\\WORK\\IN.TXT", "");
  record("ISH", 5);
  // The switches have no blanks between them and so stay one argument. The redirection is in
  // neither argument list; it travels in the run's own path fields.
  EXPECT_EQ(run("ISH A.LZH /n/s7/t50/@ > BA123456"), 5);
  EXPECT_EQ(run("ISH<IN.TXT >>LOG.TXT"), 5);
  ASSERT_EQ(dos_.program_runs().size(), 2u);
  const dos::ProgramRun& first = dos_.program_runs()[0];
  EXPECT_EQ(first.program, "C:\\WORK\\ISH.COM");
  EXPECT_EQ(first.arguments, (std::vector<std::string>{"A.LZH", "/n/s7/t50/@"}));
  EXPECT_EQ(first.output_path, "BA123456");
  EXPECT_FALSE(first.append_output);
  EXPECT_EQ(first.input_path, "");
  const dos::ProgramRun& second = dos_.program_runs()[1];
  EXPECT_EQ(second.arguments, std::vector<std::string>{});
  EXPECT_EQ(second.input_path, "IN.TXT");
  EXPECT_EQ(second.output_path, "LOG.TXT");
  EXPECT_TRUE(second.append_output);

  // The input file is checked before the start: the status is 1, not the program's 5, and the
  // count below stays at two.
  EXPECT_EQ(run("ISH < NONE.TXT"), 1);
  EXPECT_EQ(dos_.console_error_text(), "File not found\n");
  EXPECT_EQ(dos_.program_runs().size(), 2u);
}

TEST_F(InterpreterTest, ArgumentsSplitAndExpanded) {
  dos_.add_file("C:\\WORK\\LHA.EXE", "");
  dos_.add_file("C:\\WORK\\B.ISH", "");
  dos_.add_file("C:\\WORK\\a.ish", "");
  dos_.add_file("C:\\WORK\\C.TXT", "");
  dos_.add_file("D:\\IN\\X1.LZH", "");
  dos_.add_file("D:\\IN\\X2.LZH", "");
  dos_.add_file("D:\\IN\\HID.LZH", "", dos::kHidden);
  record("LHA");
  struct Case {
    const char* text;
    std::vector<std::string> arguments;
    const char* guards;
  };
  // In byte order 'B' (0x42) comes before 'a' (0x61), so B.ISH precedes a.ish. D: is at its root,
  // while the X files lie in D:\IN, so D:X?.LZH finds nothing.
  const Case cases[] = {
      {"LHA a  B\tC", {"a", "B", "C"}, "blanks and tabs separate"},
      {"LHA *.ISH", {"B.ISH", "a.ish"}, "wildcards expand in byte order"},
      {"LHA e D:\\IN\\*.LZH",
       {"e", "D:\\IN\\X1.LZH", "D:\\IN\\X2.LZH"},
       "directory kept, hidden skipped"},
      {"LHA D:X?.LZH", {"D:X?.LZH"}, "D: is at its root: no match there, kept"},
      {"LHA \"*.ISH\"", {"*.ISH"}, "quoted: not expanded, quotes gone"},
      {"LHA *.NONE", {"*.NONE"}, "no match: kept as written"},
      {"LHA \"two words\" x", {"two words", "x"}, "quotes group"},
      {"LHA", {}, "no arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    size_t before = dos_.program_runs().size();
    EXPECT_EQ(run(c.text), 0);
    ASSERT_EQ(dos_.program_runs().size(), before + 1);
    EXPECT_EQ(dos_.program_runs().back().arguments, c.arguments);
    // The typed words travel along unexpanded, for programs that match
    // wildcards themselves.
    EXPECT_EQ(dos_.program_runs().back().command_tail, std::string(c.text).substr(3));
  }
}

TEST(CommandText, TakesTheTextAfterSlashC) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> text;
  };
  // An empty text and nullopt are different answers: "/C" alone is a valid call with nothing to
  // run, while a missing or different switch is no /C call at all.
  const Case cases[] = {
      {{"C:\\COMMAND.COM", "/C", "echo hello > OUT.TXT"}, "echo hello > OUT.TXT"},
      {{"C:\\COMMAND.COM", "/c", "echo", "two", "words"}, "echo two words"},
      {{"C:\\COMMAND.COM", "/Cecho", "hi"}, "echo hi"},
      {{"C:\\COMMAND.COM", "/C"}, ""},
      {{"C:\\COMMAND.COM"}, std::nullopt},
      {{"C:\\COMMAND.COM", "/K", "dir"}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command_text(c.arguments), c.text);
  }
}

}  // namespace
}  // namespace command
