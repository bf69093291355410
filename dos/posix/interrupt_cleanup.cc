#include "dos/posix/interrupt_cleanup.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace dos::posix {
namespace {

constexpr size_t kSlots = 300;        // a posting of 250 volumes and its work files
constexpr size_t kRenameSlots = 300;  // the renames of such a posting
constexpr size_t kPathBytes = 4096;
constexpr size_t kAppendBytes = 4096;  // an issued command's line and a closing line

struct Slot {
  std::atomic<bool> used;
  char path[kPathBytes];
};

struct RenameSlot {
  char from[kPathBytes];
  char to[kPathBytes];
};

struct Append {
  char path[kPathBytes];
  char bytes[kAppendBytes];
  std::atomic<size_t> size;
};

// The one set of tables of the process: a signal handler can reach nothing
// else. Zero-initialised storage, so that no start-up code touches its pages.
constinit Slot g_slots[kSlots] = {};
constinit RenameSlot g_renames[kRenameSlots] = {};
std::atomic<size_t> g_rename_count{0};
constinit Append g_append = {};
std::atomic<bool> g_installed{false};
// A child between fork and exec inherits the handler; the undoing is the
// parent's alone.
std::atomic<pid_t> g_owner{0};

bool fits(const std::string& path) { return path.size() < kPathBytes; }

// As the rename back must never replace a file: the name it returns to was
// the run's own and has stood empty since.
void take_back(const RenameSlot& rename) {
  if (renameat2(AT_FDCWD, rename.to, AT_FDCWD, rename.from, RENAME_NOREPLACE) == 0) return;
  if (errno == EINVAL && access(rename.from, F_OK) != 0) ::rename(rename.to, rename.from);
}

void append_last_text() {
  size_t size = g_append.size.load();
  if (size == 0) return;
  int fd = open(g_append.path, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  const char* next = g_append.bytes;
  while (size > 0) {
    ssize_t written = write(fd, next, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    next += written;
    size -= static_cast<size_t>(written);
  }
  close(fd);
}

void on_interrupt(int signal_number) {
  if (getpid() == g_owner.load()) {
    for (size_t i = g_rename_count.load(); i > 0; --i) take_back(g_renames[i - 1]);
    for (Slot& slot : g_slots) {
      if (slot.used.load()) unlink(slot.path);
    }
    append_last_text();
  }
  // End as the signal would have ended us, so the caller sees why.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
}

void interrupt_signals(sigset_t& set) {
  sigemptyset(&set);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal_number);
}

void install_handlers() {
  if (g_installed.exchange(true)) return;
  g_owner.store(getpid());
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    sigaction(signal_number, nullptr, &old);
    // A signal the user's shell set to be ignored stays ignored.
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    // A second signal waits until the first has undone everything.
    interrupt_signals(action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

InterruptsHeld::InterruptsHeld() {
  sigset_t held;
  interrupt_signals(held);
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

bool remove_on_interrupt(const std::string& host_path) {
  if (!fits(host_path)) return false;
  install_handlers();
  for (Slot& slot : g_slots) {
    if (slot.used.load()) continue;
    std::memcpy(slot.path, host_path.c_str(), host_path.size() + 1);
    slot.used.store(true);
    return true;
  }
  return false;
}

void forget_on_interrupt(const std::string& host_path) {
  for (Slot& slot : g_slots) {
    if (slot.used.load() && host_path == slot.path) {
      slot.used.store(false);
      return;
    }
  }
}

bool undo_rename_on_interrupt(const std::string& from_host, const std::string& to_host) {
  if (!fits(from_host) || !fits(to_host)) return false;
  install_handlers();
  size_t count = g_rename_count.load();
  if (count >= kRenameSlots) return false;
  RenameSlot& slot = g_renames[count];
  std::memcpy(slot.from, from_host.c_str(), from_host.size() + 1);
  std::memcpy(slot.to, to_host.c_str(), to_host.size() + 1);
  g_rename_count.store(count + 1);
  return true;
}

void keep_renames_on_interrupt() { g_rename_count.store(0); }

bool append_on_interrupt(const std::string& host_path, std::string_view bytes) {
  if (bytes.empty()) {
    g_append.size.store(0);
    return true;
  }
  if (!fits(host_path) || bytes.size() > kAppendBytes) return false;
  install_handlers();
  // Out of the handler's sight while it changes.
  InterruptsHeld held;
  g_append.size.store(0);
  std::memcpy(g_append.path, host_path.c_str(), host_path.size() + 1);
  std::memcpy(g_append.bytes, bytes.data(), bytes.size());
  g_append.size.store(bytes.size());
  return true;
}

}  // namespace dos::posix
