// PosixDos: the DOS services on a Linux host. Drives are host directories,
// names are looked up without regard to case, attributes live in permission
// bits and the user.DOSATTRIB extended attribute, and the interpreter is a
// child process.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_rules.h"
#include "dos/dos_services.h"
#include "dos/posix/drive_table.h"

namespace dos::posix {

/// Everything PosixDos would otherwise take from the process, so that a test
/// can build one on temporary folders.
struct PosixDosOptions {
  std::vector<DriveMapping> drives;
  /// The environment variables; nullopt: the process's own. Children get
  /// exactly these when set.
  std::optional<std::map<std::string, std::string>> environment;
  bool console_utf8 = false;  // convert code page 932 console texts to UTF-8
  /// Host names in UTF-8 are presented in code page 932 and new names are
  /// stored in UTF-8 (name_forms.h); false: every name byte for byte.
  bool convert_names = false;
  /// The host folder of the running program: an interpreter installed beside
  /// it is found without COMSPEC. Empty: not searched.
  std::string program_dir;
  std::FILE* error_stream = stderr;
  std::FILE* output_stream = stdout;
};

/// A file (no directory) that a DOS path names on the host.
struct ExistingFile {
  std::string host;
  uint8_t attributes = 0;
};

class PosixDos : public DosServices {
 public:
  /// The current drive and directories come from the host's current
  /// directory; when it lies on no drive, the first drive's root is current
  /// but current_directory() gives nullopt.
  explicit PosixDos(PosixDosOptions options);

  std::unique_ptr<File> open(std::string_view path, Mode mode) override;
  std::optional<uint8_t> attributes(std::string_view path) override;
  bool set_attributes(std::string_view path, uint8_t attributes) override;
  EntryKind entry_kind(std::string_view path) override;
  bool set_modification_time(std::string_view path, int64_t mtime) override;
  bool copy_file_tail(File& from, int64_t offset, File& to) override;
  std::vector<FoundEntry> find(std::string_view pattern, uint8_t mask) override;
  bool remove(std::string_view path) override;
  bool rename(std::string_view from, std::string_view to) override;
  bool replace_file(std::string_view replacement, std::string_view target) override;
  bool link_file(std::string_view existing, std::string_view new_name) override;
  bool make_directory(std::string_view path) override;
  bool remove_on_interrupt(std::string_view path) override;
  void forget_on_interrupt(std::string_view path) override;
  std::unique_ptr<File> create_removed_on_interrupt(std::string_view path, Mode mode) override;
  bool rename_undone_on_interrupt(std::string_view from, std::string_view to) override;
  void keep_renames_on_interrupt() override;
  bool append_on_interrupt(std::string_view path, std::string_view text) override;

  std::optional<std::string> current_directory() override;
  bool change_drive(char letter) override;
  bool change_directory(std::string_view path) override;
  std::optional<std::string> host_path(std::string_view path) override;
  bool same_entry(std::string_view a, std::string_view b) override;
  std::optional<std::string> dos_path(std::string_view host_path) override;

  std::optional<std::string> environment(std::string_view name) override;
  /// The DOS form of host text (a name, a path, a program's argument).
  std::string dos_text(std::string_view host_text) const;
  /// The host form of DOS text, as a new file of that name is stored.
  std::string host_text(std::string_view dos_text) const;

  int run_command(std::string_view text) override;
  int run_program(const ProgramRun& run) override;
  bool is_executable(std::string_view path) override;

  ProcessMark this_process() override;
  bool process_may_run(uint64_t id) override;
  std::string last_error_text() override;
  void console_error(std::string_view bytes) override;
  void console_output(std::string_view bytes) override;
  bool console_error_is_terminal() override;

 private:
  /// A DOS path resolved against the drive table and current directories.
  std::optional<ResolvedPath> resolve(std::string_view path);
  /// The host path of a resolved DOS path (case-blind lookup).
  std::string host_of(const ResolvedPath& path) const;
  /// The host path and attributes of an existing file that is no directory;
  /// nullopt (errno set) otherwise.
  std::optional<ExistingFile> existing_file(std::string_view path);
  /// rename() with the host paths it used (on success).
  bool rename_hosts(std::string_view from, std::string_view to, std::string& from_host,
                    std::string& to_host);
  /// A DOS path or, for a '/' path that exists on the host, that path.
  std::optional<std::string> program_host_path(std::string_view path);
  /// The interpreter's host path: COMSPEC, else COMMAND in the current
  /// directory, beside this program or along PATH. nullopt (errno set)
  /// when there is none.
  std::optional<std::string> find_interpreter();
  std::optional<std::vector<std::string>> child_environment() const;
  /// The DOS path of a host location on a drive.
  std::string format_location(const HostLocation& location) const;
  static std::vector<std::string> own_environment();
  void write_console(std::FILE* stream, std::string_view bytes);

  PosixDosOptions options_;
  std::string letters_;
  char current_drive_ = 'C';
  bool current_known_ = false;
  std::vector<std::vector<std::string>> current_dirs_;  // per letter 'A'..'Z'
  std::map<std::string, std::string> interrupt_removals_;  // DOS path as given -> host path
};

}  // namespace dos::posix
