// A user's set-up on Windows for the end-to-end tests: a fresh folder on a
// real drive, the five programs copied into its TOOLS folder, COMSPEC naming
// the system's cmd.exe and PATH leading to TOOLS. No drive is mapped: every
// command the front end hands to cmd.exe must stand on its own there.
#pragma once

#include <string>
#include <vector>

#include "testing/run_program.h"
#include "testing/temp_drive.h"

namespace e2e {

class CmdExeRun {
 public:
  CmdExeRun();

  test_support::TempDrive& folder() { return folder_; }
  /// The Windows path of a '/'-separated path inside the folder.
  std::string path(const std::string& relative) const;

  /// Runs a program of TOOLS in the folder `dir` with the arguments and
  /// extra "NAME=value" variables.
  test_support::ProgramOutcome tool(const std::string& name, const std::string& dir,
                                    const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& settings = {});
  /// Runs a text through cmd.exe ("/S /C") in the folder `dir`.
  test_support::ProgramOutcome cmd(const std::string& dir, const std::string& text);

  /// The system's cmd.exe.
  static std::string cmd_exe();

 private:
  std::vector<std::string> environment() const;
  test_support::TempDrive folder_;
};

}  // namespace e2e
