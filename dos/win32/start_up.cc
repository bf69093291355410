// The layer of this host and what the shared start-up needs from it: on
// Windows a program receives one command line and splits it itself.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "dos/dos_rules.h"
#include "dos/host_start_up.h"
#include "dos/win32/command_line.h"
#include "dos/win32/wide_text.h"
#include "dos/win32/win_dos.h"

namespace dos {
namespace {

// The folder of the running program: C:\ZUV-ISH for C:\ZUV-ISH\ZUV-ISH.EXE
// (C:\ itself at a root); empty when the system does not tell.
std::string own_folder() {
  std::optional<std::string> path = own_program_host_path();
  if (!path) return {};
  std::string folder = path->substr(0, path->size() - win32::host_base_name(*path).size());
  if (folder.size() > 3 && ends_in_backslash(folder)) folder.pop_back();
  return folder;
}

}  // namespace

std::unique_ptr<DosServices> make_host_dos() {
  win32::WinDosOptions options;
  std::optional<std::string> drives;
  DWORD size = GetEnvironmentVariableW(L"DOSDRIVES", nullptr, 0);
  if (size > 0) {
    std::wstring value(size, L'\0');
    DWORD length = GetEnvironmentVariableW(L"DOSDRIVES", value.data(), size);
    if (length < size) drives = win32::from_wide(value.substr(0, length));
  }
  options.drives = win32::parse_dos_drives(drives, win32::real_drive_letters());
  options.program_dir = own_folder();
  // Standard input carries bytes too (LHA.EXE and ISH.COM read archives from it).
  _setmode(_fileno(stdin), _O_BINARY);
  return std::make_unique<win32::WinDos>(std::move(options));
}

std::optional<std::string> own_program_host_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) return win32::from_wide(buffer.substr(0, length));
    buffer.resize(buffer.size() * 2);
  }
}

// The run-time's argv went through the ANSI code page and its own quoting
// rules; the wide command line is what was really typed.
std::vector<TailWord> host_argument_words(int, char**) {
  return split_command_tail(win32::from_wide(win32::command_tail(GetCommandLineW())));
}

// A Windows path names its drive: there is no other form of a host path.
std::optional<std::string> host_absolute_argument(DosServices&, std::string_view) { return std::nullopt; }

// The tail as typed. A program that hands the interpreter its text as one
// argument puts it in quotes; that one pair goes, as cmd.exe takes it away
// after /S /C, when nothing else in the text is quoted.
std::string start_up_tail(int, char**) {
  std::string tail = win32::from_wide(win32::command_tail(GetCommandLineW()));
  size_t blank = tail.find_first_of(" \t");
  if (blank == std::string::npos) return tail;
  std::string rest(skip_blanks(std::string_view(tail).substr(blank)));
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"' &&
      rest.find('"', 1) == rest.size() - 1) {
    return tail.substr(0, blank) + ' ' + rest.substr(1, rest.size() - 2);
  }
  return tail;
}

}  // namespace dos
