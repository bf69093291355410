// COMMAND.COM: runs the text after "/C" and ends with its status.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/platform_options.h"
#include "dos/dos_services.h"
#include "tools/command/command_interpreter.h"

int main(int argc, char** argv) {
  if (std::optional<std::string> text =
          common::platform_option_text(common::Program::kCommand, argc > 1 ? argv[1] : nullptr)) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }
  std::unique_ptr<dos::DosServices> dos = dos::make_host_dos();
  // The tail whole: quotes and wildcards in the text are the commands' business.
  std::vector<std::string> arguments = {argc > 0 ? argv[0] : "", dos::start_up_tail(argc, argv)};
  std::optional<std::string> text = command::command_text(arguments);
  if (!text) {
    // Only the form the programs use is built: there is no interactive shell.
    dos->console_error("Usage: COMMAND /C text\n");
    return 1;
  }
  return command::run_command_text(*dos, *text);
}
