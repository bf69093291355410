// Starting a host program as a child process and waiting for it, with the
// redirections and limits that the interpreter and the tests need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dos {

struct ChildRun {
  std::string program;                 // host path of the program file
  std::vector<std::string> arguments;  // argument 0 included
  /// "NAME=value" entries; nullopt: this process's environment.
  std::optional<std::vector<std::string>> environment;
  std::string directory;    // host directory to start in; empty: this one's
  std::string input_path;   // host file for standard input; empty: inherited
  std::string output_path;  // host file for standard output; empty: inherited
  bool append_output = false;
  std::string error_path;   // host file for standard error; empty: inherited
  /// Bytes a file of the child may grow to (RLIMIT_FSIZE, SIGXFSZ ignored);
  /// 0: none. A host without such a limit refuses to start the child (ENOSYS).
  uint64_t file_size_limit = 0;
  unsigned time_limit_seconds = 0;  // the child is killed after this; 0: none
  /// When set, instead: the child is ended by SIGALRM this many microseconds
  /// after its start, which no program of ours handles: a kill at a chosen
  /// moment, for tests of what a kill leaves behind.
  unsigned kill_after_microseconds = 0;
  /// The child is a command interpreter, and nothing it starts may outlive
  /// it: should a signal end it, every process it leaves behind is ended and
  /// reaped before run_child returns (on Linux; elsewhere what the host
  /// allows). A program that ends normally may leave a process on purpose
  /// (an editor that goes on in the background); that one stays.
  bool end_leftovers = false;
  /// The child is asked to end (SIGTERM) should this process end first, as
  /// the interpreter does for the program of a command (Linux).
  bool end_with_parent = false;
};

/// Runs the child to its end. Returns its exit status (128 + the signal
/// number when a signal ended it), or -1 with errno set when it could not be
/// started: a redirection could not be opened, or exec failed (not found,
/// not executable), which the child reports back through a close-on-exec pipe.
int run_child(const ChildRun& child);

/// As run_child; ended_by_signal tells whether a signal ended the child.
int run_child(const ChildRun& child, bool& ended_by_signal);

}  // namespace dos
