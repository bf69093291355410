/*
 * Answers DOS file, directory and drive calls by turning a DOS path into a host path and handing
 * the work to the HostPrimitives object. A call on a path resolves it against the drive table and
 * current directories, maps it with host_of, checks the DOS rules with stat or exists, and only
 * then asks the host to act. Failures come back as false, null or nullopt with the reason in
 * errno, so errno must be read before another call changes it. The calls share the current drive,
 * one directory per drive letter, and the table of paths to remove on an interrupt.
 */
#include "dos/layer/dos_layer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dos {
namespace {

// Returns false so that a bool method can set errno and leave in one statement.
bool fail(int error) {
  errno = error;
  return false;
}

// True when `inner` lies below the folder `outer` (a folder never moves
// into itself).
bool is_inside(const std::vector<std::string>& outer, const std::vector<std::string>& inner) {
  // The length test does two jobs: it keeps std::equal from reading past the end of `inner`, and
  // it makes equal paths not count as inside. So A\B into A\B\C is caught, while A\FOO to A\foo
  // passes on to the case check in rename_hosts.
  return inner.size() > outer.size() &&
         std::equal(outer.begin(), outer.end(), inner.begin(),
                    [](const std::string& a, const std::string& b) { return same_name_ignoring_case(a, b); });
}

}  // namespace

// The 26 empty lists put each drive at its root until something sets its directory.
DosLayer::DosLayer(std::unique_ptr<HostPrimitives> host, DosLayerSettings settings)
    : host_(std::move(host)), settings_(std::move(settings)), current_dirs_(26) {
  // Holds depth_ above zero, so the Call inside current_directory() is not taken for one from
  // outside.
  OwnCalls own(*this);
  // Must come before current_directory(): it picks the drive that stays current when the host's
  // directory lies on no mapped drive.
  drives_changed();
  // Called for its effect on the current drive and directory; its result is not needed, and a
  // failure leaves the fallback in place.
  current_directory();
}

// Run this after a change to settings_.drives, as resolve() accepts drives by letters_, not by the
// table itself. A drive that is already known as current is kept. Otherwise letters "ACD" give C,
// "DE" give D, and an empty table leaves the drive as it was.
void DosLayer::drives_changed() {
  letters_ = drive_letters(settings_.drives);
  if (!current_known_ && !letters_.empty()) {
    current_drive_ = letters_.find('C') != std::string::npos ? 'C' : letters_[0];
  }
}

std::vector<std::string> DosLayer::registered_removals() const {
  std::vector<std::string> paths;
  for (const auto& entry : interrupt_removals_) paths.push_back(entry.first);
  return paths;
}

// The comparison is exact, case included, so a path is found again only in the spelling it was
// registered with.
std::vector<std::pair<std::string, std::string>>::iterator DosLayer::registered_removal(std::string_view path) {
  return std::find_if(interrupt_removals_.begin(), interrupt_removals_.end(),
                      [path](const auto& entry) { return entry.first == path; });
}

void DosLayer::register_removal(std::string_view path, std::string host) {
  auto found = registered_removal(path);
  if (found != interrupt_removals_.end()) {
    // A path registered again keeps its place in the order and takes the new host path.
    found->second = std::move(host);
  } else {
    interrupt_removals_.emplace_back(path, std::move(host));
  }
}

// The one place where paths meet the current drive and directories, so callers need only pass on
// the failure.
std::optional<ResolvedPath> DosLayer::resolve(std::string_view path) {
  std::optional<ResolvedPath> resolved =
      resolve_on_layer(path, current_drive_, current_known_, current_dirs_, letters_);
  if (!resolved) errno = ENOENT;
  return resolved;
}

std::string DosLayer::host_of(const ResolvedPath& path, std::vector<std::string>* picked) {
  const DriveMapping* drive = find_drive(settings_.drives, path.drive);
  // The drive is used without a null check, so `path` must carry a letter that is in
  // settings_.drives. Paths from resolve() do as long as letters_ matches the table.
  return host_->host_of(*drive, path.components, picked);
}

