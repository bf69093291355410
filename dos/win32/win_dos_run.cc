// WinDos: starting the command interpreter and other programs, and the
// console.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "dos/dos_rules.h"
#include "dos/program_run_rules.h"
#include "dos/win32/command_line.h"
#include "dos/win32/process.h"
#include "dos/win32/wide_text.h"
#include "dos/win32/win_dos.h"

namespace dos::win32 {
namespace {

constexpr const char* kInterpreterNames[] = {"COMMAND.COM", "COMMAND.EXE"};

std::string upper_text(std::string_view text) {
  std::string upper;
  for (char c : text) upper += upper_ascii(c);
  return upper;
}

// The last component of a host path ('\' or '/' separated).
std::string base_name(std::string_view path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); i += char_length(path, i)) {
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') cut = i + 1;
  }
  return std::string(path.substr(cut));
}

bool is_absolute_host_path(std::string_view path) {
  return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
         (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/'));
}

bool host_is_program_file(const std::string& host) {
  DWORD attributes = GetFileAttributesW(to_wide(host).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return fail_with_windows_error(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EACCES;
    return false;
  }
  std::string name = upper_text(base_name(host));
  size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  if (extension == ".EXE" || extension == ".COM" || extension == ".BAT" || extension == ".CMD") {
    return true;
  }
  errno = ENOEXEC;
  return false;
}

std::vector<std::string> own_environment() {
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

}  // namespace

std::optional<std::string> WinDos::program_host_path(std::string_view path) {
  std::optional<std::string> host = host_path(path);
  if (host && GetFileAttributesW(to_wide(*host).c_str()) != INVALID_FILE_ATTRIBUTES) return host;
  // A Windows path such as COMSPEC's, when no mapped drive holds it.
  std::string text(path);
  if (is_absolute_host_path(text) && GetFileAttributesW(to_wide(text).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return text;
  }
  if (host) return host;
  errno = ENOENT;
  return std::nullopt;
}

std::optional<std::string> WinDos::find_interpreter() {
  std::optional<std::string> named = environment("COMSPEC");
  if (named && !named->empty()) {
    // A COMSPEC that names nothing runnable is not replaced by a search:
    // DOS starts the interpreter it names or none.
    std::optional<std::string> host = program_host_path(*named);
    if (host && host_is_program_file(*host)) return host;
    if (errno == 0) errno = ENOENT;
    return std::nullopt;
  }
  std::vector<std::string> dirs;
  if (current_known_) {
    dirs.push_back(host_of({current_drive_, current_dirs_[static_cast<size_t>(current_drive_ - 'A')]}));
  }
  for (const std::string& dir : split_search_path(environment("PATH").value_or(""))) {
    dirs.push_back(dir);
  }
  for (const char* name : kInterpreterNames) {
    for (const std::string& dir : dirs) {
      std::string host = dir;
      if (!ends_in_backslash(host)) host += '\\';
      host += name;
      if (GetFileAttributesW(to_wide(host).c_str()) != INVALID_FILE_ATTRIBUTES) return host;
    }
  }
  wchar_t system[MAX_PATH];
  UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length > 0 && length < MAX_PATH) return from_wide({system, length}) + "\\cmd.exe";
  errno = ENOENT;
  return std::nullopt;
}

std::optional<std::vector<std::string>> WinDos::child_environment() const {
  if (!options_.environment) return std::nullopt;
  std::vector<std::string> entries;
  for (const auto& [name, value] : *options_.environment) entries.push_back(name + '=' + value);
  return entries;
}

int WinDos::run_command(std::string_view text) {
  errno = 0;
  std::optional<std::string> interpreter = find_interpreter();
  if (!interpreter) return -1;
  WindowsChild child;
  child.program = to_wide(*interpreter);
  std::wstring line = quote_argument(child.program);
  if (upper_text(base_name(*interpreter)) == "CMD.EXE") {
    // "/S": cmd.exe takes away exactly the outer pair of quotes and keeps
    // the text inside as written, whatever quotes it holds.
    line += L" /S /C \"" + to_wide(text) + L"\"";
  } else {
    // The text as it is: the interpreter reads its tail whole.
    line += L" /C " + to_wide(text);
  }
  child.command_line = line;
  child.environment = child_environment();
  child.end_leftovers = true;
  int status = run_windows_child(child);
  if (status < 0) return -1;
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

int WinDos::run_program(const ProgramRun& run) {
  std::optional<std::string> program = program_host_path(run.program);
  if (!program) return -1;
  if (!host_is_program_file(*program)) return -1;
  WindowsChild child;
  child.program = to_wide(*program);
  child.command_line = quote_argument(child.program);
  for (const std::string& argument : run.arguments) {
    child.command_line += L' ';
    child.command_line += quote_argument(to_wide(argument));
  }
  child.environment = child_environment();
  hand_on_command_tail(child.environment, own_environment, run.command_tail, true);
  if (!redirection_host_paths(*this, run, child.input_path, child.output_path)) return -1;
  child.append_output = run.append_output;
  return run_windows_child(child);
}

bool WinDos::is_executable(std::string_view path) {
  std::optional<std::string> host = host_path(path);
  return host && host_is_program_file(*host);
}

void WinDos::write_console(std::FILE* stream, std::string_view bytes) {
  std::string text = with_crlf(bytes);
  std::fflush(stream);
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    // A console shows characters, not bytes: handing it the text in wide
    // characters shows code page 932 whatever code page the console has.
    std::wstring wide = to_wide(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  // A pipe or a file gets the bytes unchanged.
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void WinDos::console_error(std::string_view bytes) { write_console(options_.error_stream, bytes); }

void WinDos::console_output(std::string_view bytes) { write_console(options_.output_stream, bytes); }

bool WinDos::console_error_is_terminal() {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(options_.error_stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace dos::win32
