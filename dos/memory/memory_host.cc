/*
 * Serves file operations and interrupt clean-up from a map in memory. The file operations turn a
 * host path into a drive-and-components key with key_of and then look that key up exactly, so they
 * expect names in their stored case; host_of is where a DOS name in another case is matched to the
 * stored one. Operations that change the store report failure by false or null with errno set.
 * Successful renames, replacements, links and removals are also logged in disk_steps in the order
 * made. Interrupt work is only registered as path text until interrupt() carries it out, largely
 * through rename and unlink.
 */
#include "dos/memory/memory_host.h"

#include <algorithm>
#include <cerrno>

#include "dos/copy_blocks.h"
#include "dos/dos_rules.h"
#include "dos/memory/memory_commands.h"
#include "dos/memory/memory_file.h"

namespace dos::memory {
namespace {

// Decides whether open may make a missing file. kUpdateBinary is held back because it needs a file
// that is already there, so open answers ENOENT for a missing one.
bool creates(Mode mode) { return is_writing_mode(mode) && mode != Mode::kUpdateBinary; }

bool truncates(Mode mode) { return mode == Mode::kWriteText || mode == Mode::kWriteBinary; }

// Lets a failing branch set errno and return in one statement. Where key_of or parent_is_directory
// has already set errno, callers return false directly to keep that more exact code.
bool fail(int error) {
  errno = error;
  return false;
}

std::string full_path(const EntryKey& key) { return format_path(ResolvedPath{key.first, key.second}); }

// Names are matched without regard to case, as DOS finds them.
bool same_name(const EntryKey& a, const EntryKey& b) {
  // Unequal component counts are ruled out first, which keeps the index into b within range in the
  // loop below.
  if (a.first != b.first || a.second.size() != b.second.size()) return false;
  for (size_t i = 0; i < a.second.size(); ++i) {
    if (!same_name_ignoring_case(a.second[i], b.second[i])) return false;
  }
  return true;
}

// Compares whole components, so {"A"} is a prefix of {"A", "B"} but not of {"AB"}. A list also
// counts as a prefix of itself; rename relies on this to move the entry along with what lies below
// it.
bool is_prefix(const std::vector<std::string>& prefix, const std::vector<std::string>& parts) {
  return parts.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), parts.begin());
}

}  // namespace

std::string drive_host_dir(char letter) { return std::string{letter, ':'}; }

// Turns path text into a key without looking anything up, so a key that comes back may name no
// entry. The drive must be written out: "DIR\F" has no colon in second place and ends as ENOENT.
std::optional<EntryKey> MemoryHost::key_of(std::string_view host) const {
  std::optional<ResolvedPath> resolved;
  // A host path always names its drive: "C:" alone is the root, not a
  // current directory.
  if (host.size() >= 2 && host[1] == ':') resolved = resolve_path(host, 'C', {}, store_.drives);
  if (!resolved) {
    errno = ENOENT;
    return std::nullopt;
  }
  return EntryKey{resolved->drive, std::move(resolved->components)};
}

// Walks from the root down to the direct parent and stops at the first step that is no directory.
// For C:\A\B\F it checks C:\, C:\A and C:\A\B, but not F itself. An empty key, a drive root,
// passes without a check.
bool MemoryHost::parent_is_directory(const EntryKey& key) const {
  EntryKey parent{key.first, {}};
  for (size_t i = 0; i < key.second.size(); ++i) {
    if (!store_.is_directory(parent)) return fail(store_.entry(parent) != nullptr ? ENOTDIR : ENOENT);
    parent.second.push_back(key.second[i]);
  }
  return true;
}

// Touches no entry now: open reads the table when it makes a file, so a file that already exists
// keeps the limit it has.
void MemoryHost::limit_size_when_made(EntryKey key, size_t limit) {
  limits_when_made_.emplace_back(std::move(key), limit);
}

