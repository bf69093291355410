// DOS services kept in memory, for tests: the DOS rules (DosLayer) over the
// primitives of memory_host.h, whose files live in a MemoryStore, with every
// run_command text recorded and a scripted effect per program where a test
// needs one. is_executable holds for an existing .COM or .EXE file, and for
// one whose contents begin with "#!" or the ELF mark (a host program).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/layer/dos_layer.h"
#include "dos/memory/memory_store.h"

namespace dos {

namespace memory {
class MemoryHost;
}

class MemoryDos : public DosLayer {
 public:
  /// Drive C: only, empty, current directory C:\.
  MemoryDos();
  ~MemoryDos() override;

  // --- set-up and inspection for tests ---------------------------------
  void add_drive(char letter);
  /// Creates the file (and its missing directories); replaces an older one.
  /// Set-up takes every name exactly as written, without the case-blind
  /// lookup, so that a test can make twins such as "a.txt" and "A.TXT".
  void add_file(std::string_view path, std::string_view contents, uint8_t attributes = 0,
                int64_t mtime = 0);
  /// As add_file, with the bytes left in the host file `host_path` and read
  /// from it in pieces as the file is read (a big input need not be held in
  /// memory); the first write takes them in. False when the host file's size
  /// cannot be had (nothing is added).
  bool add_outside_file(std::string_view path, const std::string& host_path);
  void add_directory(std::string_view path);
  /// An entry that is neither file nor directory (a device, a FIFO): it
  /// cannot be opened (ENXIO), and entry_kind calls it kSpecial.
  void add_device(std::string_view path);
  /// The contents of a file, or nullopt when there is none.
  std::optional<std::string> file(std::string_view path) const;
  bool exists(std::string_view path) const;
  /// Every file and directory, as "C:\DIR\NAME" (directories end in '\').
  std::vector<std::string> listing() const;
  void set_environment(std::string_view name, std::string_view value);
  void unset_environment(std::string_view name);
  /// Makes "C:\WORK" current (drive and directory); the directory must exist.
  void set_current(std::string_view path);
  /// The current directory cannot be read from now on: current_directory()
  /// gives nullopt, and relative paths are refused until a cd or a drive
  /// change makes one known again.
  void fail_current_directory();
  /// What an interrupt now would remove: the paths registered with
  /// remove_on_interrupt and not yet forgotten, as given, in the order
  /// registered.
  std::vector<std::string> interrupt_removals() const;
  /// The renames an interrupt now would take back, (from, to) in full as
  /// stored ("C:\DIR\NAME").
  std::vector<std::pair<std::string, std::string>> interrupt_renames() const;
  /// As an interrupt: takes the registered renames back (the latest first,
  /// each only while its old name is free), removes the registered files,
  /// appends the registered text, and nothing is registered after. Each
  /// acts on the entry its path named when it was registered, wherever the
  /// current directory has gone since.
  void interrupt();
  /// The `step`-th call of a DosServices method from now on (1 for the
  /// next) meets an interrupt before it takes effect: interrupt() runs, and
  /// the files as it leaves them are kept aside. file(), exists() and
  /// listing() show those from then on, whatever the program does after
  /// (on a host it would have ended there). Every DosServices call from
  /// outside is a step but last_error_text; calls of File objects are none;
  /// the calls the layer makes in one step with another (create and
  /// register, run_command's own cd, ECHO and COPY) are part of it. The
  /// calls of an effect of on_program, on_program_run or set_interpreter
  /// are steps of their own, so that an interrupt can come while it runs.
  void interrupt_at_step(size_t step);
  /// The DosServices calls made so far: a test runs a piece once to learn
  /// its count, then interrupts it at each of them.
  size_t steps() const;
  /// True once the interrupt of interrupt_at_step has come.
  bool interrupted() const;
  /// A new process on the disk as the interrupt left it (a rerun): the files
  /// become those, nothing is registered, and no interrupt is set.
  void start_afresh();
  /// run_command returns -1 from now on (no interpreter).
  void remove_interpreter();
  /// A file whose writes fail (a full disk) once it holds `limit` bytes.
  void limit_file_size(std::string_view path, size_t limit);
  /// As limit_file_size for a name nothing holds yet: the limit takes hold
  /// when a program creates the file (the name stays free until then).
  void limit_size_when_made(std::string_view path, size_t limit);
  /// An existing file whose reads fail with EIO (a bad sector) once its
  /// first `count` bytes have been read: a read that reaches past them gives
  /// what lies before them, and read_failed() holds from then on. Reaching
  /// the end of a file no longer than `count` is still the end. Call it
  /// after add_file, which starts a file afresh.
  void fail_reads_after(std::string_view path, size_t count);
  /// This process is process 100 of host "MEMORY" until set otherwise.
  void set_this_process(ProcessMark mark);
  /// No process of this id runs any more (every other id may run).
  void end_process(uint64_t id);
  /// Every File::flush_to_disk fails with EIO from now on (a disk that
  /// loses its cache).
  void fail_flushes();
  /// link_file fails with ENOTSUP from now on (a file system without links).
  void fail_links();
  /// The steps that decide what a power loss or a kill leaves, in order:
  /// "flush PATH" for each File::flush_to_disk, "rename FROM TO",
  /// "replace FROM TO", "link FROM TO" and "remove PATH" for each that was
  /// made, every path in full as stored ("C:\DIR\NAME").
  const std::vector<std::string>& disk_steps() const;
  /// Gives a drive a host directory, so that host_path and dos_path translate
  /// paths under it as the host layer does; without one they give nullopt.
  void set_host_directory(char letter, std::string_view host_directory);

