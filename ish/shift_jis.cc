// shift_jis: 15-bit groups as two base-182 characters, written through a
// two-state machine so that every lead byte is followed by a trail byte.
#include "ish/alphabets.h"
#include "ish/bit_string.h"
#include "ish/packing.h"

#include <array>
#include <cstring>

namespace ish {
namespace {

constexpr int kRecord = 73;
constexpr int kChars = 78;
constexpr int kPairs = 38;
constexpr int kLastBit = 7 + 15 * kPairs;  // the final 7 bits
constexpr uint8_t kLastShift = 0x40;       // moves a final lead byte out of the lead range

// A 15-bit group written from either state: the two characters from the
// single state (bits 0-15, first lowest), the two from the trail state
// (bits 16-31), and the state each leaves behind (bit 32, bit 33). Both
// are looked up at once, so that the walk waits on a choice, not a load.
using GroupTable = std::array<uint64_t, 1 << 15>;

const GroupTable& group_table() {
  static const GroupTable table = [] {
    const Alphabet& sj = sj_alphabet();
    const Alphabet& sj2 = sj2_alphabet();
    auto step = [&](unsigned state, uint32_t index, unsigned& next) {
      const uint8_t c = state == 0 ? sj.to_char[index] : sj2.to_char[index];
      next = state == 0 && is_sjis_lead(c) ? 1 : 0;
      return c;
    };
    GroupTable t{};
    for (uint32_t v = 0; v < (1u << 15); ++v) {
      uint64_t e = 0;
      for (unsigned state = 0; state < 2; ++state) {
        unsigned middle = 0, after = 0;
        const uint8_t a = step(state, v / 182, middle);
        const uint8_t b = step(middle, v % 182, after);
        e |= (uint64_t{a} | uint64_t{b} << 8) << (16 * state);
        e |= uint64_t{after} << (32 + state);
      }
      t[v] = e;
    }
    return t;
  }();
  return table;
}

void encode_shift_jis(const uint8_t* record, std::string& out) {
  const RecordBits<kRecord> bits(record);
  const Alphabet& sj = sj_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  const GroupTable& groups = group_table();
  char line[kChars];
  line[0] = static_cast<char>(j8_alphabet().to_char[record[0] & 0x7F]);
  unsigned state = 0;  // 0 single, 1 after a lead byte
  char* at = line + 1;
  // Unrolled, every group's place and shift is a constant and the table
  // loads go ahead of the state; g++ at -O2 unrolls this loop only when
  // asked.
#pragma GCC unroll 38
  for (int g = 0; g < kPairs; ++g) {
    const uint64_t e = groups[bits.get(7 + 15 * g, 15)];
    const uint32_t pair = static_cast<uint32_t>(e >> (16 * state));
    at[0] = static_cast<char>(pair & 0xFF);
    at[1] = static_cast<char>((pair >> 8) & 0xFF);
    state = static_cast<unsigned>(e >> (32 + state)) & 1;
    at += 2;
  }
  const bool trail = state != 0;
  uint32_t last = bits.get(kLastBit, 7);
  uint8_t c = trail ? sj2.to_char[last] : sj.to_char[last];
  // A line must not end on a lead byte.
  if (!trail && is_sjis_lead(c)) c = static_cast<uint8_t>(c + kLastShift);
  *at = static_cast<char>(c);
  out.append(line, kChars);
}

// For each state and character: its index (low 8 bits; 0xFF none) and
// whether a trail byte follows (bit 8).
using CharTable = std::array<std::array<uint16_t, 256>, 2>;

const CharTable& char_table() {
  static const CharTable table = [] {
    CharTable t{};
    for (int c = 0; c < 256; ++c) {
      const int16_t single = sj_alphabet().to_index[c];
      const int16_t trail = sj2_alphabet().to_index[c];
      t[0][c] = static_cast<uint16_t>((single < 0 ? 0xFF : single) |
                                      (is_sjis_lead(static_cast<uint8_t>(c)) ? 0x100 : 0));
      t[1][c] = static_cast<uint16_t>(trail < 0 ? 0xFF : trail);
    }
    return t;
  }();
  return table;
}

bool decode_shift_jis(std::string_view line, uint8_t* record) {
  if (line.size() < static_cast<size_t>(kChars)) return false;
  const Alphabet& sj = sj_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  const CharTable& chars = char_table();
  const auto* c = reinterpret_cast<const uint8_t*>(line.data());
  uint8_t buf[kRecord + kBitPadding];
  WideBitWriter bits(buf);
  int first = j8_alphabet().to_index[c[0]];
  if (first < 0) return false;
  bits.put(static_cast<uint32_t>(first), 7);
  // Each character is looked up in both states before the state is known,
  // so that only a choice waits for the character before.
  unsigned state = 0;
  bool bad = false;
  for (int g = 0; g < kPairs; ++g) {
    const uint8_t ca = c[1 + 2 * g], cb = c[2 + 2 * g];
    const uint16_t a0 = chars[0][ca], a1 = chars[1][ca];
    const uint16_t b0 = chars[0][cb], b1 = chars[1][cb];
    const uint16_t a = state ? a1 : a0;
    state = a >> 8;
    const uint16_t b = state ? b1 : b0;
    state = b >> 8;
    const uint32_t ia = a & 0xFF, ib = b & 0xFF;
    const uint32_t v = ia * 182 + ib;
    bad |= ia == 0xFF || ib == 0xFF || v > 0x7FFF;
    bits.put(v & 0x7FFF, 15);
  }
  if (bad) return false;
  uint8_t last_char = c[kChars - 1];
  int last;
  if (state != 0) {
    last = sj2.to_index[last_char];
  } else {
    if (last_char >= 0xC9 && last_char <= 0xDF) last_char = static_cast<uint8_t>(last_char - kLastShift);
    last = sj.to_index[last_char];
  }
  if (last < 0 || last > 127) return false;
  bits.put(static_cast<uint32_t>(last), 7);
  bits.flush();
  std::memcpy(record, buf, kRecord);
  return true;
}

}  // namespace

const Packing& shift_jis_packing() {
  static constexpr Packing kShiftJis{"shift_jis", 15, 16, kRecord, kChars, false,
                                     encode_shift_jis, decode_shift_jis};
  return kShiftJis;
}

}  // namespace ish
