// LHA.EXE: adds files to LZH archives, extracts and lists their members.
#include "dos/dos_services.h"
#include "tools/lha/lha_command.h"
#include "tools/standard_output.h"

int main(int argc, char** argv) {
  std::unique_ptr<dos::DosServices> dos = dos::make_host_dos();
  // LHA matches member names against its patterns itself: "*.BIN" must
  // reach it as typed, not as the names of files in the current folder.
  std::vector<std::string> arguments = dos::start_up_words(*dos, argc, argv);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return lzh::run_lha(*dos, arguments, tools::write_standard_output);
}
