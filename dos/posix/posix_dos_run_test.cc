// The command interpreter and programs started by the layer.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "dos/posix/posix_dos_fixture.h"

namespace dos::posix {
namespace {

namespace fs = std::filesystem;

// An interpreter stand-in: records its two arguments and its current
// directory, one line per call, and ends with status 7.
std::string recording_interpreter(const std::string& log) {
  // The log path stands inside single quotes, so it must not contain one. Calls are appended,
  // which lets a test check their order, and status 7 cannot be mistaken for success or for the
  // layer's own -1.
  return "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$1\" \"$2\" \"$(pwd)\" >> '" + log + "'\nexit 7\n";
}

// The permissions replace those the new file got, so the mode is 0750 whatever the umask. Without
// the execute bits the layer would refuse to start the script.
void write_program(const test_support::TempDrive& drive, const std::string& relative,
                   const std::string& text) {
  drive.write_file(relative, text);
  fs::permissions(drive.host(relative), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec);
}

class PosixDosRunTest : public PosixDosTest {
 protected:
  void SetUp() override {
    d_.make_directory("FILES");
    write_program(c_, "SHELL.SH", recording_interpreter(log_.host("calls")));
  }
  // Empty when no call has been recorded yet, as the log appears only with the first one.
  std::string calls() { return log_.read_file("calls").value_or(""); }
  // A folder of its own, outside C: and D:, so that the log never turns up among the files a test
  // works on.
  test_support::TempDrive log_;
};

TEST_F(PosixDosRunTest, RunsTheNamedInterpreterWithSlashCAndTheText) {
  const char* const interpreter_paths[] = {"host path", "DOS path"};
  for (const char* kind : interpreter_paths) {
    SCOPED_TRACE(kind);
    // Both rounds share one log, so it is emptied to leave only this round's call.
    log_.write_file("calls", "");
    std::string interpreter = kind[0] == 'h' ? c_.host("SHELL.SH") : "C:\\shell.sh";
    PosixDos& dos = make_dos({{"COMSPEC", interpreter}});
    // The quotes and the redirection reach the interpreter untouched, as one argument. The layer
    // does not act on them.
    EXPECT_EQ(dos.run_command("LHA.EXE l -n1 \"A B.LZH\" > hdrcut.lst"), 7);
    EXPECT_EQ(calls(), "/C|LHA.EXE l -n1 \"A B.LZH\" > hdrcut.lst|" + c_.host_dir() + "\n");
  }
}

TEST_F(PosixDosRunTest, DriveChangeAndCdOutliveTheCommand) {
  PosixDos& dos = make_dos({{"COMSPEC", c_.host("SHELL.SH")}});
  ASSERT_EQ(dos.run_command("D:"), 7);
  EXPECT_EQ(dos.current_directory(), "D:\\");
  ASSERT_EQ(dos.run_command("cd D:\\FILES"), 7);
  EXPECT_EQ(dos.current_directory(), "D:\\FILES");
  ASSERT_EQ(dos.run_command("hdrcut @hdrcut.lst"), 7);
  // Each line shows the folder the command started in, so a change shows up only in the line after
  // it: "D:" still ran in C:'s folder, and the cd ran in D:'s root.
  EXPECT_EQ(calls(), "/C|D:|" + c_.host_dir() + "\n" +
                         "/C|cd D:\\FILES|" + d_.host_dir() + "\n" +
                         "/C|hdrcut @hdrcut.lst|" + d_.host("FILES") + "\n");
  // A cd that fails in the interpreter leaves this process where it was.
  ASSERT_EQ(dos.run_command("cd \\NOWHERE"), 7);
  EXPECT_EQ(dos.current_directory(), "D:\\FILES");
}

TEST_F(PosixDosRunTest, FindsCommandInTheCurrentDirectoryOrAlongPath) {
  test_support::TempDrive bin;
  write_program(bin, "command.com", recording_interpreter(log_.host("calls")));
  // The host's form of PATH, split at colons. The folder that does not exist is passed over.
  PosixDos& dos = make_dos({{"PATH", "/nonexistent:" + bin.host_dir()}});
  EXPECT_EQ(dos.run_command("ECHO along PATH"), 7);
  // The search tries all names in one folder before going on to the next, so COMMAND.EXE here
  // beats the command.com on PATH although the .COM name is tried first. It is found without a new
  // layer, as each run searches again.
  write_program(c_, "COMMAND.EXE", "#!/bin/sh\nexit 3\n");
  EXPECT_EQ(dos.run_command("ECHO here"), 3);
  // Still one line, so the second command did not reach the interpreter on PATH.
  EXPECT_EQ(calls(), "/C|ECHO along PATH|" + c_.host_dir() + "\n");
  // A COMSPEC that names nothing is not replaced by a COMMAND found here.
  PosixDos& with_named = make_dos({{"COMSPEC", "C:\\NOPE.COM"}, {"PATH", bin.host_dir()}});
  // Use only with_named from here on: make_dos destroyed the earlier layer, and `dos` refers to
  // nothing.
  EXPECT_EQ(with_named.run_command("ECHO here"), -1);
}

TEST_F(PosixDosRunTest, FindsCommandBesideTheProgramBeforePath) {
  test_support::TempDrive own;
  test_support::TempDrive bin;
  // Each candidate ends with a status of its own, which tells the test which one ran: 4 beside the
  // program, 5 on PATH, 3 in the current directory.
  write_program(own, "COMMAND.COM", "#!/bin/sh\nexit 4\n");
  write_program(bin, "COMMAND.COM", "#!/bin/sh\nexit 5\n");
  program_dir_ = own.host_dir();
  PosixDos& dos = make_dos({{"PATH", bin.host_dir()}});
  EXPECT_EQ(dos.run_command("ECHO beside"), 4);
  // The current directory still comes first, as in DOS.
  write_program(c_, "COMMAND.COM", "#!/bin/sh\nexit 3\n");
  EXPECT_EQ(dos.run_command("ECHO here"), 3);
  program_dir_.clear();
  std::filesystem::remove(c_.host("COMMAND.COM"));
  // A new layer is needed, because program_dir_ is copied into the options when make_dos runs.
  // With the other two candidates gone, only PATH is left.
  EXPECT_EQ(make_dos({{"PATH", bin.host_dir()}}).run_command("ECHO path"), 5);
}

struct NoInterpreterCase {
  const char* interpreter;  // COMSPEC; nullptr: unset
  const char* guards;
};
// The rows with a COMSPEC fail without any search; the last one searches the folders and finds
// nothing.
constexpr NoInterpreterCase kNoInterpreterCases[] = {
    {"C:\\NOPE.COM", "COMSPEC names no file"},
    {"/nonexistent/COMMAND.COM", "COMSPEC names no host file"},
    {"C:\\PLAIN.TXT", "COMSPEC names a file that is not executable"},
    {"C:\\GARBAGE.COM", "COMSPEC names an executable that exec refuses"},
    {"C:\\SUBDIR", "COMSPEC names a directory"},
    {nullptr, "no COMSPEC and no COMMAND on PATH"},
};

TEST_F(PosixDosRunTest, MinusOneWhenTheInterpreterCannotBeStarted) {
  c_.write_file("PLAIN.TXT", "");
  // The execute bits are set but the content is neither a binary nor a "#!" script, so the check
  // before the start passes and exec itself has to report the failure.
  write_program(c_, "GARBAGE.COM", std::string("\x7f" "ZZZ not a program"));
  c_.make_directory("SUBDIR");
  test_support::TempDrive empty_bin;
  for (const NoInterpreterCase& c : kNoInterpreterCases) {
    SCOPED_TRACE(c.guards);
    std::map<std::string, std::string> environment = {{"PATH", empty_bin.host_dir()}};
    if (c.interpreter != nullptr) environment["COMSPEC"] = c.interpreter;
    PosixDos& dos = make_dos(environment);
    errno = 0;
    // "D:" would move the layer to the other drive if the command counted as run, which makes the
    // directory check below meaningful.
    EXPECT_EQ(dos.run_command("D:"), -1);
    EXPECT_NE(errno, 0);
    // Nothing ran, so nothing changed.
    EXPECT_EQ(dos.current_directory(), "C:\\");
  }
}

// The interpreter leaves a helper running, then ends as `ending` says.
TEST_F(PosixDosRunTest, AKilledInterpreterLeavesNothingRunning) {
  struct Case {
    const char* ending;
    int status;
    bool helper_ended;
  };
  const Case cases[] = {
      {"kill -KILL $$", kCommandKilled, true},
      {"kill -TERM $$", kCommandKilled, true},
      // A process left on purpose by a command that ended well stays.
      {"exit 0", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    // $! is the helper's process id and $$ the shell's own. The id is written before the ending
    // line, so the log is complete by the time run_command returns.
    write_program(c_, "LEAVES.SH", "#!/bin/sh\nsleep 30 &\necho $! > '" + log_.host("helper") + "'\n" +
                                       c.ending + "\n");
    PosixDos& dos = make_dos({{"COMSPEC", c_.host("LEAVES.SH")}});
    EXPECT_EQ(dos.run_command("LHA a A B.TXT"), c.status);
    pid_t helper = static_cast<pid_t>(std::stol(log_.read_file("helper").value_or("0")));
    ASSERT_GT(helper, 0);
    // Signal 0 also succeeds for a zombie, so a helper that should be gone must have been
    // collected as well as ended.
    bool running = kill(helper, 0) == 0;
    EXPECT_EQ(running, !c.helper_ended);
    if (running) {
      // Otherwise the sleep would outlast the test by up to 30 seconds.
      kill(helper, SIGKILL);
      waitpid(helper, nullptr, 0);  // adopted by this process
    }
  }
}

TEST_F(PosixDosRunTest, RunProgramRedirectsTheStandardStreams) {
  // Copies its input, then prints the argument count and the first two arguments, so one output
  // file shows both redirections and how the arguments arrived.
  write_program(c_, "TOOL.COM", "#!/bin/sh\ncat\necho \"$#:$1:$2\"\nexit 4\n");
  c_.write_file("in.txt", "input line\n");
  PosixDos& dos = make_dos();
  ProgramRun run{"C:\\tool.com", {"a b", "*.TXT"}, "C:\\IN.TXT", "C:\\OUT.TXT", false};
  EXPECT_EQ(dos.run_program(run), 4);
  // The count of 2 shows that "a b" stayed one argument and that *.TXT was passed on without being
  // expanded.
  EXPECT_EQ(c_.read_file("OUT.TXT"), "input line\n2:a b:*.TXT\n");
  run.append_output = true;
  run.arguments = {};
  c_.write_file("empty", "");
  run.input_path = "EMPTY";
  EXPECT_EQ(dos.run_program(run), 4);
  // With empty input and no arguments the second run adds only "0::", after the first run's text.
  EXPECT_EQ(c_.read_file("OUT.TXT"), "input line\n2:a b:*.TXT\n0::\n");
}

TEST_F(PosixDosRunTest, RunProgramRefusals) {
  write_program(c_, "TOOL.COM", "#!/bin/sh\necho ran\n");
  c_.write_file("RO.TXT", "keep");
  fs::permissions(c_.host("RO.TXT"), fs::perms::owner_read);
  PosixDos& dos = make_dos();
  EXPECT_EQ(dos.run_program({"C:\\MISSING.COM", {}, "", "", false}), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(dos.run_program({"C:\\TOOL.COM", {}, "C:\\NOINPUT", "", false}), -1);
  EXPECT_EQ(dos.run_program({"C:\\TOOL.COM", {}, "", "C:\\RO.TXT", false}), -1);
  EXPECT_EQ(errno, EACCES);
  // The refused run must not have truncated the file on its way to failing.
  EXPECT_EQ(c_.read_file("RO.TXT"), "keep");
  EXPECT_TRUE(dos.is_executable("tool.com"));
  EXPECT_FALSE(dos.is_executable("RO.TXT"));
  // A directory has execute bits too, but they do not make it a program.
  EXPECT_FALSE(dos.is_executable("C:\\"));
}

TEST_F(PosixDosRunTest, EnvironmentByExactName) {
  PosixDos& dos = make_dos({{"ZUVDIR", "C:\\ZUV"}});
  EXPECT_EQ(dos.environment("ZUVDIR"), "C:\\ZUV");
  EXPECT_FALSE(dos.environment("zuvdir").has_value());
  // A name that is only the beginning of an existing one must not match.
  EXPECT_FALSE(dos.environment("ZUV").has_value());
}

}  // namespace
}  // namespace dos::posix
