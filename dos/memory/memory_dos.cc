#include "dos/memory/memory_dos.h"

#include <filesystem>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/copy_blocks.h"
#include "dos/dos_rules.h"
#include "dos/memory/memory_commands.h"
#include "dos/memory/memory_file.h"
#include "dos/memory/memory_store.h"

namespace dos {

using memory::Entry;
using memory::EntryKey;
using memory::Location;

struct MemoryDos::Impl {
  memory::MemoryStore store;
  std::map<std::string, std::string> environment;
  std::map<std::string, Effect, std::less<>> effects;
  std::map<std::string, ProgramEffect, std::less<>> program_effects;
  Effect interpreter;
  std::vector<std::string> commands;
  std::vector<ProgramRun> program_runs;
  std::string console_error;
  std::string console_output;
  bool interpreter_removed = false;
  std::vector<std::string> interrupt_removals;
  // What an interrupt undoes besides: renames to take back (from, to: as
  // given, absolute when they resolve), and the last text for a file.
  std::vector<std::pair<std::string, std::string>> interrupt_renames;
  std::string append_path;
  std::string append_text;
  // An interrupt set for a step: the calls left before it, 0 for none.
  size_t interrupt_countdown = 0;
  size_t steps = 0;
  bool walking = false;  // the interrupt's own calls are no steps
  std::optional<memory::MemoryStore> left_at_interrupt;
  std::vector<std::pair<memory::EntryKey, size_t>> limits_when_made;
  ProcessMark this_process{100, "MEMORY"};
  std::vector<uint64_t> ended_processes;
};

// Calls the layer makes for itself are no steps of the program.
class MemoryDos::Counting {
 public:
  explicit Counting(Impl& impl) : impl_(impl), before_(impl.walking) { impl_.walking = true; }
  ~Counting() { impl_.walking = before_; }
  Counting(const Counting&) = delete;
  Counting& operator=(const Counting&) = delete;

