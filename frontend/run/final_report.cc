#include "frontend/run/final_report.h"

#include <string>

#include "common/format_text.h"
#include "frontend/create/create_steps.h"
#include "frontend/run/report.h"
#include "frontend/run/run_lock.h"
#include "frontend/run/work_log_texts.h"

namespace frontend {

void final_report(RunState& run) {
  const Settings& s = run.settings;
  if (!run.error_seen) {
    log_line(run, common::format_text(kLogClosingClean, {run.program_path}));
  } else {
    log_line(run, common::format_text(kLogClosingError, {run.program_path}));
  }
  // Closed before the console names the log: only a log written whole is
  // named as written (close_work_log tells of one that is not).
  close_work_log(run);
  if (!run.work_log_failed) {
    // The console line always names the whole place of the log.
    std::string where = s.logdir.empty()
                            ? common::format_text(kConsoleLogWhereCurrent, {s.current_dir.view(), s.log_path.view()})
                            : common::format_text(kConsoleLogWhere, {s.log_path.view()});
    run.dos.console_error(where);
  }
  if (!run.error_seen) {
    if (!run.restore_mode && !s.myeditor.empty() && s.openfiles >= 1) {
      open_in_editor(run, run.posting_count);
    }
  } else if (!s.myeditor.empty()) {
    offer_log_in_editor(run);
  }
  // Last of all: the locks are held while the editor shows the run's files,
  // and the log is never written once another run may have replaced it. A
  // lock that stays is told after the closing line, as only it can be.
  release_run_locks(run);
}

}  // namespace frontend
