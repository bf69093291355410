#include "tools/command/program_lookup.h"

#include "dos/dos_rules.h"
#include "tools/command/names.h"

namespace command {
namespace {

bool is_file(dos::DosServices& dos, const std::string& path) {
  std::optional<uint8_t> attributes = dos.attributes(path);
  return attributes && (*attributes & dos::kDirectory) == 0;
}

bool has_extension(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot != std::string_view::npos && dot > 0;
}

std::vector<std::string> search_directories(dos::DosServices& dos) {
  std::vector<std::string> directories = {""};  // the current directory first
  std::optional<std::string> path = dos.environment("PATH");
  if (!path) return directories;
  size_t start = 0;
  while (start <= path->size()) {
    size_t end = path->find(':', start);
    if (end == std::string::npos) end = path->size();
    std::string host = path->substr(start, end - start);
    // An empty entry means the current directory, which was searched first.
    if (!host.empty()) {
      if (std::optional<std::string> directory = dos.dos_path(host)) directories.push_back(*directory);
    }
    start = end + 1;
  }
  return directories;
}

// Looks in one directory; kNotFound leaves the search going.
ProgramLookup look_in(dos::DosServices& dos, const std::string& directory, std::string_view name) {
  ProgramLookup lookup;
  auto found = [&](const std::string& path, LookupResult result) {
    lookup.result = result;
    lookup.path = path;
    return lookup;
  };
  std::string bare = join_path(directory, name);
  if (has_extension(name)) {
    if (!is_file(dos, bare)) return lookup;
    return found(bare, upper_ascii(name).ends_with(".BAT") ? LookupResult::kBatchFile
                                                          : LookupResult::kFound);
  }
  for (std::string_view extension : {".COM", ".EXE", ".BAT"}) {
    std::string path = bare + std::string(extension);
    if (is_file(dos, path)) {
      return found(path, extension == ".BAT" ? LookupResult::kBatchFile : LookupResult::kFound);
    }
  }
  if (is_file(dos, bare) && dos.is_executable(bare)) return found(bare, LookupResult::kFound);
  return lookup;
}

}  // namespace

ProgramLookup find_program(dos::DosServices& dos, std::string_view word) {
  size_t split = directory_length(word);
  std::string_view name = word.substr(split);
  if (name.empty()) return {};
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
    for (const dos::FoundEntry& found : matches) arguments.push_back(std::string(directory) + found.name);
  }
  return arguments;
}

}  // namespace command
