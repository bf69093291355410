#include "dos/win32/interrupt_cleanup.h"

#include <windows.h>

#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace dos::win32 {
namespace {

// The one table of the process: the control handler can reach nothing else.
struct Table {
  std::recursive_mutex lock;
  std::multiset<std::wstring> paths;
  std::vector<std::pair<std::wstring, std::wstring>> renames;  // from, to
  std::wstring append_path;
  std::string append_bytes;
  bool installed = false;
};

Table& table() {
  static Table* the_table = new Table;  // never destroyed: the handler may run at exit
  return *the_table;
}

// Called with the lock held.
void undo_all(Table& t) {
  for (auto it = t.renames.rbegin(); it != t.renames.rend(); ++it) {
    // Without MOVEFILE_REPLACE_EXISTING the move back never replaces a file.
    MoveFileExW(it->second.c_str(), it->first.c_str(), 0);
  }
  t.renames.clear();
  for (const std::wstring& path : t.paths) DeleteFileW(path.c_str());
  t.paths.clear();
  if (t.append_bytes.empty()) return;
  HANDLE file = CreateFileW(t.append_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, t.append_bytes.data(), static_cast<DWORD>(t.append_bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  t.append_bytes.clear();
}

BOOL WINAPI on_control(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Taken and kept: the process ends while this thread holds it, so the
      // main thread cannot register, rename or forget anything after.
      table().lock.lock();
      undo_all(table());
      break;
    default:
      break;
  }
  // Not handled: the next handler (in the end the system's) ends the process
  // as the event would have, so the caller sees why.
  return FALSE;
}

// Called with the lock held.
bool install(Table& t) {
  if (t.installed) return true;
  if (!SetConsoleCtrlHandler(on_control, TRUE)) return false;
  t.installed = true;
  return true;
}

}  // namespace

InterruptsHeld::InterruptsHeld() { table().lock.lock(); }
InterruptsHeld::~InterruptsHeld() { table().lock.unlock(); }

bool remove_on_interrupt(const std::wstring& host_path) {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> hold(t.lock);
  if (!install(t)) return false;
  t.paths.insert(host_path);
  return true;
}

void forget_on_interrupt(const std::wstring& host_path) {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> hold(t.lock);
  auto found = t.paths.find(host_path);
  if (found != t.paths.end()) t.paths.erase(found);
}

bool undo_rename_on_interrupt(const std::wstring& from_host, const std::wstring& to_host) {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> hold(t.lock);
  if (!install(t)) return false;
  t.renames.emplace_back(from_host, to_host);
  return true;
}

void keep_renames_on_interrupt() {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> hold(t.lock);
  t.renames.clear();
}

bool append_on_interrupt(const std::wstring& host_path, std::string_view bytes) {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> hold(t.lock);
  if (!bytes.empty() && !install(t)) return false;
  t.append_path = host_path;
  t.append_bytes = std::string(bytes);
  return true;
}

void undo_for_interrupt() {
  Table& t = table();
  std::lock_guard<std::recursive_mutex> hold(t.lock);
  undo_all(t);
}

}  // namespace dos::win32
