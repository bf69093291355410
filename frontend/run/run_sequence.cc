#include "frontend/run/run_sequence.h"

#include <string>
#include <vector>

#include "frontend/create/create_steps.h"
#include "frontend/restore/restore_steps.h"
#include "frontend/run/final_report.h"
#include "frontend/run/run_lock.h"
#include "frontend/run/stop_run.h"
#include "frontend/run/work_log.h"
#include "frontend/settings/defaults.h"
#include "frontend/settings/environment.h"
#include "frontend/settings/settings_file.h"

namespace frontend {

namespace {

// The names to scan and pack: the response file's when one was read, else
// the command line's; the whole run keeps to that choice.
const std::vector<std::string>& chosen_names(const RunState& run) {
  if (run.response_list.empty() || run.response_list[0].empty()) return run.arguments;
  return run.response_list;
}

void restoring_path(RunState& run) {
  if (run.restore_mode) {
    if (run.has_lzh) hold_restored_archives(run);
    restore_ish_texts(run);
    check_restored_files(run);
  }
  if (run.has_lzh) extract_archives(run);
  if (run.restore_mode && !run.lists.clash_list.empty()) report_clashes(run);
}

}  // namespace

void run_sequence(RunState& run) {
  run.program_path = run.arguments.empty() ? std::string() : run.arguments[0];
  find_tools(run);
  run.response_list.assign(1, std::string());
  set_defaults(run);
  load_settings_step(run);
  read_environment(run);
  // Before the log is replaced: the log, too, is a file another run in the
  // same folder would write.
  take_run_locks(run);
  try {
    open_work_log(run);
    log_lock_takeovers(run);
    const std::vector<std::string>& names = chosen_names(run);
    scan_inputs(run, names);
    settle_restore_lists(run);
    restoring_path(run);
    run.posting_count = 0;
    if (!run.restore_mode) {
      ArchiveOrigin archive_origin = create_archive(run, names);
      run.posting_count = create_ish(run, archive_origin);
    }
    final_report(run);
  } catch (const StopRun&) {
    release_run_locks(run);
    throw;
  }
}

}  // namespace frontend
