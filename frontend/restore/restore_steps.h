// The steps of a restoring run, in the order the run sequence calls them.
#pragma once

#include <string>
#include <vector>

#include "frontend/run/run_state.h"

namespace frontend {

/// Reads every named file (names[1..]; names[0] is the program path) for ISH
/// texts, as ISH.COM reads them, and fills the lists, restore_mode, has_lzh
/// and named_file_count. A file holding a text's header but no text that
/// can be restored is reported (the run is marked) and is not posted.
void scan_inputs(RunState& run, const std::vector<std::string>& names);
/// Sorts each list and keeps each name once.
void settle_restore_lists(RunState& run);
/// Derives the settled clash names from clash_list again, after a change.
void settle_clash_names(RestoreLists& lists);
/// Adds an archive to the settled lzh_list (in order, once), and has_lzh.
void take_archive_into_lzh_list(RunState& run, const std::string& name);
/// Registers each archive of lzh_list that nothing holds yet for removal
/// on an interrupt, until extract_archives has unpacked it: a rerun after
/// an interrupted restore then restores and unpacks it instead of taking it
/// for a clash. Called before ISH.COM makes them.
void hold_restored_archives(RunState& run);
/// ISH.COM for each entry of restore_list.
void restore_ish_texts(RunState& run);
/// Reports (and marks the run for) each text filed for restoring whose
/// file is not there after ISH.COM ran: a text that could not be repaired.
void check_restored_files(RunState& run);
/// LHA.EXE for each entry of lzh_list, the hdrcut hand-off, the deletions.
void extract_archives(RunState& run);
/// ■23■ for each clash.
void report_clashes(RunState& run);

}  // namespace frontend
