// What a host must supply for the DOS rules to run on it: plain calls on
// host paths, with no DOS policy in them. DosLayer (dos_layer.h) holds the
// policy once: drives and current directories, the read-only refusals, the
// checks before a rename, the find filter, the interpreter search. Each host
// folder (posix/, win32/, memory/) implements this interface and nothing of
// the rules.
//
// A host path is a string in the host's own form: "/srv/in/A.TXT" on Linux,
// "C:\in\A.TXT" (code page 932) on Windows, "C:\IN\A.TXT" as stored in the
// memory layer. Failures set errno.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/drive_mapping.h"

namespace dos {

/// A host entry in DOS terms.
struct HostEntry {
  uint8_t attributes = 0;  // kDirectory for a folder, kReadOnly, kHidden, ...
  EntryKind kind = EntryKind::kFile;
  uint64_t size = 0;       // 0 for a folder
  int64_t mtime = 0;       // seconds since 1970-01-01 UTC
};

/// One entry of a folder listing, named as the programs see it.
struct ListedEntry {
  std::string dos_name;
  HostEntry entry;
};

/// A program the rules start (after they have found it and its arguments).
struct HostChild {
  std::string program;                 // host path of the program file
  std::vector<std::string> arguments;  // argument 1 onwards, in the host's form
  /// "NAME=value" entries; nullopt: this process's environment.
  std::optional<std::vector<std::string>> environment;
  std::string input_path;   // host path for standard input; empty: inherited
  std::string output_path;  // host path for standard output; empty: inherited
  bool append_output = false;
};

class HostPrimitives {
 public:
  virtual ~HostPrimitives() = default;

  // --- names -------------------------------------------------------------
  /// The host path of DOS components under a drive's folder, each found as
  /// this host finds a name that DOS writes in any case; the first missing
  /// one and all after it in the form a new name is stored in. `picked`,
  /// when given, gets the components as found (as written for missing ones).
  virtual std::string host_of(const DriveMapping& drive, const std::vector<std::string>& components,
                              std::vector<std::string>* picked) = 0;
  /// The host path of a new entry `dos_name` in the host folder `dir`.
  virtual std::string join(const std::string& dir, std::string_view dos_name) = 0;
  /// The drive and DOS components of an absolute host path, nullopt when no
  /// drive holds it.
  virtual std::optional<HostLocation> locate(const std::vector<DriveMapping>& drives,
                                             std::string_view host_path) = 0;
  /// A host path made absolute against the host's current directory.
  virtual std::optional<std::string> absolute(std::string_view host_path) = 0;
  /// A path in the host's own absolute form that names an existing entry
  /// ("/usr/bin/vi", "C:\Windows\system32\cmd.exe"), else nullopt: for a
  /// program named in a setting.
  virtual std::optional<std::string> existing_host_form(std::string_view text) = 0;
  /// DOS text (an argument for a child) in the host's form of names.
  virtual std::string host_text(std::string_view dos_text) = 0;

  // --- entries -----------------------------------------------------------
  /// What the host path names; nullopt (errno set) when nothing.
  virtual std::optional<HostEntry> stat(const std::string& host) = 0;
  /// True when something, even a dangling link, holds the name.
  virtual bool exists(const std::string& host) = 0;
  /// The entries of a folder ("." and ".." never) whose DOS names `wanted`
  /// takes, in any order; entries without a DOS form, or gone meanwhile, are
  /// left out. Asked first, so that a host that must look each entry up
  /// looks up only those taken.
  virtual std::vector<ListedEntry> list(const std::string& host_dir,
                                        const std::function<bool(std::string_view dos_name)>& wanted) = 0;
  /// True when both host paths name one entry.
  virtual bool same_entry(const std::string& a, const std::string& b) = 0;
  /// Opens a file in a DOS mode; the rules have refused read-only files and
  /// folders. A create-new mode fails (EEXIST) for any name held.
  virtual std::unique_ptr<File> open(const std::string& host, Mode mode) = 0;
  /// DosServices::copy_file_tail on files this host opened.
  virtual bool copy_file_tail(File& from, int64_t offset, File& to) = 0;
  /// Renames without ever replacing another entry; when both paths name one
  /// entry (a change of case only), its name becomes `to` as written.
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  /// Puts `from` in the place of `to` in one step, the folder flushed where
  /// the host needs it (DosServices::replace_file; the rules have checked).
  virtual bool replace(const std::string& from, const std::string& to) = 0;
  /// A second name for a file (ENOTSUP and the like where links are missing).
  virtual bool link(const std::string& existing, const std::string& new_name) = 0;
  virtual bool unlink(const std::string& host) = 0;
  virtual bool make_directory(const std::string& host) = 0;
  /// Stores the DOS bits (read-only, hidden, system, archive) of an entry.
  virtual bool set_attributes(const std::string& host, uint8_t attributes) = 0;
  /// The modification time of a file, read-only or not.
  virtual bool set_modification_time(const std::string& host, int64_t mtime) = 0;

  // --- the current directory -----------------------------------------------
  /// The host's current directory, nullopt when it cannot be read.
  virtual std::optional<std::string> current_directory() = 0;
  virtual bool change_directory(const std::string& host_dir) = 0;

  // --- what an interrupt undoes (DosServices::remove_on_interrupt...) -------
  /// The interrupt held off (or its handler kept waiting) for the token's
  /// lifetime: a step and its registration become one.
  virtual std::shared_ptr<void> hold_interrupts() = 0;
  virtual bool remove_on_interrupt(const std::string& host) = 0;
  virtual void forget_on_interrupt(const std::string& host) = 0;
  virtual bool undo_rename_on_interrupt(const std::string& from, const std::string& to) = 0;
  virtual void keep_renames_on_interrupt() = 0;
  /// Bytes (already with CR LF) an interrupt appends to the file last of
  /// all; empty bytes withdraw them.
  virtual bool append_on_interrupt(const std::string& host, std::string_view bytes) = 0;

  // --- programs ----------------------------------------------------------
  /// The names the interpreter may have in a folder, in the order tried.
  virtual std::vector<std::string> interpreter_names() = 0;
  /// The interpreter when COMSPEC is unset and no folder holds one (the
  /// system's own, where it has one); nullopt otherwise.
  virtual std::optional<std::string> default_interpreter() = 0;
  /// A file this host can start as a program.
  virtual bool is_program_file(const std::string& host) = 0;
  /// Runs the interpreter with "/C" and the DOS text and waits: its exit
  /// status, -1 when it cannot be started, kCommandKilled when a signal
  /// ended it (and nothing it started is left running).
  virtual int run_interpreter(const std::string& interpreter, std::string_view text,
                              const std::optional<std::vector<std::string>>& environment) = 0;
  /// Starts a program and waits: its exit status, or -1 (errno set).
  virtual int run_program(const HostChild& child) = 0;

  // --- the process -------------------------------------------------------
  /// A variable of this process's own environment.
  virtual std::optional<std::string> environment(std::string_view name) = 0;
  /// This process's environment as "NAME=value" entries.
  virtual std::vector<std::string> environment_entries() = 0;
  /// Whether variable names are told apart without regard to case.
  virtual bool environment_ignores_case() = 0;
  virtual ProcessMark this_process() = 0;
  virtual bool process_may_run(uint64_t id) = 0;

  // --- the console -------------------------------------------------------
  /// Bytes in code page 932, line ends already CR LF, to standard output or
  /// the error stream, shown as this host shows them.
  virtual void write_console(bool error_stream, std::string_view bytes) = 0;
  virtual bool console_error_is_terminal() = 0;
};

}  // namespace dos
