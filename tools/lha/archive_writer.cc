#include "tools/lha/archive_writer.h"

#include "dos/dos_rules.h"
#include "tools/lha/archive_reader.h"
#include "tools/lha/crc16.h"
#include "tools/lha/packing.h"

namespace lzh {

std::optional<std::string> make_member(std::string_view name, std::string_view data, uint32_t dos_stamp) {
  if (data.size() >= (uint64_t{1} << 32)) return std::nullopt;
  PackedData packed = pack_smallest(data);
  MemberFields fields;
  fields.name = std::string(name);
  fields.method = packed.packing->method;
  fields.packed_size = static_cast<uint32_t>(packed.bytes.size());
  fields.original_size = static_cast<uint32_t>(data.size());
  fields.dos_stamp = dos_stamp;
  fields.crc = crc16(data);
  std::optional<std::string> header = level1_header(fields);
  if (!header) return std::nullopt;
  return *header + packed.bytes;
}

bool add_member(std::string_view archive, std::string_view name, std::string_view member,
                std::string& result, std::string& reason) {
  ArchiveListing listing;
  if (!archive.empty()) {
    listing = list_archive(archive);
    switch (listing.end) {
      case ArchiveEnd::kClean:
        break;
      case ArchiveEnd::kTruncated:
        reason = "archive is truncated";
        return false;
      case ArchiveEnd::kDamaged:
        reason = "archive is damaged";
        return false;
      case ArchiveEnd::kNotArchive:
        reason = "not an LZH archive";
        return false;
    }
  }
  // Leading bytes before the first member (a self-extracting stub) stay.
  result.assign(archive.substr(0, listing.members.empty() ? 0 : listing.members[0].header_offset));
  bool placed = false;
  for (const MemberEntry& m : listing.members) {
    const size_t end = m.data_offset + static_cast<size_t>(m.header.packed_size);
    const bool same = !placed && m.kind == MemberKind::kFile && m.header.directory.empty() &&
                      dos::same_name_ignoring_case(m.header.name, name);
    if (same) {
      result += member;
      placed = true;
    } else {
      result += archive.substr(m.header_offset, end - m.header_offset);
    }
  }
  if (!placed) result += member;
  result.push_back('\0');
  return true;
}

}  // namespace lzh
