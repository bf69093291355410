// non-kana: Shift_JIS without half-width kana. 14-bit groups become either
// two ASCII characters, ASCII plus a two-byte character carrying 7 more bits,
// or one two-byte character; a budget of characters decides how it ends.
#include "ish/alphabets.h"
#include "ish/bit_string.h"
#include "ish/packing.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ish {
namespace {

constexpr int kRecord = 69;
constexpr int kChars = 79;
constexpr int kBudget = 76;
constexpr uint32_t kSplit = 91 * 123;  // below: an ASCII first character
// The bit string of the loop starts at byte 1.
constexpr size_t kBodySize = kRecord - 1;
// The body as 7-bit units, eight a vector: 78 units and two past the end.
constexpr int kUnitVectors = 10;
// Units a run of the storing may step past the groups (see there).
constexpr int kRunSlack = 16;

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
  // For the reading without vector instructions, the walk over eight units
  // at once: from where the first group of the eight starts (0-2) and which
  // of the eight would take a trail character (bit i for unit i), the units
  // where groups start (bits 0-7) and where the first group of the next
  // eight starts (bits 8-9).
  std::array<uint16_t, 3 * 256> walk{};
  // For storing, the same walk from each of the three places at once, so
  // that the step from one eight to the next only picks a field: for the
  // eight flags, the units where groups start from place p in bits 8p to
  // 8p + 7, and 8 times where the next eight's first group starts in bits
  // 32 + 8p to 39 + 8p.
  std::array<uint64_t, 256> walk_from_each{};
  // For the groups the walk found, one word a character: its value as the
  // group's first character (bits 0-15: J7 index * 123, or kSplit + SJN
  // index * 182 for a lead byte), and as the second character after an
  // ASCII one (J7 index or 91 + SJN index, bits 32-47) or after a lead byte
  // (SJ2 index, bits 48-63, also the value as a trail byte); bits 16-21
  // hold 48 for a lead byte and 32 otherwise, the shift that picks the
  // field its second character is read from. kNoValue where a value is
  // missing, which no sum of two valid values reaches.
  std::array<uint64_t, 256> as_group{};
  // The SJ2 characters of 0-127 as the first of them, plus the value, plus
  // one for each of the three values where a byte is skipped that it
  // reaches (held as one less, for a comparison by greater than), sixteen
  // times over for a vector.
  alignas(16) std::array<uint8_t, 16> trail_first{};
  alignas(16) std::array<std::array<int8_t, 16>, 3> trail_skips{};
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
      const uint64_t opening = j7.to_index[b] >= 0 ? first : lead;
      const uint64_t shift = sjn.to_index[b] >= 0 ? 48 : 32;
      made.as_group[b] = opening | shift << 16 | second << 32 | trail << 48;
    }
    made.trail_first.fill(sj2.to_char[0]);
    size_t skips = 0;
    for (int u = 1; u < 128 && skips < made.trail_skips.size(); ++u)
      if (sj2.to_char[u] != sj2.to_char[u - 1] + 1) made.trail_skips[skips++].fill(static_cast<int8_t>(u - 1));
    for (int from = 0; from < 3; ++from) {
      for (int takes = 0; takes < 256; ++takes) {
        int at = from, starts = 0;
        while (at < 8) {
          starts |= 1 << at;
          at += 2 + (takes >> at & 1);
        }
        made.walk[from * 256 + takes] = static_cast<uint16_t>(starts | (at - 8) << 8);
        made.walk_from_each[static_cast<size_t>(takes)] |= static_cast<uint64_t>(starts) << (8 * from) |
                                                           static_cast<uint64_t>(8 * (at - 8)) << (32 + 8 * from);
      }
    }
    return made;
  }();
  return t;
}

#if defined(__SSE2__)
// Bytes 60-67 of the body, the last two (the record's CRC) read one by one:
// their writer has just stored them a byte at a time, and a wider read over
// such stores waits until they are written through.
inline uint64_t last_eight_bytes(const uint8_t* body) {
  return load_le64(body + kBodySize - 10) >> 16 | static_cast<uint64_t>(body[kBodySize - 2]) << 48 |
         static_cast<uint64_t>(body[kBodySize - 1]) << 56;
}

// k += 2 + flag bit k % 64: the walk's whole path from group to group, a
// shift, a mask and an add, with no load and no guess on it.
inline void step_by_flag(size_t& k, uint64_t flags) { k += 2 + ((flags >> (k % 64)) & 1); }

