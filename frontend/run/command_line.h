// The front end's command line: "-o=", "--", "-?", invalid switches, "@"
// response files and the test that at least one name was given.
#pragma once

#include <cstdint>
#include <string_view>

#include "frontend/run/run_state.h"

namespace frontend {

/// Walks run.arguments[1..] once. Stores an "-o=" name into
/// settings_source and returns true when one was given; sets options_ended,
/// response_list and response_count. Ends the run itself: usage text for
/// "-?" (StopRun{0}), ■26■ for an invalid switch and the missing-name report
/// when no argument names a file (StopRun{1}; the work log is not open yet).
bool parse_command_line(RunState& run);

/// Reads the names of a response file (blank, tab and newline separate)
/// into response_list[1..], sorted by bytes; entry 0 becomes program_path.
/// Returns the entries in use, entry 0 included. Stops with ■27■ when the
/// file cannot be opened, and with ■24■ when the list would hold more than
/// 1023 names or a name is longer than 255 bytes: never cut or dropped.
int16_t read_response_file(RunState& run, std::string_view name);

}  // namespace frontend
