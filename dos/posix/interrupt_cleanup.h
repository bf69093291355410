// Removal of unfinished temporary files when the program is interrupted
// (Ctrl-C, a hang-up, a termination request). The signal handler may only
// make async-signal-safe calls, so the host paths wait in a fixed table that
// it reads without locks.
#pragma once

#include <string>

namespace dos::posix {

/// Adds a host path to the table and installs the handlers on first use.
/// False when the table is full or the path too long for it.
bool remove_on_interrupt(const std::string& host_path);

/// Takes the path out of the table again (the file was finished or removed).
void forget_on_interrupt(const std::string& host_path);

}  // namespace dos::posix
