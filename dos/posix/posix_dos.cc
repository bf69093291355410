#include "dos/posix/posix_dos.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/dos_rules.h"
#include "dos/posix/host_file.h"
#include "dos/posix/host_names.h"
#include "dos/posix/interrupt_cleanup.h"
#include "dos/posix/name_forms.h"

namespace dos::posix {
namespace {

// The longest DOS form of a current directory that DOS can hand out.
constexpr size_t kCurrentDirectoryLimit = 255;

bool fail(int error) {
  errno = error;
  return false;
}

std::optional<std::string> host_current_directory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

}  // namespace

PosixDos::PosixDos(PosixDosOptions options)
    : options_(std::move(options)),
      letters_(drive_letters(options_.drives)),
      current_dirs_(26) {
  if (!letters_.empty()) current_drive_ = letters_.find('C') != std::string::npos ? 'C' : letters_[0];
  current_directory();
}

std::optional<ResolvedPath> PosixDos::resolve(std::string_view path) {
  std::optional<ResolvedPath> resolved =
      resolve_on_layer(path, current_drive_, current_known_, current_dirs_, letters_);
  if (!resolved) errno = ENOENT;
  return resolved;
}

std::string PosixDos::host_of(const ResolvedPath& path) const {
  const DriveMapping* drive = find_drive(options_.drives, path.drive);
  return lookup_components(drive->host_dir, path.components, options_.convert_names);
}

std::unique_ptr<File> PosixDos::open(std::string_view path, Mode mode) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return nullptr;
  std::string host = host_of(*resolved);
  if (is_writing_mode(mode)) {
    // Root ignores permission bits, so the DOS refusal is checked here.
    std::optional<uint8_t> existing = host_attributes(host);
    if (existing && (*existing & kReadOnly) != 0) {
      errno = EACCES;
      return nullptr;
    }
  }
  return open_host_file(host, mode);
}

std::optional<uint8_t> PosixDos::attributes(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  return host_attributes(host_of(*resolved));
}

bool PosixDos::set_attributes(std::string_view path, uint8_t attributes) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  return set_host_attributes(host_of(*resolved), static_cast<uint8_t>(attributes & ~kDirectory));
}

EntryKind PosixDos::entry_kind(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return EntryKind::kMissing;
  return host_entry_kind(host_of(*resolved));
}

std::optional<ExistingFile> PosixDos::existing_file(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  ExistingFile file{host_of(*resolved), 0};
  std::optional<uint8_t> attributes = host_attributes(file.host);
  if (!attributes) return std::nullopt;
  if ((*attributes & kDirectory) != 0) {
    errno = EISDIR;
    return std::nullopt;
  }
  file.attributes = *attributes;
  return file;
}

bool PosixDos::set_modification_time(std::string_view path, int64_t mtime) {
  std::optional<ExistingFile> file = existing_file(path);
  if (!file) return false;
  // The owner may set a time on a file without write permission, which is
  // what a read-only DOS file is here; the access time is left alone.
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(mtime);
  times[1].tv_nsec = 0;
  return utimensat(AT_FDCWD, file->host.c_str(), times, 0) == 0;
}

bool PosixDos::copy_file_tail(File& from, int64_t offset, File& to) {
  return copy_host_file_tail(from, offset, to);
}

