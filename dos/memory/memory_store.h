// The drives, entries and disk state that MemoryHost keeps, with the DOS
// name lookup done by the same rules as the host layer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/dos_rules.h"

namespace dos::memory {

/// One file or directory. Names live in the key of the store's map.
struct Entry {
  bool directory = false;
  bool device = false;  // neither file nor directory
  std::string contents;
  uint8_t attributes = 0;  // never holds kDirectory; `directory` says that
  int64_t mtime = 0;
  std::optional<size_t> size_limit;  // writes past it fail with EFBIG
  std::optional<size_t> read_limit;  // reading a byte at or past it fails with EIO
  /// A file whose bytes stay in a file of the host's own file system (the
  /// browser's big inputs), read in pieces as they are read; empty for a file
  /// held in `contents`. The first write takes the bytes in (take_in).
  std::string outside_path;
  uint64_t outside_size = 0;
};

/// The size of a file, held in memory or outside.
uint64_t size_of(const Entry& entry);
/// All the bytes of a file; nullopt when a file held outside cannot be read.
std::optional<std::string> whole_contents(const Entry& entry);
/// A file held outside becomes one held in `contents`, before it changes;
/// false when its bytes cannot be read (then nothing changes).
bool take_in(Entry& entry);

/// Drive letter and components from the root, names as stored.
using EntryKey = std::pair<char, std::vector<std::string>>;

/// Where a DOS path leads: the stored key of the entry, or the key a new entry
/// would get (the last component as written) when `found` is false.
struct Location {
  EntryKey key;
  bool found = false;
};

struct MemoryStore {
  std::string drives = "C";  // upper-case letters
  std::map<EntryKey, Entry> entries;
  char current_drive = 'C';
  std::vector<std::vector<std::string>> current_dirs = std::vector<std::vector<std::string>>(26);
  bool current_dir_fails = false;
  std::map<char, std::string> host_dirs;  // drive -> host directory, for host_path/dos_path
  /// Flushes to the disk, renames, replacements, links and removals in the
  /// order made, as "flush C:\\A.TMP", "replace C:\\A.TMP C:\\A.LZH", ...
  std::vector<std::string> disk_steps;
  /// Files open now, by the key they were opened under: replace_file
  /// refuses them, as Windows does.
  std::map<EntryKey, int> open_files;
  bool flushes_fail = false;  // flush_to_disk fails with EIO
  bool links_fail = false;    // link_file fails with ENOTSUP

  /// Resolves and looks up a path case-blind, component by component. nullopt
  /// with errno set (ENOENT for an unknown drive or a missing directory on the
  /// way, ENOTDIR for a file on the way); a missing last component is a
  /// Location with found false.
  std::optional<Location> locate(std::string_view path) const;
  /// Resolves without lookup: the components exactly as written.
  std::optional<EntryKey> exact_key(std::string_view path) const;

  /// Null for a missing entry; a drive root is a directory without an entry.
  const Entry* entry(const EntryKey& key) const;
  Entry* entry(const EntryKey& key);
  bool is_directory(const EntryKey& key) const;
  /// Names of a directory's entries, in byte order.
  std::vector<std::string> children(const EntryKey& key) const;
  /// Creates the directories of the key's parents that are missing, as written.
  void make_parents(const EntryKey& key);
};

}  // namespace dos::memory
