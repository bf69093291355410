// The non-kana packing against a plain reading of its rules, written with
// divisions and a branch per character: every line it makes, and which
// spoilt lines it refuses, must agree with the table-driven code.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "ish/alphabets.h"
#include "ish/packing.h"

namespace ish {
namespace {

// Byte 0 of a record becomes one character by itself. The other 68 bytes are 544 bits, and the 78
// characters left are 76 that the groups may fill plus up to two more for an overshoot or an
// ending.
constexpr int kRecord = 69;
constexpr int kChars = 79;
constexpr int kBudget = 76;
// 11193. Values below it split as v / 123 and v % 123 with a J7 character first; the rest, up to
// 16383, open with an SJN character.
constexpr uint32_t kSplit = 91 * 123;

// Bit j of the record body (bytes 1 to 68), zero past its end.
uint32_t body_bits(const std::vector<uint8_t>& record, size_t pos, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) {
    const size_t bit = pos + static_cast<size_t>(i);
    const size_t byte = 1 + bit / 8;
    // Bits count from the lowest of each byte, so pos 14 is bit 6 of record[2]. The zeros past the
    // end matter: 13 bits read at 532 reach one bit beyond the 544.
    if (byte < record.size() && (record[byte] >> (bit % 8) & 1)) v |= 1u << i;
  }
  return v;
}

struct Reference {
  std::string line;
  int ending = 0;  // characters the groups left over: 0, -1 or -2 (budget left)
};

Reference reference_encode(const std::vector<uint8_t>& record) {
  const Alphabet& j7 = j7_alphabet();
  const Alphabet& sjn = sjn_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  Reference r;
  // The remainder means a first byte of 91 or more would not come back from decoding.
  r.line.push_back(static_cast<char>(j7.to_char[record[0] % 91]));
  size_t pos = 0;
  int budget = kBudget;
  // A group still starts with one character left, so the loop ends at 0, -1 or -2: from 1, a pair
  // leads to -1 and a pair with a trail to -2.
  while (budget >= 1) {
    const uint32_t v = body_bits(record, pos, 14);
    pos += 14;
    budget -= 2;
    if (v < kSplit) {
      const uint32_t a = v / 123, b = v % 123;
      r.line.push_back(static_cast<char>(j7.to_char[a]));
      // A remainder of 91 or more picks an SJN character and calls for a trail: v = 100 gives J7
      // 0, SJN 9 and 7 more bits.
      if (b < 91) {
        r.line.push_back(static_cast<char>(j7.to_char[b]));
      } else {
        r.line.push_back(static_cast<char>(sjn.to_char[b - 91]));
        r.line.push_back(static_cast<char>(sj2.to_char[body_bits(record, pos, 7)]));
        pos += 7;
        budget -= 1;
      }
    } else {
      r.line.push_back(static_cast<char>(sjn.to_char[(v - kSplit) / 182]));
      r.line.push_back(static_cast<char>(sj2.to_char[(v - kSplit) % 182]));
    }
  }
  // Each character has carried 7 bits, so pos is 532 here and 539 at -1, where 5 bits end exactly
  // at 544. At -2 the groups have already passed the end.
  if (budget == 0) {
    const uint32_t v = body_bits(record, pos, 13);
    r.line.push_back(static_cast<char>(j7.to_char[v / 91]));
    r.line.push_back(static_cast<char>(j7.to_char[v % 91]));
  } else if (budget == -1) {
    r.line.push_back(static_cast<char>(j7.to_char[body_bits(record, pos, 5)]));
  }
  r.ending = budget;
  return r;
}

// Appends `width` bits of `v` at bit `pos` of the body.
void put_bits(std::vector<uint8_t>& record, size_t pos, uint32_t v, int width) {
  for (int i = 0; i < width; ++i) {
    const size_t bit = pos + static_cast<size_t>(i);
    const size_t byte = 1 + bit / 8;
    // Bits are only ORed in, so the record must start zeroed. A set bit past the end is dropped
    // without refusing the line.
    if (byte < record.size() && (v >> i & 1)) record[byte] |= static_cast<uint8_t>(1u << (bit % 8));
  }
}

std::optional<std::vector<uint8_t>> reference_decode(const std::string& line) {
  const Alphabet& j7 = j7_alphabet();
  const Alphabet& sjn = sjn_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  // The cast keeps bytes of 0x80 and above from becoming negative indexes where char is signed.
  auto index = [&](const Alphabet& a, size_t at) { return a.to_index[static_cast<uint8_t>(line[at])]; };
  std::vector<uint8_t> record(kRecord, 0);
  if (index(j7, 0) < 0) return std::nullopt;
  record[0] = static_cast<uint8_t>(index(j7, 0));
  size_t at = 1, pos = 0;
  int budget = kBudget;
  while (budget >= 1) {
    uint32_t v;
    if (index(j7, at) >= 0 && index(j7, at + 1) >= 0) {
      v = static_cast<uint32_t>(index(j7, at) * 123 + index(j7, at + 1));
    } else if (index(j7, at) >= 0 && index(sjn, at + 1) >= 0) {
      const int trail = index(sj2, at + 2);
      // SJ2 has 182 characters, but a trail holds 7 bits, so only the first 128 are valid.
      if (trail < 0 || trail > 127) return std::nullopt;
      v = static_cast<uint32_t>(index(j7, at) * 123 + 91 + index(sjn, at + 1));
      put_bits(record, pos + 14, static_cast<uint32_t>(trail), 7);
      ++at;
      --budget;
    } else if (index(sjn, at) >= 0 && index(sj2, at + 1) >= 0) {
      v = kSplit + static_cast<uint32_t>(index(sjn, at) * 182 + index(sj2, at + 1));
      // SJN 28 with SJ2 95 makes 16384, the first value too large for 14 bits.
      if (v >= (1u << 14)) return std::nullopt;
    } else {
      return std::nullopt;
    }
    put_bits(record, pos, v, 14);
    // The budget already reflects a trail but not yet the pair, hence the + 2: a first group with
    // a trail gives (76 - 75 + 2) * 7 = 21.
    pos = static_cast<size_t>(kBudget - budget + 2) * 7;
    at += 2;
    budget -= 2;
  }
  if (budget == 0) {
    const int a = index(j7, at), b = index(j7, at + 1);
    // Two J7 characters reach 8280, but 13 bits stop at 8191: the pair 90, 1 is the last one
    // taken.
    if (a < 0 || b < 0 || a * 91 + b > 8191) return std::nullopt;
    put_bits(record, pos, static_cast<uint32_t>(a * 91 + b), 13);
  } else if (budget == -1) {
    const int a = index(j7, at);
    if (a < 0 || a > 31) return std::nullopt;
    put_bits(record, pos, static_cast<uint32_t>(a), 5);
  }
  return record;
}

std::vector<uint8_t> random_record(std::mt19937& rng) {
  std::vector<uint8_t> record(kRecord);
  for (uint8_t& b : record) b = static_cast<uint8_t>(rng());
  record[0] = static_cast<uint8_t>(rng() % 91);
  return record;
}

TEST(NonKana, LinesAgreeWithTheRules) {
  // The fixed seed makes a failing record number repeatable.
  std::mt19937 rng(20261220);
  int endings[3] = {};
  std::vector<uint8_t> back(kRecord + 8);
  for (int n = 0; n < 20000; ++n) {
    std::vector<uint8_t> record = random_record(rng);
    // Runs of equal bits reach the extreme groups that random bytes seldom do.
    if (n % 7 == 1) std::fill(record.begin() + 1, record.end(), static_cast<uint8_t>(n % 3 == 0 ? 0xFF : 0x00));
    const Reference want = reference_encode(record);
    ASSERT_EQ(want.line.size(), static_cast<size_t>(kChars));
    ++endings[-want.ending];
    std::string got;
    non_kana_packing().encode(record.data(), got);
    ASSERT_EQ(got, want.line) << "record " << n;
    ASSERT_TRUE(non_kana_packing().decode(got, back.data())) << "record " << n;
    ASSERT_TRUE(std::equal(record.begin(), record.end(), back.begin())) << "record " << n;
  }
  // Without this, an ending the random records never reached would pass untested.
  for (int e = 0; e < 3; ++e) EXPECT_GT(endings[e], 100) << "each ending is tried: " << -e;
}

// Spoilt lines, refused or read exactly as the rules read them. The spoiling
// bytes come mostly from the packing's own alphabets, so that a line keeps
// its shape far enough to reach the checks of value ranges.
TEST(NonKana, SpoiltLinesAgreeWithTheRules) {
  std::mt19937 rng(1996);
  const Alphabet& j7 = j7_alphabet();
  const Alphabet& sjn = sjn_alphabet();
  const Alphabet& sj2 = sj2_alphabet();
  int taken = 0, refused = 0;
  std::vector<uint8_t> got(kRecord + 8);
  for (int n = 0; n < 40000; ++n) {
    std::string line;
    non_kana_packing().encode(random_record(rng).data(), line);
    // Spoils may hit the same place or put back the same byte, so some lines stay valid.
    const int spoils = 1 + static_cast<int>(rng() % 3);
    for (int s = 0; s < spoils; ++s) {
      // Near the end at times, where the endings are checked.
      const size_t at = n % 4 == 0 ? kChars - 1 - rng() % 6 : rng() % kChars;
      uint8_t with;
      switch (rng() % 4) {
        case 0: with = j7.to_char[rng() % 91]; break;
        case 1: with = sjn.to_char[rng() % 32]; break;
        case 2: with = sj2.to_char[rng() % 182]; break;
        default: with = static_cast<uint8_t>(rng()); break;
      }
      line[at] = static_cast<char>(with);
    }
    const std::optional<std::vector<uint8_t>> want = reference_decode(line);
    const bool ok = non_kana_packing().decode(line, got.data());
    // Agreement on refusal comes first, since want holds a record only when the line was accepted;
    // got is compared only then, as a refused line may leave it partly written.
    ASSERT_EQ(ok, want.has_value()) << "line " << n << ": " << line;
    if (ok) {
      ASSERT_TRUE(std::equal(want->begin(), want->end(), got.begin())) << "line " << n;
      ++taken;
    } else {
      ++refused;
    }
  }
  // Both outcomes must be common, or the agreement above would say little about one of them.
  EXPECT_GT(taken, 1000);
  EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace ish
