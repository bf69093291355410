// Removal of unfinished temporary files when the program is interrupted on
// Windows: Ctrl-C, Ctrl-Break, the console window closed, the user logging
// off. The console control handler runs on a thread of its own, so the table
// is guarded by a lock.
#pragma once

#include <string>

namespace dos::win32 {

/// Adds a host path and installs the handler on first use; false when the
/// handler cannot be installed.
bool remove_on_interrupt(const std::wstring& host_path);

/// Takes the path out of the table again (the file was finished or removed).
void forget_on_interrupt(const std::wstring& host_path);

/// Removes every registered file, as the handler does before the process
/// ends; for the layer's own tests.
void remove_registered_files();

}  // namespace dos::win32