// Shared first step of the calls that work on files alone. When stat finds nothing, errno stays as
// the host left it; a folder is reported as EISDIR.
std::optional<DosLayer::ExistingFile> DosLayer::existing_file(std::string_view path) {
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  std::string host = host_of(*resolved);
  std::optional<HostEntry> entry = host_->stat(host);
  if (!entry) return std::nullopt;
  if (entry->kind == EntryKind::kFolder) {
    errno = EISDIR;
    return std::nullopt;
  }
  return ExistingFile{std::move(*resolved), std::move(host), *entry};
}

std::unique_ptr<File> DosLayer::open(std::string_view path, Mode mode) {
  Call call(*this);
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return nullptr;
  std::string host = host_of(*resolved);
  // A missing entry is no error at this point: the mode given to the host's open decides whether
  // the file is made or the call fails.
  if (std::optional<HostEntry> existing = host_->stat(host)) {
    if (existing->kind == EntryKind::kFolder) {
      // A folder holds its name as a file would: a create of a name nothing
      // holds is refused as for any held name, so that numbered temporary
      // names pass over it.
      errno = is_create_new_mode(mode) ? EEXIST : EISDIR;
      return nullptr;
    }
    // Checked here, as a privileged process ignores the host's own refusal.
    if (is_writing_mode(mode) && (existing->attributes & kReadOnly) != 0) {
      errno = EACCES;
      return nullptr;
    }
  }
  return host_->open(host, mode);
}

std::optional<uint8_t> DosLayer::attributes(std::string_view path) {
  Call call(*this);
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  // Uses stat directly rather than existing_file, so that folders give their attributes too.
  std::optional<HostEntry> entry = host_->stat(host_of(*resolved));
  if (!entry) return std::nullopt;
  return entry->attributes;
}

bool DosLayer::set_attributes(std::string_view path, uint8_t attributes) {
  Call call(*this);
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  std::string host = host_of(*resolved);
  if (!host_->stat(host)) return false;
  // The directory bit says what the entry is and cannot be set. Dropping it lets a caller pass
  // back the value attributes() gave for a folder with other bits changed.
  return host_->set_attributes(host, static_cast<uint8_t>(attributes & ~kDirectory));
}

// An unknown drive, an unresolvable path and a failed stat all come out as kMissing; the result
// alone does not tell them apart.
EntryKind DosLayer::entry_kind(std::string_view path) {
  Call call(*this);
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return EntryKind::kMissing;
  std::optional<HostEntry> entry = host_->stat(host_of(*resolved));
  return entry ? entry->kind : EntryKind::kMissing;
}

// Only files take a time, as DOS sets it through a file handle; a read-only
// one still does, as a handle opened for reading may set its date.
bool DosLayer::set_modification_time(std::string_view path, int64_t mtime) {
  Call call(*this);
  std::optional<ExistingFile> file = existing_file(path);
  if (!file) return false;
  return host_->set_modification_time(file->host, mtime);
}

bool DosLayer::copy_file_tail(File& from, int64_t offset, File& to) {
  Call call(*this);
  return host_->copy_file_tail(from, offset, to);
}