// Builds the host path for DOS components by replacing each one with the stored name it matches.
// With "Docs" stored, DOCS and NEW.TXT give C:\Docs\NEW.TXT. `picked` may be null; otherwise it
// receives the same names, one for each component.
std::string MemoryHost::host_of(const DriveMapping& drive, const std::vector<std::string>& components,
                                std::vector<std::string>* picked) {
  if (picked != nullptr) picked->clear();
  std::optional<EntryKey> key = key_of(drive.host_dir);
  if (!key) {
    // No folder of this host: the path as written, which names nothing.
    std::string text = drive.host_dir;
    for (const std::string& component : components) text += '\\' + component;
    if (picked != nullptr) *picked = components;
    return text;
  }
  bool found = true;
  for (const std::string& component : components) {
    std::optional<std::string> name;
    // Once one component is not found, `found` stays false and the rest are taken as written,
    // since nothing can be looked up below a missing name.
    if (found && store_.is_directory(*key)) name = pick_component(component, store_.children(*key));
    found = name.has_value();
    key->second.push_back(name.value_or(component));
    if (picked != nullptr) picked->push_back(key->second.back());
  }
  return full_path(*key);
}

// Adds the name as one component exactly as given, without checking that the folder or the result
// exists. Going through the key avoids a doubled separator after a root such as "C:\".
std::string MemoryHost::join(const std::string& dir, std::string_view dos_name) {
  std::optional<EntryKey> key = key_of(dir);
  if (!key) return dir + '\\' + std::string(dos_name);
  key->second.emplace_back(dos_name);
  return full_path(*key);
}

std::optional<HostLocation> MemoryHost::locate(const std::vector<DriveMapping>& drives,
                                               std::string_view host_path) {
  std::optional<EntryKey> key = key_of(host_path);
  // A drive may exist in the store and still be absent from the caller's mappings; both cases
  // answer ENOENT.
  if (!key || find_drive(drives, key->first) == nullptr) {
    errno = ENOENT;
    return std::nullopt;
  }
  return HostLocation{key->first, std::move(key->second)};
}

// Brings the path to the full form without checking that it names an entry; existing_host_form
// adds that check.
std::optional<std::string> MemoryHost::absolute(std::string_view host_path) {
  std::optional<EntryKey> key = key_of(host_path);
  if (!key) return std::nullopt;
  return full_path(*key);
}

std::optional<std::string> MemoryHost::existing_host_form(std::string_view text) {
  std::optional<std::string> host = absolute(text);
  if (!host || !exists(*host)) return std::nullopt;
  return host;
}

std::optional<HostEntry> MemoryHost::stat(const std::string& host) {
  std::optional<EntryKey> key = key_of(host);
  if (!key) return std::nullopt;
  HostEntry shown;
  // A drive root has no entry in the map, so its answer is made up here, before the lookup would
  // report it missing.
  if (key->second.empty()) {
    shown.attributes = kDirectory;
    shown.kind = EntryKind::kFolder;
    return shown;
  }
  const Entry* found = store_.entry(*key);
  if (found == nullptr) {
    // parent_is_directory sets errno itself when it fails, for example ENOTDIR for a file on the
    // way. ENOENT is set only when the parent is sound and just the last name is missing.
    if (parent_is_directory(*key)) errno = ENOENT;
    return std::nullopt;
  }
  shown.attributes = found->attributes;
  if (found->directory) shown.attributes |= kDirectory;
  // A name beginning with a dot is hidden, as the Linux host shows such names.
  if (key->second.back().starts_with('.')) shown.attributes |= kHidden;
  shown.kind = found->directory ? EntryKind::kFolder : found->device ? EntryKind::kSpecial : EntryKind::kFile;
  // Directories show size 0; for files size_of also covers those whose bytes are held outside.
  shown.size = found->directory ? 0 : size_of(*found);
  shown.mtime = found->mtime;
  return shown;
}

bool MemoryHost::exists(const std::string& host) {
  std::optional<EntryKey> key = key_of(host);
  return key && (key->second.empty() || store_.entry(*key) != nullptr);
}

// Lists direct children in the byte order that children() gives. The filter sees the stored name
// before stat is called, so unwanted entries cost no lookup. An unknown drive gives an empty list.
std::vector<ListedEntry> MemoryHost::list(const std::string& host_dir,
                                          const std::function<bool(std::string_view dos_name)>& wanted) {
  std::vector<ListedEntry> listed;
  std::optional<EntryKey> key = key_of(host_dir);
  if (!key) return listed;
  for (const std::string& name : store_.children(*key)) {
    if (!wanted(name)) continue;
    EntryKey child = *key;
    child.second.push_back(name);
    if (std::optional<HostEntry> entry = stat(full_path(child))) listed.push_back({name, *entry});
  }
  return listed;
}

