/*
 * Runs the Windows programs from a fresh folder under real Windows paths, either directly or
 * through the system's cmd.exe. The constructor copies the programs into TOOLS, and both ways of
 * running share one environment, whose COMSPEC and PATH are built from that folder and the system
 * directory.
 */
#include "e2e/windows/cmd_exe_run.h"

#include <windows.h>

#include <filesystem>

#include "dos/win32/wide_text.h"
#include "testing/host_fs_path.h"

namespace e2e {
namespace {

constexpr const char* kPrograms[] = {"ZUV-ISH.EXE", "HDRCUT.EXE", "COMMAND.COM", "ISH.COM",
                                     "LHA.EXE"};

std::string system_directory() {
  wchar_t buffer[MAX_PATH];
  UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
  // On success the returned length leaves out the closing null, so the pair covers just the path.
  return dos::win32::from_wide({buffer, length});
}

}  // namespace

CmdExeRun::CmdExeRun() {
  folder_.make_directory("TOOLS");
  for (const char* name : kPrograms) {
    std::filesystem::copy_file(test_support::host_fs_path(test_support::program_path(name)),
                               test_support::host_fs_path(path(std::string("TOOLS/") + name)));
  }
}

std::string CmdExeRun::path(const std::string& relative) const {
  std::string text = folder_.host_dir();
  if (!relative.empty()) text += "\\" + relative;
  for (char& c : text) {
    // Only the byte 2F is replaced, which is never the second byte of a code page 932 character,
    // so Japanese names stay whole.
    if (c == '/') c = '\\';
  }
  return text;
}

std::string CmdExeRun::cmd_exe() { return system_directory() + "\\cmd.exe"; }

std::vector<std::string> CmdExeRun::environment() const {
  // TOOLS comes first, so a bare program name in a cmd.exe text finds the copy made here.
  return {"COMSPEC=" + cmd_exe(), "PATH=" + path("TOOLS") + ";" + system_directory()};
}

test_support::ProgramOutcome CmdExeRun::tool(const std::string& name, const std::string& dir,
                                             const std::vector<std::string>& arguments,
                                             const std::vector<std::string>& settings) {
  test_support::ProgramCall call;
  call.program = path("TOOLS/" + name);
  call.arguments = arguments;
  call.environment = environment();
  call.environment.insert(call.environment.end(), settings.begin(), settings.end());
  call.directory = path(dir);
  call.time_limit_seconds = 240;
  return test_support::run_program(call);
}

test_support::ProgramOutcome CmdExeRun::cmd(const std::string& dir, const std::string& text) {
  test_support::ProgramCall call;
  call.program = cmd_exe();
  // /C ends cmd.exe after the text, and /S fixes how it strips outer quotes, whatever the text
  // holds.
  call.arguments = {"/S", "/C", text};
  call.environment = environment();
  call.directory = path(dir);
  call.time_limit_seconds = 240;
  return test_support::run_program(call);
}

}  // namespace e2e
