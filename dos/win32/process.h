// Starting a Windows program with CreateProcessW and waiting for it: the
// common ground of the layer's run_command / run_program and of dos::run_child.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dos::win32 {

struct WindowsChild {
  std::wstring program;       // host path of the program file
  std::wstring command_line;  // the whole line, program name first
  /// "NAME=value" entries (code page 932); nullopt: this process's environment.
  std::optional<std::vector<std::string>> environment;
  std::string directory;    // host folder to start in; empty: this one's
  std::string input_path;   // host files for the streams; empty: inherited
  std::string output_path;
  bool append_output = false;
  std::string error_path;
  unsigned time_limit_seconds = 0;  // the child is ended after this; 0: none
  /// The child is a command interpreter: it and all it starts run in a job
  /// of their own, ended whole should this process end first, and ended with
  /// the child when the child fails (a killed interpreter reads as one that
  /// failed here). After a success a process left on purpose (an editor that
  /// goes on in the background) stays.
  bool end_leftovers = false;
};

/// The child's exit status, or -1 with errno set when it could not be
/// started (a redirection could not be opened, no such program, not a
/// program).
int run_windows_child(const WindowsChild& child);

/// The exit status given to a child ended for running too long (as a POSIX
/// host reports SIGALRM).
inline constexpr int kTimedOutStatus = 128 + 14;

}  // namespace dos::win32