// Two names are the same entry only when their keys are equal, case included. A file made by link
// is a separate entry, so it does not match its source.
bool MemoryHost::same_entry(const std::string& a, const std::string& b) {
  std::optional<EntryKey> first = key_of(a);
  std::optional<EntryKey> second = key_of(b);
  return first && second && *first == *second && exists(a);
}

// Checks the path, makes a missing file if the mode allows it, and only then empties or opens it.
// Each refusal comes before the contents are cleared, so a failed open loses no bytes.
std::unique_ptr<File> MemoryHost::open(const std::string& host, Mode mode) {
  std::optional<EntryKey> key = key_of(host);
  if (!key) return nullptr;
  if (key->second.empty()) {
    errno = EISDIR;
    return nullptr;
  }
  if (!parent_is_directory(*key)) return nullptr;
  Entry* found = store_.entry(*key);
  if (found != nullptr && is_create_new_mode(mode)) {
    errno = EEXIST;
    return nullptr;
  }
  if (found == nullptr) {
    if (!creates(mode)) {
      errno = ENOENT;
      return nullptr;
    }
    // Indexing the map inserts a default Entry, which is an empty file. The pointer stays valid
    // because std::map does not move its elements on later insertions.
    found = &store_.entries[*key];
    // The loop does not stop at a match, so when one name was registered twice the later limit
    // holds.
    for (const auto& [limited, limit] : limits_when_made_) {
      if (same_name(limited, *key)) found->size_limit = limit;
    }
  }
  if (found->directory) {
    errno = EISDIR;
    return nullptr;
  }
  if (found->device) {
    errno = ENXIO;
    return nullptr;
  }
  // Bytes held outside must come in before any change. Were contents cleared first, outside_path
  // would still be set and size_of would go on reporting the outside size.
  if (is_writing_mode(mode) && !take_in(*found)) {
    errno = EIO;
    return nullptr;
  }
  if (truncates(mode)) found->contents.clear();
  return open_memory_file(store_, *key, mode);
}

bool MemoryHost::copy_file_tail(File& from, int64_t offset, File& to) {
  return copy_tail_by_blocks(from, offset, to);
}

// Moves an entry to a free name on the same drive. The checks run before anything is touched, so a
// refusal leaves the store as it was. Only an exact key counts as taken, so a change of case alone
// can pass.
bool MemoryHost::rename(const std::string& from, const std::string& to) {
  std::optional<EntryKey> source = key_of(from);
  std::optional<EntryKey> target = key_of(to);
  if (!source || !target) return false;
  if (source->second.empty() || store_.entry(*source) == nullptr) return fail(ENOENT);
  if (target->second.empty() || store_.entry(*target) != nullptr) return fail(EEXIST);
  if (!parent_is_directory(*target)) return false;
  if (source->first != target->first) return fail(EXDEV);
  // A directory cannot move into itself: C:\A to C:\A\B would put the new parent inside the tree
  // being moved.
  if (is_prefix(source->second, target->second)) return fail(EINVAL);
  // A directory moves with everything below it.
  std::vector<std::pair<EntryKey, Entry>> moved;
  // Keys sort with a directory directly before everything below it, so the scan starts at the
  // source and ends at the first key outside it.
  for (auto it = store_.entries.find(*source); it != store_.entries.end();) {
    const std::vector<std::string>& parts = it->first.second;
    if (it->first.first != source->first || !is_prefix(source->second, parts)) break;
    EntryKey renamed = *target;
    // Keeps the part of the path below the source: moving C:\A to C:\X turns C:\A\S\F into
    // C:\X\S\F.
    renamed.second.insert(renamed.second.end(), parts.begin() + static_cast<long>(source->second.size()),
                          parts.end());
    moved.emplace_back(std::move(renamed), std::move(it->second));
    it = store_.entries.erase(it);
  }
  // Insertion waits until the scan is over, so that the new keys cannot turn up in the range still
  // being walked.
  for (auto& [key, entry] : moved) store_.entries[std::move(key)] = std::move(entry);
  store_.disk_steps.push_back("rename " + full_path(*source) + " " + full_path(*target));
  return true;
}

