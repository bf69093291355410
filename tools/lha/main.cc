// LHA.EXE: adds files to LZH archives, extracts and lists their members.
#include <cstdio>
#include <optional>
#include <string>

#include "common/platform_options.h"
#include "dos/dos_services.h"
#include "tools/lha/lha_command.h"
#include "tools/standard_output.h"

int main(int argc, char** argv) {
  if (std::optional<std::string> text =
          common::platform_option_text(common::Program::kLha, argc > 1 ? argv[1] : nullptr)) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }
  std::unique_ptr<dos::DosServices> dos = dos::make_host_dos();
  // LHA matches member names against its patterns itself: "*.BIN" must
  // reach it as typed, not as the names of files in the current folder.
  std::vector<std::string> arguments = dos::start_up_words(*dos, argc, argv);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return lzh::run_lha(*dos, arguments, tools::write_standard_output);
}
