// A record read or written as one little-endian bit string: bit j is bit
// j % 8 of byte j / 8. Bits past the end read as zero and are not written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ish {

/// `width` (at most 25) bits starting at bit `pos`, lowest bit first.
inline uint32_t get_bits(const uint8_t* bytes, size_t size, size_t pos, int width) {
  uint32_t value = 0;
  size_t first = pos / 8;
  // Gather four bytes at most; 25 bits starting mid-byte fit in 32.
  for (size_t i = 0; i < 4; ++i) {
    size_t at = first + i;
    if (at < size) value |= static_cast<uint32_t>(bytes[at]) << (8 * i);
  }
  return (value >> (pos % 8)) & ((1u << width) - 1);
}

/// Ors `width` bits of `value` into the string at bit `pos`; the buffer must
/// be zero there beforehand.
inline void put_bits(uint8_t* bytes, size_t size, size_t pos, int width, uint32_t value) {
  for (int done = 0; done < width;) {
    size_t at = (pos + done) / 8;
    int shift = static_cast<int>((pos + done) % 8);
    int take = 8 - shift < width - done ? 8 - shift : width - done;
    if (at >= size) return;
    uint32_t part = (value >> done) & ((1u << take) - 1);
    bytes[at] = static_cast<uint8_t>(bytes[at] | (part << shift));
    done += take;
  }
}

}  // namespace ish
