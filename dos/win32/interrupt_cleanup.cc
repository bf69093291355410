#include "dos/win32/interrupt_cleanup.h"

#include <windows.h>

#include <mutex>
#include <set>

namespace dos::win32 {
namespace {

// The one table of the process: the control handler can reach nothing else.
struct Table {
  std::mutex lock;
  std::multiset<std::wstring> paths;
  bool installed = false;
};

Table& table() {
  static Table* the_table = new Table;  // never destroyed: the handler may run at exit
  return *the_table;
}

BOOL WINAPI on_control(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      remove_registered_files();
      break;
    default:
      break;
  }
  // Not handled: the next handler (in the end the system's) ends the process
  // as the event would have, so the caller sees why.
  return FALSE;
}

}  // namespace

bool remove_on_interrupt(const std::wstring& host_path) {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.lock);
  if (!t.installed) {
    if (!SetConsoleCtrlHandler(on_control, TRUE)) return false;
    t.installed = true;
  }
  t.paths.insert(host_path);
  return true;
}

void forget_on_interrupt(const std::wstring& host_path) {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.lock);
  auto found = t.paths.find(host_path);
  if (found != t.paths.end()) t.paths.erase(found);
}

void remove_registered_files() {
  Table& t = table();
  std::lock_guard<std::mutex> hold(t.lock);
  for (const std::wstring& path : t.paths) DeleteFileW(path.c_str());
}

}  // namespace dos::win32
