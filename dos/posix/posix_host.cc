#include "dos/posix/posix_host.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/child_process.h"
#include "dos/code_page.h"
#include "dos/posix/drive_table.h"
#include "dos/posix/host_file.h"
#include "dos/posix/host_names.h"
#include "dos/posix/interrupt_cleanup.h"
#include "dos/posix/name_forms.h"

extern char** environ;

namespace dos::posix {
namespace {

// The folder's own entries (a name replaced, a name added) made durable.
// A file system that cannot flush a folder (EINVAL) keeps them as it can;
// the replacement is made either way, so nothing is reported.
void flush_folder_of(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : host_path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int error = errno;
  fsync(fd);
  ::close(fd);
  errno = error;
}

// A process that has ended but whose parent has not yet collected it (a
// container's first process may never do so) still answers signal 0.
bool is_zombie(pid_t pid) {
  std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "re");
  if (stat == nullptr) return false;
  char line[512] = {};
  size_t got = std::fread(line, 1, sizeof line - 1, stat);
  std::fclose(stat);
  // "pid (name) S ...": the state follows the last ')', as a name may hold one.
  const char* close = std::strrchr(line, ')');
  return got > 0 && close != nullptr && close[1] == ' ' && close[2] == 'Z';
}

}  // namespace

std::string PosixHost::host_of(const DriveMapping& drive, const std::vector<std::string>& components,
                               std::vector<std::string>* picked) {
  return lookup_components(drive.host_dir, components, options_.convert_names, picked);
}

std::string PosixHost::join(const std::string& dir, std::string_view dos_name) {
  return join_host(dir, host_form(dos_name, options_.convert_names));
}

std::optional<HostLocation> PosixHost::locate(const std::vector<DriveMapping>& drives,
                                              std::string_view host_path) {
  std::optional<HostLocation> location = locate_host_path(drives, host_path);
  if (!location) return std::nullopt;
  for (std::string& component : location->components) component = dos_form(component, options_.convert_names);
  return location;
}

std::optional<std::string> PosixHost::absolute(std::string_view host_path) {
  if (!host_path.empty() && host_path[0] == '/') return std::string(host_path);
  std::optional<std::string> here = current_directory();
  if (!here) return std::nullopt;
  return join_host(*here, std::string(host_path));
}

std::optional<std::string> PosixHost::existing_host_form(std::string_view text) {
  std::string path(text);
  if (!path.empty() && path[0] == '/' && host_exists(path)) return path;
  return std::nullopt;
}

std::string PosixHost::host_text(std::string_view dos_text) { return host_form(dos_text, options_.convert_names); }

std::optional<HostEntry> PosixHost::stat(const std::string& host) { return host_entry(host); }

bool PosixHost::exists(const std::string& host) { return host_exists(host); }

std::vector<ListedEntry> PosixHost::list(const std::string& host_dir,
                                         const std::function<bool(std::string_view dos_name)>& wanted) {
  std::vector<ListedEntry> entries;
  for (const std::string& name : directory_names(host_dir)) {
    std::string shown = dos_form(name, options_.convert_names);
    if (!wanted(shown)) continue;
    // Gone since the listing, or a dangling link: not shown.
    std::optional<HostEntry> entry = host_entry(join_host(host_dir, name));
    if (entry) entries.push_back({std::move(shown), *entry});
  }
  return entries;
}

bool PosixHost::same_entry(const std::string& a, const std::string& b) { return same_host_entry(a, b); }

std::unique_ptr<File> PosixHost::open(const std::string& host, Mode mode) { return open_host_file(host, mode); }

bool PosixHost::copy_file_tail(File& from, int64_t offset, File& to) {
  return copy_host_file_tail(from, offset, to);
}

