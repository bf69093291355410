// A DosServices that hands every call to a MemoryDos, for tests that change
// one call (a disk that fills, another run taking a name, a failing
// allocation) and leave the rest alone.
#pragma once

#include "dos/memory/memory_dos.h"

namespace dos {

// Passes calls and their results unchanged to a MemoryDos that the caller provides, so a derived
// class overrides just the calls it wants to behave differently. Files, directories and other
// state stay in that inner object, and two wrappers around one MemoryDos therefore see the same
// drives. The one call composed here is create_removed_on_interrupt, which goes through the
// virtual open and remove_on_interrupt; the rest go straight to the inner object.
class ForwardingDos : public dos::DosServices {
 public:
  // Keeps a reference and takes no ownership, so the MemoryDos must outlive this object.
  explicit ForwardingDos(dos::MemoryDos& inner) : inner_(inner) {}
  // The file returned is the inner layer's own. Reads and writes on it do not pass through this
  // class, so a test that wants a write to fail has to wrap the file as well.
  std::unique_ptr<dos::File> open(std::string_view p, dos::Mode m) override { return inner_.open(p, m); }
  std::optional<uint8_t> attributes(std::string_view p) override { return inner_.attributes(p); }
  bool set_attributes(std::string_view p, uint8_t a) override { return inner_.set_attributes(p, a); }
  dos::EntryKind entry_kind(std::string_view p) override { return inner_.entry_kind(p); }
  bool remove_on_interrupt(std::string_view p) override { return inner_.remove_on_interrupt(p); }
  void forget_on_interrupt(std::string_view p) override { inner_.forget_on_interrupt(p); }
  // Through this object's own open and registration, so that a test's
  // change of either reaches the joined call too (two steps of the inner
  // layer: interrupt_at_step tests use MemoryDos itself).
  std::unique_ptr<dos::File> create_removed_on_interrupt(std::string_view p, dos::Mode m) override {
    std::unique_ptr<dos::File> file = open(p, m);
    // Registered only once the open has succeeded: a failed open returns null and leaves no name
    // marked for removal. The result of the registration is not passed on.
    if (file) remove_on_interrupt(p);
    return file;
  }
  // Goes directly to the inner object, so overriding rename does not change this call; a test that
  // needs both changed must override both.
  bool rename_undone_on_interrupt(std::string_view f, std::string_view t) override {
    return inner_.rename_undone_on_interrupt(f, t);
  }
  void keep_renames_on_interrupt() override { inner_.keep_renames_on_interrupt(); }
  bool append_on_interrupt(std::string_view p, std::string_view t) override { return inner_.append_on_interrupt(p, t); }
  bool set_modification_time(std::string_view p, int64_t t) override { return inner_.set_modification_time(p, t); }
  bool copy_file_tail(dos::File& f, int64_t o, dos::File& t) override { return inner_.copy_file_tail(f, o, t); }
  std::vector<dos::FoundEntry> find(std::string_view p, uint8_t m) override { return inner_.find(p, m); }
  bool remove(std::string_view p) override { return inner_.remove(p); }
  bool rename(std::string_view f, std::string_view t) override { return inner_.rename(f, t); }
  bool replace_file(std::string_view f, std::string_view t) override { return inner_.replace_file(f, t); }
  bool link_file(std::string_view e, std::string_view n) override { return inner_.link_file(e, n); }
  bool make_directory(std::string_view p) override { return inner_.make_directory(p); }
  std::optional<std::string> current_directory() override { return inner_.current_directory(); }
  bool change_drive(char l) override { return inner_.change_drive(l); }
  bool change_directory(std::string_view p) override { return inner_.change_directory(p); }
  std::optional<std::string> host_path(std::string_view p) override { return inner_.host_path(p); }
  bool same_entry(std::string_view a, std::string_view b) override { return inner_.same_entry(a, b); }
  std::optional<std::string> dos_path(std::string_view p) override { return inner_.dos_path(p); }
  std::optional<std::string> environment(std::string_view n) override { return inner_.environment(n); }
  int run_command(std::string_view t) override { return inner_.run_command(t); }
  int run_program(const dos::ProgramRun& r) override { return inner_.run_program(r); }
  bool is_executable(std::string_view p) override { return inner_.is_executable(p); }
  dos::ProcessMark this_process() override { return inner_.this_process(); }
  bool process_may_run(uint64_t id) override { return inner_.process_may_run(id); }
  std::string last_error_text() override { return inner_.last_error_text(); }
  void console_error(std::string_view b) override { inner_.console_error(b); }
  void console_output(std::string_view b) override { inner_.console_output(b); }
  bool console_error_is_terminal() override { return inner_.console_error_is_terminal(); }

 protected:
  // Protected, so that an override can do its own part and still hand the call on.
  dos::MemoryDos& inner_;
};

}  // namespace dos
