// ISH.COM: restores ISH texts into files, or writes a file's ISH text.
#include "dos/dos_services.h"
#include "tools/ish/ish_command.h"
#include "tools/standard_output.h"

int main(int argc, char** argv) {
  std::unique_ptr<dos::DosServices> dos = dos::make_host_dos();
  std::vector<std::string> arguments = dos::start_up_arguments(*dos, argc, argv, false);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return ish::run_ish(*dos, arguments, tools::write_standard_output);
}
