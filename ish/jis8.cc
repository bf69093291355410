// jis8: 7 bits per character, ASCII and half-width kana.
#include "ish/alphabets.h"
#include "ish/bit_string.h"
#include "ish/packing.h"

#include <cstring>

namespace ish {
namespace {

constexpr int kRecord = 69;
constexpr int kChars = 79;

void encode_jis8(const uint8_t* record, std::string& out) {
  const RecordBits<kRecord> bits(record);
  const Alphabet& j8 = j8_alphabet();
  char line[kChars];
  // Unrolled, every group's place and shift is a constant; g++ at -O2
  // unrolls this loop only when asked.
#pragma GCC unroll 79
  for (int i = 0; i < kChars; ++i) line[i] = static_cast<char>(j8.to_char[bits.get(7 * i, 7)]);
  out.append(line, kChars);
}

bool decode_jis8(std::string_view line, uint8_t* record) {
  if (line.size() < static_cast<size_t>(kChars)) return false;
  const Alphabet& j8 = j8_alphabet();
  uint8_t buf[kRecord + kBitPadding] = {};
  BitWriter bits(buf);
  for (int i = 0; i < kChars; ++i) {
    int v = j8.to_index[static_cast<uint8_t>(line[i])];
    if (v < 0) return false;
    bits.put(static_cast<uint32_t>(v), 7);
  }
  bits.flush();
  std::memcpy(record, buf, kRecord);
  return true;
}

}  // namespace

const Packing& jis8_packing() {
  static constexpr Packing kJis8{"jis8", 8, 8, kRecord, kChars, true, encode_jis8, decode_jis8};
  return kJis8;
}

}  // namespace ish
