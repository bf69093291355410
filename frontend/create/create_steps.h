// The steps of a creating run and the editor hand-off at its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/run/run_state.h"

namespace frontend {

/// Packs the named files (names[1..]) into one archive, or takes a single
/// named archive; returns the value that create_ish takes.
ArchiveOrigin create_archive(RunState& run, const std::vector<std::string>& names);
/// Encodes the archive and writes the posting files; returns posting_count.
int16_t create_ish(RunState& run, ArchiveOrigin archive_origin);
/// Opens the posting files in the editor (after the work log is closed).
void open_in_editor(RunState& run, int16_t posting_count);
/// Opens the work log in the editor after a run with errors.
void offer_log_in_editor(RunState& run);

}  // namespace frontend
