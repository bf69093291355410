// Reading LZH archives through liblhasa: the members with their headers as
// stored, and each member's data checked against its length and CRC-16.
// The archive is read in pieces at offsets (see ArchiveBytes), never whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lha/archive_bytes.h"
#include "tools/lha/member_header.h"

namespace lzh {

enum class MemberKind { kFile, kDirectory, kLink };

struct MemberEntry {
  MemberKind kind = MemberKind::kFile;
  StoredHeader header;     // name and directory exactly as stored
  uint64_t header_offset = 0;
  uint64_t data_offset = 0;  // in the archive bytes
};

enum class ArchiveEnd {
  kClean,       // the end marker, or the end of the file after a whole member
  kTruncated,   // the last member's data runs past the end of the file
  kDamaged,     // bytes after the last member that are neither a header nor the end marker
  kNotArchive,  // no member and no end marker: empty or some other file
  kUnreadable,  // reading the archive failed (the reader's errno tells why)
};

struct ArchiveListing {
  std::vector<MemberEntry> members;  // files, directories and links, in order
  ArchiveEnd end = ArchiveEnd::kClean;
};

/// The members of an archive. liblhasa's own extra entries (directories
/// repeated at their end) are left out.
ArchiveListing list_archive(ArchiveBytes& archive);
ArchiveListing list_archive(std::string_view archive);

enum class DataResult { kOk, kDamaged, kTruncated, kUnsupportedMethod, kWriteFailed, kReadFailed };

/// True for the methods this tool decodes: -lh0- to -lh7-, -lhx-, -lzs-,
/// -lz5-, and the stored -lz4- and -pm0-. Others are refused before any
/// decoder sees their data.
bool is_supported_method(std::string_view method);

/// How much decoded data member_data hands to its sink at a time, at most.
inline constexpr size_t kDataPiece = 256 * 1024;

/// Decompresses a member's data into `sink` in pieces of at most
/// `piece_size` bytes and checks its length and CRC-16. The bytes are the
/// data as stored: no wrapper (such as a Macintosh member's MacBinary
/// header) is taken off. The sink returns false to stop (kWriteFailed).
DataResult member_data(ArchiveBytes& archive, const MemberEntry& member,
                       const std::function<bool(std::string_view)>& sink, size_t piece_size = kDataPiece);
DataResult member_data(std::string_view archive, const MemberEntry& member,
                       const std::function<bool(std::string_view)>& sink, size_t piece_size = kDataPiece);

}  // namespace lzh