 private:
  Impl& impl_;
  bool before_;
};

namespace {

bool creates(Mode mode) { return is_writing_mode(mode) && mode != Mode::kUpdateBinary; }

bool creates_new(Mode mode) { return is_create_new_mode(mode); }

bool truncates(Mode mode) { return mode == Mode::kWriteText || mode == Mode::kWriteBinary; }

// Names are found without regard to case, as DOS finds them.
bool same_name(const EntryKey& a, const EntryKey& b) {
  if (a.first != b.first || a.second.size() != b.second.size()) return false;
  for (size_t i = 0; i < a.second.size(); ++i) {
    const std::string& x = a.second[i];
    const std::string& y = b.second[i];
    if (x.size() != y.size()) return false;
    for (size_t k = 0; k < x.size(); ++k) {
      if (upper_ascii(x[k]) != upper_ascii(y[k])) return false;
    }
  }
  return true;
}

bool fail(int error) {
  errno = error;
  return false;
}

std::string full_path(const EntryKey& key) { return format_path(ResolvedPath{key.first, key.second}); }

}  // namespace

MemoryDos::MemoryDos() : impl_(std::make_unique<Impl>()) {}
MemoryDos::~MemoryDos() = default;

void MemoryDos::add_drive(char letter) {
  letter = upper_ascii(letter);
  if (impl_->store.drives.find(letter) == std::string::npos) impl_->store.drives += letter;
}

// Set-up takes names exactly as written, so that a test can make case twins.
void MemoryDos::add_file(std::string_view path, std::string_view contents, uint8_t attributes,
                         int64_t mtime) {
  std::optional<EntryKey> key = impl_->store.exact_key(path);
  if (!key || key->second.empty()) return;
  impl_->store.make_parents(*key);
  Entry& made = impl_->store.entries[*key];
  made = Entry{};
  made.contents = std::string(contents);
  made.attributes = static_cast<uint8_t>(attributes & ~kDirectory);
  made.mtime = mtime;
}

bool MemoryDos::add_outside_file(std::string_view path, const std::string& host_path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(host_path, error);
  if (error) return false;
  add_file(path, "");
  std::optional<Location> location = impl_->store.locate(path);
  if (!location || !location->found) return false;
  Entry* made = impl_->store.entry(location->key);
  made->outside_path = host_path;
  made->outside_size = size;
  return true;
}

void MemoryDos::add_directory(std::string_view path) {
  std::optional<EntryKey> key = impl_->store.exact_key(path);
  if (!key || key->second.empty()) return;
  key->second.push_back("");  // make_parents creates all but the last
  impl_->store.make_parents(*key);
}

void MemoryDos::add_device(std::string_view path) {
  add_file(path, "");
  std::optional<Location> location = impl_->store.locate(path);
  if (location && location->found) impl_->store.entry(location->key)->device = true;
}

std::optional<std::string> MemoryDos::file(std::string_view path) const {
  std::optional<Location> location = shown_store().locate(path);
  if (!location || !location->found) return std::nullopt;
  const Entry* found = shown_store().entry(location->key);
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
  impl_->environment[std::string(name)] = std::string(value);
}

void MemoryDos::unset_environment(std::string_view name) {
  impl_->environment.erase(std::string(name));
}

void MemoryDos::set_current(std::string_view path) {
  std::optional<Location> location = impl_->store.locate(path);
  if (!location || !location->found || !impl_->store.is_directory(location->key)) return;
  impl_->store.current_drive = location->key.first;
  impl_->store.current_dirs[static_cast<size_t>(location->key.first - 'A')] = location->key.second;
}

void MemoryDos::fail_current_directory() { impl_->store.current_dir_fails = true; }

void MemoryDos::remove_interpreter() { impl_->interpreter_removed = true; }

void MemoryDos::limit_file_size(std::string_view path, size_t limit) {
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return;
  if (!location->found) {
    impl_->store.entries[location->key] = Entry{};
  }
  Entry* found = impl_->store.entry(location->key);
  if (found != nullptr && !found->directory) found->size_limit = limit;
}

void MemoryDos::limit_size_when_made(std::string_view path, size_t limit) {
  std::optional<Location> location = impl_->store.locate(path);
  if (location) impl_->limits_when_made.emplace_back(location->key, limit);
}

void MemoryDos::fail_reads_after(std::string_view path, size_t count) {
  std::optional<Location> location = impl_->store.locate(path);
  if (!location || !location->found) return;
  Entry* found = impl_->store.entry(location->key);
  if (found != nullptr && !found->directory) found->read_limit = count;
}

void MemoryDos::fail_flushes() { impl_->store.flushes_fail = true; }
void MemoryDos::fail_links() { impl_->store.links_fail = true; }
const std::vector<std::string>& MemoryDos::disk_steps() const { return impl_->store.disk_steps; }

void MemoryDos::set_host_directory(char letter, std::string_view host_directory) {
  std::string dir(host_directory);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  impl_->store.host_dirs[upper_ascii(letter)] = dir;
}

void MemoryDos::on_program(std::string_view word, Effect effect) {
  impl_->effects[std::string(word)] = std::move(effect);
}

void MemoryDos::on_program_run(std::string_view word, ProgramEffect effect) {
  impl_->program_effects[std::string(word)] = std::move(effect);
}

void MemoryDos::set_interpreter(Effect interpreter) { impl_->interpreter = std::move(interpreter); }

const std::vector<std::string>& MemoryDos::commands() const { return impl_->commands; }
const std::vector<ProgramRun>& MemoryDos::program_runs() const { return impl_->program_runs; }
const std::string& MemoryDos::console_error_text() const { return impl_->console_error; }
const std::string& MemoryDos::console_output_text() const { return impl_->console_output; }

std::unique_ptr<File> MemoryDos::open(std::string_view path, Mode mode) {
  step();
  memory::MemoryStore& store = impl_->store;
  std::optional<Location> location = store.locate(path);
  if (!location) return nullptr;
  if (location->key.second.empty()) {
    errno = EISDIR;
    return nullptr;
  }
  if (location->found && creates_new(mode)) {
    errno = EEXIST;
    return nullptr;
  }
  if (!location->found) {
    if (!creates(mode)) {
      errno = ENOENT;
      return nullptr;
    }
    Entry& made = store.entries[location->key];
    made = Entry{};
    for (const auto& [key, limit] : impl_->limits_when_made) {
      if (same_name(key, location->key)) made.size_limit = limit;
    }
  }
  Entry* found = store.entry(location->key);
  if (found->directory) {
    errno = EISDIR;
    return nullptr;
  }
  if (found->device) {
    errno = ENXIO;
    return nullptr;
  }
  if (is_writing_mode(mode) && (found->attributes & kReadOnly) != 0) {
    errno = EACCES;
    return nullptr;
  }
  if (is_writing_mode(mode) && !memory::take_in(*found)) {
    errno = EIO;
    return nullptr;
  }
  if (truncates(mode)) found->contents.clear();
  return memory::open_memory_file(store, location->key, mode);
}

namespace {

// The attributes DOS shows for an entry: a name beginning with a dot is
// hidden, as the host layer treats such names.
uint8_t shown_attributes(const EntryKey& key, const Entry* found) {
  uint8_t attributes = found != nullptr ? found->attributes : 0;
  if (found == nullptr || found->directory) attributes |= kDirectory;
  if (!key.second.empty() && key.second.back().starts_with('.')) attributes |= kHidden;
  return attributes;
}

}  // namespace

std::optional<uint8_t> MemoryDos::attributes(std::string_view path) {
  step();
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return std::nullopt;
  if (!location->found) {
    errno = ENOENT;
    return std::nullopt;
  }
  return shown_attributes(location->key, impl_->store.entry(location->key));
}

EntryKind MemoryDos::entry_kind(std::string_view path) {
  step();
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return EntryKind::kMissing;
  const Entry* found = impl_->store.entry(location->key);
  if (location->key.second.empty() || (found != nullptr && found->directory)) return EntryKind::kFolder;
  if (!location->found) {
    errno = ENOENT;
    return EntryKind::kMissing;
  }
  return found->device ? EntryKind::kSpecial : EntryKind::kFile;
}

bool MemoryDos::set_attributes(std::string_view path, uint8_t attributes) {
  step();
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return false;
  Entry* found = location->found ? impl_->store.entry(location->key) : nullptr;
  if (found == nullptr) return fail(ENOENT);
  found->attributes = static_cast<uint8_t>(attributes & ~kDirectory);
  return true;
}

bool MemoryDos::set_modification_time(std::string_view path, int64_t mtime) {
  step();
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return false;
  if (!location->found) return fail(ENOENT);
  Entry* found = impl_->store.entry(location->key);
  if (found == nullptr || found->directory) return fail(EISDIR);
  found->mtime = mtime;
  return true;
}

bool MemoryDos::copy_file_tail(File& from, int64_t offset, File& to) {
  step();
  return copy_tail_by_blocks(from, offset, to);
}

std::vector<FoundEntry> MemoryDos::find(std::string_view pattern, uint8_t mask) {
  step();
  std::vector<FoundEntry> matches;
  std::optional<EntryKey> written = impl_->store.exact_key(pattern);
  if (!written || written->second.empty()) {
    errno = ENOENT;
    return matches;
  }
  std::string last = written->second.back();
  written->second.pop_back();
  std::optional<Location> parent =
      impl_->store.locate(format_path({written->first, written->second}));
  if (!parent || !parent->found || !impl_->store.is_directory(parent->key)) {
    errno = ENOENT;
    return matches;
  }
  EntryKey child = parent->key;
  for (const std::string& name : impl_->store.children(parent->key)) {
    if (!wildcard_match(last, name)) continue;
    child.second = parent->key.second;
    child.second.push_back(name);
    const Entry& found = *impl_->store.entry(child);
    uint8_t attributes = shown_attributes(child, &found);
    // Hidden and system entries, and directories, only when the mask asks.
    if ((attributes & (kHidden | kSystem | kDirectory) & ~mask) != 0) continue;
    matches.push_back({name, attributes, memory::size_of(found), found.mtime});
  }
  if (matches.empty()) errno = ENOENT;
  return matches;
}

bool MemoryDos::remove(std::string_view path) {
  step();
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return false;
  Entry* found = location->found ? impl_->store.entry(location->key) : nullptr;
  if (found == nullptr) return fail(location->found ? EISDIR : ENOENT);
  if (found->directory) return fail(EISDIR);
  if ((found->attributes & kReadOnly) != 0) return fail(EACCES);
  impl_->store.entries.erase(location->key);
  impl_->store.disk_steps.push_back("remove " + full_path(location->key));
  return true;
}

bool MemoryDos::replace_file(std::string_view replacement, std::string_view target) {
  memory::MemoryStore& store = impl_->store;
  std::optional<Location> source = store.locate(replacement);
  std::optional<Location> place = store.locate(target);
  if (!source || !place) return false;
  if (!source->found) return fail(ENOENT);
  if (place->key.second.empty() || store.is_directory(source->key)) return fail(EISDIR);
  if (place->key.first != source->key.first) return fail(EXDEV);
  // The strictest host's rule: Windows replaces no file that is open.
  if (store.open_files.count(source->key) != 0 || store.open_files.count(place->key) != 0) return fail(EACCES);
  if (place->found) {
    const Entry* old = store.entry(place->key);
    if (old->directory) return fail(EISDIR);
    if ((old->attributes & kReadOnly) != 0) return fail(EACCES);
    if (place->key == source->key) return fail(EINVAL);
  }
  // One step: the map entry under the name changes from the old file to the
  // new one, with no moment between.
  Entry moved = std::move(*store.entry(source->key));
  store.entries.erase(source->key);
  store.entries[place->key] = std::move(moved);
  store.disk_steps.push_back("replace " + full_path(source->key) + " " + full_path(place->key));
  return true;
}

// An independent copy: the callers treat the two names as one file until
// one of them is replaced, and write through neither.
bool MemoryDos::link_file(std::string_view existing, std::string_view new_name) {
  memory::MemoryStore& store = impl_->store;
  std::optional<Location> source = store.locate(existing);
  std::optional<Location> place = store.locate(new_name);
  if (!source || !place) return false;
  if (!source->found) return fail(ENOENT);
  if (store.is_directory(source->key)) return fail(EISDIR);
  if (place->found || place->key.second.empty()) return fail(EEXIST);
  if (place->key.first != source->key.first) return fail(EXDEV);
  if (store.links_fail) return fail(ENOTSUP);
  Entry copy = *store.entry(source->key);
  store.entries[place->key] = std::move(copy);
  store.disk_steps.push_back("link " + full_path(source->key) + " " + full_path(place->key));
  return true;
}

bool MemoryDos::rename(std::string_view from, std::string_view to) {
  step();
  memory::MemoryStore& store = impl_->store;
  std::optional<Location> source = store.locate(from);
  if (!source) return false;
  if (!source->found || source->key.second.empty()) return fail(ENOENT);
  std::optional<Location> target = store.locate(to);
  if (!target) return false;
  // Only the entry itself may answer to the new name: renaming FOO to foo.
  if (target->found && target->key != source->key) return fail(EEXIST);
  if (target->key.second.empty()) return fail(EEXIST);
  if (target->found) target->key.second.back() = store.exact_key(to)->second.back();
  if (target->key.first != source->key.first) return fail(EXDEV);
  const std::vector<std::string>& old_parts = source->key.second;
  const std::vector<std::string>& new_parts = target->key.second;
  if (new_parts.size() > old_parts.size() &&
      std::equal(old_parts.begin(), old_parts.end(), new_parts.begin())) {
    return fail(EINVAL);  // a directory into itself
  }
  // A directory moves with everything below it.
  std::vector<std::pair<EntryKey, Entry>> moved;
  for (auto it = store.entries.find(source->key); it != store.entries.end();) {
    const std::vector<std::string>& parts = it->first.second;
    if (it->first.first != source->key.first || parts.size() < old_parts.size() ||
        !std::equal(old_parts.begin(), old_parts.end(), parts.begin())) {
      break;
    }
    EntryKey renamed{target->key.first, new_parts};
    renamed.second.insert(renamed.second.end(), parts.begin() + static_cast<long>(old_parts.size()),
                          parts.end());
    moved.emplace_back(std::move(renamed), std::move(it->second));
    it = store.entries.erase(it);
  }
  for (auto& [key, found] : moved) store.entries[std::move(key)] = std::move(found);
  store.disk_steps.push_back("rename " + full_path(source->key) + " " + full_path(target->key));
  return true;
}

bool MemoryDos::make_directory(std::string_view path) {
  step();
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return false;
  if (location->found || location->key.second.empty()) return fail(EEXIST);
  Entry made;
  made.directory = true;
  impl_->store.entries[location->key] = made;
  return true;
}

std::optional<std::string> MemoryDos::current_directory() {
  step();
  const memory::MemoryStore& store = impl_->store;
  if (store.current_dir_fails) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::string text =
      format_path({store.current_drive, store.current_dirs[static_cast<size_t>(store.current_drive - 'A')]});
  if (text.size() > kLongestCurrentDirectory) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  return text;
}

bool MemoryDos::change_drive(char letter) {
  step();
  letter = upper_ascii(letter);
  if (letter < 'A' || letter > 'Z' || impl_->store.drives.find(letter) == std::string::npos) {
    return fail(ENOENT);
  }
  impl_->store.current_drive = letter;
  return true;
}

bool MemoryDos::change_directory(std::string_view path) {
  step();
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return false;
  if (!location->found) return fail(ENOENT);
  if (!impl_->store.is_directory(location->key)) return fail(ENOTDIR);
  impl_->store.current_dirs[static_cast<size_t>(location->key.first - 'A')] = location->key.second;
  return true;
}

bool MemoryDos::same_entry(std::string_view a, std::string_view b) {
  std::optional<Location> first = impl_->store.locate(a);
  std::optional<Location> second = impl_->store.locate(b);
  return first && second && first->found && second->found && first->key == second->key;
}

std::optional<std::string> MemoryDos::host_path(std::string_view path) {
  step();
  std::optional<EntryKey> key = impl_->store.exact_key(path);
  if (!key) return std::nullopt;
  auto dir = impl_->store.host_dirs.find(key->first);
  if (dir == impl_->store.host_dirs.end()) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::string host = dir->second;
  for (const std::string& part : key->second) {
    if (host.empty() || host.back() != '/') host += '/';
    host += part;
  }
  return host;
}

std::optional<std::string> MemoryDos::dos_path(std::string_view host) {
  step();
  return memory::dos_path_under(impl_->store.host_dirs, host);
}

std::optional<std::string> MemoryDos::environment(std::string_view name) {
  step();
  auto it = impl_->environment.find(std::string(name));
  if (it == impl_->environment.end()) return std::nullopt;
  return it->second;
}

int MemoryDos::run_command(std::string_view text) {
  step();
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
    Effect run = effect->second;  // the effect may register others meanwhile
    return run(*this, text);
  }
  if (impl_->interpreter) {
    Effect interpreter = impl_->interpreter;
    return interpreter(*this, text);
  }
  if (word == "ECHO") return memory::run_echo(*this, text);
  if (word == "COPY") return memory::run_copy(*this, text);
  if (word == "CD" || word == "CHDIR") {
    // Only the printing forms are left here ("cd", "cd D:"); the current
    // drive's directory is near enough for a test.
    console_output(current_directory().value_or("") + "\n");
    return 0;
  }
  return 1;  // the interpreter ran but found no such program
}

