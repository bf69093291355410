// What an interrupt (Ctrl-C, a hang-up, a termination request) undoes before
// the program ends: renames taken back, unfinished files removed, and one
// last text appended to a file (the work log's closing line). The signal
// handler may only make async-signal-safe calls, so all of it waits in fixed
// tables that it reads without locks; every change of the tables is made
// with the signals held off, so that the handler never sees half of one.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>

namespace dos::posix {

/// Holds the interrupt signals off for its lifetime: a signal that comes
/// meanwhile is handled when it ends. For a step and its registration that
/// must be one (a file created and registered, a rename and its undo).
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t before_;
};

/// Adds a host path to the table and installs the handlers on first use.
/// False when the table is full or the path too long for it.
bool remove_on_interrupt(const std::string& host_path);

/// Takes the path out of the table again (the file was finished or removed).
void forget_on_interrupt(const std::string& host_path);

/// `to` now holds what `from` held: an interrupt renames it back, the
/// latest rename first, before the files of the table are removed. False
/// when the table is full or a path too long for it.
bool undo_rename_on_interrupt(const std::string& from_host, const std::string& to_host);

/// Every rename registered so far stands: none is taken back any more.
void keep_renames_on_interrupt();

/// The bytes an interrupt appends to the file at host_path, last of all;
/// they replace any given before. Empty bytes: nothing is appended. False
/// when they or the path are too long for the table.
bool append_on_interrupt(const std::string& host_path, std::string_view bytes);

}  // namespace dos::posix
