// The two checksums of ISH texts.
#pragma once

#include <cstdint>
#include <string_view>

namespace ish {

/// CRC-16 as ISH stores it: polynomial 1021, MSB first, register FFFF at the
/// start, result complemented. `previous` continues an earlier call.
uint16_t crc16(std::string_view bytes, uint16_t previous = 0);
uint16_t crc16(const uint8_t* bytes, size_t size, uint16_t previous = 0);

/// The ZIP CRC-32 (reflected EDB88320). `previous` continues an earlier call.
uint32_t crc32(std::string_view bytes, uint32_t previous = 0);

}  // namespace ish
