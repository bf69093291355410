// COPY source [target]: a binary copy, byte for byte.
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_rules.h"
#include "tools/command/dos_messages.h"
#include "tools/command/builtins.h"
#include "tools/command/names.h"

namespace command {
namespace {

// COPY's switches (/B, /A, /V, /Y, /-Y) change nothing for a binary copy.
bool is_switch(const dos::TailWord& word) {
  return !word.quoted && word.text.size() >= 2 && word.text.size() <= 3 && word.text[0] == '/';
}

// The whole source, or nullopt when there is no such file or, with
// `failed` set, when reading it failed part-way.
std::optional<std::string> read_whole(dos::DosServices& dos, const std::string& path, bool& failed) {
  failed = false;
  std::optional<uint8_t> attributes = dos.attributes(path);
  if (!attributes || (*attributes & dos::kDirectory) != 0) return std::nullopt;
  std::unique_ptr<dos::File> in = dos.open(path, dos::Mode::kReadBinary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  size_t count = 0;
  while ((count = in->read(buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
  failed = in->read_failed();
  in->close();
  if (failed) return std::nullopt;
  return bytes;
}

// The sources named by the first word: the matches of a wildcard pattern,
// else the word itself.
std::vector<std::string> source_paths(dos::DosServices& dos, const dos::TailWord& word) {
  if (word.quoted || !dos::has_wildcards(word.text)) return {word.text};
  std::vector<std::string> paths;
  std::string_view directory = std::string_view(word.text).substr(0, directory_length(word.text));
  for (const dos::FoundEntry& found : dos.find(word.text, 0)) {
    paths.push_back(std::string(directory) + found.name);
  }
  return paths;
}

bool is_directory(dos::DosServices& dos, const std::string& path) {
  std::optional<uint8_t> attributes = dos.attributes(path);
  return attributes && (*attributes & dos::kDirectory) != 0;
}

// Writes one target. The sources are read completely first, so that copying
// a file onto itself cannot empty it.
int write_target(BuiltinCall& call, const std::string& target, const std::string& bytes) {
  std::unique_ptr<dos::File> out = call.dos.open(target, dos::Mode::kWriteBinary);
  if (!out) {
    call.output.error(errno == EACCES ? "Access denied" : "File creation error");
    return 1;
  }
  bool written = out->write(bytes);
  if (!out->close() || !written) {
    call.output.error(kInsufficientDiskSpace);
    return 1;
  }
  return 0;
}

}  // namespace

int run_copy(BuiltinCall& call) {
  std::vector<dos::TailWord> words;
  for (dos::TailWord& word : dos::split_command_tail(call.arguments)) {
    if (!is_switch(word)) words.push_back(std::move(word));
  }
  if (words.empty()) {
    call.output.error("Required parameter missing");
    return 1;
  }
  if (words.size() > 2) {
    call.output.error("Too many parameters");
    return 1;
  }
  std::string target = words.size() == 2 ? words[1].text : ".";
  bool into_directory = is_directory(call.dos, target);
  std::vector<std::string> sources = source_paths(call.dos, words[0]);
  std::vector<std::pair<std::string, std::string>> copies;  // target, bytes
  for (const std::string& source : sources) {
    bool failed = false;
    std::optional<std::string> bytes = read_whole(call.dos, source, failed);
    if (failed) {
      // Every source is read before any target is written, so stopping here
      // leaves no target holding part of its data.
      call.output.error("Read fault");
      return 1;
    }
    if (!bytes) continue;
    std::string name = source.substr(directory_length(source));
    if (into_directory || copies.empty()) {
      copies.emplace_back(into_directory ? join_path(target, name) : target, std::move(*bytes));
    } else {
      copies.back().second += *bytes;  // several files onto one: joined, as DOS does
    }
  }
  if (copies.empty()) {
    call.output.error(kFileNotFound);
    return 1;
  }
  for (const auto& [path, bytes] : copies) {
    if (write_target(call, path, bytes) != 0) return 1;
  }
  std::string count = std::to_string(copies.size());
  call.output.line(std::string(count.size() < 9 ? 9 - count.size() : 0, ' ') + count +
                   " file(s) copied");
  return 0;
}

}  // namespace command