// Unlike rename, this accepts a target that already exists and puts the source entry in its place.
bool MemoryHost::replace(const std::string& from, const std::string& to) {
  std::optional<EntryKey> source = key_of(from);
  std::optional<EntryKey> place = key_of(to);
  if (!source || !place) return false;
  if (store_.entry(*source) == nullptr) return fail(ENOENT);
  if (!parent_is_directory(*place)) return false;
  // The strictest host's rule: Windows replaces no file that is open.
  if (store_.open_files.count(*source) != 0 || store_.open_files.count(*place) != 0) return fail(EACCES);
  // One step: the map entry under the name changes from the old file to the
  // new one, with no moment between.
  Entry moved = std::move(*store_.entry(*source));
  // The source is erased before the target is written. If both names give the same key, the
  // reverse order would delete the entry just stored.
  store_.entries.erase(*source);
  store_.entries[*place] = std::move(moved);
  store_.disk_steps.push_back("replace " + full_path(*source) + " " + full_path(*place));
  return true;
}

// An independent copy: the callers treat the two names as one file until
// one of them is replaced, and write through neither.
bool MemoryHost::link(const std::string& existing, const std::string& new_name) {
  std::optional<EntryKey> source = key_of(existing);
  std::optional<EntryKey> place = key_of(new_name);
  if (!source || !place) return false;
  const Entry* found = store_.entry(*source);
  if (found == nullptr) return fail(ENOENT);
  if (!parent_is_directory(*place)) return false;
  if (store_.entry(*place) != nullptr) return fail(EEXIST);
  if (store_.links_fail) return fail(ENOTSUP);
  Entry copy = *found;
  store_.entries[*place] = std::move(copy);
  store_.disk_steps.push_back("link " + full_path(*source) + " " + full_path(*place));
  return true;
}

bool MemoryHost::unlink(const std::string& host) {
  std::optional<EntryKey> key = key_of(host);
  if (!key) return false;
  const Entry* found = store_.entry(*key);
  // A drive root has no entry but is still a directory, hence EISDIR and not ENOENT.
  if (found == nullptr) return fail(key->second.empty() ? EISDIR : ENOENT);
  if (found->directory) return fail(EISDIR);
  store_.entries.erase(*key);
  store_.disk_steps.push_back("remove " + full_path(*key));
  return true;
}

bool MemoryHost::make_directory(const std::string& host) {
  std::optional<EntryKey> key = key_of(host);
  if (!key) return false;
  if (key->second.empty() || store_.entry(*key) != nullptr) return fail(EEXIST);
  if (!parent_is_directory(*key)) return false;
  store_.entries[*key].directory = true;
  return true;
}

// The directory bit is masked out because Entry::directory alone records it; stat adds the bit
// back when it shows the entry.
bool MemoryHost::set_attributes(const std::string& host, uint8_t attributes) {
  std::optional<EntryKey> key = key_of(host);
  if (!key) return false;
  Entry* found = store_.entry(*key);
  if (found == nullptr) return fail(ENOENT);  // a drive root keeps none
  found->attributes = static_cast<uint8_t>(attributes & ~kDirectory);
  return true;
}

bool MemoryHost::set_modification_time(const std::string& host, int64_t mtime) {
  std::optional<EntryKey> key = key_of(host);
  if (!key) return false;
  Entry* found = store_.entry(*key);
  if (found == nullptr) return fail(key->second.empty() ? EISDIR : ENOENT);
  if (found->directory) return fail(EISDIR);
  found->mtime = mtime;
  return true;
}

std::optional<std::string> MemoryHost::current_directory() {
  if (store_.current_dir_fails) {
    errno = ENOENT;
    return std::nullopt;
  }
  const char drive = store_.current_drive;
  // The table has one slot for each letter, counted from 'A', so drive C reads slot 2.
  return full_path({drive, store_.current_dirs[static_cast<size_t>(drive - 'A')]});
}

