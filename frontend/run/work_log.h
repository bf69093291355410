#pragma once

#include "frontend/run/run_state.h"

namespace frontend {

/// Creates the work log at log_path (replacing an older one) and writes the
/// header, the command line, the settings echo and the separator; the log
/// stays open in run.work_log. Stops with ■01■ "WriteOpen log" when it
/// cannot be created.
void open_work_log(RunState& run);

}  // namespace frontend