int MemoryDos::run_program(const ProgramRun& run) {
  step();
  std::string text = run.program;
  for (const std::string& argument : run.arguments) text += " " + argument;
  impl_->commands.push_back(text);
  impl_->program_runs.push_back(run);
  auto in_process = impl_->program_effects.find(memory::program_word(run.program));
  if (in_process != impl_->program_effects.end()) {
    ProgramEffect program = in_process->second;
    return program(*this, run);
  }
  auto effect = impl_->effects.find(memory::program_word(run.program));
  if (effect != impl_->effects.end()) {
    Effect program = effect->second;
    return program(*this, text);
  }
  return file(run.program) ? 0 : -1;
}

bool MemoryDos::is_executable(std::string_view path) {
  step();
  std::optional<std::string> contents = file(path);
  if (!contents) return false;
  std::string extension = memory::program_extension(path);
  // A host program without a DOS extension shows itself by its first bytes.
  return extension == "COM" || extension == "EXE" || contents->starts_with("#!") ||
         contents->starts_with(
             "\x7F"
             "ELF");
}

void MemoryDos::set_this_process(ProcessMark mark) { impl_->this_process = std::move(mark); }

void MemoryDos::end_process(uint64_t id) { impl_->ended_processes.push_back(id); }

ProcessMark MemoryDos::this_process() { return impl_->this_process; }

