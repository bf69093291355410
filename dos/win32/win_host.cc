// WinHost: names, entries, the current directory and the interrupt table.
#include "dos/win32/win_host.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "dos/dos_rules.h"
#include "dos/win32/drive_table.h"
#include "dos/win32/interrupt_cleanup.h"
#include "dos/win32/wide_text.h"

namespace dos::win32 {
namespace {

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

// What the system's attributes, size and time say, in DOS terms.
HostEntry entry_of(DWORD attributes, DWORD size_high, DWORD size_low, const FILETIME& written) {
  HostEntry entry;
  entry.attributes = dos_bits(attributes);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    entry.kind = EntryKind::kFolder;
  } else {
    entry.kind = (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? EntryKind::kSpecial : EntryKind::kFile;
    entry.size = (static_cast<uint64_t>(size_high) << 32) | size_low;
  }
  entry.mtime = unix_seconds(written);
  return entry;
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

std::string real_drive_letters() {
  std::string letters;
  DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((mask & (1u << i)) != 0) letters += static_cast<char>('A' + i);
  }
  return letters;
}

std::string host_base_name(std::string_view path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); i += char_length(path, i)) {
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') cut = i + 1;
  }
  return std::string(path.substr(cut));
}

// The system finds a name in any case itself: the components are joined
// as written, and that is the form they are picked in.
std::string WinHost::host_of(const DriveMapping& drive, const std::vector<std::string>& components,
                             std::vector<std::string>* picked) {
  if (picked != nullptr) *picked = components;
  std::string host = drive.host_dir;
  if (components.empty()) return host + '\\';
  for (const std::string& component : components) host = join_host(host, component);
  return host;
}

std::string WinHost::join(const std::string& dir, std::string_view dos_name) { return join_host(dir, dos_name); }

std::optional<HostLocation> WinHost::locate(const std::vector<DriveMapping>& drives, std::string_view host_path) {
  return locate_host_path(drives, host_path);
}

std::optional<std::string> WinHost::absolute(std::string_view host_path) {
  std::wstring wide = to_wide(host_path);
  // The system makes it absolute against its own current directories.
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH + 1, buffer, nullptr);
  if (length == 0 || length > MAX_PATH) {
    errno = ENOENT;
    return std::nullopt;
  }
  return from_wide({buffer, length});
}

// A Windows path such as COMSPEC's: "C:\..." or "\\server\...".
std::optional<std::string> WinHost::existing_host_form(std::string_view text) {
  bool absolute = (text.size() >= 3 && text[1] == ':' && (text[2] == '\\' || text[2] == '/')) ||
                  (text.size() >= 2 && (text[0] == '\\' || text[0] == '/') && (text[1] == '\\' || text[1] == '/'));
  if (!absolute || !exists(std::string(text))) return std::nullopt;
  return std::string(text);
}

// Names stay in code page 932 here: the command line becomes wide when the
// child is started.
std::string WinHost::host_text(std::string_view dos_text) { return std::string(dos_text); }

