// non-kana: Shift_JIS without half-width kana. 14-bit groups become either
// two ASCII characters, ASCII plus a two-byte character carrying 7 more bits,
// or one two-byte character; a budget of characters decides how it ends.
#include "tools/ish/alphabets.h"
#include "tools/ish/bit_string.h"
#include "tools/ish/packing.h"

#include <array>
#include <cstring>

namespace ish {
namespace {

constexpr int kRecord = 69;
constexpr int kChars = 79;
constexpr int kBudget = 76;
constexpr uint32_t kSplit = 91 * 123;  // below: an ASCII first character
// The bit string of the loop starts at byte 1.
constexpr size_t kBodySize = kRecord - 1;

// A 14-bit group as its two characters, kept in 2 bytes so that the table
// stays small. Whether 7 more bits follow in a trail byte needs no mark: it
// is when an ASCII first character comes before a lead byte.
struct GroupChars {
  char first;
  char second;
  bool takes_trail() const {
    return static_cast<unsigned char>(first) < 0x80 && static_cast<unsigned char>(second) >= 0x80;
  }
};
static_assert(sizeof(GroupChars) == 2);

struct NonKanaTables {
  std::array<GroupChars, 1 << 14> group{};
  std::array<int16_t, 256> code{};   // J7 index 0-90, 91 + SJN index, or -1
  // For the decoder's arithmetic, a character's value in each role, 16
  // bits each: J7 index * 123 as a first character (bits 0-15), kSplit +
  // SJN index * 182 as a lead byte (16-31), J7 index or 91 + SJN index as a
  // second character (32-47), SJ2 index as a trail byte (48-63); kNoValue
  // where it has none, which no sum of two valid values reaches.
  std::array<uint64_t, 256> roles{};
};

constexpr uint64_t kNoValue = 0x8000;


const NonKanaTables& tables() {
  static const NonKanaTables t = [] {
    const Alphabet& j7 = j7_alphabet();
    const Alphabet& sjn = sjn_alphabet();
    const Alphabet& sj2 = sj2_alphabet();
    NonKanaTables made;
    for (uint32_t v = 0; v < (1u << 14); ++v) {
      GroupChars& g = made.group[v];
      if (v < kSplit) {
        const uint32_t a = v / 123, b = v % 123;
        g.first = static_cast<char>(j7.to_char[a]);
        g.second = static_cast<char>(b < 91 ? j7.to_char[b] : sjn.to_char[b - 91]);
      } else {
        const uint32_t w = v - kSplit;
        g.first = static_cast<char>(sjn.to_char[w / 182]);
        g.second = static_cast<char>(sj2.to_char[w % 182]);
      }
    }
    made.code.fill(-1);
    for (int b = 0; b < 256; ++b) {
      if (j7.to_index[b] >= 0) made.code[b] = j7.to_index[b];
      if (sjn.to_index[b] >= 0) made.code[b] = static_cast<int16_t>(91 + sjn.to_index[b]);
      const uint64_t first = j7.to_index[b] >= 0 ? static_cast<uint64_t>(j7.to_index[b]) * 123 : kNoValue;
      const uint64_t lead = sjn.to_index[b] >= 0 ? kSplit + static_cast<uint64_t>(sjn.to_index[b]) * 182 : kNoValue;
      const uint64_t second = made.code[b] >= 0 ? static_cast<uint64_t>(made.code[b]) : kNoValue;
      const uint64_t trail = sj2.to_index[b] >= 0 ? static_cast<uint64_t>(sj2.to_index[b]) : kNoValue;
      made.roles[b] = first | lead << 16 | second << 32 | trail << 48;
    }
    return made;
  }();
  return t;
}

void encode_non_kana(const uint8_t* record, std::string& out) {
  const Alphabet& j7 = j7_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  const NonKanaTables& t = tables();
  uint8_t body[kBodySize + kBitPadding] = {};
  std::memcpy(body, record + 1, kBodySize);
  // Room for the longest run: every group may overshoot the budget by one.
  char line[kChars + 4];
  char* at = line;
  *at++ = static_cast<char>(j7.to_char[record[0] % 91]);
  size_t pos = 0;
  int budget = kBudget;
  while (budget >= 1) {
    const GroupChars& g = t.group[get_bits(body, pos, 14)];
    pos += 14;
    at[0] = g.first;
    at[1] = g.second;
    at += 2;
    budget -= 2;
    if (g.takes_trail()) {
      *at++ = static_cast<char>(sj2.to_char[get_bits(body, pos, 7)]);
      pos += 7;
      budget -= 1;
    }
  }
  if (budget == 0) {
    uint32_t v = get_bits(body, pos, 13);
    at[0] = static_cast<char>(j7.to_char[v / 91]);
    at[1] = static_cast<char>(j7.to_char[v % 91]);
  } else if (budget == -1) {
    at[0] = static_cast<char>(j7.to_char[get_bits(body, pos, 5)]);
  }
  out.append(line, kChars);
}

bool decode_non_kana(std::string_view line, uint8_t* record) {
  if (line.size() < static_cast<size_t>(kChars)) return false;
  const NonKanaTables& t = tables();
  // A copy with room after it: each step looks two characters ahead.
  uint8_t c[kChars + 4] = {};
  std::memcpy(c, line.data(), kChars);
  uint8_t body[kBodySize + kBitPadding] = {};
  WideBitWriter bits(body);
  const int first = t.code[c[0]];
  if (first < 0 || first > 90) return false;
  record[0] = static_cast<uint8_t>(first);
  // Each step is one of three forms, two or three characters long, which
  // its first two characters tell. Whether a step from each position would
  // take three is found first, so that the walk from step to step waits on
  // nothing but this small array.
  uint64_t roles[kChars + 4];
  for (int i = 0; i < kChars + 4; ++i) roles[i] = t.roles[c[i]];
  uint8_t takes[kChars + 2];
  // A first character with a first value, then one with a lead value.
  for (int i = 0; i < kChars + 2; ++i)
    takes[i] = static_cast<uint8_t>((~roles[i] >> 15) & (~roles[i + 1] >> 31) & 1);
  // Every character read costs one unit of the budget, so `at` stays
  // below kChars.
  size_t at = 1;
  int budget = kBudget;
  uint64_t bad = 0;
  while (budget >= 1) {
    const uint32_t takes_trail = takes[at];
    const uint64_t r1 = roles[at], r2 = roles[at + 1], r3 = roles[at + 2];
    // Both forms are summed and one chosen by a mask (the compiler would
    // branch on a choice, and random data defeats the branch). A missing
    // character makes its sum kNoValue or more, so one test of the chosen
    // sum catches it as well as a group beyond 14 bits.
    const uint64_t narrow = (r1 & 0xFFFF) + ((r2 >> 32) & 0xFFFF);
    const uint64_t wide = ((r1 >> 16) & 0xFFFF) + (r2 >> 48);
    const uint64_t lead_mask = 0 - (((r1 >> 31) & 1) ^ 1);
    const uint64_t v = (wide & lead_mask) | (narrow & ~lead_mask);
    const uint64_t trail = r3 >> 48;
    const uint64_t trail_mask = 0 - static_cast<uint64_t>(takes_trail);
    bad |= (v >> 14) | ((trail >> 7) & trail_mask);
    bits.put(static_cast<uint32_t>(v | ((trail << 14) & trail_mask)), 14 + 7 * static_cast<int>(takes_trail));
    at += 2 + takes_trail;
    budget -= 2 + static_cast<int>(takes_trail);
  }
  if (bad) return false;
  if (budget == 0) {
    const int a = t.code[c[at]], b = t.code[c[at + 1]];
    if (a < 0 || a > 90 || b < 0 || b > 90 || a * 91 + b > 8191) return false;
    bits.put(static_cast<uint32_t>(a * 91 + b), 13);
  } else if (budget == -1) {
    const int a = t.code[c[at]];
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
