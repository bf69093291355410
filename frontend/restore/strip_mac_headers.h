#pragma once

#include <string>
#include <vector>

#include "frontend/run/run_state.h"

namespace frontend {

/// Moves into zuvdir (drive, then "cd") when it is set, and runs hdrcut
/// there once for each of `files` (names in the restore directory that this
/// run's extraction wrote), each handed as one word, blanks included. The
/// move lasts for the rest of the run. Stops the run (■08a■, ■08b■, ■09■)
/// when the interpreter cannot start; an hdrcut that fails is reported and
/// marks the run.
void strip_mac_headers(RunState& run, const std::vector<std::string>& files);

}  // namespace frontend