// A group that starts at character 1 + k starts at bit 7k of the body, and
// whether it takes a trail character hangs on its own 14 bits alone. So the
// body is cut into 7-bit units eight at a time, and every unit's 14-bit
// value and flag found at once. Where the first group of every sixteen
// units starts then follows eight units a step, and from there each
// sixteen are walked group to group on their own, so that the walks
// overlap: one walk over the whole line has every step on one path, and a
// loop that tests each group's characters for the trail mispredicts on
// about one group in six.
void encode_non_kana(const uint8_t* record, std::string& out) {
  const Alphabet& j7 = j7_alphabet();
  const NonKanaTables& t = tables();
  const uint8_t* body = record + 1;
  // Units 8i to 8i + 7 from the 7 bytes at 7i: unit j stands in the byte
  // pair j - 1 (j = 0: pair 0), shifted down by (8 - j) % 8, done as a
  // multiply and a shift by 8. The last eight start at byte 63 of 68 and
  // are read from byte 60 on and moved down, not past the record.
  const __m128i first_lane = _mm_setr_epi16(-1, 0, 0, 0, 0, 0, 0, 0);
  const __m128i place = _mm_setr_epi16(256, 2, 4, 8, 16, 32, 64, 128);
  const __m128i seven_bits = _mm_set1_epi16(0x7F);
  auto units_at = [&](int i) {
    if (i == kUnitVectors) return _mm_setzero_si128();
    const __m128i bytes = i < kUnitVectors - 1
                              ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(body + 7 * i))
                              : _mm_cvtsi64_si128(static_cast<long long>(last_eight_bytes(body) >> 24));
    const __m128i pairs = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 1));
    const __m128i lined = _mm_or_si128(_mm_slli_si128(pairs, 2), _mm_and_si128(pairs, first_lane));
    return _mm_and_si128(_mm_srli_epi16(_mm_mullo_epi16(lined, place), 8), seven_bits);
  };
  // The group v = unit k + 128 unit k + 1 takes a trail when it is below
  // the split and v % 123 is an SJN character (91 or more), that is where
  // v + 32 reaches the next multiple of 123: where the quotients of v and
  // v + 32 by 123 differ. Each is a high multiply by 34101 and a shift by
  // 6, exact up to 2^14 + 32, so bits 6 and up of the products are
  // compared.
  // Past the units, values for the steps past the groups (see below).
  alignas(16) uint16_t value[8 * kUnitVectors + kRunSlack];
  std::memset(value + 8 * kUnitVectors, 0, sizeof value - 16 * kUnitVectors);
  const __m128i split = _mm_set1_epi16(static_cast<int16_t>(kSplit));
  auto flags_of = [&](int i, __m128i low, __m128i next) {
    const __m128i high = _mm_or_si128(_mm_srli_si128(low, 2), _mm_slli_si128(next, 14));
    const __m128i v = _mm_or_si128(low, _mm_slli_epi16(high, 7));
    _mm_store_si128(reinterpret_cast<__m128i*>(value + 8 * i), v);
    const __m128i by123 = _mm_set1_epi16(static_cast<int16_t>(34101));
    const __m128i q = _mm_mulhi_epu16(v, by123);
    const __m128i q32 = _mm_mulhi_epu16(_mm_add_epi16(v, _mm_set1_epi16(32)), by123);
    return _mm_and_si128(_mm_cmpgt_epi16(split, v), _mm_cmpgt_epi16(_mm_xor_si128(q, q32), _mm_set1_epi16(63)));
  };
  // Unit k as a trail character: the SJ2 characters of 0-127 are runs of
  // bytes in a row, so it is the first one plus k plus one a byte skipped.
  // Each is stored where it stands in the line, character 1 + k, should it
  // be a trail; the groups then write their two characters over the rest.
  // Room for the characters of the last vector, for the two the last store
  // of the left bits may put past the line, and for the steps past the
  // groups.
  char line[1 + 8 * kUnitVectors + kRunSlack + 2];
  static_assert(sizeof line >= kChars + 2);
  const __m128i trail_first = _mm_load_si128(reinterpret_cast<const __m128i*>(t.trail_first.data()));
  const __m128i skip0 = _mm_load_si128(reinterpret_cast<const __m128i*>(t.trail_skips[0].data()));
  const __m128i skip1 = _mm_load_si128(reinterpret_cast<const __m128i*>(t.trail_skips[1].data()));
  const __m128i skip2 = _mm_load_si128(reinterpret_cast<const __m128i*>(t.trail_skips[2].data()));
  // Bit k: a group at unit k takes a trail, sixteen units a step.
  uint64_t takes = 0;
  uint64_t takes_high = 0;
  __m128i next = units_at(0);
  // Unrolled, the steps keep their vectors in registers; g++ at -O2 unrolls
  // this loop only when asked.
