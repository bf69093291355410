/*
 * Builds a temporary drive C: holding copies of the programs and runs them there with a controlled
 * environment. A run passes from front_end to tool to call, and call alone puts together the
 * program, environment and directory, so a test that starts call's result itself gets the same
 * conditions. Files are read back through the same drive, and one that cannot be read yields an
 * empty string.
 */
#include "e2e/user_run.h"

#include <filesystem>
#include <optional>

#include "ish/sha256_for_tests.h"

namespace e2e {

namespace {
// call looks for programs in TOOLS only, so one that a test runs must be listed here.
constexpr const char* kPrograms[] = {"ZUV-ISH.EXE", "HDRCUT.EXE", "COMMAND.COM", "ISH.COM",
                                     "LHA.EXE"};
}  // namespace

UserRun::UserRun() {
  drive_.make_directory("TOOLS");
  for (const char* name : kPrograms) {
    // copy_file throws when it fails, so a program that was not built stops the test during
    // set-up.
    std::filesystem::copy_file(test_support::program_path(name), drive_.host(std::string("TOOLS/") + name));
  }
}

std::vector<std::string> UserRun::environment() const {
  return {"DOSDRIVES=" + drive_.drive_entry('C'), "COMSPEC=C:\\TOOLS\\COMMAND.COM",
          "PATH=/usr/bin:/bin"};
}

test_support::ProgramOutcome UserRun::front_end(const std::string& dir,
                                           const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& settings) {
  return tool("ZUV-ISH.EXE", dir, arguments, settings);
}

test_support::ProgramOutcome UserRun::tool(const std::string& name, const std::string& dir,
                                      const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& settings) {
  return test_support::run_program(this->call(name, dir, arguments, settings));
}

test_support::ProgramCall UserRun::call(const std::string& name, const std::string& dir,
                                        const std::vector<std::string>& arguments,
                                        const std::vector<std::string>& settings) {
  test_support::ProgramCall made;
  made.program = drive_.host("TOOLS/" + name);
  made.arguments = arguments;
  made.environment = environment();
  made.environment.insert(made.environment.end(), settings.begin(), settings.end());
  made.directory = drive_.host(dir);
  made.time_limit_seconds = 240;
  return made;
}

std::string UserRun::sha256(const std::string& relative) {
  std::optional<std::string> bytes = drive_.read_file(relative);
  // An empty file still has a 64-digit hash, so "" means only that nothing could be read.
  return bytes ? ish::testing_support::sha256_hex(*bytes) : std::string();
}

std::string work_log(test_support::TempDrive& drive, const std::string& dir) {
  return drive.read_file(dir + "/ZUV-ISH.LOG").value_or("");
}

}  // namespace e2e
