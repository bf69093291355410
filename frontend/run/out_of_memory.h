#pragma once

#include "frontend/run/run_state.h"

namespace frontend {

/// ■24■: marks the run and stops it. Used where a name cannot be stored:
/// a full name list or a name longer than its buffer.
[[noreturn]] void out_of_memory(RunState& run);

}  // namespace frontend
