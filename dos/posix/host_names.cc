/*
 * Finds host files for DOS path components and translates between host metadata and DOS
 * attributes. A lookup walks down from a root folder, trying exact names first and scanning the
 * folder without regard to case only when those miss. Read-only and directory come from the file's
 * mode, while the other attributes live in an extended attribute, with a leading dot also counting
 * as hidden. Existence and identity are judged on a link itself, but attributes and executability
 * on what it points to.
 */
#include "dos/posix/host_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dos/dos_rules.h"
#include "dos/dos_services.h"
#include "dos/posix/name_forms.h"

namespace dos::posix {
namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";
constexpr uint8_t kStoredBits = kHidden | kSystem | kArchive;

std::string base_name(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  return slash == std::string::npos ? host_path : host_path.substr(slash + 1);
}

// Wine writes the attributes as hexadecimal text, "0x22"; Samba may append
// binary data after it, so only the leading number counts.
uint8_t stored_attributes(const std::string& host_path) {
  // The spare byte leaves room for the terminator that strtoul needs. A value longer than 63 bytes
  // makes getxattr fail and counts as no stored attributes.
  char text[64] = {};
  ssize_t length = getxattr(host_path.c_str(), kAttributeName, text, sizeof text - 1);
  if (length <= 0) return 0;
  text[length] = '\0';
  unsigned long value = std::strtoul(text, nullptr, 16);
  return static_cast<uint8_t>(value & kStoredBits);
}

}  // namespace

std::string join_host(const std::string& dir, const std::string& name) {
  // Keeps the root from doubling its slash: "/" and "usr" give "/usr".
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + '/' + name;
}

std::vector<std::string> directory_names(const std::string& host_dir) {
  std::vector<std::string> names;
  DIR* dir = opendir(host_dir.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  // closedir may change errno, so the value left by the reading loop is put back.
  int saved = errno;
  closedir(dir);
  errno = saved;
  return names;
}

std::optional<std::string> find_host_name(const std::string& host_dir, const std::string& component,
                                          bool convert) {
  std::string stored = host_form(component, convert);
  if (host_exists(join_host(host_dir, stored))) return stored;
  // A name may be on disk exactly as given rather than in its converted form; the second probe is
  // skipped when both are equal.
  if (stored != component && host_exists(join_host(host_dir, component))) return component;
  // Case-blind, on the names as the programs see them; among several, the
  // one first in byte order of that form (then of the host name) wins.
  std::optional<std::string> best;
  std::string best_form;
  for (std::string& name : directory_names(host_dir)) {
    std::string form = dos_form(name, convert);
    if (!same_name_ignoring_case(component, form)) continue;
    // readdir gives names in no fixed order, so this rule makes the choice repeatable: between the
    // forms "README.TXT" and "Readme.txt" the first wins, as 'E' sorts before 'e'.
    if (!best || form < best_form || (form == best_form && name < *best)) {
      best = std::move(name);
      best_form = std::move(form);
    }
  }
  return best;
}

std::string lookup_components(const std::string& root, const std::vector<std::string>& components,
                              bool convert, std::vector<std::string>* picked) {
  std::string path = root;
  bool missing = false;
  for (const std::string& component : components) {
    std::optional<std::string> found;
    if (!missing) found = find_host_name(path, component, convert);
    // Nothing can exist below a missing component, so the remaining ones are appended without a
    // lookup. That still yields a full path for something yet to be created.
    if (!found) missing = true;
    path = join_host(path, found ? *found : host_form(component, convert));
    // Receives one name per component, appended to what the vector already holds: the name found,
    // in DOS form, or the component as given.
    if (picked != nullptr) picked->push_back(found ? dos_form(*found, convert) : component);
  }
  return path;
}

std::optional<HostEntry> host_entry(const std::string& host_path) {
  // stat follows links, so a dangling link has no entry here although host_exists reports it.
  struct stat info;
  if (stat(host_path.c_str(), &info) != 0) return std::nullopt;
  HostEntry entry;
  entry.attributes = stored_attributes(host_path);
  if (S_ISDIR(info.st_mode)) entry.attributes |= kDirectory;
  if ((info.st_mode & S_IWUSR) == 0) entry.attributes |= kReadOnly;
  std::string name = base_name(host_path);
  if (name.size() > 1 && name[0] == '.' && name != "..") entry.attributes |= kHidden;
  entry.kind = S_ISREG(info.st_mode) ? EntryKind::kFile : S_ISDIR(info.st_mode) ? EntryKind::kFolder : EntryKind::kSpecial;
  entry.size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
  entry.mtime = static_cast<int64_t>(info.st_mtime);
  return entry;
}

std::optional<uint8_t> host_attributes(const std::string& host_path) {
  std::optional<HostEntry> entry = host_entry(host_path);
  if (!entry) return std::nullopt;
  return entry->attributes;
}

bool set_host_attributes(const std::string& host_path, uint8_t attributes) {
  struct stat info;
  if (stat(host_path.c_str(), &info) != 0) return false;
  mode_t mode = info.st_mode & 07777;
  // Read-only takes away all three write bits, but lifting it returns only the owner's: 0666
  // becomes 0444 and then 0644.
  mode_t wanted = (attributes & kReadOnly) != 0
                      ? mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)
                      : mode | S_IWUSR;
  if (wanted != mode && chmod(host_path.c_str(), wanted) != 0) return false;
  uint8_t stored = attributes & kStoredBits;
  if (stored == 0) {
    // No attribute to remove, or a file system without support for them, already reads back as
    // zero, so both count as success.
    if (removexattr(host_path.c_str(), kAttributeName) != 0 && errno != ENODATA &&
        errno != ENOTSUP) {
      return false;
    }
    return true;
  }
  char text[8];
  // The masked byte needs at most "0x" and two digits, so the buffer suffices; length leaves the
  // terminator out of the stored value.
  int length = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(stored));
  return setxattr(host_path.c_str(), kAttributeName, text, static_cast<size_t>(length), 0) == 0;
}

bool host_exists(const std::string& host_path) {
  struct stat info;
  return lstat(host_path.c_str(), &info) == 0;
}

bool host_is_executable(const std::string& host_path) {
  struct stat info;
  if (stat(host_path.c_str(), &info) != 0) return false;
  // access would also grant X_OK for a folder that may be searched, so anything but a regular file
  // is refused first.
  if (!S_ISREG(info.st_mode)) {
    errno = EACCES;
    return false;
  }
  return access(host_path.c_str(), X_OK) == 0;
}

bool same_host_entry(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  if (lstat(a.c_str(), &first) != 0 || lstat(b.c_str(), &second) != 0) return false;
  // An inode number is unique only within its device. Two hard links to one file compare as the
  // same entry.
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace dos::posix
