/*
 * Runs a host program as a child through dos::run_child and hands back its exit status with the
 * bytes it wrote. run_program copies the call into a ChildRun, points the three standard streams
 * at files in a folder that lives for one call, and reads output and error back after run_child
 * returns.
 */
#include "testing/run_program.h"

#include "dos/child_process.h"
#include "testing/temp_drive.h"

namespace test_support {
namespace {

bool has_variable(const std::vector<std::string>& environment, std::string_view name) {
  for (const std::string& entry : environment) {
    // The size test comes first so that entry[name.size()] exists; the '=' test keeps "TZ" from
    // matching "TZDIR=x".
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
        entry[name.size()] == '=') {
      return true;
    }
  }
  return false;
}

}  // namespace

ProgramOutcome run_program(const ProgramCall& call) {
  // The streams go through files: no pipe can fill up and stall the child.
  TempDrive streams;
  streams.write_file("input", call.input);
  dos::ChildRun child;
  child.program = call.program;
  child.arguments.push_back(call.program);
  child.arguments.insert(child.arguments.end(), call.arguments.begin(), call.arguments.end());
  std::vector<std::string> environment = call.environment;
  if (!has_variable(environment, "LC_ALL")) environment.push_back("LC_ALL=C");
  if (!has_variable(environment, "TZ")) environment.push_back("TZ=UTC");
  child.environment = environment;
  child.directory = call.directory;
  child.input_path = streams.host("input");
  child.output_path = streams.host("output");
  child.error_path = streams.host("error");
  child.file_size_limit = call.file_size_limit;
  child.time_limit_seconds = call.time_limit_seconds;
  child.kill_after_microseconds = call.kill_after_microseconds;
  ProgramOutcome outcome;
  outcome.status = dos::run_child(child);
  // A negative status means no start; a stream file that cannot be read then becomes "".
  outcome.started = outcome.status >= 0;
  outcome.output = streams.read_file("output").value_or("");
  outcome.error = streams.read_file("error").value_or("");
  return outcome;
}

std::string program_path(std::string_view dos_name) {
  return std::string(ZUV_PROGRAM_DIR) + "/" + std::string(dos_name);
}

}  // namespace test_support
