#include "tools/lha/member_header.h"

#include <algorithm>

#include "tools/lha/crc16.h"

namespace lzh {
namespace {

void put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

uint32_t get16(std::string_view b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

uint32_t get32(std::string_view b, size_t at) { return get16(b, at) | get16(b, at + 2) << 16; }

constexpr uint8_t kOs9_68k = 'K';

uint8_t checksum(std::string_view bytes) {
  unsigned sum = 0;
  for (unsigned char c : bytes) sum += c;
  return static_cast<uint8_t>(sum);
}

// The name and directory extensions of a chain starting at `at`, whose
// first size is `size`; false when the chain runs past `end`.
bool read_extensions(std::string_view b, size_t at, size_t size, size_t end, StoredHeader& h) {
  while (size != 0) {
    if (size < 3 || at + size > end) return false;
    const unsigned char type = static_cast<unsigned char>(b[at]);
    std::string_view payload = b.substr(at + 1, size - 3);
    if (type == 0x01) {
      h.name = std::string(payload);
      h.name_from_extension = true;
    } else if (type == 0x02) {
      h.directory = std::string(payload);
    }
    at += size;
    size = get16(b, at - 2);
  }
  return true;
}

std::optional<StoredHeader> parse_level01(std::string_view b, StoredHeader h) {
  const size_t base = static_cast<size_t>(static_cast<unsigned char>(b[0])) + 2;
  const size_t n = static_cast<unsigned char>(b[21]);
  const size_t minimum = h.level == 0 ? 24 + n : 27 + n;
  if (base < minimum || b.size() < base) return std::nullopt;
  if (checksum(b.substr(2, base - 2)) != static_cast<unsigned char>(b[1])) return std::nullopt;
  h.name = std::string(b.substr(22, n));
  h.crc = static_cast<uint16_t>(get16(b, 22 + n));
  h.header_size = base;
  if (h.level == 0) return h;
  h.os = static_cast<uint8_t>(b[24 + n]);
  // Level 1 counts the extensions in the packed size: they lie between the
  // base header and the data.
  const uint64_t skip = h.packed_size;
  const size_t first = get16(b, base - 2);
  size_t at = base;
  size_t limit = static_cast<size_t>(std::min<uint64_t>(b.size(), base + skip));
  size_t size = first;
  while (size != 0) {
    if (size < 3 || at + size > limit) return std::nullopt;
    at += size;
    size = get16(b, at - 2);
  }
  if (!read_extensions(b, base, first, at, h)) return std::nullopt;
  h.header_size = at;
  h.packed_size = skip - (at - base);
  return h;
}

std::optional<StoredHeader> parse_level2(std::string_view b, StoredHeader h) {
  const size_t total = get16(b, 0);
  if (total < 26 || b.size() < total) return std::nullopt;
  h.crc = static_cast<uint16_t>(get16(b, 21));
  h.os = static_cast<uint8_t>(b[23]);
  // LHa for OS-9/68K counts two bytes fewer than its header holds; its
  // data starts two bytes after the stated size, and liblhasa and 7-Zip
  // read it so.
  const size_t end = h.os == kOs9_68k ? total + 2 : total;
  if (b.size() < end) return std::nullopt;
  h.header_size = end;
  if (!read_extensions(b, 26, get16(b, 24), end, h)) return std::nullopt;
  return h;
}

}  // namespace

std::optional<std::string> level1_header(const MemberFields& f) {
  if (f.name.empty() || f.name.size() > kLongestMemberName || f.method.size() != 5) return std::nullopt;
  // liblhasa splits a base-header name at every 0x5C byte, also the second
  // byte of a Shift-JIS character, and keeps the part before as a directory.
  // Such a name goes into the name extension alone, with the header CRC.
  const bool in_extension = f.name.find('\\') != std::string::npos;
  const std::string base_name = in_extension ? std::string() : f.name;
  std::string extensions;
  if (in_extension) {
    extensions.push_back(0x01);
    extensions += f.name;
    put16(extensions, 5);
    extensions.push_back(0x00);
    put16(extensions, 0);
    put16(extensions, 0);
  }
  const size_t n = base_name.size();
  std::string h;
  h.push_back(static_cast<char>(25 + n));
  h.push_back(0);
  h += f.method;
  put32(h, f.packed_size + static_cast<uint32_t>(extensions.size()));
  put32(h, f.original_size);
  put32(h, f.dos_stamp);
  h.push_back(0x20);
  h.push_back(0x01);
  h.push_back(static_cast<char>(n));
  h += base_name;
  put16(h, f.crc);
  h.push_back('M');
  put16(h, in_extension ? static_cast<uint32_t>(f.name.size() + 3) : 0);
  h[1] = static_cast<char>(checksum(std::string_view(h).substr(2)));
  if (!in_extension) return h;
  h += extensions;
  const uint16_t header_crc = crc16(h);
  h[h.size() - 4] = static_cast<char>(header_crc & 0xFF);
  h[h.size() - 3] = static_cast<char>(header_crc >> 8);
  return h;
}

std::optional<StoredHeader> parse_header(std::string_view b) {
  if (b.size() < 22) return std::nullopt;
  StoredHeader h;
  h.level = static_cast<unsigned char>(b[20]);
  h.method = std::string(b.substr(2, 5));
  h.packed_size = get32(b, 7);
  h.original_size = get32(b, 11);
  h.stamp = get32(b, 15);
  if (h.method.size() != 5 || h.method[0] != '-' || h.method[4] != '-') return std::nullopt;
  if (h.level == 0 || h.level == 1) return parse_level01(b, h);
  if (h.level == 2) return parse_level2(b, h);
  return std::nullopt;
}

}  // namespace lzh
