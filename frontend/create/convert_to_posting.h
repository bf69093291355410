// The ISH work file rewritten as posting files: a header of tag and title
// lines, the ISH text, an end line, split into volumes when it is long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dos/dos_services.h"
#include "frontend/run/run_state.h"

namespace frontend {

/// Lines of the work file are read in pieces of at most 1023 bytes; each
/// piece counts as one line for the volume split.
inline constexpr size_t kLineBufferSize = 1024;

/// True when myterm holds "NIFTERM" as whole characters (Shift-JIS aware):
/// all volumes then go into one ".ISH" file.
bool myterm_is_nifterm(const Settings& settings);

/// Writes the posting files from work_file, which is first set back to
/// `start`. volume_count 1 gives one ".ISH" file; otherwise volumes of
/// maxlines - 1 lines, one file each or (NIFTERM) all in one file. Every
/// file is written under a temporary name and the posting takes its names
/// only once it is complete. Returns 1 for one file, else volume_count (held
/// to 16 bits); 0 when no posting was made. Stops with ■01■ when a posting
/// file cannot be made and with ■17■ when the work file cannot be read
/// again (nothing of the posting is left then). A posting that cannot be
/// written completely, more volumes than have names (checked before
/// anything is written) and a line limit of 1 or below are reported, mark
/// the run and leave no posting.
int16_t convert_to_posting(RunState& run, std::string_view work_file_name, dos::File& work_file,
                           int64_t start, int32_t volume_count);

/// The report for a line limit too small to hold a text line in a volume
/// (maxlines of 1 or below); marks the run.
void report_maxlines_too_small(RunState& run);

}  // namespace frontend
