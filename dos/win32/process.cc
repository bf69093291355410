#include "dos/win32/process.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cwctype>

#include "dos/child_process.h"
#include "dos/win32/command_line.h"
#include "dos/win32/wide_text.h"

namespace dos::win32 {
namespace {

// Owns the opened redirection files; INVALID_HANDLE_VALUE marks a stream without one. The
// destructor closes this process's handles on each way out of run_windows_child, also when a later
// stream failed to open.
struct Handles {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE error = INVALID_HANDLE_VALUE;
  ~Handles() {
    for (HANDLE h : {input, output, error}) {
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
  }
};

HANDLE open_stream(const std::string& path, bool writing, bool append) {
  // TRUE makes the handle inheritable; without it the child could not use the handle it is given.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // Append access without the general write right makes the system put each write at the end of
  // the file.
  DWORD access = writing ? (append ? FILE_APPEND_DATA | SYNCHRONIZE : GENERIC_WRITE) : GENERIC_READ;
  DWORD creation = writing ? (append ? OPEN_ALWAYS : CREATE_ALWAYS) : OPEN_EXISTING;
  return CreateFileW(to_wide(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, creation,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The input comes first, so a missing input file fails before an output file is created or
// emptied.
bool open_streams(const WindowsChild& child, Handles& handles) {
  if (!child.input_path.empty()) {
    handles.input = open_stream(child.input_path, false, false);
    if (handles.input == INVALID_HANDLE_VALUE) return fail_with_windows_error(GetLastError());
  }
  if (!child.output_path.empty()) {
    handles.output = open_stream(child.output_path, true, child.append_output);
    if (handles.output == INVALID_HANDLE_VALUE) return fail_with_windows_error(GetLastError());
  }
  if (!child.error_path.empty()) {
    handles.error = open_stream(child.error_path, true, false);
    if (handles.error == INVALID_HANDLE_VALUE) return fail_with_windows_error(GetLastError());
  }
  return true;
}

// Sorted without regard to case, as Windows expects of an environment block.
std::wstring environment_block(const std::vector<std::string>& entries) {
  std::vector<std::wstring> wide;
  for (const std::string& entry : entries) wide.push_back(to_wide(entry));
  std::sort(wide.begin(), wide.end(), [](const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
  });
  std::wstring block;
  for (const std::wstring& entry : wide) {
    block += entry;
    block += L'\0';
  }
  // Each entry ends in a null and one more ends the block: A=1 and B=2 become A=1\0B=2\0\0.
  block += L'\0';
  return block;
}

// Programs of the system need SystemRoot to start at all; a chosen
// environment without it gets this process's value.
std::vector<std::string> with_system_root(std::vector<std::string> entries) {
  for (const char* name : {"SystemRoot", "windir"}) {
    std::string prefix = std::string(name) + '=';
    bool present = std::any_of(entries.begin(), entries.end(), [&](const std::string& e) {
      // The prefix includes the '=', so a longer name that merely begins with SystemRoot does not
      // count as present.
      return e.size() >= prefix.size() && _strnicmp(e.c_str(), prefix.c_str(), prefix.size()) == 0;
    });
    if (present) continue;
    wchar_t value[MAX_PATH];
    std::wstring wide_name = to_wide(name);
    DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value, MAX_PATH);
    // The length is 0 for an unset variable and the needed size when the buffer is too small; in
    // both cases nothing is added.
    if (length > 0 && length < MAX_PATH) entries.push_back(prefix + from_wide({value, length}));
  }
  return entries;
}

// A job whose processes end when its last handle is closed; nullptr where
// the host gives none.
HANDLE make_job() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// The command is over: after a failure nothing of it runs on; after a
// success what it left on purpose is let go.
void close_job(HANDLE job, DWORD exit_code) {
  if (exit_code != 0) {
    TerminateJobObject(job, exit_code);
  } else {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  CloseHandle(job);
}

}  // namespace

int run_windows_child(const WindowsChild& child) {
  Handles handles;
  if (!open_streams(child, handles)) return -1;
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = handles.input != INVALID_HANDLE_VALUE ? handles.input : GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = handles.output != INVALID_HANDLE_VALUE ? handles.output : GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = handles.error != INVALID_HANDLE_VALUE ? handles.error : GetStdHandle(STD_ERROR_HANDLE);
  std::wstring block;
  if (child.environment) block = environment_block(with_system_root(*child.environment));
  std::wstring line = child.command_line;
  std::wstring directory = to_wide(child.directory);
  PROCESS_INFORMATION process{};
  HANDLE job = child.end_leftovers ? make_job() : nullptr;
  // Our buffered console output must come before the child's.
  std::fflush(nullptr);
  // Held until it is in the job, so that nothing it starts escapes.
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | (job != nullptr ? CREATE_SUSPENDED : 0);
  BOOL started = CreateProcessW(child.program.c_str(), line.data(), nullptr, nullptr, TRUE, flags,
                                child.environment ? block.data() : nullptr,
                                child.directory.empty() ? nullptr : directory.c_str(), &start,
                                &process);
  if (!started) {
    DWORD error = GetLastError();
    if (job != nullptr) CloseHandle(job);
    fail_with_windows_error(error);
    return -1;
  }
  if (job != nullptr) {
    // A host that cannot nest jobs runs the command as before.
    if (!AssignProcessToJobObject(job, process.hProcess)) {
      CloseHandle(job);
      job = nullptr;
    }
    ResumeThread(process.hThread);
  }
  CloseHandle(process.hThread);
  DWORD wait = child.time_limit_seconds > 0 ? child.time_limit_seconds * 1000 : INFINITE;
  DWORD exit_code = 0;
  if (WaitForSingleObject(process.hProcess, wait) == WAIT_TIMEOUT) {
    TerminateProcess(process.hProcess, kTimedOutStatus);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hProcess);
  if (job != nullptr) close_job(job, exit_code);
  // An interrupt reads as it does on a POSIX host (128 + SIGINT); the other
  // NTSTATUS codes of a crash would pass for negative, which means "not
  // started" here.
  if (exit_code == static_cast<DWORD>(STATUS_CONTROL_C_EXIT)) return 128 + 2;
  if (exit_code > 0x7FFFFFFF) return 255;
  return static_cast<int>(exit_code);
}

}  // namespace dos::win32

namespace dos {

int run_child(const ChildRun& child) {
  bool ended_by_signal = false;
  return run_child(child, ended_by_signal);
}

// Windows has no signals: a killed child reads as one that failed.
int run_child(const ChildRun& child, bool& ended_by_signal) {
  ended_by_signal = false;
  if (child.file_size_limit > 0) {
    // Windows has no limit of a process's file sizes.
    errno = ENOSYS;
    return -1;
  }
  win32::WindowsChild windows;
  windows.program = win32::to_wide(child.program);
  std::vector<std::string> arguments = child.arguments;
  if (arguments.empty()) arguments.push_back(child.program);
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) windows.command_line += L' ';
    windows.command_line += win32::quote_argument(win32::to_wide(arguments[i]));
  }
  windows.environment = child.environment;
  windows.directory = child.directory;
  windows.input_path = child.input_path;
  windows.output_path = child.output_path;
  windows.append_output = child.append_output;
  windows.error_path = child.error_path;
  windows.time_limit_seconds = child.time_limit_seconds;
  windows.end_leftovers = child.end_leftovers;
  return win32::run_windows_child(windows);
}

}  // namespace dos
