#include "frontend/run/run_lock.h"

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "common/format_text.h"
#include "frontend/run/report.h"
#include "frontend/run/run_lock_texts.h"

namespace frontend {

namespace {

constexpr ReportKind kMsgLockedKind{2, ConsoleForm::kPlain, Outcome::kStop};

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
// output folder) is locked once and never waits for itself.
std::string make_token() {
  std::random_device device;
  std::string token = "ZUV-ISH run ";
  for (int i = 0; i < 4; ++i) token += std::to_string(device()) + ".";
  return token + "\n";
}

bool holds_own_token(RunState& run, const std::string& path) {
  std::unique_ptr<dos::File> file = run.dos.open(path, dos::Mode::kReadBinary);
  if (!file) return false;
  std::string contents;
  char buffer[128];
  size_t got;
  while ((got = file->read(buffer, sizeof buffer)) > 0 && contents.size() < 256) contents.append(buffer, got);
  return contents == run.lock_token;
}

// true: locked now (or already ours); false: held by another run.
bool try_lock(RunState& run, const std::string& path) {
  // Made and registered in one step: a Ctrl-C in between would leave a
  // lock that stops every later run.
  std::unique_ptr<dos::File> file = run.dos.create_removed_on_interrupt(path, dos::Mode::kCreateNewBinary);
  if (!file) {
    if (errno != EEXIST) return true;  // nothing can be made there, by anyone
    return holds_own_token(run, path);
  }
  run.locks.push_back(path);
  bool whole = file->write(run.lock_token);
  whole = file->close() && whole;
  (void)whole;  // an empty lock file still holds the name
  return true;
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
  report(run, kMsgLockedKind, text, "");
}

}  // namespace

void take_run_locks(RunState& run) {
  if (run.lock_token.empty()) run.lock_token = make_token();
  lock_folder(run, "");
  if (!run.settings.ishdir.empty()) lock_folder(run, run.settings.ishdir.str());
  if (!run.settings.zuvdir.empty()) lock_folder(run, run.settings.zuvdir.str());
}

void release_run_locks(RunState& run) {
  for (const std::string& path : run.locks) {
    run.dos.remove(path);
    run.dos.forget_on_interrupt(path);
  }
  run.locks.clear();
}

}  // namespace frontend