std::vector<FoundEntry> PosixDos::find(std::string_view pattern, uint8_t mask) {
  std::vector<FoundEntry> matches;
  std::optional<ResolvedPath> resolved = resolve(pattern);
  if (!resolved || resolved->components.empty()) {
    errno = ENOENT;
    return matches;
  }
  std::string last = resolved->components.back();
  resolved->components.pop_back();
  std::string dir = host_of(*resolved);
  for (const std::string& name : directory_names(dir)) {
    std::string shown = dos_text(name);
    if (!wildcard_match(last, shown)) continue;
    std::string host = join_host(dir, name);
    std::optional<uint8_t> attributes = host_attributes(host);
    if (!attributes) continue;  // gone since the listing, or a dangling link
    uint8_t needs = *attributes & (kHidden | kSystem | kDirectory);
    if ((needs & ~mask) != 0) continue;
    FoundEntry entry{std::move(shown), *attributes, 0, 0};
    host_size_and_time(host, entry.size, entry.mtime);
    matches.push_back(std::move(entry));
  }
  std::sort(matches.begin(), matches.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  if (matches.empty()) errno = ENOENT;
  return matches;
}

bool PosixDos::remove(std::string_view path) {
  std::optional<ExistingFile> file = existing_file(path);
  if (!file) return false;
  if ((file->attributes & kReadOnly) != 0) return fail(EACCES);
  return unlink(file->host.c_str()) == 0;
}

bool PosixDos::rename(std::string_view from, std::string_view to) {
  std::string from_host;
  std::string to_host;
  return rename_hosts(from, to, from_host, to_host);
}

bool PosixDos::rename_hosts(std::string_view from, std::string_view to, std::string& from_host,
                            std::string& to_host) {
  std::optional<ResolvedPath> source = resolve(from);
  if (!source) return false;
  std::optional<ResolvedPath> target = resolve(to);
  if (!target) return false;
  if (source->components.empty()) return fail(ENOENT);
  if (target->components.empty()) return fail(EEXIST);
  if (source->drive != target->drive) return fail(EXDEV);
  std::string source_host = host_of(*source);
  if (!host_exists(source_host)) return fail(ENOENT);
  std::string target_host = host_of(*target);
  std::string written = target->components.back();
  target->components.pop_back();
  std::string target_as_written = join_host(host_of(*target), host_text(written));
  if (host_exists(target_host)) {
    // Only the entry itself may answer to the new name: FOO to foo.
    if (!same_host_entry(source_host, target_host)) return fail(EEXIST);
    if (target_as_written == source_host) return true;
    target_host = target_as_written;
  }
  from_host = source_host;
  to_host = target_host;
  if (renameat2(AT_FDCWD, source_host.c_str(), AT_FDCWD, target_host.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // A file system without RENAME_NOREPLACE: check, then rename.
  if (errno != EINVAL || host_exists(target_host)) return false;
  return std::rename(source_host.c_str(), target_host.c_str()) == 0;
}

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

}  // namespace

bool PosixDos::replace_file(std::string_view replacement, std::string_view target) {
  std::optional<ExistingFile> source = existing_file(replacement);
  if (!source) return false;
  std::optional<ResolvedPath> resolved_source = resolve(replacement);
  std::optional<ResolvedPath> resolved = resolve(target);
  if (!resolved || !resolved_source) return false;
  if (resolved->components.empty()) return fail(EISDIR);
  if (resolved->drive != resolved_source->drive) return fail(EXDEV);
  std::string target_host = host_of(*resolved);
  if (host_exists(target_host)) {
    std::optional<uint8_t> attributes = host_attributes(target_host);
    if (!attributes) return false;
    if ((*attributes & kDirectory) != 0) return fail(EISDIR);
    if ((*attributes & kReadOnly) != 0) return fail(EACCES);
    if (same_host_entry(source->host, target_host)) return fail(EINVAL);
  }
  // rename(2) swaps the entry in one step: the old file stays under the
  // name until the new one is there.
  if (std::rename(source->host.c_str(), target_host.c_str()) != 0) return false;
  flush_folder_of(target_host);
  return true;
}

bool PosixDos::link_file(std::string_view existing, std::string_view new_name) {
  std::optional<ExistingFile> source = existing_file(existing);
  if (!source) return false;
  std::optional<ResolvedPath> resolved_source = resolve(existing);
  std::optional<ResolvedPath> resolved = resolve(new_name);
  if (!resolved || !resolved_source) return false;
  if (resolved->components.empty()) return fail(EEXIST);
  if (resolved->drive != resolved_source->drive) return fail(EXDEV);
  std::string target_host = host_of(*resolved);
  // A twin differing in case holds the name for DOS; the link itself
  // refuses a name taken since.
  if (host_exists(target_host)) return fail(EEXIST);
  return linkat(AT_FDCWD, source->host.c_str(), AT_FDCWD, target_host.c_str(), 0) == 0;
}

bool PosixDos::remove_on_interrupt(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  std::string host = host_of(*resolved);
  if (!posix::remove_on_interrupt(host)) return false;
  interrupt_removals_[std::string(path)] = host;
  return true;
}

// Looked up by the path as registered: after a rename the name may no
// longer resolve to the same host file.
void PosixDos::forget_on_interrupt(std::string_view path) {
  auto found = interrupt_removals_.find(std::string(path));
  if (found == interrupt_removals_.end()) return;
  posix::forget_on_interrupt(found->second);
  interrupt_removals_.erase(found);
}

std::unique_ptr<File> PosixDos::create_removed_on_interrupt(std::string_view path, Mode mode) {
  if (!is_create_new_mode(mode)) {
    errno = EINVAL;
    return nullptr;
  }
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return nullptr;
  std::string host = host_of(*resolved);
  // Made and registered with the interrupts held off: a Ctrl-C between the
  // two would leave the new file behind.
  posix::InterruptsHeld held;
  std::unique_ptr<File> file = open_host_file(host, mode);
  if (file && posix::remove_on_interrupt(host)) interrupt_removals_[std::string(path)] = host;
  return file;
}

bool PosixDos::rename_undone_on_interrupt(std::string_view from, std::string_view to) {
  posix::InterruptsHeld held;
  std::string from_host;
  std::string to_host;
  if (!rename_hosts(from, to, from_host, to_host)) return false;
  if (posix::undo_rename_on_interrupt(from_host, to_host)) return true;
  // Not registered: a rename that could not be taken back is not made.
  std::rename(to_host.c_str(), from_host.c_str());
  errno = ENOMEM;
  return false;
}

void PosixDos::keep_renames_on_interrupt() { posix::keep_renames_on_interrupt(); }

bool PosixDos::append_on_interrupt(std::string_view path, std::string_view text) {
  if (text.empty()) return posix::append_on_interrupt({}, {});
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  return posix::append_on_interrupt(host_of(*resolved), with_crlf(text));
}

bool PosixDos::make_directory(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  if (resolved->components.empty()) return fail(EEXIST);
  std::string host = host_of(*resolved);
  if (host_exists(host)) return fail(EEXIST);
  return mkdir(host.c_str(), 0777) == 0;
}

std::optional<std::string> PosixDos::current_directory() {
  std::optional<std::string> host = host_current_directory();
  if (!host) {
    current_known_ = false;
    return std::nullopt;
  }
  std::optional<HostLocation> location = locate_host_path(options_.drives, *host);
  if (!location) {
    current_known_ = false;
    errno = ENOENT;
    return std::nullopt;
  }
  std::string text = format_location(*location);
  if (text.size() > kCurrentDirectoryLimit) {
    current_known_ = false;
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  current_drive_ = location->letter;
  std::vector<std::string>& dirs = current_dirs_[static_cast<size_t>(current_drive_ - 'A')];
  dirs.clear();
  for (const std::string& component : location->components) dirs.push_back(dos_text(component));
  current_known_ = true;
  return text;
}

bool PosixDos::change_drive(char letter) {
  const DriveMapping* drive = find_drive(options_.drives, letter);
  if (drive == nullptr) return fail(ENOENT);
  std::vector<std::string>& dirs = current_dirs_[static_cast<size_t>(drive->letter - 'A')];
  std::vector<std::string> picked;
  std::string host = lookup_components(drive->host_dir, dirs, options_.convert_names, &picked);
  // Children inherit the host directory, so it follows the DOS one.
  if (chdir(host.c_str()) != 0) return false;
  dirs = picked;
  current_drive_ = drive->letter;
  current_known_ = true;
  return true;
}

bool PosixDos::change_directory(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  const DriveMapping* drive = find_drive(options_.drives, resolved->drive);
  std::vector<std::string> picked;
  std::string host =
      lookup_components(drive->host_dir, resolved->components, options_.convert_names, &picked);
  if (!host_exists(host)) return fail(ENOENT);
  if (!host_is_directory(host)) return fail(ENOTDIR);
  if (resolved->drive == current_drive_ && chdir(host.c_str()) != 0) return false;
  current_dirs_[static_cast<size_t>(resolved->drive - 'A')] = picked;
  if (resolved->drive == current_drive_) current_known_ = true;
  return true;
}

std::optional<std::string> PosixDos::host_path(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  return host_of(*resolved);
}

bool PosixDos::same_entry(std::string_view a, std::string_view b) {
  std::optional<std::string> first = host_path(a);
  std::optional<std::string> second = host_path(b);
  return first && second && same_host_entry(*first, *second);
}

std::optional<std::string> PosixDos::dos_path(std::string_view host_path) {
  std::string absolute(host_path);
  if (absolute.empty() || absolute[0] != '/') {
    std::optional<std::string> here = host_current_directory();
    if (!here) return std::nullopt;
    absolute = join_host(*here, absolute);
  }
  std::optional<HostLocation> location = locate_host_path(options_.drives, absolute);
  if (!location) {
    errno = ENOENT;
    return std::nullopt;
  }
  return format_location(*location);
}

std::string PosixDos::format_location(const HostLocation& location) const {
  ResolvedPath path{location.letter, {}};
  for (const std::string& component : location.components) path.components.push_back(dos_text(component));
  return format_path(path);
}

std::string PosixDos::dos_text(std::string_view host_text) const {
  return dos_form(host_text, options_.convert_names);
}

std::string PosixDos::host_text(std::string_view dos_text) const {
  return host_form(dos_text, options_.convert_names);
}

std::optional<std::string> PosixDos::environment(std::string_view name) {
  std::string key(name);
  if (options_.environment) {
    auto it = options_.environment->find(key);
    if (it == options_.environment->end()) return std::nullopt;
    return it->second;
  }
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

namespace {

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

ProcessMark PosixDos::this_process() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
  return {static_cast<uint64_t>(getpid()), name};
}

bool PosixDos::process_may_run(uint64_t id) {
  pid_t pid = static_cast<pid_t>(id);
  if (pid <= 0 || static_cast<uint64_t>(pid) != id) return true;
  // Signal 0 only asks: EPERM is a process of another user, which runs.
  int error = errno;
  bool gone = (kill(pid, 0) != 0 && errno == ESRCH) || is_zombie(pid);
  errno = error;
  return !gone;
}

std::string PosixDos::last_error_text() { return std::strerror(errno); }

}  // namespace dos::posix
