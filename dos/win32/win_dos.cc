#include "dos/win32/win_dos.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dos/copy_blocks.h"
#include "dos/stdio_file.h"
#include "dos/win32/interrupt_cleanup.h"
#include "dos/win32/wide_text.h"

namespace dos::win32 {
namespace {

// The longest DOS form of a current directory that DOS can hand out.
constexpr size_t kCurrentDirectoryLimit = 255;
constexpr uint8_t kStoredBits = kReadOnly | kHidden | kSystem | kArchive;
// Seconds from 1601-01-01 (FILETIME) to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;

bool fail(int error) {
  errno = error;
  return false;
}

std::string join_host(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (!ends_in_backslash(path)) path += '\\';
  path += name;
  return path;
}

// GetFileAttributesW, errno set when it fails.
std::optional<DWORD> host_attributes(const std::string& host) {
  DWORD value = GetFileAttributesW(to_wide(host).c_str());
  if (value == INVALID_FILE_ATTRIBUTES) {
    fail_with_windows_error(GetLastError());
    return std::nullopt;
  }
  return value;
}

uint8_t dos_bits(DWORD attributes) {
  uint8_t bits = static_cast<uint8_t>(attributes & kStoredBits);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) bits |= kDirectory;
  return bits;
}

int64_t unix_seconds(const FILETIME& time) {
  ULARGE_INTEGER ticks;
  ticks.LowPart = time.dwLowDateTime;
  ticks.HighPart = time.dwHighDateTime;
  return static_cast<int64_t>(ticks.QuadPart / 10000000ULL) - kEpochDifference;
}

// The device names that every folder holds on Windows.
bool is_device_name(std::string_view name) {
  std::string base;
  for (char c : name.substr(0, name.find('.'))) base += upper_ascii(c);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CLOCK$") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

struct OpenWay {
  DWORD access;
  DWORD creation;
  int flags;         // for _open_osfhandle
  const char* mode;  // for _fdopen
  bool truncate;
};

OpenWay open_way(Mode mode) {
  switch (mode) {
    case Mode::kReadText:
    case Mode::kReadBinary: return {GENERIC_READ, OPEN_EXISTING, _O_RDONLY, "rb", false};
    case Mode::kWriteText:
    case Mode::kWriteBinary: return {GENERIC_WRITE, OPEN_ALWAYS, 0, "wb", true};
    // One call that fails when anything holds the name (Windows names ignore
    // case, so a twin differing in case counts): two runs never share a file.
    case Mode::kCreateNewText:
    case Mode::kCreateNewBinary: return {GENERIC_WRITE, CREATE_NEW, 0, "wb", false};
    case Mode::kAppendText:
    case Mode::kAppendBinary: return {GENERIC_WRITE, OPEN_ALWAYS, _O_APPEND, "ab", false};
    case Mode::kUpdateBinary:
      return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, 0, "r+b", false};
  }
  return {GENERIC_READ, OPEN_EXISTING, _O_RDONLY, "rb", false};
}

// A name this open created new and could not hand over as a stream: it
// goes again, or the empty file would pass for a name in use (and, as a
// lock, hold the folder for good).
void remove_if_created(const std::string& host, const OpenWay& way) {
  if (way.creation == CREATE_NEW) DeleteFileW(to_wide(host).c_str());
}

// Through CreateFileW rather than the run-time's fopen: the handle is not
// inherited by the programs we start, and it lets the file be deleted while
// open, which the console control handler needs for a file being written
// when Ctrl-C comes (the name goes at once, the data when the handle closes).
std::FILE* open_stream(const std::string& host, Mode mode) {
  OpenWay way = open_way(mode);
  HANDLE handle = CreateFileW(to_wide(host).c_str(), way.access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              way.creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    fail_with_windows_error(GetLastError());
    return nullptr;
  }
  // Replacing cuts the file in place: CREATE_ALWAYS would refuse a hidden one.
  if (way.truncate && !SetEndOfFile(handle)) {
    DWORD error = GetLastError();
    CloseHandle(handle);
    fail_with_windows_error(error);
    return nullptr;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), way.flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    remove_if_created(host, way);
    errno = EMFILE;
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, way.mode);
  if (stream == nullptr) {
    int error = errno;
    _close(fd);
    remove_if_created(host, way);
    errno = error;
  }
  return stream;
}

}  // namespace

std::string real_drive_letters() {
  std::string letters;
  DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((mask & (1u << i)) != 0) letters += static_cast<char>('A' + i);
  }
  return letters;
}

