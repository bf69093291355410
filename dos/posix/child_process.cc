/*
 * Runs a program in a forked child and returns its exit code, or -1 with errno when it could not
 * be started. The parent opens redirections and builds the argument arrays before the fork, and
 * the child only applies them and execs. A close-on-exec pipe links the two: a successful exec
 * closes it empty, while a failed step sends the child's errno through it. The parent reads that
 * pipe to its end before it waits for the child.
 */
#include "dos/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dos/posix/command_leftovers.h"

extern char** environ;

namespace dos {
namespace {

// Descriptors opened in the parent, so that a redirection that cannot be
// opened is a start failure with the parent's errno.
struct Redirections {
  int input = -1;
  int output = -1;
  int error = -1;
  ~Redirections() {
    for (int fd : {input, output, error}) {
      if (fd >= 0) close(fd);
    }
  }
};

bool open_redirections(const ChildRun& child, Redirections& fds) {
  constexpr int kWrite = O_WRONLY | O_CREAT | O_CLOEXEC;
  if (!child.input_path.empty()) {
    fds.input = open(child.input_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fds.input < 0) return false;
  }
  if (!child.output_path.empty()) {
    fds.output = open(child.output_path.c_str(),
                      kWrite | (child.append_output ? O_APPEND : O_TRUNC), 0666);
    if (fds.output < 0) return false;
  }
  if (!child.error_path.empty()) {
    fds.error = open(child.error_path.c_str(), kWrite | O_TRUNC, 0666);
    if (fds.error < 0) return false;
  }
  return true;
}

// The pointers lead into the strings of texts, so that vector must outlive the result and stay
// unchanged. The closing null is the end mark execve needs.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void become_child(const ChildRun& child, const Redirections& fds, int report,
                               char** argv, char** envp, pid_t parent) {
  if (child.end_with_parent) posix::end_with_parent(parent);
  int targets[] = {0, 1, 2};
  int sources[] = {fds.input, fds.output, fds.error};
  bool ready = true;
  for (int i = 0; i < 3 && ready; ++i) {
    // A source of -1 leaves the inherited descriptor in place. dup2 clears close-on-exec on the
    // copy, so the copy survives the exec while the original closes.
    if (sources[i] >= 0) ready = dup2(sources[i], targets[i]) >= 0;
  }
  ready = ready && (child.directory.empty() || chdir(child.directory.c_str()) == 0);
  if (ready && child.file_size_limit > 0) {
    // An ignored signal stays ignored across exec, so a write beyond the limit fails with EFBIG
    // instead of killing the program.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {child.file_size_limit, child.file_size_limit};
    ready = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  if (ready) {
    if (child.kill_after_microseconds > 0) {
      struct itimerval when = {};
      // tv_usec must stay below one million, hence the split: 1500000 gives 1 second and 500000
      // microseconds. The timer outlives exec.
      when.it_value.tv_sec = static_cast<time_t>(child.kill_after_microseconds / 1000000);
      when.it_value.tv_usec = static_cast<suseconds_t>(child.kill_after_microseconds % 1000000);
      setitimer(ITIMER_REAL, &when, nullptr);
    } else if (child.time_limit_seconds > 0) {
      alarm(child.time_limit_seconds);
    }
    execve(child.program.c_str(), argv, envp);
  }
  int error = errno;
  ssize_t ignored = write(report, &error, sizeof error);
  (void)ignored;
  // _exit skips the exit handlers and stdio buffers copied from the parent.
  _exit(127);
}

int wait_for(pid_t pid, bool& ended_by_signal) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    ended_by_signal = true;
    // SIGKILL gives 128 + 9 = 137. A program can also exit with 137 itself, so only
    // ended_by_signal tells the two apart.
    return 128 + WTERMSIG(status);
  }
  return -1;
}

}  // namespace

int run_child(const ChildRun& child) {
  bool ended_by_signal = false;
  return run_child(child, ended_by_signal);
}

int run_child(const ChildRun& child, bool& ended_by_signal) {
  ended_by_signal = false;
  Redirections fds;
  if (!open_redirections(child, fds)) return -1;
  std::vector<std::string> arguments = child.arguments;
  if (arguments.empty()) arguments.push_back(child.program);
  std::vector<std::string> environment = child.environment.value_or(std::vector<std::string>{});
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> own_environment = pointers(environment);
  // An environment that is set but empty starts the program with no variables; an unset one passes
  // on ours.
  char** envp = child.environment ? own_environment.data() : environ;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  // Our buffered console output must come before the child's.
  std::fflush(nullptr);
  if (child.end_leftovers) posix::adopt_orphans();
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    int error = errno;
    close(report[0]);
    close(report[1]);
    errno = error;
    return -1;
  }
  if (pid == 0) become_child(child, fds, report[1], argv.data(), envp, parent);
  // While the parent held this end open, the read below would never see the end of the pipe.
  close(report[1]);
  int child_error = 0;
  ssize_t got;
  do {
    got = read(report[0], &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  // Reaps the child after a failed exec too, and before end_adopted_children, whose wait for any
  // child would otherwise take this status.
  int status = wait_for(pid, ended_by_signal);
  // What a killed interpreter had started is adopted by now; it must not
  // run on behind the caller's back.
  if (ended_by_signal && child.end_leftovers) posix::end_adopted_children();
  if (got == static_cast<ssize_t>(sizeof child_error)) {
    // The pipe only carries a report when exec did not happen.
    errno = child_error;
    return -1;
  }
  return status;
}

}  // namespace dos
