// WinDos: the DOS services on Windows. Drives are the real ones (or folders
// put behind letters by DOSDRIVES), names are the system's own (it ignores
// case itself), attributes are the real hidden, system, read-only and archive
// bits, and every call goes through the wide-character API from code page 932.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_rules.h"
#include "dos/dos_services.h"
#include "dos/win32/drive_table.h"

namespace dos::win32 {

/// Everything WinDos would otherwise take from the process, so that a test
/// can build one on temporary folders.
struct WinDosOptions {
  std::vector<DriveMapping> drives;
  /// The environment variables; nullopt: the process's own. Children get
  /// exactly these (and what Windows needs to start a program) when set.
  std::optional<std::map<std::string, std::string>> environment;
  std::FILE* error_stream = stderr;
  std::FILE* output_stream = stdout;
};

class WinDos : public DosServices {
 public:
  /// The current drive and directories come from the process's current
  /// directory; when it lies on no drive, the first drive's root is current
  /// but current_directory() gives nullopt.
  explicit WinDos(WinDosOptions options);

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
  std::optional<ResolvedPath> resolve(std::string_view path);
  std::string host_of(const ResolvedPath& path) const;
  /// The host path of an existing file that is no directory, with its
  /// attributes; nullopt (errno set) otherwise.
  std::optional<std::pair<std::string, uint8_t>> existing_file(std::string_view path);
  /// rename() with the host paths it used (on success).
  bool rename_hosts(std::string_view from, std::string_view to, std::wstring& from_host,
                    std::wstring& to_host);
  /// A DOS path of an existing file, else an absolute host path as it is.
  std::optional<std::string> program_host_path(std::string_view path);
  /// COMSPEC, else COMMAND.COM in the current directory or along PATH, else
  /// cmd.exe along PATH; nullopt (errno set) when there is none.
  std::optional<std::string> find_interpreter();
  std::optional<std::vector<std::string>> child_environment() const;
  void write_console(std::FILE* stream, std::string_view bytes);

  WinDosOptions options_;
  std::string letters_;
  char current_drive_ = 'C';
  bool current_known_ = false;
  std::vector<std::vector<std::string>> current_dirs_;  // per letter 'A'..'Z'
  std::map<std::string, std::wstring> interrupt_removals_;  // DOS path as given -> host path
};

/// The real drive letters of this machine, upper case.
std::string real_drive_letters();

}  // namespace dos::win32
