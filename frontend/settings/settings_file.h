#pragma once

#include "frontend/run/run_state.h"

namespace frontend {

/// Builds the settings file path into settings_source: the program's drive,
/// directory and main name (or the "-o=" name) with ".DEF".
void make_settings_path(RunState& run, bool settings_name_given);

/// The settings file step: tests, opens and reads the file that
/// settings_source names, each key through its setter; "既定値" when none.
void load_settings_step(RunState& run);

/// Reads an open settings file to its end, in pieces of up to 1023 bytes,
/// applying each known key through its setter in file order.
void load_settings_file(RunState& run, dos::File& file);

}  // namespace frontend
