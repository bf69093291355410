// What archive creation settles for the rest of a creating run.
#pragma once

#include <string>

namespace frontend {

/// Where the archive that ISH.COM encodes came from.
enum class ArchiveOrigin {
  kPacked,         // packed from the named files
  kNamedArchive,   // the named archive, where it lies
  kCopiedArchive,  // the named archive, copied under a provisional name
};

struct ArchiveState {
  std::string archive_name;  // the posting's main name, at most 8 bytes
  std::string source_drive;
  std::string source_dir;
  std::string source_ext;
  // The main name of the first named file before filling: a single named
  // archive used where it lies keeps its own name for ISH.COM.
  std::string source_name;
  ArchiveOrigin archive_origin = ArchiveOrigin::kPacked;
  // An "LHA a" failed: the archive lacks a named file, so no posting is
  // made of it.
  bool incomplete = false;
};

}  // namespace frontend
