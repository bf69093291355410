// LZH member headers: writing level 1 as DOS LHA 2.x does, and reading the
// fields this tool needs from headers of levels 0, 1 and 2 as stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lzh {

/// The longest name a level-1 base header holds.
inline constexpr size_t kLongestMemberName = 230;

/// What a new member's header says.
struct MemberFields {
  std::string name;          // bytes as stored, no directory
  std::string method;        // "-lh0-" or "-lh5-"
  uint32_t packed_size = 0;  // data bytes only
  uint32_t original_size = 0;
  uint32_t dos_stamp = 0;  // DOS date << 16 | DOS time
  uint16_t crc = 0;        // CRC-16 of the original data
};

/// A level-1 header with attribute 0x20 and OS 'M'. A name that holds a
/// 0x5C byte (the second byte of some Shift-JIS characters) is stored in a
/// name extension instead of the base header, with a header CRC, since
/// readers split a base-header name there. nullopt when the name is empty
/// or longer than kLongestMemberName.
std::optional<std::string> level1_header(const MemberFields& fields);

/// The fields of a header as stored.
struct StoredHeader {
  int level = 0;
  std::string method;
  size_t header_size = 0;    // bytes from the header's start to its data
  uint64_t packed_size = 0;  // data bytes only (extensions not counted)
  uint64_t original_size = 0;
  uint16_t crc = 0;
  uint32_t stamp = 0;        // DOS date << 16 | DOS time (levels 0, 1); Unix time (level 2)
  uint8_t os = 0;            // 0 for level 0
  std::string name;          // the name extension, else the base name (level 0/1)
  bool name_from_extension = false;
  std::string directory;     // directory extension bytes (0xFF after each part)
};

/// Parses the header at the start of `bytes`. nullopt when it is not a
/// complete header of level 0, 1 or 2 (cut short, wrong level-0/1 checksum,
/// extension chain running past the header, level 3). A level-2 header
/// from OS-9/68K (OS 'K') holds two bytes more than its size field says.
std::optional<StoredHeader> parse_header(std::string_view bytes);

}  // namespace lzh
