// non-kana: Shift_JIS without half-width kana. 14-bit groups become either
// two ASCII characters, ASCII plus a two-byte character carrying 7 more bits,
// or one two-byte character; a budget of characters decides how it ends.
#include "tools/ish/alphabets.h"
#include "tools/ish/bit_string.h"
#include "tools/ish/packing.h"

#include <cstring>

namespace ish {
namespace {

constexpr int kRecord = 69;
constexpr int kChars = 79;
constexpr int kBudget = 76;
constexpr uint32_t kSplit = 91 * 123;  // below: an ASCII first character
// The bit string of the loop starts at byte 1.
constexpr size_t kBodySize = kRecord - 1;

void encode_non_kana(const uint8_t* record, std::string& out) {
  const Alphabet& j7 = j7_alphabet();
  const Alphabet& sjn = sjn_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  uint8_t body[kBodySize + kBitPadding] = {};
  std::memcpy(body, record + 1, kBodySize);
  char line[kChars + 2];
  int at = 0;
  auto put = [&](uint8_t c) { line[at++] = static_cast<char>(c); };
  put(j7.to_char[record[0] % 91]);
  size_t pos = 0;
  int budget = kBudget;
  while (budget >= 1) {
    uint32_t v = get_bits(body, pos, 14);
    pos += 14;
    if (v < kSplit) {
      uint32_t a = v / 123, b = v % 123;
      put(j7.to_char[a]);
      budget -= 2;
      if (b < 91) {
        put(j7.to_char[b]);
      } else {
        put(sjn.to_char[b - 91]);
        put(sj2.to_char[get_bits(body, pos, 7)]);
        pos += 7;
        budget -= 1;
      }
    } else {
      uint32_t w = v - kSplit;
      put(sjn.to_char[w / 182]);
      put(sj2.to_char[w % 182]);
      budget -= 2;
    }
  }
  if (budget == 0) {
    uint32_t v = get_bits(body, pos, 13);
    put(j7.to_char[v / 91]);
    put(j7.to_char[v % 91]);
  } else if (budget == -1) {
    put(j7.to_char[get_bits(body, pos, 5)]);
  }
  out.append(line, kChars);
}

bool decode_non_kana(std::string_view line, uint8_t* record) {
  if (line.size() < static_cast<size_t>(kChars)) return false;
  const Alphabet& j7 = j7_alphabet();
  const Alphabet& sjn = sjn_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  uint8_t body[kBodySize + kBitPadding] = {};
  BitWriter bits(body);
  // Every character read costs one unit of the budget, so `at` stays
  // below kChars.
  size_t at = 0;
  // A J7 character stands for 0-90, an SJN lead byte for 91 + its index.
  auto next_code = [&]() -> int {
    uint8_t c = static_cast<uint8_t>(line[at++]);
    if (j7.to_index[c] >= 0) return j7.to_index[c];
    if (sjn.to_index[c] >= 0) return 91 + sjn.to_index[c];
    return -1;
  };
  auto next_trail = [&]() -> int { return sj2.to_index[static_cast<uint8_t>(line[at++])]; };
  int first = next_code();
  if (first < 0 || first > 90) return false;
  record[0] = static_cast<uint8_t>(first);
  int budget = kBudget;
  while (budget >= 1) {
    int c1 = next_code();
    if (c1 < 0) return false;
    if (c1 < 91) {
      int c2 = next_code();
      if (c2 < 0) return false;
      bits.put(static_cast<uint32_t>(c1 * 123 + c2), 14);
      budget -= 2;
      if (c2 >= 91) {
        int t = next_trail();
        if (t < 0 || t > 127) return false;
        bits.put(static_cast<uint32_t>(t), 7);
        budget -= 1;
      }
    } else {
      int t = next_trail();
      if (t < 0) return false;
      uint32_t v = kSplit + static_cast<uint32_t>((c1 - 91) * 182 + t);
      if (v > 0x3FFF) return false;
      bits.put(v, 14);
      budget -= 2;
    }
  }
  if (budget == 0) {
    int a = next_code(), b = next_code();
    if (a < 0 || a > 90 || b < 0 || b > 90 || a * 91 + b > 8191) return false;
    bits.put(static_cast<uint32_t>(a * 91 + b), 13);
  } else if (budget == -1) {
    int a = next_code();
    if (a < 0 || a > 31) return false;
    bits.put(static_cast<uint32_t>(a), 5);
  }
  bits.flush();
  std::memcpy(record + 1, body, kBodySize);
  return true;
}

}  // namespace

const Packing& non_kana_packing() {
  static constexpr Packing kNonKana{"non-kana", 14, 16, kRecord, kChars, false,
                                    encode_non_kana, decode_non_kana};
  return kNonKana;
}

}  // namespace ish
