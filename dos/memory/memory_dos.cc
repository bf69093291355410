#include "dos/memory/memory_dos.h"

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
  std::vector<std::string> commands;
  std::vector<ProgramRun> program_runs;
  std::string console_error;
  std::string console_output;
  bool interpreter_removed = false;
  std::vector<std::string> interrupt_removals;
  std::vector<std::pair<memory::EntryKey, size_t>> limits_when_made;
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
  std::optional<Location> location = impl_->store.locate(path);
  if (!location || !location->found) return std::nullopt;
  const Entry* found = impl_->store.entry(location->key);
  if (found == nullptr || found->directory) return std::nullopt;
  return found->contents;
}

bool MemoryDos::exists(std::string_view path) const {
  std::optional<Location> location = impl_->store.locate(path);
  return location && location->found;
}

std::vector<std::string> MemoryDos::listing() const {
  std::vector<std::string> lines;
  for (const auto& [key, found] : impl_->store.entries) {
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

void MemoryDos::set_host_directory(char letter, std::string_view host_directory) {
  std::string dir(host_directory);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  impl_->store.host_dirs[upper_ascii(letter)] = dir;
}

void MemoryDos::on_program(std::string_view word, Effect effect) {
  impl_->effects[std::string(word)] = std::move(effect);
}

const std::vector<std::string>& MemoryDos::commands() const { return impl_->commands; }
const std::vector<ProgramRun>& MemoryDos::program_runs() const { return impl_->program_runs; }
const std::string& MemoryDos::console_error_text() const { return impl_->console_error; }
const std::string& MemoryDos::console_output_text() const { return impl_->console_output; }

std::unique_ptr<File> MemoryDos::open(std::string_view path, Mode mode) {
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
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return std::nullopt;
  if (!location->found) {
    errno = ENOENT;
    return std::nullopt;
  }
  return shown_attributes(location->key, impl_->store.entry(location->key));
}

EntryKind MemoryDos::entry_kind(std::string_view path) {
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
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return false;
  Entry* found = location->found ? impl_->store.entry(location->key) : nullptr;
  if (found == nullptr) return fail(ENOENT);
  found->attributes = static_cast<uint8_t>(attributes & ~kDirectory);
  return true;
}

bool MemoryDos::set_modification_time(std::string_view path, int64_t mtime) {
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return false;
  if (!location->found) return fail(ENOENT);
  Entry* found = impl_->store.entry(location->key);
  if (found == nullptr || found->directory) return fail(EISDIR);
  found->mtime = mtime;
  return true;
}

bool MemoryDos::copy_file_tail(File& from, int64_t offset, File& to) {
  return copy_tail_by_blocks(from, offset, to);
}

std::vector<FoundEntry> MemoryDos::find(std::string_view pattern, uint8_t mask) {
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
    matches.push_back({name, attributes, found.contents.size(), found.mtime});
  }
  if (matches.empty()) errno = ENOENT;
  return matches;
}

bool MemoryDos::remove(std::string_view path) {
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return false;
  Entry* found = location->found ? impl_->store.entry(location->key) : nullptr;
  if (found == nullptr) return fail(location->found ? EISDIR : ENOENT);
  if (found->directory) return fail(EISDIR);
  if ((found->attributes & kReadOnly) != 0) return fail(EACCES);
  impl_->store.entries.erase(location->key);
  return true;
}

bool MemoryDos::rename(std::string_view from, std::string_view to) {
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
  return true;
}

bool MemoryDos::make_directory(std::string_view path) {
  std::optional<Location> location = impl_->store.locate(path);
  if (!location) return false;
  if (location->found || location->key.second.empty()) return fail(EEXIST);
  Entry made;
  made.directory = true;
  impl_->store.entries[location->key] = made;
  return true;
}

std::optional<std::string> MemoryDos::current_directory() {
  const memory::MemoryStore& store = impl_->store;
  if (store.current_dir_fails) {
    errno = ENOENT;
    return std::nullopt;
  }
  return format_path(
      {store.current_drive, store.current_dirs[static_cast<size_t>(store.current_drive - 'A')]});
}

bool MemoryDos::change_drive(char letter) {
  letter = upper_ascii(letter);
  if (letter < 'A' || letter > 'Z' || impl_->store.drives.find(letter) == std::string::npos) {
    return fail(ENOENT);
  }
  impl_->store.current_drive = letter;
  return true;
}

bool MemoryDos::change_directory(std::string_view path) {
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
  return memory::dos_path_under(impl_->store.host_dirs, host);
}

std::optional<std::string> MemoryDos::environment(std::string_view name) {
  auto it = impl_->environment.find(std::string(name));
  if (it == impl_->environment.end()) return std::nullopt;
  return it->second;
}

int MemoryDos::run_command(std::string_view text) {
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
  std::string text = run.program;
  for (const std::string& argument : run.arguments) text += " " + argument;
  impl_->commands.push_back(text);
  impl_->program_runs.push_back(run);
  auto effect = impl_->effects.find(memory::program_word(run.program));
  if (effect != impl_->effects.end()) {
    Effect program = effect->second;
    return program(*this, text);
  }
  return file(run.program) ? 0 : -1;
}

bool MemoryDos::is_executable(std::string_view path) {
  std::optional<std::string> contents = file(path);
  if (!contents) return false;
  std::string extension = memory::program_extension(path);
  // A host program without a DOS extension shows itself by its first bytes.
  return extension == "COM" || extension == "EXE" || contents->starts_with("#!") ||
         contents->starts_with(
             "\x7F"
             "ELF");
}

std::string MemoryDos::last_error_text() { return std::strerror(errno); }

void MemoryDos::console_error(std::string_view bytes) { impl_->console_error += bytes; }
void MemoryDos::console_output(std::string_view bytes) { impl_->console_output += bytes; }
bool MemoryDos::console_error_is_terminal() { return false; }

bool MemoryDos::remove_on_interrupt(std::string_view path) {
  impl_->interrupt_removals.emplace_back(path);
  return true;
}

void MemoryDos::forget_on_interrupt(std::string_view path) {
  std::vector<std::string>& paths = impl_->interrupt_removals;
  auto found = std::find(paths.begin(), paths.end(), path);
  if (found != paths.end()) paths.erase(found);
}

std::vector<std::string> MemoryDos::interrupt_removals() const { return impl_->interrupt_removals; }

void MemoryDos::interrupt() {
  for (const std::string& path : impl_->interrupt_removals) remove(path);
  impl_->interrupt_removals.clear();
}

}  // namespace dos
