// A user's set-up for the end-to-end tests: drive C: on a fresh folder, the
// five programs copied into C:\TOOLS, COMSPEC naming that COMMAND.COM.
#pragma once

#include <string>
#include <vector>

#include "testing/run_program.h"
#include "testing/temp_drive.h"

namespace e2e {

class UserRun {
 public:
  UserRun();

  test_support::TempDrive& drive() { return drive_; }

  /// Runs C:\TOOLS\ZUV-ISH.EXE in the folder `dir` of drive C: with the
  /// arguments and extra "NAME=value" settings variables.
  test_support::ProgramOutcome front_end(const std::string& dir, const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& settings = {});
  /// Runs another program of C:\TOOLS (ISH.COM, LHA.EXE) in `dir`.
  test_support::ProgramOutcome tool(const std::string& name, const std::string& dir,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& settings = {});
  /// The call that `tool` makes, for a test that runs it another way (at
  /// once with another run, or under a program that interrupts it).
  test_support::ProgramCall call(const std::string& name, const std::string& dir,
                                 const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& settings = {});
  /// The SHA-256 of a file of the drive in lower-case hex; "" when it
  /// cannot be read.
  std::string sha256(const std::string& relative);

 private:
  std::vector<std::string> environment() const;
  test_support::TempDrive drive_;
};

/// The work log of a folder, or "" when there is none.
std::string work_log(test_support::TempDrive& drive, const std::string& dir);

}  // namespace e2e