  /// Effect of a program started through run_command. The key is the
  /// program word of the command text, upper-cased and without directory
  /// and extension ("ISH", "LHA", "HDRCUT", "COPY", "ECHO", ...). The
  /// effect gets the whole text and returns the interpreter's status.
  /// Without an effect, run_command performs a drive change ("D:") and a cd
  /// itself (status 0, or 1 when it fails; these come first, whatever is
  /// registered), ECHO with '>' or '>>' and COPY source target in memory, and
  /// gives 1 for any other program (the interpreter found none). run_program
  /// gives -1 without an effect when the program file is missing, else 0.
  using Effect = std::function<int(MemoryDos& dos, std::string_view text)>;
  void on_program(std::string_view word, Effect effect);
  /// A program started by run_program that gets the whole run (arguments,
  /// command tail, redirections) rather than a text; it comes before an
  /// effect of on_program for the same word. For programs that run
  /// in-process over this layer, as the browser build's do.
  using ProgramEffect = std::function<int(MemoryDos& dos, const ProgramRun& run)>;
  void on_program_run(std::string_view word, ProgramEffect effect);
  /// The interpreter behind run_command: every text that no on_program
  /// effect takes goes to it (after the drive changes and cds, which
  /// run_command still performs itself) instead of to ECHO, COPY and the
  /// status 1 of an unknown program.
  void set_interpreter(Effect interpreter);

  const std::vector<std::string>& commands() const;  // every run_command text
  /// Every run_program call, as given; commands() holds each as the program
  /// and its arguments joined with blanks.
  const std::vector<ProgramRun>& program_runs() const;
  /// The console streams keep the bytes as written: no CR is added and no
  /// code page is converted, so tests compare them directly.
  const std::string& console_error_text() const;
  const std::string& console_output_text() const;

  // --- DosServices: the memory layer's own processes and console --------
  /// The store's own current directory follows the layer's for every
  /// drive, so that the inspection calls take relative paths alike.
  bool change_directory(std::string_view path) override;
  std::optional<std::string> host_path(std::string_view path) override;
  std::optional<std::string> dos_path(std::string_view host_path) override;
  int run_command(std::string_view text) override;
  int run_program(const ProgramRun& run) override;
  void console_error(std::string_view bytes) override;
  void console_output(std::string_view bytes) override;

 protected:
  /// Counts the step and meets the interrupt set for it.
  void on_call() override;

 private:
  struct Impl;
  /// The store the inspection calls show: as the interrupt left it, once one came.
  const memory::MemoryStore& shown_store() const;
  /// Every registration with DosLayer dropped, as the host's tables are.
  void forget_registrations();
  std::unique_ptr<Impl> impl_;
  memory::MemoryHost& memory_;
};

}  // namespace dos
