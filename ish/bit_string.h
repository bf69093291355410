// A record read or written as one little-endian bit string: bit j is bit
// j % 8 of byte j / 8. The packings work on a copy of the record with
// kBitPadding zero bytes after it, so that a group can be read
// with one 64-bit access and the last group may spill into the padding.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ish {

inline constexpr size_t kBitPadding = 8;

inline uint64_t load_le64(const uint8_t* p) {
  // One load: the compiler does not merge a loop of byte loads here.
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

/// `width` (at most 25) bits starting at bit `pos` of a padded buffer.
inline uint32_t get_bits(const uint8_t* padded, size_t pos, int width) {
  return static_cast<uint32_t>((load_le64(padded + pos / 8) >> (pos % 8)) & ((1u << width) - 1));
}

/// The groups of a record of kSize bytes (16 or more), read without a
/// padded copy of the whole record: a group whose eight bytes from its
/// first one lie inside the record is read there, a later one from a
/// padded copy of the last sixteen bytes. With constant places, as in an
/// unrolled loop, the choice costs nothing.
template <int kSize>
class RecordBits {
 public:
  static_assert(kSize >= 16);
  explicit RecordBits(const uint8_t* record) : record_(record) { std::memcpy(tail_, record + kTailStart, 16); }
  uint32_t get(int pos, int width) const {
    return pos / 8 + 8 <= kSize ? get_bits(record_, static_cast<size_t>(pos), width)
                                : get_bits(tail_, static_cast<size_t>(pos - 8 * kTailStart), width);
  }

 private:
  static constexpr int kTailStart = kSize - 16;
  const uint8_t* record_;
  uint8_t tail_[16 + kBitPadding] = {};
};

}  // namespace ish

namespace ish {

/// Appends groups of bits one after the other, lowest bit first, into a
/// zeroed padded buffer (the last byte may spill into the padding).
class BitWriter {
 public:
  explicit BitWriter(uint8_t* out) : out_(out) {}
  void put(uint32_t value, int width) {
    acc_ |= static_cast<uint64_t>(value) << bits_;
    bits_ += width;
    while (bits_ >= 8) {
      *out_++ = static_cast<uint8_t>(acc_);
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  void flush() {
    if (bits_ > 0) *out_ = static_cast<uint8_t>(acc_);
  }

 private:
  uint8_t* out_;
  uint64_t acc_ = 0;
  int bits_ = 0;
};

}  // namespace ish

namespace ish {

inline void store_le64(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, sizeof v);
}

/// As BitWriter, for groups of up to 24 bits, without a branch: every put
/// stores eight bytes and moves on by the whole bytes it filled, so the
/// buffer needs kBitPadding bytes after the record.
class WideBitWriter {
 public:
  explicit WideBitWriter(uint8_t* out) : out_(out) {}
  void put(uint32_t value, int width) {
    acc_ |= static_cast<uint64_t>(value) << bits_;
    bits_ += width;
    store_le64(out_, acc_);
    const int whole = bits_ >> 3;
    out_ += whole;
    acc_ >>= 8 * whole;
    bits_ -= 8 * whole;
  }
  void flush() { store_le64(out_, acc_); }

 private:
  uint8_t* out_;
  uint64_t acc_ = 0;
  int bits_ = 0;
};

}  // namespace ish