bool MemoryDos::process_may_run(uint64_t id) {
  const std::vector<uint64_t>& ended = impl_->ended_processes;
  return std::find(ended.begin(), ended.end(), id) == ended.end();
}

std::string MemoryDos::last_error_text() { return std::strerror(errno); }

void MemoryDos::console_error(std::string_view bytes) { impl_->console_error += bytes; }
void MemoryDos::console_output(std::string_view bytes) { impl_->console_output += bytes; }
bool MemoryDos::console_error_is_terminal() { return false; }

bool MemoryDos::remove_on_interrupt(std::string_view path) {
  step();
  impl_->interrupt_removals.emplace_back(path);
  return true;
}

void MemoryDos::forget_on_interrupt(std::string_view path) {
  step();
  std::vector<std::string>& paths = impl_->interrupt_removals;
  auto found = std::find(paths.begin(), paths.end(), path);
  if (found != paths.end()) paths.erase(found);
}

std::unique_ptr<File> MemoryDos::create_removed_on_interrupt(std::string_view path, Mode mode) {
  step();
  if (!is_create_new_mode(mode)) {
    errno = EINVAL;
    return nullptr;
  }
  // One step: no interrupt can come between the making and the registering.
  Counting off(*impl_);
  std::unique_ptr<File> file = open(path, mode);
  if (file) remove_on_interrupt(path);
  return file;
}