// Selects the drive and its directory together. On failure both stay as they were, and errno comes
// from parent_is_directory or, when the parent is sound, from the check of the last name.
bool MemoryHost::change_directory(const std::string& host_dir) {
  std::optional<EntryKey> key = key_of(host_dir);
  if (!key) return false;
  if (!store_.is_directory(*key)) {
    if (parent_is_directory(*key)) errno = store_.entry(*key) != nullptr ? ENOTDIR : ENOENT;
    return false;
  }
  store_.current_drive = key->first;
  store_.current_dirs[static_cast<size_t>(key->first - 'A')] = std::move(key->second);
  return true;
}

// A path is kept once however often it is registered, so a single forget_on_interrupt with the
// same text takes it off again.
bool MemoryHost::remove_on_interrupt(const std::string& host) {
  if (std::find(removals_.begin(), removals_.end(), host) == removals_.end()) removals_.push_back(host);
  return true;
}

void MemoryHost::forget_on_interrupt(const std::string& host) {
  auto found = std::find(removals_.begin(), removals_.end(), host);
  if (found != removals_.end()) removals_.erase(found);
}

bool MemoryHost::undo_rename_on_interrupt(const std::string& from, const std::string& to) {
  renames_.emplace_back(from, to);
  return true;
}

// There is one slot: a later call replaces the path and bytes of an earlier one, and empty bytes
// leave nothing to append.
bool MemoryHost::append_on_interrupt(const std::string& host, std::string_view bytes) {
  append_path_ = host;
  append_bytes_ = bytes;
  return true;
}

void MemoryHost::interrupt() {
  // Runs backwards because later renames build on earlier ones. After A to B and B to C, the file
  // is first taken from C to B and then from B to A.
  for (auto it = renames_.rbegin(); it != renames_.rend(); ++it) {
    // Only while no entry, in any case, holds the old name again.
    std::optional<EntryKey> old_name = key_of(it->first);
    if (!old_name || old_name->second.empty()) continue;
    EntryKey parent{old_name->first, {old_name->second.begin(), old_name->second.end() - 1}};
    // rename refuses only an exact match, so a name differing in case is looked for here first.
    if (!store_.is_directory(parent) || pick_component(old_name->second.back(), store_.children(parent))) {
      continue;
    }
    // The result is ignored: a rename that cannot be taken back does not hold up the remaining
    // steps.
    rename(it->second, it->first);
  }
  for (const std::string& host : removals_) unlink(host);
  if (!append_bytes_.empty()) {
    // As the host appends it: only to a file that is there.
    std::optional<EntryKey> key = key_of(append_path_);
    Entry* found = key ? store_.entry(*key) : nullptr;
    if (found != nullptr && !found->directory && take_in(*found)) found->contents += append_bytes_;
  }
  // With the tables emptied, a second interrupt does nothing.
  clear_interrupts();
}

void MemoryHost::clear_interrupts() {
  removals_.clear();
  renames_.clear();
  append_path_.clear();
  append_bytes_.clear();
}

bool MemoryHost::is_program_file(const std::string& host) {
  std::optional<EntryKey> key = key_of(host);
  const Entry* found = key ? store_.entry(*key) : nullptr;
  if (found == nullptr || found->directory) return false;
  std::string extension = program_extension(host);
  if (extension == "COM" || extension == "EXE") return true;
  // A host program without a DOS extension shows itself by its first bytes.
  std::optional<std::string> contents = whole_contents(*found);
  // The ELF mark is written as two literals because E is a hex digit and would otherwise be read
  // as part of the \x7F escape. Contents that cannot be read count as no program.
  return contents && (contents->starts_with("#!") || contents->starts_with(
                                                         "\x7F"
                                                         "ELF"));
}

int MemoryHost::run_interpreter(const std::string&, std::string_view,
                                const std::optional<std::vector<std::string>>&) {
  errno = ENOEXEC;
  return -1;
}

int MemoryHost::run_program(const HostChild&) {
  errno = ENOEXEC;
  return -1;
}

// Only ids passed to end_process count as ended; an id never seen before may still run.
bool MemoryHost::process_may_run(uint64_t id) {
  return std::find(ended_processes_.begin(), ended_processes_.end(), id) == ended_processes_.end();
}

void MemoryHost::write_console(bool error_stream, std::string_view bytes) {
  (error_stream ? console_error_ : console_output_) += bytes;
}

}  // namespace dos::memory