bool PosixHost::rename(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // A file system without RENAME_NOREPLACE: check, then rename.
  if (errno != EINVAL || host_exists(to)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixHost::replace(const std::string& from, const std::string& to) {
  // rename(2) swaps the entry in one step: the old file stays under the
  // name until the new one is there.
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  flush_folder_of(to);
  return true;
}

bool PosixHost::link(const std::string& existing, const std::string& new_name) {
  return linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, new_name.c_str(), 0) == 0;
}

bool PosixHost::unlink(const std::string& host) { return ::unlink(host.c_str()) == 0; }

bool PosixHost::make_directory(const std::string& host) { return mkdir(host.c_str(), 0777) == 0; }

bool PosixHost::set_attributes(const std::string& host, uint8_t attributes) {
  return set_host_attributes(host, attributes);
}

bool PosixHost::set_modification_time(const std::string& host, int64_t mtime) {
  // The owner may set a time on a file without write permission, which is
  // what a read-only DOS file is here; the access time is left alone.
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(mtime);
  times[1].tv_nsec = 0;
  return utimensat(AT_FDCWD, host.c_str(), times, 0) == 0;
}

std::optional<std::string> PosixHost::current_directory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

bool PosixHost::change_directory(const std::string& host_dir) { return chdir(host_dir.c_str()) == 0; }

std::shared_ptr<void> PosixHost::hold_interrupts() { return std::make_shared<InterruptsHeld>(); }

bool PosixHost::remove_on_interrupt(const std::string& host) { return posix::remove_on_interrupt(host); }

void PosixHost::forget_on_interrupt(const std::string& host) { posix::forget_on_interrupt(host); }

bool PosixHost::undo_rename_on_interrupt(const std::string& from, const std::string& to) {
  return posix::undo_rename_on_interrupt(from, to);
}

void PosixHost::keep_renames_on_interrupt() { posix::keep_renames_on_interrupt(); }

bool PosixHost::append_on_interrupt(const std::string& host, std::string_view bytes) {
  return posix::append_on_interrupt(host, bytes);
}

std::vector<std::string> PosixHost::interpreter_names() { return {"COMMAND.COM", "COMMAND.EXE", "COMMAND"}; }

std::optional<std::string> PosixHost::default_interpreter() { return std::nullopt; }

bool PosixHost::is_program_file(const std::string& host) { return host_is_executable(host); }

int PosixHost::run_interpreter(const std::string& interpreter, std::string_view text,
                               const std::optional<std::vector<std::string>>& environment) {
  ChildRun child;
  child.program = interpreter;
  // The interpreter's start-up turns the host form back into this text.
  child.arguments = {interpreter, "/C", host_text(text)};
  child.environment = environment;
  child.end_leftovers = true;
  // Should this process be killed, the command does not run on without it.
  child.end_with_parent = true;
  bool ended_by_signal = false;
  int status = run_child(child, ended_by_signal);
  if (status < 0) return -1;
  return ended_by_signal ? kCommandKilled : status;
}

int PosixHost::run_program(const HostChild& run) {
  ChildRun child;
  child.program = run.program;
  child.arguments.push_back(run.program);
  child.arguments.insert(child.arguments.end(), run.arguments.begin(), run.arguments.end());
  child.environment = run.environment;
  child.input_path = run.input_path;
  child.output_path = run.output_path;
  child.append_output = run.append_output;
  // A killed interpreter leaves no program running on (the one run here
  // cleans up on SIGTERM as on Ctrl-C).
  child.end_with_parent = true;
  return run_child(child);
}

std::optional<std::string> PosixHost::environment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> PosixHost::environment_entries() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

ProcessMark PosixHost::this_process() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
  return {static_cast<uint64_t>(getpid()), name};
}

bool PosixHost::process_may_run(uint64_t id) {
  pid_t pid = static_cast<pid_t>(id);
  if (pid <= 0 || static_cast<uint64_t>(pid) != id) return true;
  // Signal 0 only asks: EPERM is a process of another user, which runs.
  int error = errno;
  bool gone = (kill(pid, 0) != 0 && errno == ESRCH) || is_zombie(pid);
  errno = error;
  return !gone;
}

void PosixHost::write_console(bool error_stream, std::string_view bytes) {
  std::FILE* stream = error_stream ? options_.error_stream : options_.output_stream;
  std::string text = options_.console_utf8 ? cp932_to_utf8(bytes) : std::string(bytes);
  std::fwrite(text.data(), 1, text.size(), stream);
  // Unbuffered in effect, so that our lines and a child's stay in order.
  std::fflush(stream);
}

bool PosixHost::console_error_is_terminal() { return isatty(fileno(options_.error_stream)) == 1; }

}  // namespace dos::posix
