// jis7: four 6-bit groups, then 13-bit groups as two base-91 characters.
#include "tools/ish/alphabets.h"
#include "tools/ish/bit_string.h"
#include "tools/ish/packing.h"

#include <cstring>

namespace ish {
namespace {

// Converts a 63-byte record to a 78-character line and back through a zeroed, padded bit buffer.
// The encoder reads groups at computed offsets and the decoder appends them in sequence, so both
// must keep the same widths and order.
constexpr int kRecord = 63;
constexpr int kChars = 78;
// 24 + 37 * 13 is 505 bits, one more than the record's 504, so the last group takes one bit from
// the padding.
constexpr int kPairs = 37;

void encode_jis7(const uint8_t* record, std::string& out) {
  uint8_t buf[kRecord + kBitPadding] = {};
  std::memcpy(buf, record, kRecord);
  const Alphabet& j7 = j7_alphabet();
  char line[kChars];
  for (int i = 0; i < 4; ++i) line[i] = static_cast<char>(j7.to_char[get_bits(buf, 6 * i, 6)]);
  for (int g = 0; g < kPairs; ++g) {
    uint32_t v = get_bits(buf, 24 + 13 * g, 13);
    line[4 + 2 * g] = static_cast<char>(j7.to_char[v / 91]);
    line[5 + 2 * g] = static_cast<char>(j7.to_char[v % 91]);
  }
  out.append(line, kChars);
}

bool decode_jis7(std::string_view line, uint8_t* record) {
  if (line.size() < static_cast<size_t>(kChars)) return false;
  const Alphabet& j7 = j7_alphabet();
  uint8_t buf[kRecord + kBitPadding] = {};
  BitWriter bits(buf);
  for (int i = 0; i < 4; ++i) {
    int v = j7.to_index[static_cast<uint8_t>(line[i])];
    if (v < 0 || v > 63) return false;
    bits.put(static_cast<uint32_t>(v), 6);
  }
  for (int g = 0; g < kPairs; ++g) {
    int a = j7.to_index[static_cast<uint8_t>(line[4 + 2 * g])];
    int b = j7.to_index[static_cast<uint8_t>(line[5 + 2 * g])];
    if (a < 0 || b < 0) return false;
    int v = a * 91 + b;
    // Two valid characters can reach 8280; 90 and 2 already give 8192, beyond 13 bits.
    if (v > 8191) return false;
    bits.put(static_cast<uint32_t>(v), 13);
  }
  bits.flush();
  // Copied only after every check, so a rejected line leaves record untouched.
  std::memcpy(record, buf, kRecord);
  return true;
}

}  // namespace

const Packing& jis7_packing() {
  static constexpr Packing kJis7{"jis7", 13, 16, kRecord, kChars, false, encode_jis7, decode_jis7};
  return kJis7;
}

}  // namespace ish
