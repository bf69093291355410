// shift_jis: 15-bit groups as two base-182 characters, written through a
// two-state machine so that every lead byte is followed by a trail byte.
#include "tools/ish/alphabets.h"
#include "tools/ish/bit_string.h"
#include "tools/ish/packing.h"

#include <array>
#include <cstring>

namespace ish {
namespace {

constexpr int kRecord = 73;
constexpr int kChars = 78;
constexpr int kPairs = 38;
constexpr int kLastBit = 7 + 15 * kPairs;  // the final 7 bits
constexpr uint8_t kLastShift = 0x40;       // moves a final lead byte out of the lead range

// For each state and index: the character (low byte) and the next state
// (high byte), so that the encoder's walk needs no branch.
using StepTable = std::array<std::array<uint16_t, 182>, 2>;

const StepTable& step_table() {
  static const StepTable table = [] {
    StepTable t{};
    for (int i = 0; i < 182; ++i) {
      uint8_t single = sj_alphabet().to_char[i];
      t[0][i] = static_cast<uint16_t>(single | (is_sjis_lead(single) ? 0x100 : 0));
      t[1][i] = sj2_alphabet().to_char[i];
    }
    return t;
  }();
  return table;
}

void encode_shift_jis(const uint8_t* record, std::string& out) {
  uint8_t buf[kRecord + kBitPadding] = {};
  std::memcpy(buf, record, kRecord);
  const Alphabet& sj = sj_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  char line[kChars];
  line[0] = static_cast<char>(j8_alphabet().to_char[buf[0] & 0x7F]);
  const StepTable& step = step_table();
  unsigned state = 0;  // 0 single, 1 after a lead byte
  char* at = line + 1;
  for (int g = 0; g < kPairs; ++g) {
    uint32_t v = get_bits(buf, 7 + 15 * g, 15);
    uint16_t first = step[state][v / 182];
    *at++ = static_cast<char>(first & 0xFF);
    state = first >> 8;
    uint16_t second = step[state][v % 182];
    *at++ = static_cast<char>(second & 0xFF);
    state = second >> 8;
  }
  const bool trail = state != 0;
  uint32_t last = get_bits(buf, kLastBit, 7);
  uint8_t c = trail ? sj2.to_char[last] : sj.to_char[last];
  // A line must not end on a lead byte.
  if (!trail && is_sjis_lead(c)) c = static_cast<uint8_t>(c + kLastShift);
  *at = static_cast<char>(c);
  out.append(line, kChars);
}

bool decode_shift_jis(std::string_view line, uint8_t* record) {
  if (line.size() < static_cast<size_t>(kChars)) return false;
  const Alphabet& sj = sj_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  uint8_t buf[kRecord + kBitPadding] = {};
  BitWriter bits(buf);
  int first = j8_alphabet().to_index[static_cast<uint8_t>(line[0])];
  if (first < 0) return false;
  bits.put(static_cast<uint32_t>(first), 7);
  bool trail = false;
  auto take = [&](char ch) -> int {
    uint8_t c = static_cast<uint8_t>(ch);
    int v = trail ? sj2.to_index[c] : sj.to_index[c];
    trail = !trail && is_sjis_lead(c);
    return v;
  };
  for (int g = 0; g < kPairs; ++g) {
    int a = take(line[1 + 2 * g]);
    int b = take(line[2 + 2 * g]);
    if (a < 0 || b < 0) return false;
    int v = a * 182 + b;
    if (v > 0x7FFF) return false;
    bits.put(static_cast<uint32_t>(v), 15);
  }
  uint8_t c = static_cast<uint8_t>(line[kChars - 1]);
  int last;
  if (trail) {
    last = sj2.to_index[c];
  } else {
    if (c >= 0xC9 && c <= 0xDF) c = static_cast<uint8_t>(c - kLastShift);
    last = sj.to_index[c];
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
