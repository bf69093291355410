// jis7: four 6-bit groups, then 13-bit groups as two base-91 characters.
// Both directions go by tables of whole groups: a 13-bit value to its two
// characters, and a pair of characters to its value.
#include "ish/alphabets.h"
#include "ish/bit_string.h"
#include "ish/packing.h"

#include <array>
#include <cstring>

namespace ish {
namespace {

constexpr int kRecord = 63;
constexpr int kChars = 78;
constexpr int kPairs = 37;
constexpr uint16_t kBad = 0x8000;  // in a decoding table: no such group

struct Jis7Tables {
  std::array<std::array<char, 2>, 8192> pair_chars{};  // 13-bit value -> characters
  std::array<uint16_t, 65536> pair_value{};            // first << 8 | second -> value or kBad
  std::array<uint16_t, 256> six_value{};               // a 6-bit group's character -> value or kBad
};

const Jis7Tables& tables() {
  static const Jis7Tables t = [] {
    const Alphabet& j7 = j7_alphabet();
    Jis7Tables made;
    made.pair_value.fill(kBad);
    made.six_value.fill(kBad);
    for (int v = 0; v < 8192; ++v) {
      const uint8_t a = j7.to_char[v / 91], b = j7.to_char[v % 91];
      made.pair_chars[v] = {static_cast<char>(a), static_cast<char>(b)};
      made.pair_value[a << 8 | b] = static_cast<uint16_t>(v);
    }
    for (int v = 0; v < 64; ++v) made.six_value[j7.to_char[v]] = static_cast<uint16_t>(v);
    return made;
  }();
  return t;
}

void encode_jis7(const uint8_t* record, std::string& out) {
  const RecordBits<kRecord> bits(record);
  const Jis7Tables& t = tables();
  const Alphabet& j7 = j7_alphabet();
  char line[kChars];
  for (int i = 0; i < 4; ++i) line[i] = static_cast<char>(j7.to_char[bits.get(6 * i, 6)]);
  // Unrolled, every group's place and shift is a constant; g++ at -O2
  // unrolls this loop only when asked.
#pragma GCC unroll 37
  for (int g = 0; g < kPairs; ++g) std::memcpy(line + 4 + 2 * g, t.pair_chars[bits.get(24 + 13 * g, 13)].data(), 2);
  out.append(line, kChars);
}

bool decode_jis7(std::string_view line, uint8_t* record) {
  if (line.size() < static_cast<size_t>(kChars)) return false;
  const Jis7Tables& t = tables();
  const auto* c = reinterpret_cast<const uint8_t*>(line.data());
  uint8_t buf[kRecord + kBitPadding];
  WideBitWriter bits(buf);
  // Every group is looked up and written; a bad one only marks the line.
  uint16_t seen = 0;
  for (int i = 0; i < 4; ++i) {
    const uint16_t v = t.six_value[c[i]];
    seen |= v;
    bits.put(v & 0x3F, 6);
  }
  for (int g = 0; g < kPairs; ++g) {
    const uint16_t v = t.pair_value[c[4 + 2 * g] << 8 | c[5 + 2 * g]];
    seen |= v;
    bits.put(v & 0x1FFF, 13);
  }
  if (seen & kBad) return false;
  bits.flush();
  std::memcpy(record, buf, kRecord);
  return true;
}

}  // namespace

const Packing& jis7_packing() {
  static constexpr Packing kJis7{"jis7", 13, 16, kRecord, kChars, false, encode_jis7, decode_jis7};
  return kJis7;
}

}  // namespace ish
