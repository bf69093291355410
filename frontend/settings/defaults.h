#pragma once

#include "frontend/run/run_state.h"

namespace frontend {

/// Sets lha_prefix, ish_prefix and hdrcut_prefix from the directory of
/// program_path: that directory when the tool file lies there, else empty.
void find_tools(RunState& run);

/// Usage text for no argument or "-?" first (throws StopRun{0}); reads
/// current_dir (stops when it cannot, or when it does not fit the field with
/// its backslash); writes the defaults and the default editor (not taken when
/// its path does not fit); then parse_command_line and make_settings_path.
void set_defaults(RunState& run);

}  // namespace frontend
