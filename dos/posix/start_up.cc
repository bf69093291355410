// The layer of this host and what the shared start-up needs from it.
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "dos/code_page.h"
#include "dos/host_start_up.h"
#include "dos/posix/posix_dos.h"

namespace dos {

std::unique_ptr<DosServices> make_host_dos() {
  posix::PosixDosOptions options;
  const char* drives = std::getenv("DOSDRIVES");
  options.drives = posix::parse_dos_drives(drives != nullptr ? std::optional<std::string_view>(drives)
                                                             : std::nullopt);
  options.console_utf8 = locale_is_utf8();
  return std::make_unique<posix::PosixDos>(std::move(options));
}

std::optional<std::string> own_program_host_path() {
  char own[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", own, sizeof own - 1);
  if (length <= 0) return std::nullopt;
  return std::string(own, static_cast<size_t>(length));
}

// The shell has matched the wildcards already: every word stands as given.
std::vector<TailWord> host_argument_words(int argc, char** argv) {
  std::vector<TailWord> words;
  for (int i = 1; i < argc; ++i) words.push_back({argv[i], true});
  return words;
}

// The shell has split the line: joining the words gives back the text that
// the layer's run_command handed over as one argument after "/C".
std::string start_up_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace dos
