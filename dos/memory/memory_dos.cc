/*
 * Plays a DOS machine in memory for tests. Calls of the program under test come in through
 * DosLayer, which reaches its files through the MemoryHost handed over at construction, while the
 * set-up and inspection calls work on that host's store directly. The overrides open a Call first,
 * and on_call counts the step and sets off an interrupt that falls due there. From that moment the
 * inspection calls read a copy of the store set aside at the interrupt, and the program goes on in
 * the live one until start_afresh puts the copy back.
 */
#include "dos/memory/memory_dos.h"

#include <filesystem>

#include <cerrno>

#include "dos/dos_rules.h"
#include "dos/memory/memory_commands.h"
#include "dos/memory/memory_host.h"
#include "dos/memory/memory_store.h"

namespace dos {

using memory::Entry;
using memory::EntryKey;
using memory::Location;

// What a test has scripted and what has been run so far. The files are in the host's store, not
// here, apart from the copy set aside at an interrupt.
struct MemoryDos::Impl {
  std::map<std::string, Effect, std::less<>> effects;
  std::map<std::string, ProgramEffect, std::less<>> program_effects;
  Effect interpreter;
  std::vector<std::string> commands;
  std::vector<ProgramRun> program_runs;
  bool interpreter_removed = false;
  // An interrupt set for a step: the calls left before it, 0 for none.
  size_t interrupt_countdown = 0;
  // Goes up in on_call and is never set back, not even by start_afresh, so a test takes the
  // difference of two readings.
  size_t steps = 0;
  // Holds a value from the interrupt of interrupt_at_step until start_afresh, and interrupted()
  // reports just that. A direct call of interrupt() does not set it.
  std::optional<memory::MemoryStore> left_at_interrupt;
};

namespace {

// The settings the DosLayer base is built with. The environment is made present but empty here,
// and it must stay present: set_environment and unset_environment dereference it without a check.
DosLayerSettings memory_settings() {
  DosLayerSettings settings;
  settings.drives.push_back({'C', memory::drive_host_dir('C')});
  // Only what a test sets: nothing of this process's own.
  settings.environment.emplace();
  return settings;
}

}  // namespace

// The base takes ownership of the host, and memory_ is then a typed reference to that same object.
// The static_cast holds because the base was given a MemoryHost just before; passing another kind
// of host would break it.
MemoryDos::MemoryDos()
    : DosLayer(std::make_unique<memory::MemoryHost>(), memory_settings()),
      impl_(std::make_unique<Impl>()),
      memory_(static_cast<memory::MemoryHost&>(host())) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
MemoryDos::~MemoryDos() = default;

// A letter outside A to Z, or a drive already there, is ignored: 'd' after 'D' changes nothing.
// The store and the layer's settings each keep a list of drives, so both get the letter before
// drives_changed is called.
void MemoryDos::add_drive(char letter) {
  letter = upper_ascii(letter);
  memory::MemoryStore& store = memory_.store();
  if (letter < 'A' || letter > 'Z' || store.drives.find(letter) != std::string::npos) return;
  store.drives += letter;
  settings().drives.push_back({letter, memory::drive_host_dir(letter)});
  drives_changed();
}

// Set-up takes names exactly as written, so that a test can make case twins.
void MemoryDos::add_file(std::string_view path, std::string_view contents, uint8_t attributes,
                         int64_t mtime) {
  memory::MemoryStore& store = memory_.store();
  std::optional<EntryKey> key = store.exact_key(path);
  // A path without a key and a drive's root (no components) are dropped without a report, since a
  // root cannot be a file.
  if (!key || key->second.empty()) return;
  store.make_parents(*key);
  Entry& made = store.entries[*key];
  // An older entry is replaced whole, so its size limit, read limit, device mark and outside path
  // go with its contents.
  made = Entry{};
  made.contents = std::string(contents);
  made.attributes = static_cast<uint8_t>(attributes & ~kDirectory);
  made.mtime = mtime;
}

// The size is asked for first, so a host file that is missing returns false before the store is
// touched. The entry starts as an empty file and then gets the path and size that stand for its
// bytes.
bool MemoryDos::add_outside_file(std::string_view path, const std::string& host_path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(host_path, error);
  if (error) return false;
  add_file(path, "");
  memory::MemoryStore& store = memory_.store();
  std::optional<Location> location = store.locate(path);
  if (!location || !location->found) return false;
  Entry* made = store.entry(location->key);
  made->outside_path = host_path;
  made->outside_size = size;
  return true;
}

// For "C:\WORK" the components become "WORK" and "", so make_parents creates C:\WORK and the empty
// last part never becomes an entry.
void MemoryDos::add_directory(std::string_view path) {
  memory::MemoryStore& store = memory_.store();
  std::optional<EntryKey> key = store.exact_key(path);
  if (!key || key->second.empty()) return;
  key->second.push_back("");  // make_parents creates all but the last
  store.make_parents(*key);
}

void MemoryDos::add_device(std::string_view path) {
  add_file(path, "");
  memory::MemoryStore& store = memory_.store();
  std::optional<Location> location = store.locate(path);
  if (location && location->found) store.entry(location->key)->device = true;
}

std::optional<std::string> MemoryDos::file(std::string_view path) const {
  std::optional<Location> location = shown_store().locate(path);
  if (!location || !location->found) return std::nullopt;
  const Entry* found = shown_store().entry(location->key);
  // A directory gives nullopt just as a missing name does. So can whole_contents, as when the host
  // file behind an outside entry has gone.
  if (found == nullptr || found->directory) return std::nullopt;
  return memory::whole_contents(*found);
}

bool MemoryDos::exists(std::string_view path) const {
  std::optional<Location> location = shown_store().locate(path);
  return location && location->found;
}

std::vector<std::string> MemoryDos::listing() const {
  std::vector<std::string> lines;
  for (const auto& [key, found] : shown_store().entries) {
    std::string line = format_path(ResolvedPath{key.first, key.second});
    if (found.directory) line += '\\';
    lines.push_back(std::move(line));
  }
  return lines;
}

void MemoryDos::set_environment(std::string_view name, std::string_view value) {
  (*settings().environment)[std::string(name)] = std::string(value);
}

void MemoryDos::unset_environment(std::string_view name) { settings().environment->erase(std::string(name)); }

// The path is looked up in the store first, so the layer gets the stored spelling. Both changes
// are needed: the first sets the drive's directory, the second makes that drive current. OwnCalls
// marks them as calls of this class, not calls from outside.
void MemoryDos::set_current(std::string_view path) {
  const memory::MemoryStore& store = memory_.store();
  std::optional<Location> location = store.locate(path);
  if (!location || !location->found || !store.is_directory(location->key)) return;
  OwnCalls own(*this);
  change_directory(format_path({location->key.first, location->key.second}));
  change_drive(location->key.first);
}

void MemoryDos::fail_current_directory() { memory_.store().current_dir_fails = true; }

void MemoryDos::remove_interpreter() { impl_->interpreter_removed = true; }

void MemoryDos::limit_file_size(std::string_view path, size_t limit) {
  memory::MemoryStore& store = memory_.store();
  std::optional<Location> location = store.locate(path);
  if (!location) return;
  // A name nothing holds yet becomes an empty file at once, so that the limit has an entry to sit
  // on.
  if (!location->found) store.entries[location->key] = Entry{};
  Entry* found = store.entry(location->key);
  if (found != nullptr && !found->directory) found->size_limit = limit;
}

void MemoryDos::limit_size_when_made(std::string_view path, size_t limit) {
  std::optional<Location> location = memory_.store().locate(path);
  if (location) memory_.limit_size_when_made(location->key, limit);
}

void MemoryDos::fail_reads_after(std::string_view path, size_t count) {
  memory::MemoryStore& store = memory_.store();
  std::optional<Location> location = store.locate(path);
  if (!location || !location->found) return;
  Entry* found = store.entry(location->key);
  if (found != nullptr && !found->directory) found->read_limit = count;
}

void MemoryDos::fail_flushes() { memory_.store().flushes_fail = true; }
void MemoryDos::fail_links() { memory_.store().links_fail = true; }
const std::vector<std::string>& MemoryDos::disk_steps() const { return memory_.store().disk_steps; }

// Trailing slashes go, so "/srv/in/" is kept as "/srv/in", but a lone "/" stays because the loop
// stops at one character.
void MemoryDos::set_host_directory(char letter, std::string_view host_directory) {
  std::string dir(host_directory);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  memory_.store().host_dirs[upper_ascii(letter)] = dir;
}

void MemoryDos::set_this_process(ProcessMark mark) { memory_.set_this_process(std::move(mark)); }

void MemoryDos::end_process(uint64_t id) { memory_.end_process(id); }

// The word is stored as given, while run_command and run_program look up the upper-cased result of
// program_word. A key in lower case is therefore never found.
void MemoryDos::on_program(std::string_view word, Effect effect) {
  impl_->effects[std::string(word)] = std::move(effect);
}

void MemoryDos::on_program_run(std::string_view word, ProgramEffect effect) {
  impl_->program_effects[std::string(word)] = std::move(effect);
}

void MemoryDos::set_interpreter(Effect interpreter) { impl_->interpreter = std::move(interpreter); }

const std::vector<std::string>& MemoryDos::commands() const { return impl_->commands; }
const std::vector<ProgramRun>& MemoryDos::program_runs() const { return impl_->program_runs; }
const std::string& MemoryDos::console_error_text() const { return memory_.console_text(true); }
const std::string& MemoryDos::console_output_text() const { return memory_.console_text(false); }

bool MemoryDos::change_directory(std::string_view path) {
  Call call(*this);
  // Needed afterwards for its drive letter, which picks the slot in current_dirs (C is slot 2). It
  // is dereferenced only once the layer has accepted the same path.
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!DosLayer::change_directory(path)) return false;
  // The layer changes the host's directory for the current drive only; the
  // store keeps every drive's, as the layer found it.
  memory_.store().current_dirs[static_cast<size_t>(resolved->drive - 'A')] = current_components(resolved->drive);
  return true;
}

