#include "dos/dos_services.h"
#include "frontend/run/run_sequence.h"
#include "frontend/run/stop_run.h"

int main(int argc, char** argv) {
  std::unique_ptr<dos::DosServices> services = dos::make_host_dos();
  frontend::RunState run(*services);
  run.arguments = dos::start_up_arguments(*services, argc, argv, true);
  try {
    frontend::run_sequence(run);
  } catch (const frontend::StopRun& stop) {
    return stop.status;
  }
  return 0;
}
