#include "tools/command/program_lookup.h"

#include "dos/dos_rules.h"
#include "tools/command/names.h"

namespace command {
namespace {

// The file a path names, spelt as the directory holds it, or nullopt. A
// search with mask 0 passes over directories, hidden and system files, which
// DOS does not start either.
std::optional<std::string> existing_file(dos::DosServices& dos, const std::string& path) {
  std::vector<dos::FoundEntry> found = dos.find(path, 0);
  if (found.empty()) return std::nullopt;
  return path.substr(0, directory_length(path)) + found.front().name;
}

bool has_extension(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot != std::string_view::npos && dot > 0;
}

std::vector<std::string> search_directories(dos::DosServices& dos) {
  // The current directory first, spelt out so that the program learns its
  // full path, as under DOS.
  std::vector<std::string> directories = {dos.current_directory().value_or("")};
  for (const std::string& host : dos::split_search_path(dos.environment("PATH").value_or(""))) {
    if (std::optional<std::string> directory = dos.dos_path(host)) directories.push_back(*directory);
  }
  return directories;
}

// What a found file is, by its extension as DOS knows programs: .COM and
// .EXE are DOS programs, .BAT a batch file, and any other file is a host
// program (an editor such as vim.basic or edit.sh), whose dot says nothing.
ProgramLookup found_program(const std::string& path) {
  std::string upper = upper_ascii(path);
  if (upper.ends_with(".BAT")) return {LookupResult::kBatchFile, path};
  bool dos_program = upper.ends_with(".COM") || upper.ends_with(".EXE");
  return {LookupResult::kFound, path, !dos_program};
}

// Looks in one directory; kNotFound leaves the search going.
ProgramLookup look_in(dos::DosServices& dos, const std::string& directory, std::string_view name) {
  std::string bare = join_path(directory, name);
  std::vector<std::string> candidates;
  if (has_extension(name)) {
    candidates = {bare};
  } else {
    candidates = {bare + ".COM", bare + ".EXE", bare + ".BAT"};
  }
  for (const std::string& candidate : candidates) {
    if (std::optional<std::string> path = existing_file(dos, candidate)) return found_program(*path);
  }
  if (!has_extension(name)) {
    std::optional<std::string> path = existing_file(dos, bare);
    if (path && dos.is_executable(*path)) return found_program(*path);
  }
  return {};
}

}  // namespace

ProgramLookup find_program(dos::DosServices& dos, std::string_view word) {
  size_t split = directory_length(word);
  std::string_view name = word.substr(split);
  if (name.empty() || dos::has_wildcards(word)) return {};
  if (split > 0) return look_in(dos, std::string(word.substr(0, split)), name);
  for (const std::string& directory : search_directories(dos)) {
    ProgramLookup lookup = look_in(dos, directory, name);
    if (lookup.result != LookupResult::kNotFound) return lookup;
  }
  return {};
}

std::vector<std::string> expand_arguments(dos::DosServices& dos, std::string_view tail) {
  std::vector<std::string> arguments;
  for (const dos::TailWord& word : dos::split_command_tail(tail)) {
    if (word.quoted || !dos::has_wildcards(word.text)) {
      arguments.push_back(word.text);
      continue;
    }
    std::vector<dos::FoundEntry> matches = dos.find(word.text, 0);
    if (matches.empty()) {
      arguments.push_back(word.text);
      continue;
    }
    std::string_view directory = std::string_view(word.text).substr(0, directory_length(word.text));
    for (const dos::FoundEntry& found : matches)
      arguments.push_back(std::string(directory) + found.name);
  }
  return arguments;
}

}  // namespace command
