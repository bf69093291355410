#pragma once

#include <string_view>

#include "frontend/run/run_state.h"

namespace frontend {

/// Lists the archive's members with the hdrcutary extension into
/// hdrcut.lst, moves into zuvdir (drive, then "cd") when it is set, and runs
/// hdrcut on the list there. The move lasts for the rest of the run. Stops
/// the run (■07■, ■08a■, ■08b■, ■09■) when the interpreter cannot start.
void strip_mac_headers(RunState& run, std::string_view name);

}  // namespace frontend
