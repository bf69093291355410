#include "frontend/run/run_sequence.h"

#include <string>

#include "common/format_text.h"
#include "frontend/create/create_steps.h"
#include "frontend/run/report.h"
#include "frontend/run/work_log_texts.h"

namespace frontend {

void final_report(RunState& run) {
  const Settings& s = run.settings;
  // The console line always names the whole place of the log.
  std::string where = s.logdir.empty()
                          ? common::format_text(kConsoleLogWhereCurrent, {s.current_dir.view(), s.log_path.view()})
                          : common::format_text(kConsoleLogWhere, {s.log_path.view()});
  run.dos.console_error(where);

  if (run.error_seen == 0) {
    log_line(run, common::format_text(kLogClosingClean, {run.program_path}));
    close_work_log(run);
    if (run.restore_mode == 0 && !s.myeditor.empty() && s.openfiles >= 1) {
      open_in_editor(run, run.posting_count);
    }
  } else {
    log_line(run, common::format_text(kLogClosingError, {run.program_path}));
    close_work_log(run);
    if (!s.myeditor.empty()) offer_log_in_editor(run);
  }
}

}  // namespace frontend