#pragma GCC unroll 5
  for (int i = 0; i < kUnitVectors; i += 2) {
    const __m128i low = next, high = units_at(i + 1);
    next = units_at(i + 2);
    const int bits = _mm_movemask_epi8(_mm_packs_epi16(flags_of(i, low, high), flags_of(i + 1, high, next)));
    if (i < 8) takes |= static_cast<uint64_t>(static_cast<uint16_t>(bits)) << (8 * i);
    else takes_high = static_cast<uint16_t>(bits);
    const __m128i u = _mm_packus_epi16(low, high);
    __m128i c = _mm_add_epi8(u, trail_first);
    c = _mm_sub_epi8(c, _mm_cmpgt_epi8(u, skip0));
    c = _mm_sub_epi8(c, _mm_cmpgt_epi8(u, skip1));
    c = _mm_sub_epi8(c, _mm_cmpgt_epi8(u, skip2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + 1 + 8 * i), c);
  }
  // No group starts at unit 76 or after.
  takes_high &= (uint64_t{1} << (kBudget - 64)) - 1;
  // Where the first group of each sixteen units starts, eight units a
  // step: the table holds the step from each place the eight's first group
  // may start, so that the path from eight to eight is a shift and a mask.
  // The first start from unit 76 on ends the groups.
  unsigned from = 0;  // 8 times where the eight's first group starts
  unsigned run_from[kUnitVectors / 2];
  uint64_t tail_starts = 0;
  auto walk_eight = [&](uint64_t flags, int i) {
    const uint64_t w = t.walk_from_each[flags & 0xFF];
    if (i % 2 == 0) run_from[i / 2] = from / 8;
    if (i == kUnitVectors - 1) tail_starts = (w >> from & 0xFF) >> (kBudget - 72);
    from = static_cast<unsigned>(w >> 32 >> from & 0xFF);
  };
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) walk_eight(takes >> (8 * i), i);
  walk_eight(takes_high, 8);
  walk_eight(takes_high >> 8, 9);
  // 76, 77, else 78, found without a branch, as the ending below is picked.
  const size_t k = kBudget + static_cast<size_t>(std::countr_zero((tail_starts & 3) | 4));
  line[0] = static_cast<char>(j7.to_char[record[0] % 91]);
  // Each group writes its two characters, in runs of sixteen units (the
  // last of twelve) that wait on no other run: each steps from its first
  // group to the next by the flags, a shift, a mask and an add. A run takes
  // as many steps as its units may hold groups (8, and 6 for the last), so
  // that no guess of where it ends is wrong: the steps past its units are
  // groups of the next run, written twice alike, and past unit 75 what the
  // ending and the line's end write over or leave out.
  auto write_run = [&](unsigned base, uint64_t flags, int steps) {
    unsigned at = run_from[base / 16];
    for (int n = 0; n < steps; ++n) {
      std::memcpy(line + 1 + base + at, &t.group[value[base + at]], 2);
      at += 2 + static_cast<unsigned>(flags >> at & 1);
    }
  };
  write_run(0, takes, 8);
  write_run(16, takes >> 16 | takes_high << 48, 8);
  write_run(32, takes >> 32 | takes_high << 32, 8);
  write_run(48, takes >> 48 | takes_high << 16, 8);
  write_run(64, takes_high, 6);
  // What the budget leaves: two characters for 13 bits where the groups
  // end at unit 76, one for 5 bits at 77, none at 78. Both are made and
  // one stored (first character in the low byte, as x86 stores it), at a
  // place where the other endings lose nothing.
  const uint32_t last13 = value[kBudget] & 0x1FFF;
  const uint16_t two = static_cast<uint16_t>(j7.to_char[last13 / 91] | j7.to_char[last13 % 91] << 8);
  const uint16_t one = j7.to_char[value[kBudget + 1] & 0x1F];
  // Picked by a mask: which ending comes hangs on the data, so a branch on
  // it would often be mispredicted.
  const uint16_t pick = static_cast<uint16_t>(0u - static_cast<unsigned>(k == kBudget));
  const uint16_t left = static_cast<uint16_t>((two & pick) | (one & ~pick));
  std::memcpy(line + 1 + k, &left, 2);
  out.append(line, kChars);
}
#else
// Group by group: where a group starts depends on the one before it.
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
#endif

