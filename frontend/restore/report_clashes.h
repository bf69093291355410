#pragma once

#include <string_view>

#include "frontend/run/run_state.h"

namespace frontend {

/// Two BELs and ■23■ for one restored name that was not restored because a
/// file of that name lies in dir; marks the run.
void report_clash(RunState& run, std::string_view name, std::string_view dir);

}  // namespace frontend