WinDos::WinDos(WinDosOptions options)
    : options_(std::move(options)), letters_(drive_letters(options_.drives)), current_dirs_(26) {
  if (!letters_.empty()) current_drive_ = letters_.find('C') != std::string::npos ? 'C' : letters_[0];
  // The streams carry bytes: the run-time's text mode would turn each LF
  // into CR LF once more.
  for (std::FILE* stream : {options_.output_stream, options_.error_stream}) {
    if (stream != nullptr) _setmode(_fileno(stream), _O_BINARY);
  }
  current_directory();
}

std::optional<ResolvedPath> WinDos::resolve(std::string_view path) {
  std::optional<ResolvedPath> resolved =
      resolve_on_layer(path, current_drive_, current_known_, current_dirs_, letters_);
  if (!resolved) errno = ENOENT;
  return resolved;
}

std::string WinDos::host_of(const ResolvedPath& path) const {
  const DriveMapping* drive = find_drive(options_.drives, path.drive);
  std::string host = drive->host_dir;
  if (path.components.empty()) return host + '\\';
  for (const std::string& component : path.components) host = join_host(host, component);
  return host;
}

std::unique_ptr<File> WinDos::open(std::string_view path, Mode mode) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return nullptr;
  std::string host = host_of(*resolved);
  std::optional<DWORD> existing = host_attributes(host);
  if (existing && (*existing & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    // A folder holds its name as a file would (see the host layer's create).
    errno = is_create_new_mode(mode) ? EEXIST : EISDIR;
    return nullptr;
  }
  if (existing && is_writing_mode(mode) && (*existing & FILE_ATTRIBUTE_READONLY) != 0) {
    errno = EACCES;
    return nullptr;
  }
  std::FILE* stream = open_stream(host, mode);
  if (stream == nullptr) return nullptr;
  try {
    return make_stdio_file(stream, is_text_mode(mode));
  } catch (...) {
    // Out of memory for the file's record: the stream and a name made new
    // for it go, and the failure travels on.
    std::fclose(stream);
    remove_if_created(host, open_way(mode));
    throw;
  }
}

std::optional<uint8_t> WinDos::attributes(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  std::optional<DWORD> value = host_attributes(host_of(*resolved));
  if (!value) return std::nullopt;
  return dos_bits(*value);
}

bool WinDos::set_attributes(std::string_view path, uint8_t attributes) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  std::string host = host_of(*resolved);
  std::optional<DWORD> value = host_attributes(host);
  if (!value) return false;
  // The bits DOS does not know (compressed, not indexed, ...) stay as they are.
  DWORD wanted = (*value & ~static_cast<DWORD>(kStoredBits | FILE_ATTRIBUTE_NORMAL)) |
                 (attributes & kStoredBits);
  wanted &= ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
  if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileAttributesW(to_wide(host).c_str(), wanted)) {
    return fail_with_windows_error(GetLastError());
  }
  return true;
}

