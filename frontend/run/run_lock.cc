#include "frontend/run/run_lock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "common/format_text.h"
#include "frontend/run/report.h"
#include "frontend/run/run_lock_texts.h"

namespace frontend {

namespace {

constexpr StopKind kMsgLockedKind{.bels = 2, .form = ConsoleForm::kPlain};
constexpr ReportKind kMsgLockLeftKind{.bels = 2, .form = ConsoleForm::kSystemError, .outcome = Outcome::kMark};
// A lock is three short lines; more than this is not one of ours.
constexpr size_t kLockBytesRead = 512;

// A folder of the settings as an absolute DOS path ending in "\": the run
// moves into the restore folder part-way, and the lock must still be found.
std::string absolute_folder(const RunState& run, const std::string& folder) {
  std::string start = run.settings.current_dir.str();  // "C:\WORK\"
  if (folder.empty()) return start;
  std::string path = folder;
  if (path.size() >= 2 && path[1] == ':') {
    // "D:\IN" as it is; a bare or drive-relative "D:" / "D:IN" too.
  } else if (path[0] == '\\') {
    path = start.substr(0, 2) + path;
  } else {
    path = start + path;
  }
  if (path.back() != '\\') path += '\\';
  return path;
}

// Each run's own mark, so that a folder named twice (the start folder as
// output folder) is locked once and never waits for itself; then the
// process and host that hold the lock, so that a later run can tell a lock
// left by a killed run.
std::string make_token(RunState& run) {
  std::random_device device;
  std::string token = "ZUV-ISH run ";
  for (int i = 0; i < 4; ++i) token += std::to_string(device()) + ".";
  dos::ProcessMark self = run.dos.this_process();
  return token + "\nprocess " + std::to_string(self.id) + "\nhost " + self.host + "\n";
}

std::optional<std::string> read_lock(RunState& run, const std::string& path) {
  std::unique_ptr<dos::File> file = run.dos.open(path, dos::Mode::kReadBinary);
  if (!file) return std::nullopt;
  std::string contents;
  char buffer[128];
  size_t got;
  while ((got = file->read(buffer, sizeof buffer)) > 0 && contents.size() < kLockBytesRead) {
    contents.append(buffer, got);
  }
  return contents;
}

// The rest of the line that begins with `key` (never the first line, which
// is the run's mark); empty when there is none.
std::string line_value(const std::string& contents, const std::string& key) {
  size_t at = contents.find("\n" + key);
  if (at == std::string::npos) return "";
  at += 1 + key.size();
  size_t end = contents.find('\n', at);
  return end == std::string::npos ? "" : contents.substr(at, end - at);
}

// The process that holds a lock, when the lock names one of this host.
std::optional<uint64_t> holder_on_this_host(RunState& run, const std::string& contents) {
  std::string process = line_value(contents, "process ");
  std::string host = line_value(contents, "host ");
  if (process.empty() || process.size() > 19 || host.empty() || host != run.dos.this_process().host) {
    return std::nullopt;
  }
  uint64_t id = 0;
  for (char c : process) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + static_cast<uint64_t>(c - '0');
  }
  return id;
}

// Moves an ended run's lock aside under a name of this run's own, so that
// of two runs taking it over at once only one gets it, and removes what it
// moved only when that is still the lock it judged.
bool take_over(RunState& run, const std::string& path, const std::string& judged) {
  char name[16];
  std::snprintf(name, sizeof name, "ZUVL%04u.TMP", static_cast<unsigned>(run.dos.this_process().id % 10000));
  std::string aside = path.substr(0, path.size() - (sizeof kLockFileName - 1)) + name;
  if (!run.dos.rename(path, aside)) return false;
  if (read_lock(run, aside) != judged) {
    // Another run was quicker, and this is its new lock: it goes back.
    run.dos.rename(aside, path);
    return false;
  }
  run.dos.remove(aside);
  return true;
}

// true: locked now (or already ours); false: held by another run.
bool try_lock(RunState& run, const std::string& path) {
  // A second try only after a lock of an ended run was taken away. Made and
  // registered in one step: a Ctrl-C in between would leave a lock that
  // stops every later run.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unique_ptr<dos::File> file = run.dos.create_removed_on_interrupt(path, dos::Mode::kCreateNewBinary);
    if (file) {
      run.locks.push_back(path);
      bool whole = file->write(run.lock_token);
      whole = file->close() && whole;
      (void)whole;  // an empty lock file still holds the name
      return true;
    }
    if (errno != EEXIST) return true;  // nothing can be made there, by anyone
    std::optional<std::string> held = read_lock(run, path);
    if (!held) return false;
    if (*held == run.lock_token) return true;
    std::optional<uint64_t> holder = holder_on_this_host(run, *held);
    // This process's own id in another run's lock: that run has ended, and
    // the id came round to this one.
    bool ended = holder && (*holder == run.dos.this_process().id || !run.dos.process_may_run(*holder));
    if (!ended || !take_over(run, path, *held)) return false;
    run.lock_takeovers.push_back({path, *holder});
  }
  return false;
}

void lock_folder(RunState& run, const std::string& folder) {
  std::string path = absolute_folder(run, folder) + kLockFileName;
  for (int tenth = 0;; ++tenth) {
    if (try_lock(run, path)) return;
    if (tenth >= run.lock_wait_tenths) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  release_run_locks(run);
  std::string text = common::format_text(kMsgLocked, {path, path});
  stop_with(run, kMsgLockedKind, text, "");
}

void report_lock_left(RunState& run, const std::string& path) {
  std::string text = common::format_text(kMsgLockLeft, {path});
  std::string log_copy = text + "\n";
  report(run, kMsgLockLeftKind, text, log_copy);
  // At the end of the run the log is closed already; before it was ever
  // opened there is no log of this run to add to.
  if (!run.work_log && run.work_log_closed) append_to_closed_work_log(run, log_copy);
}

}  // namespace

void take_run_locks(RunState& run) {
  if (run.lock_token.empty()) run.lock_token = make_token(run);
  lock_folder(run, "");
  if (!run.settings.ishdir.empty()) lock_folder(run, run.settings.ishdir.str());
  if (!run.settings.zuvdir.empty()) lock_folder(run, run.settings.zuvdir.str());
}

void log_lock_takeovers(RunState& run) {
  for (const RunState::LockTakeover& taken : run.lock_takeovers) {
    log_line(run, common::format_text(kLogLockTakenOver, {taken.path, std::to_string(taken.process)}));
  }
  run.lock_takeovers.clear();
}

void release_run_locks(RunState& run) {
  for (const std::string& path : run.locks) {
    // One already gone (removed by hand) leaves nothing to tell.
    if (!run.dos.remove(path) && errno != ENOENT) report_lock_left(run, path);
    run.dos.forget_on_interrupt(path);
  }
  run.locks.clear();
}

}  // namespace frontend
