// ISH.COM: restores ISH texts into files, or writes a file's ISH text.
#include <cstdio>
#include <optional>
#include <string>

#include "common/platform_options.h"
#include "dos/dos_services.h"
#include "tools/ish/ish_command.h"
#include "tools/standard_output.h"

// Prints the text of a platform option if the first argument yields one; otherwise passes the
// start-up arguments to run_ish, whose result becomes the exit status.
int main(int argc, char** argv) {
  if (std::optional<std::string> text =
          common::platform_option_text(common::Program::kIsh, argc > 1 ? argv[1] : nullptr)) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }
  std::unique_ptr<dos::DosServices> dos = dos::make_host_dos();
  std::vector<std::string> arguments = dos::start_up_arguments(*dos, argc, argv, false);
  // Erasing begin() of an empty vector is undefined, hence the test.
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return ish::run_ish(*dos, arguments, tools::write_standard_output);
}
