// WinHost: the command interpreter and other programs, the environment, the
// process and the console.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "dos/dos_rules.h"
#include "dos/win32/command_line.h"
#include "dos/win32/process.h"
#include "dos/win32/wide_text.h"
#include "dos/win32/win_host.h"

namespace dos::win32 {
namespace {

std::string upper_text(std::string_view text) {
  std::string upper;
  for (char c : text) upper += upper_ascii(c);
  return upper;
}

}  // namespace

std::vector<std::string> WinHost::interpreter_names() { return {"COMMAND.COM", "COMMAND.EXE"}; }

// The system's own interpreter, from its own folder.
std::optional<std::string> WinHost::default_interpreter() {
  wchar_t system[MAX_PATH];
  UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return from_wide({system, length}) + "\\cmd.exe";
}

bool WinHost::is_program_file(const std::string& host) {
  DWORD attributes = GetFileAttributesW(to_wide(host).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return fail_with_windows_error(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EACCES;
    return false;
  }
  std::string name = upper_text(host_base_name(host));
  size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  if (extension == ".EXE" || extension == ".COM" || extension == ".BAT" || extension == ".CMD") {
    return true;
  }
  errno = ENOEXEC;
  return false;
}

int WinHost::run_interpreter(const std::string& interpreter, std::string_view text,
                             const std::optional<std::vector<std::string>>& environment) {
  WindowsChild child;
  child.program = to_wide(interpreter);
  std::wstring line = quote_argument(child.program);
  if (upper_text(host_base_name(interpreter)) == "CMD.EXE") {
    // "/S": cmd.exe takes away exactly the outer pair of quotes and keeps
    // the text inside as written, whatever quotes it holds.
    line += L" /S /C \"" + to_wide(text) + L"\"";
  } else {
    // The text as it is: the interpreter reads its tail whole.
    line += L" /C " + to_wide(text);
  }
  child.command_line = line;
  child.environment = environment;
  child.end_leftovers = true;
  int status = run_windows_child(child);
  return status < 0 ? -1 : status;
}

int WinHost::run_program(const HostChild& run) {
  WindowsChild child;
  child.program = to_wide(run.program);
  child.command_line = quote_argument(child.program);
  for (const std::string& argument : run.arguments) {
    child.command_line += L' ';
    child.command_line += quote_argument(to_wide(argument));
  }
  child.environment = run.environment;
  child.input_path = run.input_path;
  child.output_path = run.output_path;
  child.append_output = run.append_output;
  return run_windows_child(child);
}

std::optional<std::string> WinHost::environment(std::string_view name) {
  std::wstring wide_name = to_wide(name);
  if (wide_name.empty() || wide_name.find(L'=') != std::wstring::npos) return std::nullopt;
  DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
  if (length >= size) return std::nullopt;
  value.resize(length);
  return from_wide(value);
}

std::vector<std::string> WinHost::environment_entries() {
  std::vector<std::string> entries;
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return entries;
  for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
    // Entries such as "=C:=C:\x" hold the per-drive directories of cmd.exe.
    if (entry[0] != L'=') entries.push_back(from_wide(entry));
  }
  FreeEnvironmentStringsW(block);
  return entries;
}

ProcessMark WinHost::this_process() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) name[0] = '\0';
  return {static_cast<uint64_t>(GetCurrentProcessId()), name};
}

bool WinHost::process_may_run(uint64_t id) {
  if (id == 0 || id > 0xFFFFFFFFu) return true;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  DWORD code = 0;
  bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  CloseHandle(process);
  return !ended;
}

void WinHost::write_console(bool error_stream, std::string_view bytes) {
  std::FILE* stream = error_stream ? options_.error_stream : options_.output_stream;
  std::fflush(stream);
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    // A console shows characters, not bytes: handing it the text in wide
    // characters shows code page 932 whatever code page the console has.
    std::wstring wide = to_wide(bytes);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  // A pipe or a file gets the bytes unchanged.
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fflush(stream);
}

bool WinHost::console_error_is_terminal() {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(options_.error_stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace dos::win32
