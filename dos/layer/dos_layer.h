// DosLayer: the DOS services written once over a host's primitives. It keeps
// what DOS keeps for a process (the drive table, the current drive and each
// drive's current directory, the files an interrupt removes) and applies the
// DOS rules (case-blind names, read-only files that nothing writes or
// removes, renames that never replace, find-first's masks and order, the
// interpreter's search) before it asks the host for anything.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_rules.h"
#include "dos/dos_services.h"
#include "dos/drive_mapping.h"
#include "dos/layer/host_primitives.h"

namespace dos {

/// What a layer takes from its host's start-up rather than from the host.
struct DosLayerSettings {
  std::vector<DriveMapping> drives;
  /// The environment variables; nullopt: the process's own. Children get
  /// exactly these (and what the host needs to start a program) when set.
  std::optional<std::map<std::string, std::string>> environment;
  /// The folder of the running program: an interpreter installed beside it
  /// is found without COMSPEC. Empty: not searched.
  std::string program_dir;
};

class DosLayer : public DosServices {
 public:
  /// The current drive and directories come from the host's current
  /// directory; when it lies on no drive, C: (else the first drive) is
  /// current at its root but current_directory() gives nullopt.
  DosLayer(std::unique_ptr<HostPrimitives> host, DosLayerSettings settings);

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

 protected:
  /// Called once for each call of a DosServices method from outside the
  /// layer, before it takes effect; the calls the layer makes of its own
  /// methods are not counted again. The memory layer counts its steps here.
  virtual void on_call() {}

  /// For the duration, calls are the layer's own (set-up, not steps).
  class OwnCalls {
   public:
    explicit OwnCalls(DosLayer& layer) : layer_(layer) { ++layer_.depth_; }
    ~OwnCalls() { --layer_.depth_; }
    OwnCalls(const OwnCalls&) = delete;
    OwnCalls& operator=(const OwnCalls&) = delete;

   private:
    DosLayer& layer_;
  };

  /// Counts a call from outside once: the layer's calls of its own methods
  /// (create and register, a rename and its undo) are part of that one. For
  /// a subclass's own DosServices methods too.
  class Call {
   public:
    explicit Call(DosLayer& layer) : layer_(layer) {
      if (layer_.depth_++ == 0) layer_.on_call();
    }
    ~Call() { --layer_.depth_; }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    DosLayer& layer_;
  };

  HostPrimitives& host() { return *host_; }
  DosLayerSettings& settings() { return settings_; }
  /// After the drive table changed.
  void drives_changed();
  /// The paths registered with remove_on_interrupt, as given, in the order
  /// registered.
  std::vector<std::string> registered_removals() const;
  /// A DOS path resolved against the drive table and current directories;
  /// nullopt (ENOENT) for an unknown drive or, while the current directory
  /// is unknown, a path relative to it.
  std::optional<ResolvedPath> resolve(std::string_view path);
  /// A drive's current directory as the layer keeps it ('A'..'Z').
  const std::vector<std::string>& current_components(char drive) const {
    return current_dirs_[static_cast<size_t>(drive - 'A')];
  }
  /// The host path of a resolved DOS path.
  std::string host_of(const ResolvedPath& path, std::vector<std::string>* picked = nullptr);

 private:
  /// The host path and entry of an existing file that is no folder;
  /// nullopt (errno set) otherwise.
  struct ExistingFile {
    ResolvedPath path;
    std::string host;
    HostEntry entry;
  };
  std::optional<ExistingFile> existing_file(std::string_view path);
  /// rename() with the host paths it used (on success).
  bool rename_hosts(std::string_view from, std::string_view to, std::string& from_host,
                    std::string& to_host);
  /// The resolved target of replace_file or link_file on the drive of
  /// `source`; nullopt with errno set (EXDEV, or `root_error` for a root).
  std::optional<ResolvedPath> target_beside(const ExistingFile& source, std::string_view target,
                                            int root_error);
  /// The registration of a path as given, or the end of the table.
  std::vector<std::pair<std::string, std::string>>::iterator registered_removal(std::string_view path);
  /// Registers, or registers again, a path for remove_on_interrupt.
  void register_removal(std::string_view path, std::string host);
  /// A program named in a setting: a host path that exists, else a DOS path.
  std::optional<std::string> program_host_path(std::string_view path);
  /// COMSPEC, else COMMAND in the current directory, beside this program
  /// or along PATH, else the host's own interpreter; nullopt (errno set).
  std::optional<std::string> find_interpreter();
  std::optional<std::vector<std::string>> child_environment() const;
  std::string format_location(const HostLocation& location) const;
  void write_console(bool error_stream, std::string_view bytes);

  std::unique_ptr<HostPrimitives> host_;
  DosLayerSettings settings_;
  std::string letters_;
  char current_drive_ = 'C';
  bool current_known_ = false;
  std::vector<std::vector<std::string>> current_dirs_;  // per letter 'A'..'Z'
  // DOS path as given and host path, in the order registered.
  std::vector<std::pair<std::string, std::string>> interrupt_removals_;
  int depth_ = 0;
};

}  // namespace dos