bool MemoryDos::rename_undone_on_interrupt(std::string_view from, std::string_view to) {
  step();
  Counting off(*impl_);
  if (!rename(from, to)) return false;
  impl_->interrupt_renames.emplace_back(from, to);
  return true;
}

void MemoryDos::keep_renames_on_interrupt() {
  step();
  impl_->interrupt_renames.clear();
}

bool MemoryDos::append_on_interrupt(std::string_view path, std::string_view text) {
  step();
  // Kept by the place it names now: the program may move elsewhere after.
  std::optional<memory::Location> location = impl_->store.locate(path);
  impl_->append_path = location ? format_path({location->key.first, location->key.second}) : std::string(path);
  impl_->append_text = text;
  return true;
}

std::vector<std::string> MemoryDos::interrupt_removals() const { return impl_->interrupt_removals; }

std::vector<std::pair<std::string, std::string>> MemoryDos::interrupt_renames() const {
  return impl_->interrupt_renames;
}

void MemoryDos::interrupt() {
  Counting off(*impl_);
  std::vector<std::pair<std::string, std::string>>& renames = impl_->interrupt_renames;
  for (auto it = renames.rbegin(); it != renames.rend(); ++it) {
    std::optional<memory::Location> old_name = impl_->store.locate(it->first);
    if (old_name && !old_name->found) rename(it->second, it->first);
  }
  renames.clear();
  for (const std::string& path : impl_->interrupt_removals) remove(path);
  impl_->interrupt_removals.clear();
  if (!impl_->append_text.empty()) {
    // As the host appends it: only to a file that is there.
    std::optional<memory::Location> location = impl_->store.locate(impl_->append_path);
    memory::Entry* found = location && location->found ? impl_->store.entry(location->key) : nullptr;
    if (found != nullptr && !found->directory && memory::take_in(*found)) found->contents += with_crlf(impl_->append_text);
    impl_->append_text.clear();
  }
}

void MemoryDos::interrupt_at_step(size_t step) { impl_->interrupt_countdown = step; }

size_t MemoryDos::steps() const { return impl_->steps; }

bool MemoryDos::interrupted() const { return impl_->left_at_interrupt.has_value(); }

void MemoryDos::start_afresh() {
  if (impl_->left_at_interrupt) impl_->store = *impl_->left_at_interrupt;
  impl_->left_at_interrupt.reset();
  impl_->interrupt_countdown = 0;
  impl_->interrupt_removals.clear();
  impl_->interrupt_renames.clear();
  impl_->append_text.clear();
}

void MemoryDos::step() {
  if (impl_->walking) return;
  ++impl_->steps;
  if (impl_->interrupt_countdown == 0 || --impl_->interrupt_countdown != 0) return;
  interrupt();
  impl_->left_at_interrupt = impl_->store;
}

const memory::MemoryStore& MemoryDos::shown_store() const {
  return impl_->left_at_interrupt ? *impl_->left_at_interrupt : impl_->store;
}

}  // namespace dos
