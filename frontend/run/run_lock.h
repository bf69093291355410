// The lock a run holds on the folders it writes into, so that a second run
// in the same folder can never mix its files with this one's: the work
// file, the posting names and the restored files are chosen by looking at
// the folder first.
//
// A lock is the file ZUV-ISH.LCK, created new in the folder (never taken
// over), removed at the end of the run and on an interrupt. A second run
// waits a few seconds for it, then stops and names the lock file. A lock
// left by a run that was killed outright stays until the user removes it:
// no other sign tells a dead run from a slow one for certain, and taking a
// live run's lock would mix the two runs' files again.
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

/// Removes every lock this run holds; nothing when it holds none.
void release_run_locks(RunState& run);

}  // namespace frontend
