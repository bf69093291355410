// Running a program of this project (or any host program) as a child, the
// way end-to-end tests need it: a chosen environment, current directory and
// standard input, an optional file size limit (a full disk, also for root),
// with standard output, standard error and the exit status captured.
//
//   test_support::TempDrive drive;
//   test_support::ProgramCall call;
//   call.program = test_support::program_path("ZUV-ISH.EXE");
//   call.arguments = {"MAIL.TXT"};
//   call.environment = {"DOSDRIVES=" + drive.drive_entry('C'),
//                       "COMSPEC=" + test_support::program_path("COMMAND.COM")};
//   call.directory = drive.host("WORK");
//   test_support::ProgramOutcome outcome = test_support::run_program(call);
//   EXPECT_EQ(outcome.status, 0) << outcome.error;
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct ProgramCall {
  std::string program;                 // host path of the program file
  std::vector<std::string> arguments;  // argument 1 onwards
  /// "NAME=value" entries: the child's whole environment. LC_ALL=C and
  /// TZ=UTC are added unless given here; nothing else is inherited (add
  /// PATH yourself when the program must search it) but, on Windows,
  /// SystemRoot and windir, without which no program starts there.
  std::vector<std::string> environment;
  std::string directory;  // host directory to start in; empty: the test's own
  std::string input;      // bytes on standard input (empty: an empty input)
  /// Bytes a file may grow to (writes beyond fail with EFBIG, for root too);
  /// it holds for the captured output and error as well. 0: no limit.
  uint64_t file_size_limit = 0;
  unsigned time_limit_seconds = 60;  // the child is killed after this
  /// When set, the child is ended this many microseconds after its start by
  /// a signal no program of ours handles (a kill at a chosen moment).
  unsigned kill_after_microseconds = 0;
};

struct ProgramOutcome {
  bool started = false;  // false: the program could not be started at all
  int status = -1;       // exit status; 128 + signal when a signal ended it
  std::string output;    // standard output, byte for byte
  std::string error;     // standard error, byte for byte
};

/// Runs the program to its end.
ProgramOutcome run_program(const ProgramCall& call);

/// The host path of a program built into the build tree's bin folder under
/// its DOS name, e.g. program_path("COMMAND.COM").
std::string program_path(std::string_view dos_name);

}  // namespace test_support
