#pragma once

#include "frontend/run/run_state.h"

namespace frontend {

/// The closing console line and log line; closes the work log and starts
/// the editor hand-off.
void final_report(RunState& run);

}  // namespace frontend
