// The lock a run holds on the folders it writes into, so that a second run
// in the same folder can never mix its files with this one's: the work
// file, the posting names and the restored files are chosen by looking at
// the folder first.
//
// A lock is the file ZUV-ISH.LCK, created new in the folder, removed at the
// end of the run (after the editor, which shows the run's files) and on an
// interrupt. It holds three lines of text: the run's own mark, "process N"
// and "host NAME". A second run waits a few seconds for it, then stops and
// names the lock file. A lock whose process no longer runs on this host
// was left by a run killed outright: it is taken over. A lock of another
// host, or without those lines, is never taken: no sign tells a dead run
// there from a slow one, and taking a live run's lock would mix the two
// runs' files again.
#pragma once

#include "frontend/run/run_state.h"

namespace frontend {

inline constexpr char kLockFileName[] = "ZUV-ISH.LCK";

/// Takes the lock of the start folder and of the output and restore
/// folders when they are set (one lock for a folder named twice). A folder
/// where no file can be made (missing, read-only) is passed over: no run
/// can write there either. Stops the run, console only (the work log is not
/// open yet), when a lock stays held by another run.
void take_run_locks(RunState& run);

/// Writes a work-log line for each lock taken over from an ended run;
/// called once the work log is open.
void log_lock_takeovers(RunState& run);

/// Removes every lock this run holds; nothing when it holds none. A lock
/// that stays is reported and marks the run, in the work log or, once that
/// is closed, appended to its file: the next run would wait for it.
void release_run_locks(RunState& run);

}  // namespace frontend
