/*
 * Answers a platform option in the first argument with text on standard output and status 0;
 * otherwise runs the header stripper over the host's DOS services and returns its status.
 */
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "common/platform_options.h"
#include "dos/dos_services.h"
#include "hdrcut/hdrcut_steps.h"

int main(int argc, char** argv) {
  if (std::optional<std::string> text =
          common::platform_option_text(common::Program::kHdrcut, argc > 1 ? argv[1] : nullptr)) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }
  std::unique_ptr<dos::DosServices> services = dos::make_host_dos();
  hdrcut::HdrcutRun run(*services);
  return hdrcut::run_hdrcut(run, dos::start_up_arguments(*services, argc, argv, true));
}
