// The run-wide state of the front end: built once by main (or by a test over
// MemoryDos) and passed to every operation of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "frontend/run/archive_state.h"
#include "frontend/run/restore_lists.h"
#include "frontend/settings/settings.h"

namespace frontend {

inline constexpr size_t kResponseCapacity = 1024;

struct RunState {
  explicit RunState(dos::DosServices& services) : dos(services) {}

  dos::DosServices& dos;
  Settings settings;

  std::vector<std::string> arguments;  // as the start-up passed them; [0] is program_path
  std::string program_path;
  bool error_seen = false;

  // Command line and response file.
  std::vector<std::string> response_list;  // [0] "" until a response file is read
  int16_t response_count = 0;
  bool options_ended = false;

  // Scan and restore.
  bool restore_mode = false;
  bool has_lzh = false;
  int16_t named_file_count = 0;
  RestoreLists lists;

  // Create.
  ArchiveState archive;
  int16_t posting_count = 0;

  // The work log, open from open_work_log until final_report or a stop.
  std::unique_ptr<dos::File> work_log;
  // A write to the work log failed: it is incomplete (told once, on close).
  bool work_log_failed = false;
  bool work_log_failure_told = false;

  // The work log was open and has been closed: later log copies are
  // appended to its file.
  bool work_log_closed = false;

  // The lock files this run holds (absolute DOS paths), and how long a
  // run waits for another run's lock before it gives up.
  std::vector<std::string> locks;
  std::string lock_token;
  int lock_wait_tenths = 50;
  // Locks left by runs that ended without removing them, taken over before
  // the work log was open: each gets its line once it is.
  struct LockTakeover {
    std::string path;
    uint64_t process = 0;
  };
  std::vector<LockTakeover> lock_takeovers;
};

}  // namespace frontend
