// PosixDos: starting the command interpreter and other programs, and the
// console.
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dos/code_page.h"
#include "dos/dos_rules.h"
#include "dos/program_run_rules.h"
#include "dos/child_process.h"
#include "dos/posix/host_names.h"
#include "dos/posix/posix_dos.h"

extern char** environ;

namespace dos::posix {
namespace {

constexpr const char* kInterpreterNames[] = {"COMMAND.COM", "COMMAND.EXE", "COMMAND"};

}  // namespace

std::optional<std::string> PosixDos::program_host_path(std::string_view path) {
  std::string text(path);
  if (!text.empty() && text[0] == '/' && host_exists(text)) return text;
  return host_path(path);
}

std::optional<std::string> PosixDos::find_interpreter() {
  std::optional<std::string> named = environment("COMSPEC");
  if (named && !named->empty()) {
    // A COMSPEC that names nothing runnable is not replaced by a search:
    // DOS starts the interpreter it names or none.
    std::optional<std::string> host = program_host_path(*named);
    if (host && host_is_executable(*host)) return host;
    if (errno == 0) errno = ENOENT;
    return std::nullopt;
  }
  std::vector<std::string> dirs;
  if (current_known_) {
    dirs.push_back(host_of({current_drive_, current_dirs_[static_cast<size_t>(current_drive_ - 'A')]}));
  }
  // An installed package brings its own interpreter beside the programs, so
  // that they work with nothing set, whatever PATH holds.
  if (!options_.program_dir.empty()) dirs.push_back(options_.program_dir);
  for (const std::string& dir : split_search_path(environment("PATH").value_or(""))) {
    dirs.push_back(dir);
  }
  for (const std::string& dir : dirs) {
    for (const char* name : kInterpreterNames) {
      std::string host = lookup_components(dir, {name}, options_.convert_names);
      if (host_is_executable(host)) return host;
    }
  }
  errno = ENOENT;
  return std::nullopt;
}

std::optional<std::vector<std::string>> PosixDos::child_environment() const {
  if (!options_.environment) return std::nullopt;
  std::vector<std::string> entries;
  for (const auto& [name, value] : *options_.environment) entries.push_back(name + '=' + value);
  return entries;
}

std::vector<std::string> PosixDos::own_environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

int PosixDos::run_command(std::string_view text) {
  errno = 0;
  std::optional<std::string> interpreter = find_interpreter();
  if (!interpreter) return -1;
  ChildRun child;
  child.program = *interpreter;
  // The interpreter's start-up turns the host form back into this text.
  child.arguments = {*interpreter, "/C", host_text(text)};
  child.environment = child_environment();
  child.end_leftovers = true;
  // Should this process be killed, the command does not run on without it.
  child.end_with_parent = true;
  bool ended_by_signal = false;
  int status = run_child(child, ended_by_signal);
  if (status < 0) return -1;
  if (ended_by_signal) return kCommandKilled;
  // The child's change of directory ended with it; DOS keeps one for the
  // whole machine, so the caller expects it to stay.
  DirectoryChange change = parse_directory_change(text);
  if (change.kind == DirectoryChange::Kind::kDrive) {
    change_drive(change.drive);
  } else if (change.kind == DirectoryChange::Kind::kChangeDirectory) {
    change_directory(change.directory);
  }
  return status;
}

int PosixDos::run_program(const ProgramRun& run) {
  std::optional<std::string> program = program_host_path(run.program);
  if (!program) return -1;
  ChildRun child;
  child.program = *program;
  child.arguments.push_back(*program);
  for (const std::string& argument : run.arguments) {
    std::optional<std::string> host;
    if (run.host_program && !argument.empty() && attributes(argument)) host = host_path(argument);
    child.arguments.push_back(host ? *host : host_text(argument));
  }
  child.environment = child_environment();
  hand_on_command_tail(child.environment, own_environment, run.command_tail, false);
  if (!redirection_host_paths(*this, run, child.input_path, child.output_path)) return -1;
  child.append_output = run.append_output;
  // A killed interpreter leaves no program running on (the one run here
  // cleans up on SIGTERM as on Ctrl-C).
  child.end_with_parent = true;
  return run_child(child);
}

bool PosixDos::is_executable(std::string_view path) {
  std::optional<std::string> host = host_path(path);
  return host && host_is_executable(*host);
}

void PosixDos::write_console(std::FILE* stream, std::string_view bytes) {
  std::string text = with_crlf(bytes);
  if (options_.console_utf8) text = cp932_to_utf8(text);
  std::fwrite(text.data(), 1, text.size(), stream);
  // Unbuffered in effect, so that our lines and a child's stay in order.
  std::fflush(stream);
}

void PosixDos::console_error(std::string_view bytes) { write_console(options_.error_stream, bytes); }

void PosixDos::console_output(std::string_view bytes) { write_console(options_.output_stream, bytes); }

bool PosixDos::console_error_is_terminal() { return isatty(fileno(options_.error_stream)) == 1; }

}  // namespace dos::posix
