#pragma once

#include "frontend/run/run_state.h"

namespace frontend {

/// The 24 settings variables of the environment, in their fixed order.
void read_environment(RunState& run);

}  // namespace frontend
