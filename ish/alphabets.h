// The character tables of the ISH packings: index -> character byte, and the
// reverse maps (byte -> index, or kNotInTable).
#pragma once

#include <array>
#include <cstdint>

namespace ish {

inline constexpr int16_t kNotInTable = -1;

struct Alphabet {
  std::array<uint8_t, 256> to_char{};      // only the first `size` entries count
  std::array<int16_t, 256> to_index{};     // kNotInTable for other bytes
  int size = 0;
};

/// 91 ASCII characters: 21-7E without '#', '.', '`'.
const Alphabet& j7_alphabet();
/// 128 characters: ASCII and half-width kana.
const Alphabet& j8_alphabet();
/// 182 characters of the Shift_JIS "single" state.
const Alphabet& sj_alphabet();
/// 182 Shift_JIS trail bytes.
const Alphabet& sj2_alphabet();
/// 32 Shift_JIS lead bytes without half-width kana.
const Alphabet& sjn_alphabet();

/// A byte that makes the shift_jis packing expect a trail byte next.
inline bool is_sjis_lead(uint8_t byte) {
  return (byte >= 0x80 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xE9);
}

}  // namespace ish
