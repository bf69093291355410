// The binary header record of an ISH text: what was stored, under which 8.3
// name, when, and for multi-volume texts how the volumes fit together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ish/packing.h"

namespace ish {

inline constexpr uint8_t kOsMsDos = 0x00;
inline constexpr uint8_t kOsMacOld = 0x40;
inline constexpr uint8_t kOsMac = 0x41;

struct HeaderRecord {
  uint8_t volume = 0;          // 0 single; 1, 2, ... in a multi-volume set
  uint32_t size = 0;           // the whole file
  uint16_t record_length = 0;  // L of the data lines
  uint8_t type_code = 0;
  std::string name83;          // 11 bytes: base (8) and extension (3)
  uint8_t os = kOsMsDos;
  uint8_t flags = 0x03;        // 03 single, 1F multi-volume
  uint32_t dos_time = 0;       // MS-DOS date (high word) and time (low word)
  int32_t zone_west = 0;       // seconds west of UTC
  uint16_t file_crc16 = 0;     // multi-volume only, as the rest below
  uint32_t file_crc32 = 0;
  uint32_t volume_size = 0;    // S
  uint16_t volume_crc16 = 0;
};

/// A Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC): with the byte after it one
/// character of name83, which no part of the name may split.
constexpr bool is_name_lead_byte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

/// The record bytes (63, or 69 for jis8 texts) with its line CRC.
std::vector<uint8_t> make_header_record(const HeaderRecord& header, const Packing& packing);

/// Reads a record that passed its line CRC and whose byte 0 is 0; nullopt
/// when its type code or record length names no known packing.
std::optional<HeaderRecord> parse_header_record(const uint8_t* record, size_t size);

/// The 11-byte 8.3 field for a file name, Shift_JIS two-byte characters
/// kept whole; case and other bytes as they are.
std::string name83_from(std::string_view name);

/// True when the line CRC of a record checks out.
bool record_crc_ok(const uint8_t* record, size_t size);
/// Writes the line CRC into the last two bytes.
void seal_record(uint8_t* record, size_t size);

/// MS-DOS packed date/time for a broken-down local time.
uint32_t dos_time_from(int year, int month, int day, int hour, int minute, int second);

}  // namespace ish
