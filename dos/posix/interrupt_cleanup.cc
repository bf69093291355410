#include "dos/posix/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace dos::posix {
namespace {

constexpr size_t kSlots = 300;  // a posting of 250 volumes and its work files
constexpr size_t kPathBytes = 4096;

struct Slot {
  std::atomic<bool> used;
  char path[kPathBytes];
};

// The one table of the process: a signal handler can reach nothing else.
// Zero-initialised storage, so that no start-up code touches its pages.
constinit Slot g_slots[kSlots] = {};
std::atomic<bool> g_installed{false};

void on_interrupt(int signal_number) {
  for (Slot& slot : g_slots) {
    if (slot.used.load()) unlink(slot.path);
  }
  // End as the signal would have ended us, so the caller sees why.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
}

void install_handlers() {
  if (g_installed.exchange(true)) return;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    sigaction(signal_number, nullptr, &old);
    // A signal the user's shell set to be ignored stays ignored.
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

bool remove_on_interrupt(const std::string& host_path) {
  if (host_path.size() >= kPathBytes) return false;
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

}  // namespace dos::posix
