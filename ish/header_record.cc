/*
 * Converts between HeaderRecord and the fixed-offset bytes of a header record, and makes the 8.3
 * name and packed time in the form its fields hold. Writer and reader repeat the same offsets and
 * byte orders, so a change to one needs the same change in the other. The 16-bit CRCs are stored
 * high byte first, the other multi-byte numbers low byte first. Writing ends with the line CRC;
 * reading expects the caller to have checked it with record_crc_ok first.
 */
#include "ish/header_record.h"

#include "ish/crc.h"

namespace ish {
namespace {

void put_le(std::vector<uint8_t>& r, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) r[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void put_be16(std::vector<uint8_t>& r, size_t at, uint16_t value) {
  r[at] = static_cast<uint8_t>(value >> 8);
  r[at + 1] = static_cast<uint8_t>(value);
}
uint32_t get_le(const uint8_t* r, size_t at, int bytes) {
  uint32_t value = 0;
  // Widened before the shift, as a byte of 0x80 or more moved up by 24 would not fit a signed int.
  for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(r[at + i]) << (8 * i);
  return value;
}
uint16_t get_be16(const uint8_t* r, size_t at) {
  return static_cast<uint16_t>((r[at] << 8) | r[at + 1]);
}

// Copies one part of a name into `field`; stops early (leaving '_') when a
// two-byte character would not fit. Spaces are dropped.
void fill_part(std::string_view part, char* field, size_t width) {
  size_t out = 0;
  for (size_t i = 0; i < part.size() && out < width; ++i) {
    unsigned char b = static_cast<unsigned char>(part[i]);
    if (b == ' ') continue;
    // A lead byte that ends the part has no partner and is copied as a single byte.
    if (is_name_lead_byte(b) && i + 1 < part.size()) {
      // Returning here skips the space padding: after seven single bytes, a two-byte character
      // leaves the eighth place as the '_' that name83_from put there.
      if (out + 2 > width) return;
      field[out++] = part[i];
      field[out++] = part[++i];
      continue;
    }
    field[out++] = part[i];
  }
  for (; out < width; ++out) field[out] = ' ';
}

}  // namespace

// The base ends at the first dot and the extension starts after the last, so "a.tar.gz" gives "a"
// and "gz", each padded with spaces. Without a dot the whole name is the base and the extension is
// blank.
std::string name83_from(std::string_view name) {
  std::string field(11, '_');
  size_t first_dot = name.find('.');
  size_t last_dot = name.rfind('.');
  fill_part(name.substr(0, first_dot), field.data(), 8);
  std::string_view ext = last_dot == std::string_view::npos ? std::string_view{}
                                                            : name.substr(last_dot + 1);
  fill_part(ext, field.data() + 8, 3);
  return field;
}

bool record_crc_ok(const uint8_t* record, size_t size) {
  // Leaves at least one byte for the CRC to cover and keeps `size - 2` from wrapping.
  if (size < 3) return false;
  return crc16(record, size - 2) == get_be16(record, size - 2);
}

// `size` must be at least 2, since it is not checked here.
void seal_record(uint8_t* record, size_t size) {
  uint16_t crc = crc16(record, size - 2);
  record[size - 2] = static_cast<uint8_t>(crc >> 8);
  record[size - 1] = static_cast<uint8_t>(crc);
}

// The record's own length comes from the header packing, while the length and codes stored in it
// describe the packing of the data lines. The `record_length` and `type_code` of `h` are not read.
// Bytes not set here stay zero, among them byte 0, which the parser requires.
std::vector<uint8_t> make_header_record(const HeaderRecord& h, const Packing& packing) {
  std::vector<uint8_t> r(static_cast<size_t>(header_packing(packing).record_length), 0);
  r[1] = h.volume;
  put_le(r, 2, h.size, 4);
  put_le(r, 6, static_cast<uint32_t>(packing.record_length), 2);
  put_le(r, 8, static_cast<uint32_t>(packing.record_length - 1), 2);
  r[10] = packing.unit_code;
  r[11] = packing.type_code;
  for (size_t i = 0; i < 11 && i < h.name83.size(); ++i) r[12 + i] = static_cast<uint8_t>(h.name83[i]);
  r[23] = 0;
  r[24] = h.os;
  r[25] = 0x01;
  r[26] = h.flags;
  put_le(r, 27, h.dos_time, 4);
  // Kept as 24-bit two's complement: -32400, nine hours east, becomes 0xFF8170, and
  // parse_header_record extends the sign again.
  put_le(r, 31, static_cast<uint32_t>(h.zone_west) & 0xFFFFFF, 3);
  put_be16(r, 34, h.file_crc16);
  put_le(r, 36, h.file_crc32, 4);
  put_le(r, 40, h.volume_size, 4);
  put_be16(r, 44, h.volume_crc16);
  // Has to come last, because the CRC covers every byte before it.
  seal_record(r.data(), r.size());
  return r;
}

std::optional<HeaderRecord> parse_header_record(const uint8_t* r, size_t size) {
  if (size < 63 || r[0] != 0) return std::nullopt;
  HeaderRecord h;
  h.volume = r[1];
  h.size = get_le(r, 2, 4);
  h.record_length = static_cast<uint16_t>(get_le(r, 6, 2));
  h.type_code = r[11];
  const Packing* p = packing_for_type(h.type_code);
  if (p == nullptr || p->record_length != h.record_length) return std::nullopt;
  // The record must be as long as its type's header packing makes it; 63 bytes that name jis8 are
  // refused, as those headers take 69.
  if (header_packing(*p).record_length != static_cast<int>(size)) return std::nullopt;
  h.name83.assign(reinterpret_cast<const char*>(r + 12), 11);
  h.os = r[24];
  h.flags = r[26];
  h.dos_time = get_le(r, 27, 4);
  uint32_t zone = get_le(r, 31, 3);
  h.zone_west = static_cast<int32_t>(zone & 0x800000 ? zone | 0xFF000000u : zone);
  h.file_crc16 = get_be16(r, 34);
  h.file_crc32 = get_le(r, 36, 4);
  h.volume_size = get_le(r, 40, 4);
  h.volume_crc16 = get_be16(r, 44);
  return h;
}

uint32_t dos_time_from(int year, int month, int day, int hour, int minute, int second) {
  // The date holds 1980-2107 only; a time stamp outside is pinned to its ends.
  if (year < 1980) return dos_time_from(1980, 1, 1, 0, 0, 0);
  // The year has seven bits, so 1980 + 127 is the last one.
  if (year > 2107) return dos_time_from(2107, 12, 31, 23, 59, 58);
  uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  // Seconds are held in steps of two: 57 is stored as 28 and reads back as 56.
  uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

}  // namespace ish
