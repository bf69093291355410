// The front end's scan alone, as a whole process, for bench/scan.sh to time
// against grep: scan_probe HOST-FILE... scans the files as a restoring run
// would (restore directory: the first file's folder) and prints how many
// texts it filed. A front-end run on a log without texts would go on to
// create a posting of it, which is no measure of the scan.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/run/run_state.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scan_probe HOST-FILE...\n");
    return 2;
  }
  std::unique_ptr<dos::DosServices> services = dos::make_host_dos();
  frontend::RunState run(*services);
  std::vector<std::string> names = {"ZUV-ISH.EXE"};
  for (int i = 1; i < argc; ++i) {
    std::optional<std::string> name = services->dos_path(argv[i]);
    if (!name) {
      std::fprintf(stderr, "scan_probe: %s lies on no drive\n", argv[i]);
      return 2;
    }
    names.push_back(*name);
  }
  std::string folder = names[1].substr(0, names[1].rfind('\\'));
  run.settings.zuvdir = folder.size() == 2 ? folder + "\\" : folder;
  frontend::scan_inputs(run, names);
  std::printf("%zu\n", run.lists.restore_list.size() + run.lists.clash_list.size());
  return 0;
}
