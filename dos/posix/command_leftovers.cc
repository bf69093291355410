#include "dos/posix/command_leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace dos::posix {
namespace {

// How long the adopted get to end on SIGTERM before SIGKILL.
constexpr long kGraceMilliseconds = 2000;
constexpr long kPollMilliseconds = 10;

// This process's children, from each thread's list (Linux); empty where the
// host cannot tell.
std::vector<pid_t> own_children() {
  std::vector<pid_t> children;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return children;
  while (dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::string path = std::string("/proc/self/task/") + task->d_name + "/children";
    std::FILE* list = std::fopen(path.c_str(), "r");
    if (list == nullptr) continue;
    long pid = 0;
    while (std::fscanf(list, "%ld", &pid) == 1) children.push_back(static_cast<pid_t>(pid));
    std::fclose(list);
  }
  closedir(tasks);
  return children;
}

void signal_children(int signal_number) {
  for (pid_t pid : own_children()) kill(pid, signal_number);
}

// Reaps children that have ended; false once none is left.
bool reap_ended(bool block) {
  while (true) {
    int status = 0;
    pid_t ended = waitpid(-1, &status, block ? 0 : WNOHANG);
    if (ended > 0) {
      // Its own children are ours now: they get the same request.
      signal_children(SIGTERM);
      if (!block) continue;
      return true;
    }
    if (ended == 0) return true;
    if (errno == EINTR) continue;
    return false;  // ECHILD: nothing left
  }
}

void pause_briefly() {
  struct timespec pause = {0, kPollMilliseconds * 1000000};
  nanosleep(&pause, nullptr);
}

}  // namespace

void adopt_orphans() {
#ifdef __linux__
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

void end_with_parent(pid_t parent) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The parent may have ended before the request was made.
  if (getppid() != parent) raise(SIGTERM);
#else
  (void)parent;
#endif
}

void end_adopted_children() {
  signal_children(SIGTERM);
  for (long waited = 0; waited < kGraceMilliseconds; waited += kPollMilliseconds) {
    if (!reap_ended(false)) return;
    pause_briefly();
  }
  do {
    signal_children(SIGKILL);
  } while (reap_ended(true));
}

}  // namespace dos::posix
