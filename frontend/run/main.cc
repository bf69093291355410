/*
 * Answers a platform option given as the first word without setting up a run; otherwise builds the
 * services and run state, then calls run_sequence.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "common/platform_options.h"
#include "dos/dos_services.h"
#include "frontend/run/run_sequence.h"
#include "frontend/run/stop_run.h"

int main(int argc, char** argv) {
  if (std::optional<std::string> text =
          common::platform_option_text(common::Program::kZuvIsh, argc > 1 ? argv[1] : nullptr)) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }
  std::unique_ptr<dos::DosServices> services = dos::make_host_dos();
  frontend::RunState run(*services);
  run.arguments = dos::start_up_arguments(*services, argc, argv, true);
  try {
    frontend::run_sequence(run);
  } catch (const frontend::StopRun& stop) {
    // Becomes the exit status: 1 from stop_run, 0 after the usage text.
    return stop.status;
  }
  return 0;
}
