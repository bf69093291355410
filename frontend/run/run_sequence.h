#pragma once

#include "frontend/run/run_state.h"

namespace frontend {

/// The front end's whole run over run.arguments: settings, work log, scan,
/// then the restoring or the creating path, and final_report. Returns
/// normally at the end of the sequence (exit status 0); every stop arrives
/// as StopRun.
void run_sequence(RunState& run);

}  // namespace frontend
