// LHA.EXE: adds files to LZH archives, extracts and lists their members.
#include <cstdio>

#include "dos/dos_services.h"
#include "tools/lha/lha_command.h"

int main(int argc, char** argv) {
  std::unique_ptr<dos::DosServices> dos = dos::make_host_dos();
  // LHA matches member names against its patterns itself: "*.BIN" must
  // reach it as typed, not as the names of files in the current folder.
  std::vector<std::string> arguments = dos::start_up_words(*dos, argc, argv);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  auto to_stdout = [](std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
  };
  return lzh::run_lha(*dos, arguments, to_stdout);
}