std::optional<HostEntry> WinHost::stat(const std::string& host) {
  std::wstring wide = to_wide(host);
  if (is_device_name(host_base_name(host))) {
    // Every folder answers to them, whatever the system says of the name;
    // only the plain query tells their bits (the one with size and time
    // refuses a device, under Wine at least).
    HostEntry entry;
    entry.kind = EntryKind::kSpecial;
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) entry.attributes = dos_bits(attributes & ~FILE_ATTRIBUTE_DIRECTORY);
    return entry;
  }
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    fail_with_windows_error(GetLastError());
    return std::nullopt;
  }
  return entry_of(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

bool WinHost::exists(const std::string& host) {
  if (GetFileAttributesW(to_wide(host).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  fail_with_windows_error(GetLastError());
  return false;
}

std::vector<ListedEntry> WinHost::list(const std::string& host_dir,
                                       const std::function<bool(std::string_view dos_name)>& wanted) {
  std::vector<ListedEntry> entries;
  // Every name: the system's own matching also looks at the short 8.3
  // names and treats "*.TXT" as "*.TXT*".
  std::wstring search = to_wide(join_host(host_dir, "*"));
  WIN32_FIND_DATAW data;
  HANDLE handle = FindFirstFileW(search.c_str(), &data);
  if (handle == INVALID_HANDLE_VALUE) {
    fail_with_windows_error(GetLastError());
    return entries;
  }
  do {
    std::wstring wide_name = data.cFileName;
    if (wide_name == L"." || wide_name == L"..") continue;
    std::string name = from_wide(wide_name);
    // A name without a code page 932 form cannot be named again; leave it out.
    if (to_wide(name) != wide_name || !wanted(name)) continue;
    entries.push_back({std::move(name), entry_of(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow,
                                                 data.ftLastWriteTime)});
  } while (FindNextFileW(handle, &data));
  FindClose(handle);
  return entries;
}

// By the file's identity, not its path: Windows names are case-blind, and a
// folder may tell case where the system is told to.
bool WinHost::same_entry(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION one;
  BY_HANDLE_FILE_INFORMATION other;
  if (!file_identity(a, one) || !file_identity(b, other)) return false;
  return one.dwVolumeSerialNumber == other.dwVolumeSerialNumber && one.nFileIndexHigh == other.nFileIndexHigh &&
         one.nFileIndexLow == other.nFileIndexLow;
}

bool WinHost::rename(const std::string& from, const std::string& to) {
  std::wstring source = to_wide(from);
  std::wstring target = to_wide(to);
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
    // Only the entry itself may answer to the new name: FOO to foo.
    if (CompareStringOrdinal(source.c_str(), -1, target.c_str(), -1, TRUE) != CSTR_EQUAL) return fail(EEXIST);
    if (source == target) return true;
    // Not every file system changes the case of a name in one move (Wine
    // keeps the old one): the file goes through a name of its own first.
    std::wstring step = source + L".~rn";
    for (int n = 0; GetFileAttributesW(step.c_str()) != INVALID_FILE_ATTRIBUTES; ++n) {
      step = source + L".~r" + std::to_wstring(n);
    }
    if (!MoveFileExW(source.c_str(), step.c_str(), 0)) return fail_with_windows_error(GetLastError());
    if (!MoveFileExW(step.c_str(), target.c_str(), 0)) {
      DWORD error = GetLastError();
      MoveFileExW(step.c_str(), source.c_str(), 0);
      return fail_with_windows_error(error);
    }
    return true;
  }
  // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file.
  return MoveFileExW(source.c_str(), target.c_str(), 0) || fail_with_windows_error(GetLastError());
}

// One move that takes the name over; written through, so the folder's new
// state is on the disk when it returns.
bool WinHost::replace(const std::string& from, const std::string& to) {
  return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
         fail_with_windows_error(GetLastError());
}

bool WinHost::link(const std::string& existing, const std::string& new_name) {
  // The link itself refuses a name taken since (ERROR_ALREADY_EXISTS).
  if (CreateHardLinkW(to_wide(new_name).c_str(), to_wide(existing).c_str(), nullptr)) return true;
  DWORD error = GetLastError();
  // FAT and other file systems without links.
  if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) return fail(ENOTSUP);
  return fail_with_windows_error(error);
}

bool WinHost::unlink(const std::string& host) {
  return DeleteFileW(to_wide(host).c_str()) || fail_with_windows_error(GetLastError());
}

bool WinHost::make_directory(const std::string& host) {
  return CreateDirectoryW(to_wide(host).c_str(), nullptr) || fail_with_windows_error(GetLastError());
}

bool WinHost::set_attributes(const std::string& host, uint8_t attributes) {
  std::wstring wide = to_wide(host);
  DWORD value = GetFileAttributesW(wide.c_str());
  if (value == INVALID_FILE_ATTRIBUTES) return fail_with_windows_error(GetLastError());
  // The bits DOS does not know (compressed, not indexed, ...) stay as they are.
  DWORD wanted = (value & ~static_cast<DWORD>(kStoredBits | FILE_ATTRIBUTE_NORMAL)) | (attributes & kStoredBits);
  wanted &= ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
  if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
  return SetFileAttributesW(wide.c_str(), wanted) || fail_with_windows_error(GetLastError());
}

bool WinHost::set_modification_time(const std::string& host, int64_t mtime) {
  // Writing the attributes is allowed on a read-only file, as DOS lets a
  // handle opened for reading set its date.
  HANDLE handle = CreateFileW(to_wide(host).c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail_with_windows_error(GetLastError());
  ULARGE_INTEGER ticks;
  ticks.QuadPart = static_cast<ULONGLONG>(mtime + kEpochDifference) * 10000000ULL;
  FILETIME time{ticks.LowPart, ticks.HighPart};
  bool done = SetFileTime(handle, nullptr, nullptr, &time) != 0;
  DWORD error = GetLastError();
  CloseHandle(handle);
  return done || fail_with_windows_error(error);
}

std::optional<std::string> WinHost::current_directory() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) {
    errno = length == 0 ? ENOENT : ENAMETOOLONG;
    return std::nullopt;
  }
  return from_wide({buffer, length});
}

bool WinHost::change_directory(const std::string& host_dir) {
  return SetCurrentDirectoryW(to_wide(host_dir).c_str()) || fail_with_windows_error(GetLastError());
}

// The handler waits until a step and its registration are both done.
std::shared_ptr<void> WinHost::hold_interrupts() { return std::make_shared<InterruptsHeld>(); }

bool WinHost::remove_on_interrupt(const std::string& host) { return win32::remove_on_interrupt(to_wide(host)); }

void WinHost::forget_on_interrupt(const std::string& host) { win32::forget_on_interrupt(to_wide(host)); }

bool WinHost::undo_rename_on_interrupt(const std::string& from, const std::string& to) {
  return win32::undo_rename_on_interrupt(to_wide(from), to_wide(to));
}

void WinHost::keep_renames_on_interrupt() { win32::keep_renames_on_interrupt(); }

bool WinHost::append_on_interrupt(const std::string& host, std::string_view bytes) {
  return win32::append_on_interrupt(to_wide(host), bytes);
}

}  // namespace dos::win32
