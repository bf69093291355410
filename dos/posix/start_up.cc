// The layer of this host and the DOS view of the program start-up.
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "dos/code_page.h"
#include "dos/dos_rules.h"
#include "dos/posix/name_forms.h"
#include "dos/posix/posix_dos.h"

namespace dos {
namespace {

// One decision for the layer and the start-up, so that arguments and the
// names a program finds agree.
bool converting_names() {
  const char* value = std::getenv("DOSNAMES");
  return posix::names_are_converted(value != nullptr ? std::optional<std::string_view>(value)
                                                     : std::nullopt,
                                    locale_is_utf8());
}

std::string own_path() {
  char own[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", own, sizeof own - 1);
  return length > 0 ? std::string(own, static_cast<size_t>(length)) : std::string();
}

std::string own_folder() {
  std::string path = own_path();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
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

std::vector<std::string> start_up_arguments(DosServices& dos, int argc, char** argv,
                                            bool slashes_as_backslashes) {
  std::vector<std::string> arguments;
  std::string own = own_path();
  std::optional<std::string> name;
  if (!own.empty()) name = dos.dos_path(own);
  // Without /proc the name as started is the best there is.
  arguments.push_back(name ? *name : (argc > 0 ? argv[0] : ""));
  bool convert = converting_names();
  for (int i = 1; i < argc; ++i) {
    std::string text = posix::dos_form(argv[i], convert);
    // An absolute host path means its DOS form: read as a DOS path it would
    // start at the current drive's root, which is another folder whenever
    // that drive is not the host root.
    if (slashes_as_backslashes && argv[i][0] == '/') {
      if (std::optional<std::string> dos_form = dos.dos_path(argv[i])) text = *dos_form;
    }
    if (slashes_as_backslashes) {
      for (char& c : text) {
        if (c == '/') c = '\\';
      }
    }
    arguments.push_back(std::move(text));
  }
  return arguments;
}

std::vector<std::string> start_up_words(DosServices& dos, int argc, char** argv) {
  std::vector<std::string> arguments = start_up_arguments(dos, argc, argv, false);
  std::optional<std::string> typed = dos.environment("CMDLINE");
  if (!typed) return arguments;
  // A CMDLINE left in the environment by some other start must not replace
  // what this program was really given: every word without wildcards has to
  // stand in argv, in order, and expansion only ever adds words.
  std::vector<TailWord> words = split_command_tail(*typed);
  size_t next = 1;
  for (const TailWord& word : words) {
    bool pattern = !word.quoted && has_wildcards(word.text);
    if (pattern) continue;
    while (next < arguments.size() && arguments[next] != word.text) ++next;
    if (next == arguments.size()) return arguments;
    ++next;
  }
  if (arguments.size() - 1 < words.size()) return arguments;
  std::vector<std::string> typed_arguments = {arguments[0]};
  for (const TailWord& word : words) typed_arguments.push_back(word.text);
  return typed_arguments;
}

}  // namespace dos
