#pragma once

#include <string>
#include <string_view>

#include "frontend/run/run_state.h"

namespace frontend {

/// The program name of a program path: its last four bytes (".EXE") cut
/// off, then what follows the last backslash ("C:\TOOLS\ZUV-ISH.EXE" gives
/// "ZUV-ISH").
std::string program_name(std::string_view program_path);

/// Writes the usage text to the console error stream and returns; with an
/// empty program_path it prints nothing and stops with StopRun{1}.
void print_usage(RunState& run);

/// print_usage, then the end of the run with exit status 0 (StopRun{0}).
[[noreturn]] void print_usage_and_end(RunState& run);

}  // namespace frontend