std::optional<std::string> MemoryDos::host_path(std::string_view path) {
  Call call(*this);
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  const std::map<char, std::string>& host_dirs = memory_.store().host_dirs;
  auto dir = host_dirs.find(resolved->drive);
  if (dir == host_dirs.end()) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::string host = dir->second;
  for (const std::string& part : resolved->components) {
    if (host.empty() || host.back() != '/') host += '/';
    host += part;
  }
  return host;
}

std::optional<std::string> MemoryDos::dos_path(std::string_view host) {
  Call call(*this);
  return memory::dos_path_under(memory_.store().host_dirs, host);
}

// Drive changes and cds come first, then an effect for the program word, then the interpreter,
// then the built-ins. The choice is made inside the block and the effect called after it: the Call
// has ended by then, so the effect's own calls count as steps, while those of run_echo and
// run_copy belong to this one.
int MemoryDos::run_command(std::string_view text) {
  Effect program;
  {
    // One step: what the layer does for the command itself.
    Call call(*this);
    // Recorded before the check for a removed interpreter, so commands() also holds the texts that
    // got -1.
    impl_->commands.emplace_back(text);
    if (impl_->interpreter_removed) return -1;
    DirectoryChange change = parse_directory_change(text);
    if (change.kind == DirectoryChange::Kind::kDrive) return change_drive(change.drive) ? 0 : 1;
    if (change.kind == DirectoryChange::Kind::kChangeDirectory) {
      return change_directory(change.directory) ? 0 : 1;
    }
    std::string word = memory::program_word(text);
    auto effect = impl_->effects.find(word);
    if (effect != impl_->effects.end()) {
      program = effect->second;  // the effect may register others meanwhile
    } else if (impl_->interpreter) {
      program = impl_->interpreter;
    } else if (word == "ECHO") {
      return memory::run_echo(*this, text);
    } else if (word == "COPY") {
      return memory::run_copy(*this, text);
    } else if (word == "CD" || word == "CHDIR") {
      // Only the printing forms are left here ("cd", "cd D:"); the current
      // drive's directory is near enough for a test.
      console_output(current_directory().value_or("") + "\n");
      return 0;
    } else {
      return 1;  // the interpreter ran but found no such program
    }
  }
  return program(*this, text);
}