// A group takes 14 or 21 bits and 2 or 3 characters, so the group that
// starts at character 1 + k starts at bit 7k of the body. Which units k
// start a group follows from one flag a unit, all found before the walk;
// each group is then read on its own and its bits put in place.
//
// The flag is that of a well-formed line: a byte below 0x80 (which can only
// be ASCII there) before one of 0x80 or above (which can only be a lead
// byte). Where it says three characters but the pair is not ASCII then lead
// byte, the pair is no group of any form and the line is refused; so a
// spoilt line is refused exactly where a reading that checks every pair's
// form would refuse it.
constexpr int kUnits = kBudget;  // units where a group may start

inline void store_le32(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  std::memcpy(p, &v, sizeof v);
}

#if defined(__SSE2__)
// For reading, one entry for each pair of characters (first in the low
// byte): the group's value (bits 0-13), whether the pair is ASCII then a
// lead byte, so that a trail character follows (bit 14), and bit 15 where
// the pair is no group of any form. One load a group, as jis7 has.
struct PairTables {
  std::array<uint16_t, 1 << 16> pair{};
  // A character as a trail unit (SJ2 index 0-127), or 0x80 when it is none.
  std::array<uint8_t, 256> trail_unit{};
};

constexpr uint16_t kTakesTrail = 1 << 14;
constexpr uint16_t kNoGroup = 1 << 15;

const PairTables& pair_tables() {
  static const PairTables t = [] {
    const Alphabet& j7 = j7_alphabet();
    const Alphabet& sjn = sjn_alphabet();
    const Alphabet& sj2 = sj2_alphabet();
    PairTables made;
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        const bool takes = first < 0x80 && second >= 0x80;
        uint32_t v = kNoGroup;
        if (j7.to_index[first] >= 0 && j7.to_index[second] >= 0) {
          v = static_cast<uint32_t>(j7.to_index[first] * 123 + j7.to_index[second]);
        } else if (j7.to_index[first] >= 0 && sjn.to_index[second] >= 0) {
          v = static_cast<uint32_t>(j7.to_index[first] * 123 + 91 + sjn.to_index[second]);
        } else if (sjn.to_index[first] >= 0 && sj2.to_index[second] >= 0) {
          v = kSplit + static_cast<uint32_t>(sjn.to_index[first] * 182 + sj2.to_index[second]);
          if (v >= (1u << 14)) v = kNoGroup;
        }
        made.pair[static_cast<size_t>(second << 8 | first)] = static_cast<uint16_t>(v | (takes ? kTakesTrail : 0));
      }
    }
    for (int b = 0; b < 256; ++b) {
      const int16_t i = sj2.to_index[b];
      made.trail_unit[static_cast<size_t>(b)] = i >= 0 && i < 128 ? static_cast<uint8_t>(i) : 0x80;
    }
    return made;
  }();
  return t;
}

inline uint16_t load_le16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Each group writes its units and a spare, which the next group writes
// over. Whether a trail follows comes from the flags, not from the group's
// entry, so that no table load sits on the walk's path. good() is false
// where a pair or a due trail character belongs to no group.
struct GroupReader {
  const PairTables& t;
  const uint8_t* c;
  uint8_t* units;
  uint32_t bad_pair = 0;
  uint32_t bad_trail = 0;
  void read(size_t k) {
    const uint32_t e = t.pair[load_le16(c + 1 + k)];
    const uint32_t trail = t.trail_unit[c[3 + k]];
    bad_pair |= e;
    bad_trail |= trail & e >> 7;  // bit 7: a trail is due and is none
    store_le32(units + k, (e & 0x7F) | (e << 1 & 0x7F00) | trail << 16);
  }
  bool good() const { return (bad_pair & kNoGroup) == 0 && (bad_trail & 0x80) == 0; }
};

