// Reading LZH archives held in memory through liblhasa: the members with
// their headers as stored, and each member's data checked against its
// length and CRC-16.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lha/member_header.h"

namespace lzh {

enum class MemberKind { kFile, kDirectory, kLink };

struct MemberEntry {
  MemberKind kind = MemberKind::kFile;
  StoredHeader header;     // name and directory exactly as stored
  size_t header_offset = 0;
  size_t data_offset = 0;  // in the archive bytes
};

enum class ArchiveEnd {
  kClean,       // the end marker, or the end of the file after a whole member
  kTruncated,   // the last member's data runs past the end of the file
  kDamaged,     // bytes after the last member that are neither a header nor the end marker
  kNotArchive,  // no member and no end marker: empty or some other file
};

struct ArchiveListing {
  std::vector<MemberEntry> members;  // files, directories and links, in order
  ArchiveEnd end = ArchiveEnd::kClean;
};

/// The members of an archive. liblhasa's own extra entries (directories
/// repeated at their end) are left out.
ArchiveListing list_archive(std::string_view archive);

enum class DataResult { kOk, kDamaged, kTruncated, kUnsupportedMethod, kWriteFailed };

/// Decompresses a member's data into `sink` piece by piece and checks its
/// length and CRC-16. The bytes are the data as stored: no wrapper (such as
/// a Macintosh member's MacBinary header) is taken off. The sink returns
/// false to stop (kWriteFailed).
DataResult member_data(std::string_view archive, const MemberEntry& member,
                       const std::function<bool(std::string_view)>& sink);

}  // namespace lzh
