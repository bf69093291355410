/*
 * Looks up DOS paths in a sorted map of entries and brings in file bytes that are held outside it.
 * The map's order keeps everything below a directory in one run, which children() scans and
 * locate() uses to match names one level at a time. Drive roots are known only from `drives` and
 * have no entry.
 */
#include "dos/memory/memory_store.h"

#include <cstdio>
#include <memory>

#include <cerrno>

namespace dos::memory {

std::optional<EntryKey> MemoryStore::exact_key(std::string_view path) const {
  std::optional<ResolvedPath> resolved = resolve_path(path, current_drive, current_dirs, drives);
  if (!resolved) {
    errno = ENOENT;
    return std::nullopt;
  }
  return EntryKey{resolved->drive, std::move(resolved->components)};
}

// With C:\Docs stored, "c:\docs\new.txt" gives the key C:\Docs\new.txt with found false: the
// stored spelling as far as it exists, then the last name as written.
std::optional<Location> MemoryStore::locate(std::string_view path) const {
  std::optional<EntryKey> written = exact_key(path);
  if (!written) return std::nullopt;
  Location location;
  location.key.first = written->first;
  const std::vector<std::string>& parts = written->second;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!is_directory(location.key)) {
      errno = entry(location.key) != nullptr ? ENOTDIR : ENOENT;
      return std::nullopt;
    }
    std::optional<std::string> name = pick_component(parts[i], children(location.key));
    if (!name) {
      // Only the last component may be missing; a gap earlier in the path means a new entry would
      // have no parent.
      if (i + 1 < parts.size()) {
        errno = ENOENT;
        return std::nullopt;
      }
      location.key.second.push_back(parts[i]);
      return location;
    }
    location.key.second.push_back(*name);
  }
  location.found = true;
  return location;
}

const Entry* MemoryStore::entry(const EntryKey& key) const {
  auto it = entries.find(key);
  return it == entries.end() ? nullptr : &it->second;
}

Entry* MemoryStore::entry(const EntryKey& key) {
  auto it = entries.find(key);
  return it == entries.end() ? nullptr : &it->second;
}

bool MemoryStore::is_directory(const EntryKey& key) const {
  if (key.second.empty()) return drives.find(key.first) != std::string::npos;
  const Entry* found = entry(key);
  return found != nullptr && found->directory;
}

std::vector<std::string> MemoryStore::children(const EntryKey& key) const {
  std::vector<std::string> names;
  const std::vector<std::string>& parent = key.second;
  // Entries below the parent sort right after it; the scan stops at the
  // first key outside it.
  for (auto it = entries.upper_bound(key); it != entries.end(); ++it) {
    const auto& [drive, parts] = it->first;
    if (drive != key.first || parts.size() <= parent.size() ||
        !std::equal(parent.begin(), parent.end(), parts.begin())) {
      break;
    }
    // Deeper entries lie in the same run, so they are passed over without ending the scan: for
    // C:\A, the key C:\A\B is listed and C:\A\B\F is not.
    if (parts.size() == parent.size() + 1) names.push_back(parts.back());
  }
  return names;
}

uint64_t size_of(const Entry& entry) {
  return entry.outside_path.empty() ? entry.contents.size() : entry.outside_size;
}

std::optional<std::string> whole_contents(const Entry& entry) {
  if (entry.outside_path.empty()) return entry.contents;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(entry.outside_path.c_str(), "rb"), std::fclose);
  if (!in) return std::nullopt;
  std::string bytes(entry.outside_size, '\0');
  // A short read counts as failure, so a file that has become smaller than outside_size is never
  // returned in part.
  if (std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size()) return std::nullopt;
  return bytes;
}

bool take_in(Entry& entry) {
  if (entry.outside_path.empty()) return true;
  // The bytes are read in full before the entry is touched, so a failed read leaves it held
  // outside as before.
  std::optional<std::string> bytes = whole_contents(entry);
  if (!bytes) return false;
  entry.contents = std::move(*bytes);
  entry.outside_path.clear();
  entry.outside_size = 0;
  return true;
}

void MemoryStore::make_parents(const EntryKey& key) {
  EntryKey parent{key.first, {}};
  // Stops before the last component: for C:\A\B\F it makes C:\A and C:\A\B, not F.
  for (size_t i = 0; i + 1 < key.second.size(); ++i) {
    parent.second.push_back(key.second[i]);
    Entry& made = entries[parent];
    made.directory = true;
    made.contents.clear();
  }
}

}  // namespace dos::memory
