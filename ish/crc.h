// The two checksums of ISH texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ish {

/// CRC-16 as ISH stores it: polynomial 1021, MSB first, register FFFF at the
/// start, result complemented. `previous` continues an earlier call.
uint16_t crc16(std::string_view bytes, uint16_t previous = 0);
uint16_t crc16(const uint8_t* bytes, size_t size, uint16_t previous = 0);

/// A CRC-16 register moved on by `n` zero bytes (multiplied by x^(8n)
/// modulo the polynomial), with no start value or final complement: what
/// joins the CRC of a piece to the CRC of what came before it.
class Crc16Zeros {
 public:
  explicit Crc16Zeros(size_t n);
  uint16_t operator()(uint16_t reg) const { return high_[reg >> 8] ^ low_[reg & 0xFF]; }

 private:
  std::array<uint16_t, 256> high_{};
  std::array<uint16_t, 256> low_{};
};

/// The register after one byte, from a zero register.
uint16_t crc16_register_of_byte(uint8_t byte);

/// The ZIP CRC-32 (reflected EDB88320). `previous` continues an earlier call.
uint32_t crc32(std::string_view bytes, uint32_t previous = 0);

}  // namespace ish
