// What a command leaves behind when its interpreter is killed: the programs
// it had started would run on without anyone waiting for them, and write
// files after the caller has gone on (a killed COMMAND.COM's LHA.EXE writing
// A.LZH after the front end removed it). On Linux this process adopts them
// (a child subreaper), so that it can end them and see them ended.
#pragma once

#include <sys/types.h>

namespace dos::posix {

/// Makes this process the one that adopts the orphans of its descendants,
/// where the host can (Linux); once is enough, more calls change nothing.
void adopt_orphans();

/// In a forked child before exec: asks for SIGTERM should the parent end
/// first (Linux), and ends the child at once when it already has.
/// Async-signal-safe.
void end_with_parent(pid_t parent);

/// Ends every process this one has adopted and reaps them: SIGTERM first, so
/// that each removes its temporary files, SIGKILL for what is left after a
/// moment; the processes they leave in turn are adopted and ended as well.
/// Returns when this process has no children left.
void end_adopted_children();

}  // namespace dos::posix
