// The primitives of the memory layer: host paths are the store's own full
// paths with the names as stored ("C:\DIR\NAME", a root "C:\"), a drive's
// host folder is "C:", and every change goes to the MemoryStore. What an
// interrupt undoes is kept in tables here, by host path, for MemoryDos to
// carry out or show.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dos/layer/host_primitives.h"
#include "dos/memory/memory_store.h"

namespace dos::memory {

/// The host folder of a drive of the memory layer ("C:").
std::string drive_host_dir(char letter);

class MemoryHost : public HostPrimitives {
 public:
  MemoryStore& store() { return store_; }
  const MemoryStore& store() const { return store_; }

  // --- test knobs ----------------------------------------------------------
  /// A file made by open under this name (found without regard to case)
  /// gets the size limit.
  void limit_size_when_made(EntryKey key, size_t limit);
  void set_this_process(ProcessMark mark) { this_process_ = std::move(mark); }
  void end_process(uint64_t id) { ended_processes_.push_back(id); }
  const std::string& console_text(bool error_stream) const {
    return error_stream ? console_error_ : console_output_;
  }

  // --- what an interrupt undoes --------------------------------------------
  /// The renames an interrupt now would take back, (from, to) host paths.
  const std::vector<std::pair<std::string, std::string>>& undone_renames() const { return renames_; }
  /// Takes the registered renames back (the latest first, each only while
  /// its old name is free), removes the registered files, appends the
  /// registered bytes; nothing is registered after.
  void interrupt();
  /// Nothing registered any more.
  void clear_interrupts();

  std::string host_of(const DriveMapping& drive, const std::vector<std::string>& components,
                      std::vector<std::string>* picked) override;
  std::string join(const std::string& dir, std::string_view dos_name) override;
  std::optional<HostLocation> locate(const std::vector<DriveMapping>& drives,
                                     std::string_view host_path) override;
  std::optional<std::string> absolute(std::string_view host_path) override;
  std::optional<std::string> existing_host_form(std::string_view text) override;
  std::string host_text(std::string_view dos_text) override { return std::string(dos_text); }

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

  /// Empty: the memory layer interrupts only at steps, between calls.
  std::shared_ptr<void> hold_interrupts() override { return nullptr; }
  bool remove_on_interrupt(const std::string& host) override;
  void forget_on_interrupt(const std::string& host) override;
  bool undo_rename_on_interrupt(const std::string& from, const std::string& to) override;
  void keep_renames_on_interrupt() override { renames_.clear(); }
  bool append_on_interrupt(const std::string& host, std::string_view bytes) override;

  // MemoryDos runs the commands and programs itself (recorded, with the
  // tests' effects); no interpreter or program of this host is started.
  std::vector<std::string> interpreter_names() override { return {}; }
  std::optional<std::string> default_interpreter() override { return std::nullopt; }
  /// An existing .COM or .EXE file, or one whose contents begin with "#!"
  /// or the ELF mark (a host program).
  bool is_program_file(const std::string& host) override;
  int run_interpreter(const std::string& interpreter, std::string_view text,
                      const std::optional<std::vector<std::string>>& environment) override;
  int run_program(const HostChild& child) override;

  // MemoryDos always hands the layer its own environment.
  std::optional<std::string> environment(std::string_view) override { return std::nullopt; }
  std::vector<std::string> environment_entries() override { return {}; }
  bool environment_ignores_case() override { return false; }
  ProcessMark this_process() override { return this_process_; }
  bool process_may_run(uint64_t id) override;

  /// Keeps the bytes as given.
  void write_console(bool error_stream, std::string_view bytes) override;
  bool console_error_is_terminal() override { return false; }

 private:
  /// The key of a host path, nullopt (ENOENT) for one on no drive.
  std::optional<EntryKey> key_of(std::string_view host) const;
  /// True when the key's parent is a directory; else errno ENOENT, or
  /// ENOTDIR for a file on the way.
  bool parent_is_directory(const EntryKey& key) const;

  MemoryStore store_;
  std::vector<std::pair<EntryKey, size_t>> limits_when_made_;
  std::vector<std::string> removals_;
  std::vector<std::pair<std::string, std::string>> renames_;
  std::string append_path_;
  std::string append_bytes_;
  ProcessMark this_process_{100, "MEMORY"};
  std::vector<uint64_t> ended_processes_;
  std::string console_error_;
  std::string console_output_;
};

}  // namespace dos::memory