// The text for commands() and for a text effect is the program and its arguments joined with
// blanks; the command tail and redirections reach a ProgramEffect alone, through the run. Neither
// set_interpreter nor remove_interpreter has a say here.
int MemoryDos::run_program(const ProgramRun& run) {
  ProgramEffect in_process;
  Effect program;
  std::string text = run.program;
  {
    Call call(*this);
    for (const std::string& argument : run.arguments) text += " " + argument;
    impl_->commands.push_back(text);
    impl_->program_runs.push_back(run);
    const std::string word = memory::program_word(run.program);
    auto in_process_effect = impl_->program_effects.find(word);
    auto effect = impl_->effects.find(word);
    if (in_process_effect != impl_->program_effects.end()) {
      in_process = in_process_effect->second;
    } else if (effect != impl_->effects.end()) {
      program = effect->second;
    } else {
      // Without an effect nothing runs, and the file's presence decides the status.
      return entry_kind(run.program) == EntryKind::kFile ? 0 : -1;
    }
  }
  return in_process ? in_process(*this, run) : program(*this, text);
}

// The bytes as written: tests compare them directly.
void MemoryDos::console_error(std::string_view bytes) {
  Call call(*this);
  memory_.write_console(true, bytes);
}

void MemoryDos::console_output(std::string_view bytes) {
  Call call(*this);
  memory_.write_console(false, bytes);
}