std::vector<FoundEntry> DosLayer::find(std::string_view pattern, uint8_t mask) {
  Call call(*this);
  std::vector<FoundEntry> matches;
  std::optional<ResolvedPath> resolved = resolve(pattern);
  // A root has no last component to serve as the pattern, and back() on an empty list would be
  // undefined.
  if (!resolved || resolved->components.empty()) {
    errno = ENOENT;
    return matches;
  }
  // Splits the pattern into a folder and a name: for C:\DATA\*.TXT, `last` is *.TXT and the
  // components left name DATA. The name is copied out before pop_back destroys it.
  std::string last = resolved->components.back();
  resolved->components.pop_back();
  std::string dir = host_of(*resolved);
  if (std::optional<HostEntry> folder = host_->stat(dir); !folder || folder->kind != EntryKind::kFolder) {
    errno = ENOENT;
    return matches;
  }
  auto matches_pattern = [&last](std::string_view name) { return wildcard_match(last, name); };
  for (ListedEntry& listed : host_->list(dir, matches_pattern)) {
    // Hidden and system entries, and folders, only when the mask asks.
    uint8_t needs = listed.entry.attributes & (kHidden | kSystem | kDirectory);
    // Skips an entry if it has one of these bits that the mask lacks. A hidden folder with a mask
    // of kHidden alone still leaves kDirectory over and is skipped; a read-only bit never hides an
    // entry, as it is not in `needs`.
    if ((needs & ~mask) != 0) continue;
    matches.push_back({std::move(listed.dos_name), listed.entry.attributes, listed.entry.size, listed.entry.mtime});
  }
  // Sorting by name makes the result independent of the order in which the host lists the folder.
  std::sort(matches.begin(), matches.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  if (matches.empty()) errno = ENOENT;
  return matches;
}

bool DosLayer::remove(std::string_view path) {
  Call call(*this);
  // Folders are turned away here with EISDIR, so unlink is only asked for files.
  std::optional<ExistingFile> file = existing_file(path);
  if (!file) return false;
  // DOS deletes no read-only file, whoever asks.
  if ((file->entry.attributes & kReadOnly) != 0) return fail(EACCES);
  return host_->unlink(file->host);
}

bool DosLayer::rename(std::string_view from, std::string_view to) {
  Call call(*this);
  // The host paths are of use only to rename_undone_on_interrupt, so they are dropped here.
  std::string from_host;
  std::string to_host;
  return rename_hosts(from, to, from_host, to_host);
}

// Does the work for both rename methods. It checks from the cheapest to the dearest: first the
// resolved paths alone, then what the host holds, and the rename itself last.
bool DosLayer::rename_hosts(std::string_view from, std::string_view to, std::string& from_host,
                            std::string& to_host) {
  std::optional<ResolvedPath> source = resolve(from);
  if (!source) return false;
  std::optional<ResolvedPath> target = resolve(to);
  if (!target) return false;
  if (source->components.empty()) return fail(ENOENT);
  if (target->components.empty()) return fail(EEXIST);
  // Must precede is_inside, which compares components and knows nothing of drives: C:\A to D:\A\B
  // is a move across drives, not into itself.
  if (source->drive != target->drive) return fail(EXDEV);
  if (is_inside(source->components, target->components)) return fail(EINVAL);
  std::string source_host = host_of(*source);
  if (!host_->exists(source_host)) return fail(ENOENT);
  std::string target_host = host_of(*target);
  if (host_->exists(target_host)) {
    // Only the entry itself may answer to the new name: FOO to foo.
    if (!host_->same_entry(source_host, target_host)) return fail(EEXIST);
    // Only the spelling changes here, so the target is built from the parent's host path and the
    // last name as resolved, not from the path that led to the existing entry.
    std::string written = target->components.back();
    target->components.pop_back();
    target_host = host_->join(host_of(*target), written);
    // The entry already has this very spelling, so nothing is left to rename and the call
    // succeeds.
    if (target_host == source_host) return true;
  }
  if (!host_->rename(source_host, target_host)) return false;
  from_host = std::move(source_host);
  to_host = std::move(target_host);
  return true;
}

std::optional<ResolvedPath> DosLayer::target_beside(const ExistingFile& source, std::string_view target,
                                                    int root_error) {
  std::optional<ResolvedPath> resolved = resolve(target);
  if (!resolved) return std::nullopt;
  // Tested before the drive, so a root on another drive gives `root_error` and not EXDEV.
  if (resolved->components.empty()) {
    errno = root_error;
    return std::nullopt;
  }
  if (resolved->drive != source.path.drive) {
    errno = EXDEV;
    return std::nullopt;
  }
  return resolved;
}

bool DosLayer::replace_file(std::string_view replacement, std::string_view target) {
  Call call(*this);
  std::optional<ExistingFile> source = existing_file(replacement);
  if (!source) return false;
  std::optional<ResolvedPath> resolved = target_beside(*source, target, EISDIR);
  if (!resolved) return false;
  std::string target_host = host_of(*resolved);
  if (host_->exists(target_host)) {
    std::optional<HostEntry> entry = host_->stat(target_host);
    // The name is taken but cannot be examined, so the call fails rather than replace something
    // whose kind and attributes are unknown.
    if (!entry) return false;
    if (entry->kind == EntryKind::kFolder) return fail(EISDIR);
    if ((entry->attributes & kReadOnly) != 0) return fail(EACCES);
    // Two names for one entry would make the file replace itself.
    if (host_->same_entry(source->host, target_host)) return fail(EINVAL);
  }
  // Reached with the target either absent or a writable file other than the source.
  return host_->replace(source->host, target_host);
}

bool DosLayer::link_file(std::string_view existing, std::string_view new_name) {
  Call call(*this);
  std::optional<ExistingFile> source = existing_file(existing);
  if (!source) return false;
  std::optional<ResolvedPath> resolved = target_beside(*source, new_name, EEXIST);
  if (!resolved) return false;
  std::string target_host = host_of(*resolved);
  // A twin differing in case holds the name for DOS; the link itself
  // refuses a name taken since.
  if (host_->exists(target_host)) return fail(EEXIST);
  return host_->link(source->host, target_host);
}

bool DosLayer::make_directory(std::string_view path) {
  Call call(*this);
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  if (resolved->components.empty()) return fail(EEXIST);
  std::string host = host_of(*resolved);
  // Asked before the host is, as a host that tells case apart could otherwise make `data` beside
  // an existing `DATA`.
  if (host_->exists(host)) return fail(EEXIST);
  return host_->make_directory(host);
}

bool DosLayer::remove_on_interrupt(std::string_view path) {
  Call call(*this);
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  // The host path is fixed now, so a later change of drive or directory does not alter which file
  // is removed. The file need not exist yet.
  std::string host = host_of(*resolved);
  // The host comes first, so the table only gains paths that the host has accepted.
  if (!host_->remove_on_interrupt(host)) return false;
  register_removal(path, std::move(host));
  return true;
}

// Looked up by the path as registered: after a rename the name may no
// longer resolve to the same host file.
void DosLayer::forget_on_interrupt(std::string_view path) {
  Call call(*this);
  auto found = registered_removal(path);
  // A path that was never registered, or was already forgotten, is silently ignored.
  if (found == interrupt_removals_.end()) return;
  host_->forget_on_interrupt(found->second);
  interrupt_removals_.erase(found);
}

std::unique_ptr<File> DosLayer::create_removed_on_interrupt(std::string_view path, Mode mode) {
  Call call(*this);
  // Only a mode that insists on a new file will do: with another, an interrupt could remove a file
  // that was there before the call.
  if (!is_create_new_mode(mode)) {
    errno = EINVAL;
    return nullptr;
  }
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return nullptr;
  std::string host = host_of(*resolved);
  // Made and registered with the interrupt held off: one between the two
  // would leave the new file behind.
  std::shared_ptr<void> held = host_->hold_interrupts();
  std::unique_ptr<File> file = open(path, mode);
  // A failed registration does not fail the call: the caller still gets the open file. `held`
  // lasts until the return, past both steps.
  if (file && host_->remove_on_interrupt(host)) register_removal(path, std::move(host));
  return file;
}

bool DosLayer::rename_undone_on_interrupt(std::string_view from, std::string_view to) {
  Call call(*this);
  // Taken before the rename, so no interrupt can fall between the rename and the registration of
  // its undo.
  std::shared_ptr<void> held = host_->hold_interrupts();
  std::string from_host;
  std::string to_host;
  if (!rename_hosts(from, to, from_host, to_host)) return false;
  if (host_->undo_rename_on_interrupt(from_host, to_host)) return true;
  // Not registered: a rename that could not be taken back is not made.
  host_->rename(to_host, from_host);
  // Set after renaming back, since that host call may change errno itself.
  errno = ENOMEM;
  return false;
}

void DosLayer::keep_renames_on_interrupt() {
  Call call(*this);
  host_->keep_renames_on_interrupt();
}

bool DosLayer::append_on_interrupt(std::string_view path, std::string_view text) {
  Call call(*this);
  // An empty text goes to the host with an empty path as well; `path` is not resolved, so a bad
  // one cannot make this call fail.
  if (text.empty()) return host_->append_on_interrupt({}, {});
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  return host_->append_on_interrupt(host_of(*resolved), with_crlf(text));
}

// Asks the host afresh and updates the layer's state from the answer, so it is more than a getter.
// On failure the drive and directories keep their old values, but current_known_ turns false.
std::optional<std::string> DosLayer::current_directory() {
  Call call(*this);
  std::optional<std::string> host = host_->current_directory();
  std::optional<HostLocation> location;
  if (host) location = host_->locate(settings_.drives, *host);
  if (!location) {
    current_known_ = false;
    // Only when the host gave a directory that lies on no drive; if it gave none, its own errno
    // stands.
    if (host) errno = ENOENT;
    return std::nullopt;
  }
  // Formatted before the components are moved into current_dirs_ below.
  std::string text = format_location(*location);
  if (text.size() > kLongestCurrentDirectory) {
    current_known_ = false;
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  current_drive_ = location->letter;
  // The list has 26 places, so the letter must be 'A' to 'Z': C is index 2.
  current_dirs_[static_cast<size_t>(current_drive_ - 'A')] = std::move(location->components);
  current_known_ = true;
  return text;
}

bool DosLayer::change_drive(char letter) {
  Call call(*this);
  const DriveMapping* drive = find_drive(settings_.drives, letter);
  if (drive == nullptr) return fail(ENOENT);
  // A reference into current_dirs_, so the assignment to `dirs` below changes the kept directory.
  // Nothing is stored until the host has moved, and a failed call leaves the old drive current.
  std::vector<std::string>& dirs = current_dirs_[static_cast<size_t>(drive->letter - 'A')];
  std::vector<std::string> picked;
  // Children inherit the host's directory, so it follows the DOS one.
  if (!host_->change_directory(host_->host_of(*drive, dirs, &picked))) {
    // The drive's directory has gone: its root, as DOS falls back to.
    picked.clear();
    if (!host_->change_directory(host_->host_of(*drive, {}, nullptr))) return false;
  }
  dirs = std::move(picked);
  current_drive_ = drive->letter;
  current_known_ = true;
  return true;
}

bool DosLayer::change_directory(std::string_view path) {
  Call call(*this);
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return false;
  std::vector<std::string> picked;
  std::string host = host_of(*resolved, &picked);
  // Checked for each drive, because for one that is not current the host is not asked to move and
  // would not notice a missing folder.
  std::optional<HostEntry> entry = host_->stat(host);
  if (!entry) return fail(ENOENT);
  if (entry->kind != EntryKind::kFolder) return fail(ENOTDIR);
  // For another drive the directory is only remembered: with C: current, changing to D:\WORK
  // leaves the host where it is, and change_drive('D') goes there later.
  const bool current = resolved->drive == current_drive_;
  if (current && !host_->change_directory(host)) return false;
  current_dirs_[static_cast<size_t>(resolved->drive - 'A')] = std::move(picked);
  // An absolute path on the current drive thus makes relative paths usable again after the
  // directory was unknown.
  if (current) current_known_ = true;
  return true;
}

std::optional<std::string> DosLayer::host_path(std::string_view path) {
  Call call(*this);
  std::optional<ResolvedPath> resolved = resolve(path);
  if (!resolved) return std::nullopt;
  // Whether anything exists at the path is not checked.
  return host_of(*resolved);
}

bool DosLayer::same_entry(std::string_view a, std::string_view b) {
  Call call(*this);
  // DosLayer's own host paths, whatever a subclass hands out as its host's.
  std::optional<std::string> first = DosLayer::host_path(a);
  std::optional<std::string> second = DosLayer::host_path(b);
  // A path that does not resolve gives false, the same answer as two different entries.
  return first && second && host_->same_entry(*first, *second);
}

// The reverse of host_path(): the host makes the path absolute, then it is matched against the
// drive table. A path under no mapped drive gives ENOENT.
std::optional<std::string> DosLayer::dos_path(std::string_view host_path) {
  Call call(*this);
  std::optional<std::string> absolute = host_->absolute(host_path);
  if (!absolute) return std::nullopt;
  std::optional<HostLocation> location = host_->locate(settings_.drives, *absolute);
  if (!location) {
    errno = ENOENT;
    return std::nullopt;
  }
  return format_location(*location);
}

std::string DosLayer::format_location(const HostLocation& location) const {
  return format_path(ResolvedPath{location.letter, location.components});
}

// Describes errno as it stands now, so it must be called straight after the failure it is to
// explain.
std::string DosLayer::last_error_text() { return std::strerror(errno); }

}  // namespace dos
