// The layer of this host and what the shared start-up needs from it.
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "dos/code_page.h"
#include "dos/dos_rules.h"
#include "dos/host_start_up.h"
#include "dos/posix/name_forms.h"
#include "dos/posix/posix_dos.h"

namespace dos {
namespace {

// One decision for the layer and the start-up, so that arguments and the
// names a program finds agree.
bool converting_names() {
  const char* value = std::getenv("DOSNAMES");
  return posix::names_are_converted(value != nullptr ? std::optional<std::string_view>(value)
                                                     : std::nullopt);
}

std::string own_folder() {
  std::optional<std::string> path = own_program_host_path();
  if (!path) return {};
  size_t slash = path->rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path->substr(0, slash);
}

}  // namespace

std::unique_ptr<DosServices> make_host_dos() {
  posix::PosixDosOptions options;
  const char* drives = std::getenv("DOSDRIVES");
  options.drives = posix::parse_dos_drives(drives != nullptr ? std::optional<std::string_view>(drives)
                                                             : std::nullopt);
  options.console_utf8 = locale_is_utf8();
  options.convert_names = converting_names();
  options.program_dir = own_folder();
  return std::make_unique<posix::PosixDos>(std::move(options));
}

std::optional<std::string> own_program_host_path() {
  char own[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", own, sizeof own - 1);
  if (length <= 0) return std::nullopt;
  return std::string(own, static_cast<size_t>(length));
}

// The shell has matched the wildcards already: every word stands as given,
// in its DOS form (a UTF-8 name as code page 932).
std::vector<TailWord> host_argument_words(int argc, char** argv) {
  bool convert = converting_names();
  std::vector<TailWord> words;
  for (int i = 1; i < argc; ++i) words.push_back({posix::dos_form(argv[i], convert), true});
  return words;
}

// An absolute host path means its DOS form: read as a DOS path it would
// start at the current drive's root, which is another folder whenever that
// drive is not the host root.
std::optional<std::string> host_absolute_argument(DosServices& dos, std::string_view word) {
  if (word.empty() || word.front() != '/') return std::nullopt;
  return dos.dos_path(word);
}

// The shell has split the line: joining the words gives back the text that
// the layer's run_command handed over as one argument after "/C".
std::string start_up_tail(int argc, char** argv) {
  bool convert = converting_names();
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += posix::dos_form(argv[i], convert);
  }
  return tail;
}

}  // namespace dos
