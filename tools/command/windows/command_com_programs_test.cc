// COMMAND.COM starting programs along PATH on Windows: the counterparts of
// the POSIX tests whose program is a shell script, with a small .exe instead.
#include <gtest/gtest.h>

#include <filesystem>

#include "dos/win32/process.h"
#include "dos/win32/wide_text.h"
#include "testing/host_fs_path.h"
#include "testing/run_program.h"
#include "testing/temp_drive.h"

namespace command {
namespace {

class CommandComProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_.make_directory("WORK");
    drive_.make_directory("BIN");
    for (const char* name : {"BIN/ARGS.COM", "BIN/FAIL.EXE"}) {
      std::filesystem::copy_file(test_support::host_fs_path(ZUV_ARGS_HELPER),
                                 test_support::host_fs_path(drive_.host(name)));
    }
  }

  test_support::ProgramOutcome run(std::vector<std::string> arguments) {
    test_support::ProgramCall call;
    call.program = test_support::program_path("COMMAND.COM");
    call.arguments = std::move(arguments);
    // PATH holds host folders, as on the POSIX host.
    call.environment = {"DOSDRIVES=C=" + drive_.host_dir(), "PATH=" + windows_form("BIN")};
    call.directory = drive_.host("WORK");
    return test_support::run_program(call);
  }

  // COMMAND.COM with a command line as a caller of the layer writes it:
  // "/C" and the text as it is, quotes and all.
  test_support::ProgramOutcome run_line(const std::string& text) {
    dos::win32::WindowsChild child;
    child.program = dos::win32::to_wide(test_support::program_path("COMMAND.COM"));
    child.command_line = L"COMMAND.COM /C " + dos::win32::to_wide(text);
    child.environment = std::vector<std::string>{"DOSDRIVES=C=" + drive_.host_dir(),
                                                 "PATH=" + windows_form("BIN")};
    child.directory = drive_.host("WORK");
    child.output_path = drive_.host("STDOUT");
    child.error_path = drive_.host("STDERR");
    child.time_limit_seconds = 60;
    test_support::ProgramOutcome outcome;
    outcome.status = dos::win32::run_windows_child(child);
    outcome.started = outcome.status >= 0;
    outcome.output = drive_.read_file("STDOUT").value_or("");
    outcome.error = drive_.read_file("STDERR").value_or("");
    return outcome;
  }

  // The folder as Windows reports a current directory.
  std::string windows_form(const std::string& relative) const {
    std::string text = drive_.host(relative);
    for (char& c : text) {
      if (c == '/') c = '\\';
    }
    return text;
  }

  test_support::TempDrive drive_;
};

TEST_F(CommandComProgramsTest, ProgramAlongPathGetsDosArguments) {
  drive_.write_file("WORK/B.TXT", "");
  drive_.write_file("WORK/A.TXT", "");
  drive_.make_directory("WORK/SUB");
  test_support::ProgramOutcome outcome =
      run_line("args *.TXT \"two words\" \"*.TXT\" *.NONE SUB\\*.* \"C:\\MY DIR\\\"");
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.output,
            "[A.TXT][B.TXT][two words][*.TXT][*.NONE][SUB\\*.*][C:\\MY DIR\\]\n" + windows_form("WORK") + "\n");
}

TEST_F(CommandComProgramsTest, ProgramOutputRedirected) {
  test_support::ProgramOutcome outcome = run({"/C", "ARGS one>LIST.TXT"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(drive_.read_file("WORK/LIST.TXT"), "[one]\n" + windows_form("WORK") + "\n");
}

TEST_F(CommandComProgramsTest, ChildStatusIsPassedOn) {
  EXPECT_EQ(run({"/C", "fail exit 3"}).status, 3);
  EXPECT_EQ(run({"/C", "fail exit 0"}).status, 0);
}

}  // namespace
}  // namespace command
