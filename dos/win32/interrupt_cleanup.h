// What an interrupt undoes on Windows before the program ends (Ctrl-C,
// Ctrl-Break, the console window closed, the user logging off): renames
// taken back, unfinished files removed, one last text appended to a file.
// The console control handler runs on a thread of its own, so the table is
// guarded by a lock; the handler keeps it to the end, so that the program
// can change nothing more once the undoing has begun.
#pragma once

#include <string>
#include <string_view>

namespace dos::win32 {

/// Holds the table for its lifetime: the handler waits until a step and its
/// registration are both done (a file created and registered, a rename and
/// its undo).
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

/// Adds a host path and installs the handler on first use; false when the
/// handler cannot be installed.
bool remove_on_interrupt(const std::wstring& host_path);

/// Takes the path out of the table again (the file was finished or removed).
void forget_on_interrupt(const std::wstring& host_path);

/// `to` now holds what `from` held: an interrupt moves it back, the latest
/// first, before the files of the table are removed.
bool undo_rename_on_interrupt(const std::wstring& from_host, const std::wstring& to_host);

/// Every rename registered so far stands: none is taken back any more.
void keep_renames_on_interrupt();

/// The bytes an interrupt appends to the file at host_path, last of all;
/// they replace any given before, empty bytes withdraw them.
bool append_on_interrupt(const std::wstring& host_path, std::string_view bytes);

/// Does what the handler does before the process ends, and forgets it all
/// after; for the layer's own tests.
void undo_for_interrupt();

}  // namespace dos::win32
