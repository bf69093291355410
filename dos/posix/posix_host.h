// The primitives of a Linux host: host paths are byte strings, names are
// looked up without regard to case and, where asked, UTF-8 names appear in
// code page 932 (name_forms.h), attributes live in permission bits and the
// user.DOSATTRIB extended attribute, programs are child processes.
#pragma once

#include <cstdio>

#include "dos/layer/host_primitives.h"

namespace dos::posix {

// The two switches are independent: make_host_dos takes its console choice from the locale and its
// name choice from DOSNAMES, so either can be on alone.
struct PosixHostOptions {
  bool console_utf8 = false;   // convert code page 932 console texts to UTF-8
  // Must agree with the choice host_argument_words makes for argv, or a name typed on the command
  // line and the same name found by the layer would differ in bytes.
  bool convert_names = false;  // see PosixDosOptions::convert_names
  std::FILE* error_stream = stderr;
  std::FILE* output_stream = stdout;
};

// Adds no field but options_, so whatever the interrupt calls below register is not kept in a
// field of this class.
class PosixHost : public HostPrimitives {
 public:
  explicit PosixHost(PosixHostOptions options) : options_(options) {}

  std::string host_of(const DriveMapping& drive, const std::vector<std::string>& components,
                      std::vector<std::string>* picked) override;
  std::string join(const std::string& dir, std::string_view dos_name) override;
  std::optional<HostLocation> locate(const std::vector<DriveMapping>& drives,
                                     std::string_view host_path) override;
  std::optional<std::string> absolute(std::string_view host_path) override;
  std::optional<std::string> existing_host_form(std::string_view text) override;
  std::string host_text(std::string_view dos_text) override;

  std::optional<HostEntry> stat(const std::string& host) override;
  bool exists(const std::string& host) override;
  std::vector<ListedEntry> list(const std::string& host_dir,
                                const std::function<bool(std::string_view dos_name)>& wanted) override;
  bool same_entry(const std::string& a, const std::string& b) override;
  std::unique_ptr<File> open(const std::string& host, Mode mode) override;
  bool copy_file_tail(File& from, int64_t offset, File& to) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool replace(const std::string& from, const std::string& to) override;
  bool link(const std::string& existing, const std::string& new_name) override;
  bool unlink(const std::string& host) override;
  bool make_directory(const std::string& host) override;
  bool set_attributes(const std::string& host, uint8_t attributes) override;
  bool set_modification_time(const std::string& host, int64_t mtime) override;

  std::optional<std::string> current_directory() override;
  bool change_directory(const std::string& host_dir) override;

  // The shared_ptr<void> hides what is held; its deleter runs when the last copy goes, so a caller
  // has to keep the result for as long as the hold is needed.
  std::shared_ptr<void> hold_interrupts() override;
  bool remove_on_interrupt(const std::string& host) override;
  void forget_on_interrupt(const std::string& host) override;
  bool undo_rename_on_interrupt(const std::string& from, const std::string& to) override;
  // Takes no names, unlike forget_on_interrupt, so a caller cannot settle one rename and leave
  // another pending.
  void keep_renames_on_interrupt() override;
  bool append_on_interrupt(const std::string& host, std::string_view bytes) override;

  std::vector<std::string> interpreter_names() override;
  std::optional<std::string> default_interpreter() override;
  bool is_program_file(const std::string& host) override;
  // An absent environment differs from an empty list: hand_on_command_tail reads nullopt as this
  // process's own entries.
  int run_interpreter(const std::string& interpreter, std::string_view text,
                      const std::optional<std::vector<std::string>>& environment) override;
  int run_program(const HostChild& child) override;

  // A string_view need not end in a zero byte, so the name needs a terminated copy before a C call
  // such as getenv.
  std::optional<std::string> environment(std::string_view name) override;
  std::vector<std::string> environment_entries() override;
  // On Linux "Path" and "PATH" are two variables.
  bool environment_ignores_case() override { return false; }
  ProcessMark this_process() override;
  bool process_may_run(uint64_t id) override;

  void write_console(bool error_stream, std::string_view bytes) override;
  bool console_error_is_terminal() override;

 private:
  // Holds the streams as plain pointers that destruction does not close, so they must stay open
  // while this object writes.
  PosixHostOptions options_;
};

}  // namespace dos::posix
