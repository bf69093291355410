// CRC-16 of LZH members (polynomial 0x8005 processed reflected, initial 0,
// no final XOR): the data check of every member and the header check of
// extension 0x00.
#pragma once

#include <cstdint>
#include <string_view>

namespace lzh {

/// Continues a CRC over more bytes; start with crc = 0.
uint16_t crc16_update(uint16_t crc, std::string_view bytes);

inline uint16_t crc16(std::string_view bytes) { return crc16_update(0, bytes); }

}  // namespace lzh
