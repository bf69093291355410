#include <memory>

#include "dos/dos_services.h"
#include "hdrcut/hdrcut_steps.h"

int main(int argc, char** argv) {
  std::unique_ptr<dos::DosServices> services = dos::make_host_dos();
  hdrcut::HdrcutRun run(*services);
  return hdrcut::run_hdrcut(run, dos::start_up_arguments(*services, argc, argv, true));
}
