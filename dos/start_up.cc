// The DOS view of the program start-up, the same on every host: argument 0
// as the DOS form of the program's file, wildcard words matched, and the
// words as typed for programs that match wildcards themselves.
#include <algorithm>

#include "dos/dos_rules.h"
#include "dos/dos_services.h"
#include "dos/host_start_up.h"

namespace dos {
namespace {

// The directory part of a pattern, up to and including its last '\' or ':'
// (a 0x5C inside a double-byte character is no separator).
std::string directory_part(std::string_view pattern) {
  size_t cut = 0;
  for (size_t i = 0; i < pattern.size(); i += char_length(pattern, i)) {
    if (pattern[i] == '\\' || pattern[i] == ':' || pattern[i] == '/') cut = i + 1;
  }
  return std::string(pattern.substr(0, cut));
}

// A wildcard word becomes the files it matches, in name order; a word that
// matches none stays as typed, so the program can say what was not found.
void add_expanded(DosServices& dos, const TailWord& word, std::vector<std::string>& arguments) {
  if (word.quoted || !has_wildcards(word.text)) {
    arguments.push_back(word.text);
    return;
  }
  std::vector<FoundEntry> found = dos.find(word.text, 0);
  if (found.empty()) {
    arguments.push_back(word.text);
    return;
  }
  std::string prefix = directory_part(word.text);
  for (const FoundEntry& entry : found) arguments.push_back(prefix + entry.name);
}

std::string program_argument(DosServices& dos, int argc, char** argv) {
  std::optional<std::string> own = own_program_host_path();
  std::optional<std::string> name;
  if (own) name = dos.dos_path(*own);
  // Without it the name as started is the best there is.
  return name ? *name : (argc > 0 ? argv[0] : "");
}

}  // namespace

std::vector<std::string> start_up_arguments(DosServices& dos, int argc, char** argv,
                                            bool slashes_as_backslashes) {
  std::vector<std::string> arguments = {program_argument(dos, argc, argv)};
  for (TailWord word : host_argument_words(argc, argv)) {
    if (slashes_as_backslashes) {
      if (std::optional<std::string> dos_form = host_absolute_argument(dos, word.text)) word.text = *dos_form;
      std::replace(word.text.begin(), word.text.end(), '/', '\\');
    }
    add_expanded(dos, word, arguments);
  }
  return arguments;
}

std::vector<std::string> start_up_words(DosServices& dos, int argc, char** argv) {
  std::vector<std::string> arguments = {program_argument(dos, argc, argv)};
  for (const TailWord& word : host_argument_words(argc, argv)) arguments.push_back(word.text);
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
