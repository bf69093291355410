#include "ish/crc.h"

#include <array>

namespace ish {
namespace {

using Crc16Tables = std::array<std::array<uint16_t, 256>, 16>;

// Table k holds the register after a byte followed by k zero bytes, so that
// sixteen bytes can be taken in one step.
constexpr Crc16Tables make_crc16_tables() {
  Crc16Tables t{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t r = static_cast<uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit)
      r = static_cast<uint16_t>((r & 0x8000) ? (r << 1) ^ 0x1021 : (r << 1));
    t[0][i] = r;
  }
  for (size_t k = 1; k < 16; ++k)
    for (unsigned i = 0; i < 256; ++i)
      t[k][i] = static_cast<uint16_t>((t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 8]);
  return t;
}

using Crc32Tables = std::array<std::array<uint32_t, 256>, 8>;

// As for CRC-16: table k is a byte followed by k zero bytes.
constexpr Crc32Tables make_crc32_tables() {
  Crc32Tables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : (r >> 1);
    t[0][i] = r;
  }
  for (size_t k = 1; k < 8; ++k)
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

constexpr Crc16Tables kCrc16 = make_crc16_tables();
constexpr Crc32Tables kCrc32 = make_crc32_tables();

}  // namespace

uint16_t crc16(const uint8_t* bytes, size_t size, uint16_t previous) {
  // The stored value is the complement, so undo it to get the register back.
  uint16_t r = static_cast<uint16_t>(previous ^ 0xFFFF);
  size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const uint8_t* b = bytes + i;
    r = static_cast<uint16_t>(kCrc16[15][b[0] ^ (r >> 8)] ^ kCrc16[14][b[1] ^ (r & 0xFF)] ^
                              kCrc16[13][b[2]] ^ kCrc16[12][b[3]] ^ kCrc16[11][b[4]] ^
                              kCrc16[10][b[5]] ^ kCrc16[9][b[6]] ^ kCrc16[8][b[7]] ^
                              kCrc16[7][b[8]] ^ kCrc16[6][b[9]] ^ kCrc16[5][b[10]] ^
                              kCrc16[4][b[11]] ^ kCrc16[3][b[12]] ^ kCrc16[2][b[13]] ^
                              kCrc16[1][b[14]] ^ kCrc16[0][b[15]]);
  }
  // The rest of a line's record (61 bytes) by eights and fours.
  if (i + 8 <= size) {
    const uint8_t* b = bytes + i;
    r = static_cast<uint16_t>(kCrc16[7][b[0] ^ (r >> 8)] ^ kCrc16[6][b[1] ^ (r & 0xFF)] ^
                              kCrc16[5][b[2]] ^ kCrc16[4][b[3]] ^ kCrc16[3][b[4]] ^
                              kCrc16[2][b[5]] ^ kCrc16[1][b[6]] ^ kCrc16[0][b[7]]);
    i += 8;
  }
  if (i + 4 <= size) {
    const uint8_t* b = bytes + i;
    r = static_cast<uint16_t>(kCrc16[3][b[0] ^ (r >> 8)] ^ kCrc16[2][b[1] ^ (r & 0xFF)] ^
                              kCrc16[1][b[2]] ^ kCrc16[0][b[3]]);
    i += 4;
  }
  for (; i < size; ++i)
    r = static_cast<uint16_t>((r << 8) ^ kCrc16[0][((r >> 8) ^ bytes[i]) & 0xFF]);
  return static_cast<uint16_t>(r ^ 0xFFFF);
}

uint16_t crc16_register_of_byte(uint8_t byte) { return kCrc16[0][byte]; }

namespace {

// Register r moved on by n zero bytes: the walk's step with the bytes left
// out, table k being a byte followed by k zero bytes. Sixteen bytes a step:
// a byte a step cost every text some 60 000 steps before its first line.
uint16_t over_zeros(uint16_t r, size_t n) {
  for (; n >= 16; n -= 16) r = static_cast<uint16_t>(kCrc16[15][r >> 8] ^ kCrc16[14][r & 0xFF]);
  if (n >= 2) return static_cast<uint16_t>(kCrc16[n - 1][r >> 8] ^ kCrc16[n - 2][r & 0xFF]);
  if (n == 1) return static_cast<uint16_t>((r << 8) ^ kCrc16[0][r >> 8]);
  return r;
}

}  // namespace

Crc16Zeros::Crc16Zeros(size_t n) {
  for (unsigned v = 0; v < 256; ++v) {
    high_[v] = over_zeros(static_cast<uint16_t>(v << 8), n);
    low_[v] = over_zeros(static_cast<uint16_t>(v), n);
  }
}

uint16_t crc16(std::string_view bytes, uint16_t previous) {
  return crc16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), previous);
}

uint32_t crc32(std::string_view bytes, uint32_t previous) {
  uint32_t r = previous ^ 0xFFFFFFFFu;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t size = bytes.size();
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const uint32_t lo = r ^ (uint32_t{b[i]} | uint32_t{b[i + 1]} << 8 | uint32_t{b[i + 2]} << 16 |
                             uint32_t{b[i + 3]} << 24);
    r = kCrc32[7][lo & 0xFF] ^ kCrc32[6][(lo >> 8) & 0xFF] ^ kCrc32[5][(lo >> 16) & 0xFF] ^
        kCrc32[4][lo >> 24] ^ kCrc32[3][b[i + 4]] ^ kCrc32[2][b[i + 5]] ^ kCrc32[1][b[i + 6]] ^
        kCrc32[0][b[i + 7]];
  }
  for (; i < size; ++i) r = (r >> 8) ^ kCrc32[0][(r ^ b[i]) & 0xFF];
  return r ^ 0xFFFFFFFFu;
}

}  // namespace ish