bool decode_non_kana(std::string_view line, uint8_t* record) {
  if (line.size() < static_cast<size_t>(kChars)) return false;
  const NonKanaTables& nk = tables();
  const PairTables& t = pair_tables();
  const auto* c = reinterpret_cast<const uint8_t*>(line.data());
  const int first = nk.code[c[0]];
  if (first < 0 || first > 90) return false;
  record[0] = static_cast<uint8_t>(first);
  // Bit k: characters 1 + k and 2 + k are a byte below 0x80 then one of
  // 0x80 or above, sixteen units a step. Units 64-75 come from the line's
  // last sixteen characters (units 62-77), so as not to read past it.
  auto flags_at = [c](size_t at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + at));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + at + 1));
    return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_andnot_si128(x, y))));
  };
  const uint64_t takes = flags_at(1) | flags_at(17) << 16 | flags_at(33) << 32 | flags_at(49) << 48;
  const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + kChars - 16));
  const uint64_t takes_high =
      (static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_andnot_si128(last, _mm_srli_si128(last, 1))))) >> 2) &
      ((uint64_t{1} << (kUnits - 64)) - 1);
  // The body as 7-bit units, one a byte; the two past the end stay zero.
  alignas(16) uint8_t units[8 * kUnitVectors];
  units[kUnits + 2] = units[kUnits + 3] = 0;
  GroupReader groups{t, c, units};
  size_t k = 0;
  while (k < 64) {
    groups.read(k);
    step_by_flag(k, takes);
  }
  while (k < kUnits) {
    groups.read(k);
    step_by_flag(k, takes_high);
  }
  if (!groups.good()) return false;
  const size_t end = k;
  if (end == kUnits) {
    const int a = nk.code[c[1 + end]], b = nk.code[c[2 + end]];
    if (a < 0 || a > 90 || b < 0 || b > 90 || a * 91 + b > 8191) return false;
    units[end] = static_cast<uint8_t>((a * 91 + b) & 0x7F);
    units[end + 1] = static_cast<uint8_t>((a * 91 + b) >> 7);
  } else if (end == kUnits + 1) {
    const int a = nk.code[c[1 + end]];
    if (a < 0 || a > 31) return false;
    units[end] = static_cast<uint8_t>(a);
  }
  // Eight units to 56 bits: pairs of units to 14 bits by a multiply-add,
  // pairs of those to 28 within each half, and the halves joined. Each
  // step writes one byte past its own 7, which the next step writes over;
  // the last step's bytes past the body stay out of the record.
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights = _mm_set1_epi32(1 << 23 | 1);  // 1 and 128 in each pair of lanes
  const __m128i low14 = _mm_set1_epi64x(0x3FFF);
  auto join = [&](__m128i eight) {
    const __m128i w = _mm_madd_epi16(eight, weights);
    const __m128i h = _mm_or_si128(_mm_and_si128(w, low14), _mm_srli_epi64(w, 32 - 14));
    return _mm_or_si128(h, _mm_slli_epi64(_mm_srli_si128(h, 8), 28));
  };
  uint8_t last_bytes[8];
  for (int i = 0; i < kUnitVectors / 2; ++i) {
    const __m128i sixteen = _mm_load_si128(reinterpret_cast<const __m128i*>(units + 16 * i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(record + 1 + 14 * i), join(_mm_unpacklo_epi8(sixteen, zero)));
    const __m128i high = join(_mm_unpackhi_epi8(sixteen, zero));
    if (i < kUnitVectors / 2 - 1) _mm_storel_epi64(reinterpret_cast<__m128i*>(record + 8 + 14 * i), high);
    else _mm_storel_epi64(reinterpret_cast<__m128i*>(last_bytes), high);
  }
  std::memcpy(record + 1 + 63, last_bytes, kBodySize - 63);
  return true;
}
#else
// Eight 7-bit units as 56 bits, lowest first. Each unit is read as a byte
// of its own: a word read over the narrower stores that made them would
// have to wait for them.
inline uint64_t join_units(const uint8_t* u) {
  // Written out: g++ keeps a loop here, with its counter on the critical path.
  return static_cast<uint64_t>(u[0]) | static_cast<uint64_t>(u[1]) << 7 | static_cast<uint64_t>(u[2]) << 14 |
         static_cast<uint64_t>(u[3]) << 21 | static_cast<uint64_t>(u[4]) << 28 | static_cast<uint64_t>(u[5]) << 35 |
         static_cast<uint64_t>(u[6]) << 42 | static_cast<uint64_t>(u[7]) << 49;
}