EntryKind WinDos::entry_kind(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return EntryKind::kMissing;
  if (!resolved->components.empty() && is_device_name(resolved->components.back())) {
    return EntryKind::kSpecial;
  }
  std::optional<DWORD> value = host_attributes(host_of(*resolved));
  if (!value) return EntryKind::kMissing;
  if ((*value & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::kFolder;
  if ((*value & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::kSpecial;
  return EntryKind::kFile;
}

std::optional<std::pair<std::string, uint8_t>> WinDos::existing_file(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  std::string host = host_of(*resolved);
  std::optional<DWORD> value = host_attributes(host);
  if (!value) return std::nullopt;
  if ((*value & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return std::nullopt;
  }
  return std::make_pair(host, dos_bits(*value));
}

// Large blocks through the files: fast enough on Windows, and a failure is
// told as the read or the write it is.
bool WinDos::copy_file_tail(File& from, int64_t offset, File& to) {
  return copy_tail_by_blocks(from, offset, to);
}

bool WinDos::set_modification_time(std::string_view path, int64_t mtime) {
  std::optional<std::pair<std::string, uint8_t>> file = existing_file(path);
  if (!file) return false;
  // Writing the attributes is allowed on a read-only file, as DOS lets a
  // handle opened for reading set its date.
  HANDLE handle = CreateFileW(to_wide(file->first).c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail_with_windows_error(GetLastError());
  ULARGE_INTEGER ticks;
  ticks.QuadPart = static_cast<ULONGLONG>(mtime + kEpochDifference) * 10000000ULL;
  FILETIME time{ticks.LowPart, ticks.HighPart};
  bool done = SetFileTime(handle, nullptr, nullptr, &time) != 0;
  DWORD error = GetLastError();
  CloseHandle(handle);
  return done || fail_with_windows_error(error);
}

std::vector<FoundEntry> WinDos::find(std::string_view pattern, uint8_t mask) {
  std::vector<FoundEntry> matches;
  std::optional<ResolvedPath> resolved = resolve(pattern);
  if (!resolved || resolved->components.empty()) {
    errno = ENOENT;
    return matches;
  }
  std::string last = resolved->components.back();
  resolved->components.pop_back();
  // Every name, filtered by our own rules: the system's matching also
  // looks at the short 8.3 names and treats "*.TXT" as "*.TXT*".
  std::wstring search = to_wide(join_host(host_of(*resolved), "*"));
  WIN32_FIND_DATAW data;
  HANDLE handle = FindFirstFileW(search.c_str(), &data);
  if (handle == INVALID_HANDLE_VALUE) {
    fail_with_windows_error(GetLastError());
    return matches;
  }
  do {
    std::wstring wide_name = data.cFileName;
    if (wide_name == L"." || wide_name == L"..") continue;
    std::string name = from_wide(wide_name);
    // A name without a code page 932 form cannot be named again; leave it out.
    if (to_wide(name) != wide_name) continue;
    if (!wildcard_match(last, name)) continue;
    uint8_t attributes = dos_bits(data.dwFileAttributes);
    uint8_t needs = attributes & (kHidden | kSystem | kDirectory);
    if ((needs & ~mask) != 0) continue;
    FoundEntry entry{name, attributes, 0, unix_seconds(data.ftLastWriteTime)};
    if ((attributes & kDirectory) == 0) {
      entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    matches.push_back(std::move(entry));
  } while (FindNextFileW(handle, &data));
  FindClose(handle);
  std::sort(matches.begin(), matches.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  if (matches.empty()) errno = ENOENT;
  return matches;
}

bool WinDos::remove(std::string_view path) {
  std::optional<std::pair<std::string, uint8_t>> file = existing_file(path);
  if (!file) return false;
  if ((file->second & kReadOnly) != 0) return fail(EACCES);
  if (!DeleteFileW(to_wide(file->first).c_str())) return fail_with_windows_error(GetLastError());
  return true;
}

bool WinDos::rename(std::string_view from, std::string_view to) {
  std::wstring from_host;
  std::wstring to_host;
  return rename_hosts(from, to, from_host, to_host);
}

bool WinDos::rename_hosts(std::string_view from, std::string_view to, std::wstring& from_host,
                          std::wstring& to_host) {
  std::optional<ResolvedPath> source = resolve(from);
  if (!source) return false;
  std::optional<ResolvedPath> target = resolve(to);
  if (!target) return false;
  if (source->components.empty()) return fail(ENOENT);
  if (target->components.empty()) return fail(EEXIST);
  if (source->drive != target->drive) return fail(EXDEV);
  std::string source_host = host_of(*source);
  std::string target_host = host_of(*target);
  if (!host_attributes(source_host)) return false;
  std::wstring source_wide = to_wide(source_host);
  std::wstring target_wide = to_wide(target_host);
  from_host = source_wide;
  to_host = target_wide;
  if (host_attributes(target_host)) {
    // Only the entry itself may answer to the new name: FOO to foo.
    if (CompareStringOrdinal(source_wide.c_str(), -1, target_wide.c_str(), -1, TRUE) != CSTR_EQUAL) {
      return fail(EEXIST);
    }
    if (source_wide == target_wide) return true;
  }
  bool case_only = host_attributes(target_host).has_value();
  if (case_only) {
    // Not every file system changes the case of a name in one move (Wine
    // keeps the old one): the file goes through a name of its own first.
    std::wstring step = source_wide + L".~rn";
    for (int n = 0; GetFileAttributesW(step.c_str()) != INVALID_FILE_ATTRIBUTES; ++n) {
      step = source_wide + L".~r" + std::to_wstring(n);
    }
    if (!MoveFileExW(source_wide.c_str(), step.c_str(), 0)) return fail_with_windows_error(GetLastError());
    if (!MoveFileExW(step.c_str(), target_wide.c_str(), 0)) {
      DWORD error = GetLastError();
      MoveFileExW(step.c_str(), source_wide.c_str(), 0);
      return fail_with_windows_error(error);
    }
    return true;
  }
  // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file.
  if (!MoveFileExW(source_wide.c_str(), target_wide.c_str(), 0)) {
    return fail_with_windows_error(GetLastError());
  }
  return true;
}

bool WinDos::replace_file(std::string_view replacement, std::string_view target) {
  std::optional<std::pair<std::string, uint8_t>> source = existing_file(replacement);
  if (!source) return false;
  std::optional<ResolvedPath> resolved_source = resolve(replacement);
  std::optional<ResolvedPath> resolved = resolve(target);
  if (!resolved || !resolved_source) return false;
  if (resolved->components.empty()) return fail(EISDIR);
  if (resolved->drive != resolved_source->drive) return fail(EXDEV);
  std::string target_host = host_of(*resolved);
  std::wstring source_wide = to_wide(source->first);
  std::wstring target_wide = to_wide(target_host);
  if (std::optional<DWORD> existing = host_attributes(target_host)) {
    if ((*existing & FILE_ATTRIBUTE_DIRECTORY) != 0) return fail(EISDIR);
    if ((*existing & FILE_ATTRIBUTE_READONLY) != 0) return fail(EACCES);
    if (CompareStringOrdinal(source_wide.c_str(), -1, target_wide.c_str(), -1, TRUE) == CSTR_EQUAL) {
      return fail(EINVAL);
    }
  }
  // One move that takes the name over; written through, so the folder's
  // new state is on the disk when it returns.
  if (!MoveFileExW(source_wide.c_str(), target_wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail_with_windows_error(GetLastError());
  }
  return true;
}

bool WinDos::link_file(std::string_view existing, std::string_view new_name) {
  std::optional<std::pair<std::string, uint8_t>> source = existing_file(existing);
  if (!source) return false;
  std::optional<ResolvedPath> resolved_source = resolve(existing);
  std::optional<ResolvedPath> resolved = resolve(new_name);
  if (!resolved || !resolved_source) return false;
  if (resolved->components.empty()) return fail(EEXIST);
  if (resolved->drive != resolved_source->drive) return fail(EXDEV);
  std::string target_host = host_of(*resolved);
  if (host_attributes(target_host)) return fail(EEXIST);
  // The link itself refuses a name taken since (ERROR_ALREADY_EXISTS).
  if (!CreateHardLinkW(to_wide(target_host).c_str(), to_wide(source->first).c_str(), nullptr)) {
    DWORD error = GetLastError();
    // FAT and other file systems without links.
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) return fail(ENOTSUP);
    return fail_with_windows_error(error);
  }
  return true;
}

bool WinDos::make_directory(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  if (resolved->components.empty()) return fail(EEXIST);
  if (!CreateDirectoryW(to_wide(host_of(*resolved)).c_str(), nullptr)) {
    return fail_with_windows_error(GetLastError());
  }
  return true;
}

bool WinDos::remove_on_interrupt(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  std::wstring host = to_wide(host_of(*resolved));
  if (!win32::remove_on_interrupt(host)) return false;
  interrupt_removals_[std::string(path)] = host;
  return true;
}

// Looked up by the path as registered: after a rename the name may no
// longer resolve to the same host file.
void WinDos::forget_on_interrupt(std::string_view path) {
  auto found = interrupt_removals_.find(std::string(path));
  if (found == interrupt_removals_.end()) return;
  win32::forget_on_interrupt(found->second);
  interrupt_removals_.erase(found);
}

std::unique_ptr<File> WinDos::create_removed_on_interrupt(std::string_view path, Mode mode) {
  if (!is_create_new_mode(mode)) {
    errno = EINVAL;
    return nullptr;
  }
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return nullptr;
  std::wstring host = to_wide(host_of(*resolved));
  // The handler waits until the file is both made and registered.
  win32::InterruptsHeld held;
  std::unique_ptr<File> file = open(path, mode);
  if (file && win32::remove_on_interrupt(host)) interrupt_removals_[std::string(path)] = host;
  return file;
}

bool WinDos::rename_undone_on_interrupt(std::string_view from, std::string_view to) {
  win32::InterruptsHeld held;
  std::wstring from_host;
  std::wstring to_host;
  if (!rename_hosts(from, to, from_host, to_host)) return false;
  if (win32::undo_rename_on_interrupt(from_host, to_host)) return true;
  // Not registered: a rename that could not be taken back is not made.
  MoveFileExW(to_host.c_str(), from_host.c_str(), 0);
  errno = ENOMEM;
  return false;
}

void WinDos::keep_renames_on_interrupt() { win32::keep_renames_on_interrupt(); }

bool WinDos::append_on_interrupt(std::string_view path, std::string_view text) {
  if (text.empty()) return win32::append_on_interrupt({}, {});
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  return win32::append_on_interrupt(to_wide(host_of(*resolved)), with_crlf(text));
}

std::optional<std::string> WinDos::current_directory() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) {
    current_known_ = false;
    errno = length == 0 ? ENOENT : ENAMETOOLONG;
    return std::nullopt;
  }
  std::optional<HostLocation> location = locate_host_path(options_.drives, from_wide({buffer, length}));
  if (!location) {
    current_known_ = false;
    errno = ENOENT;
    return std::nullopt;
  }
  std::string text = format_path({location->letter, location->components});
  if (text.size() > kCurrentDirectoryLimit) {
    current_known_ = false;
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  current_drive_ = location->letter;
  current_dirs_[static_cast<size_t>(current_drive_ - 'A')] = location->components;
  current_known_ = true;
  return text;
}

bool WinDos::change_drive(char letter) {
  const DriveMapping* drive = find_drive(options_.drives, letter);
  if (drive == nullptr) return fail(ENOENT);
  std::vector<std::string>& dirs = current_dirs_[static_cast<size_t>(drive->letter - 'A')];
  std::string host = host_of({drive->letter, dirs});
  // Children inherit the process's directory, so it follows the DOS one.
  if (!SetCurrentDirectoryW(to_wide(host).c_str())) {
    // The drive's directory has gone: its root, as DOS falls back to.
    dirs.clear();
    if (!SetCurrentDirectoryW(to_wide(host_of({drive->letter, dirs})).c_str())) {
      return fail_with_windows_error(GetLastError());
    }
  }
  current_drive_ = drive->letter;
  current_known_ = true;
  return true;
}

bool WinDos::change_directory(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  std::string host = host_of(*resolved);
  std::optional<DWORD> value = host_attributes(host);
  if (!value) return fail(ENOENT);
  if ((*value & FILE_ATTRIBUTE_DIRECTORY) == 0) return fail(ENOTDIR);
  if (resolved->drive == current_drive_ && !SetCurrentDirectoryW(to_wide(host).c_str())) {
    return fail_with_windows_error(GetLastError());
  }
  current_dirs_[static_cast<size_t>(resolved->drive - 'A')] = resolved->components;
  if (resolved->drive == current_drive_) current_known_ = true;
  return true;
}

std::optional<std::string> WinDos::host_path(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  return host_of(*resolved);
}

namespace {

// The volume and file index of an entry; false when it cannot be opened.
bool file_identity(const std::string& host, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE handle = CreateFileW(to_wide(host).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  return known;
}

}  // namespace

// By the file's identity, not its path: Windows names are case-blind, and a
// folder may tell case where the system is told to.
bool WinDos::same_entry(std::string_view a, std::string_view b) {
  std::optional<std::string> first = host_path(a);
  std::optional<std::string> second = host_path(b);
  BY_HANDLE_FILE_INFORMATION one;
  BY_HANDLE_FILE_INFORMATION other;
  if (!first || !second || !file_identity(*first, one) || !file_identity(*second, other)) return false;
  return one.dwVolumeSerialNumber == other.dwVolumeSerialNumber && one.nFileIndexHigh == other.nFileIndexHigh &&
         one.nFileIndexLow == other.nFileIndexLow;
}

std::optional<std::string> WinDos::dos_path(std::string_view host_path) {
  std::wstring wide = to_wide(host_path);
  // The system makes it absolute against its own current directories.
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH + 1, buffer, nullptr);
  if (length == 0 || length > MAX_PATH) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::optional<HostLocation> location = locate_host_path(options_.drives, from_wide({buffer, length}));
  if (!location) {
    errno = ENOENT;
    return std::nullopt;
  }
  return format_path({location->letter, location->components});
}

std::optional<std::string> WinDos::environment(std::string_view name) {
  std::string key(name);
  if (options_.environment) {
    auto it = options_.environment->find(key);
    if (it == options_.environment->end()) return std::nullopt;
    return it->second;
  }
  std::wstring wide_name = to_wide(key);
  if (wide_name.empty() || wide_name.find(L'=') != std::wstring::npos) return std::nullopt;
  DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
  if (length >= size) return std::nullopt;
  value.resize(length);
  return from_wide(value);
}

ProcessMark WinDos::this_process() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) name[0] = '\0';
  return {static_cast<uint64_t>(GetCurrentProcessId()), name};
}

bool WinDos::process_may_run(uint64_t id) {
  if (id == 0 || id > 0xFFFFFFFFu) return true;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  DWORD code = 0;
  bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  CloseHandle(process);
  return !ended;
}

std::string WinDos::last_error_text() { return std::strerror(errno); }

}  // namespace dos::win32