std::vector<std::string> MemoryDos::interrupt_removals() const { return registered_removals(); }

std::vector<std::pair<std::string, std::string>> MemoryDos::interrupt_renames() const {
  return memory_.undone_renames();
}

void MemoryDos::forget_registrations() {
  OwnCalls own(*this);
  for (const std::string& path : registered_removals()) forget_on_interrupt(path);
}

// The host undoes its registrations before the layer forgets them. A forgotten path is no longer
// removed, so the other order would leave the temporary files behind.
void MemoryDos::interrupt() {
  memory_.interrupt();
  forget_registrations();
}

void MemoryDos::interrupt_at_step(size_t step) { impl_->interrupt_countdown = step; }

size_t MemoryDos::steps() const { return impl_->steps; }

bool MemoryDos::interrupted() const { return impl_->left_at_interrupt.has_value(); }

// Puts back the files set aside at the interrupt, if one came; otherwise the live files stay.
// Registrations and a countdown still running are dropped either way.
void MemoryDos::start_afresh() {
  memory::MemoryStore& store = memory_.store();
  if (impl_->left_at_interrupt) store = *impl_->left_at_interrupt;
  impl_->left_at_interrupt.reset();
  impl_->interrupt_countdown = 0;
  memory_.clear_interrupts();
  forget_registrations();
  // The new process starts in the directories the disk was left with.
  OwnCalls own(*this);
  // The drive and directories are copied before the loop because change_directory writes
  // store.current_dirs as it goes. The drive is set last, once each drive has its directory.
  const char current = store.current_drive;
  const std::vector<std::vector<std::string>> dirs = store.current_dirs;
  for (char letter : store.drives) {
    change_directory(format_path({letter, dirs[static_cast<size_t>(letter - 'A')]}));
  }
  change_drive(current);
}

// With a countdown of 2 the first call leaves 1 and returns, and the second reaches 0 and
// interrupts. At 0 the countdown is not touched again, so one setting gives one interrupt. The
// copy is taken after interrupt(), so it holds the files with the undoing done, and the call then
// carries on in the live store.
void MemoryDos::on_call() {
  ++impl_->steps;
  if (impl_->interrupt_countdown == 0 || --impl_->interrupt_countdown != 0) return;
  interrupt();
  impl_->left_at_interrupt = memory_.store();
}

const memory::MemoryStore& MemoryDos::shown_store() const {
  return impl_->left_at_interrupt ? *impl_->left_at_interrupt : memory_.store();
}

}  // namespace dos