bool decode_non_kana(std::string_view line, uint8_t* record) {
  if (line.size() < static_cast<size_t>(kChars)) return false;
  const NonKanaTables& t = tables();
  // Read in place: a copy would be read back in words before its bytes
  // were settled, which stalls.
  const auto* c = reinterpret_cast<const uint8_t*>(line.data());
  const int first = t.code[c[0]];
  if (first < 0 || first > 90) return false;
  record[0] = static_cast<uint8_t>(first);
  // Bit k: unit k starts a group. Ten steps of eight cover the 76 units
  // and the two where the characters left over may start.
  uint64_t starts[2] = {0, 0};
  uint32_t from = 0;
  // One step: x holds characters 1 + 8i on, y those one further on.
  auto step = [&](int i, uint64_t x, uint64_t y) {
    const uint64_t flags = (~x & y & 0x8080808080808080ull) >> 7;
    const uint32_t takes = static_cast<uint32_t>((flags * 0x0102040810204080ull) >> 56);
    const uint32_t w = t.walk[from * 256 + takes];
    starts[i >> 3] |= static_cast<uint64_t>(w & 0xFF) << (8 * (i & 7));
    from = w >> 8;
  };
  for (int i = 0; i < 9; ++i) step(i, load_le64(c + 1 + 8 * i), load_le64(c + 2 + 8 * i));
  // The last step would read past the line: its characters come from the
  // line's last word, moved down, with zeros above (no flag).
  const uint64_t last_word = load_le64(c + kChars - 8);
  step(9, last_word >> 16, last_word >> 24);
  // Where the groups end: the first start at unit 76 or after, else 78.
  const uint32_t tail_starts = static_cast<uint32_t>(starts[1] >> (kUnits - 64)) & 3;
  const int end = tail_starts & 1 ? kUnits : tail_starts & 2 ? kUnits + 1 : kUnits + 2;
  starts[1] &= (uint64_t{1} << (kUnits - 64)) - 1;
  // The body as 7-bit units, one a byte. Each group writes its units and a
  // spare, which the next group writes over, so that every unit up to the
  // end is written; only the two past it are set here.
  uint8_t units[kUnits + 4];
  units[kUnits + 2] = units[kUnits + 3] = 0;
  uint64_t bad = 0;
  for (int half = 0; half < 2; ++half) {
    for (uint64_t s = starts[half]; s != 0; s &= s - 1) {
      const unsigned k = 64u * static_cast<unsigned>(half) + static_cast<unsigned>(std::countr_zero(s));
      const uint64_t r1 = t.as_group[c[1 + k]], r2 = t.as_group[c[2 + k]];
      const uint64_t v = (r1 & 0xFFFF) + ((r2 >> ((r1 >> 16) & 63)) & 0xFFFF);
      // The walk's flag; where it differs from an ASCII-lead pair, v is bad.
      const uint64_t trail_mask = 0 - (((~c[1 + k] & c[2 + k]) >> 7) & 1u);
      const uint64_t trail = t.as_group[c[3 + k]] >> 48;
      bad |= (v >> 14) | ((trail >> 7) & trail_mask);
      store_le32(units + k, static_cast<uint32_t>((v & 0x7F) | (v >> 7 & 0x7F) << 8 | (trail & 0x7F) << 16));
    }
  }
  if (bad) return false;
  if (end == kUnits) {
    const int a = t.code[c[1 + end]], b = t.code[c[2 + end]];
    if (a < 0 || a > 90 || b < 0 || b > 90 || a * 91 + b > 8191) return false;
    units[end] = static_cast<uint8_t>((a * 91 + b) & 0x7F);
    units[end + 1] = static_cast<uint8_t>((a * 91 + b) >> 7);
  } else if (end == kUnits + 1) {
    const int a = t.code[c[1 + end]];
    if (a < 0 || a > 31) return false;
    units[end] = static_cast<uint8_t>(a);
  }
  // The 68 bytes of the body, 7 a step of eight units; each step writes
  // one byte past its own, which the next step writes over, and the last
  // step's bytes past the body stay out of the record.
  for (int i = 0; i < 9; ++i) store_le64(record + 1 + 7 * i, join_units(units + 8 * i));
  uint8_t last[8];
  store_le64(last, join_units(units + 72));
  std::memcpy(record + 1 + 63, last, kBodySize - 63);
  return true;
}
#endif

}  // namespace

const Packing& non_kana_packing() {
  static constexpr Packing kNonKana{"non-kana", 14, 16, kRecord, kChars, false,
                                    encode_non_kana, decode_non_kana};
  return kNonKana;
}

}  // namespace ish
