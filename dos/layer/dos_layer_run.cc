// DosLayer: the environment, the command interpreter and other programs,
// the console and the process.
#include <cerrno>

#include "dos/layer/dos_layer.h"
#include "dos/program_run_rules.h"

namespace dos {

std::optional<std::string> DosLayer::environment(std::string_view name) {
  Call call(*this);
  if (!settings_.environment) return host_->environment(name);
  auto it = settings_.environment->find(std::string(name));
  if (it == settings_.environment->end()) return std::nullopt;
  return it->second;
}

std::optional<std::vector<std::string>> DosLayer::child_environment() const {
  if (!settings_.environment) return std::nullopt;
  std::vector<std::string> entries;
  for (const auto& [name, value] : *settings_.environment) entries.push_back(name + '=' + value);
  return entries;
}

std::optional<std::string> DosLayer::program_host_path(std::string_view path) {
  if (std::optional<std::string> host = host_->existing_host_form(path)) return host;
  return DosLayer::host_path(path);
}

std::optional<std::string> DosLayer::find_interpreter() {
  std::optional<std::string> named = environment("COMSPEC");
  if (named && !named->empty()) {
    // A COMSPEC that names nothing runnable is not replaced by a search:
    // DOS starts the interpreter it names or none.
    std::optional<std::string> host = program_host_path(*named);
    if (host && host_->is_program_file(*host)) return host;
    if (errno == 0) errno = ENOENT;
    return std::nullopt;
  }
  // Each folder in turn, every name in it, as DOS looks for a command: the
  // current directory first, then the folder of this program (an installed
  // package brings its interpreter beside the programs, so that they work
  // with nothing set, whatever PATH holds), then PATH.
  std::vector<std::string> dirs;
  if (current_known_) {
    dirs.push_back(host_of({current_drive_, current_dirs_[static_cast<size_t>(current_drive_ - 'A')]}));
  }
  if (!settings_.program_dir.empty()) dirs.push_back(settings_.program_dir);
  for (std::string& dir : split_search_path(environment("PATH").value_or(""))) dirs.push_back(std::move(dir));
  const std::vector<std::string> names = host_->interpreter_names();
  for (const std::string& dir : dirs) {
    for (const std::string& name : names) {
      // Found as DOS finds a name, in any case.
      std::string host = host_->host_of(DriveMapping{current_drive_, dir}, {name}, nullptr);
      if (host_->is_program_file(host)) return host;
    }
  }
  if (std::optional<std::string> fallback = host_->default_interpreter()) return fallback;
  errno = ENOENT;
  return std::nullopt;
}

int DosLayer::run_command(std::string_view text) {
  Call call(*this);
  errno = 0;
  std::optional<std::string> interpreter = find_interpreter();
  if (!interpreter) return -1;
  int status = host_->run_interpreter(*interpreter, text, child_environment());
  if (status == -1 || status == kCommandKilled) return status;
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

int DosLayer::run_program(const ProgramRun& run) {
  Call call(*this);
  std::optional<std::string> program = program_host_path(run.program);
  if (!program) return -1;
  if (!host_->is_program_file(*program)) return -1;
  HostChild child;
  child.program = *program;
  for (const std::string& argument : run.arguments) {
    // A host program knows no drives: what names an entry reaches it as
    // the entry's host path.
    std::optional<std::string> host;
    if (run.host_program && !argument.empty() && attributes(argument)) host = DosLayer::host_path(argument);
    child.arguments.push_back(host ? *host : host_->host_text(argument));
  }
  child.environment = child_environment();
  hand_on_command_tail(child.environment, [this] { return host_->environment_entries(); }, run.command_tail,
                       host_->environment_ignores_case());
  if (!redirection_host_paths(*this, run, child.input_path, child.output_path)) return -1;
  child.append_output = run.append_output;
  return host_->run_program(child);
}

bool DosLayer::is_executable(std::string_view path) {
  Call call(*this);
  std::optional<std::string> host = DosLayer::host_path(path);
  return host && host_->is_program_file(*host);
}

ProcessMark DosLayer::this_process() {
  Call call(*this);
  return host_->this_process();
}

bool DosLayer::process_may_run(uint64_t id) {
  Call call(*this);
  return host_->process_may_run(id);
}

void DosLayer::write_console(bool error_stream, std::string_view bytes) {
  host_->write_console(error_stream, with_crlf(bytes));
}

void DosLayer::console_error(std::string_view bytes) {
  Call call(*this);
  write_console(true, bytes);
}

void DosLayer::console_output(std::string_view bytes) {
  Call call(*this);
  write_console(false, bytes);
}

bool DosLayer::console_error_is_terminal() {
  Call call(*this);
  return host_->console_error_is_terminal();
}

}  // namespace dos
