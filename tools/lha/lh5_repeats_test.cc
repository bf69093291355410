// Repetitive data through the whole -lh5- writer: copies of a block, exact
// or with a byte changed, at distances up to the window, runs and short
// patterns. Each must come back from liblhasa byte for byte and pack to a
// few bytes a copy, as the 8 KiB window and matches of 256 allow; noise
// must not grow beyond storing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tools/lha/lh5_encoder.h"
#include "tools/lha/lh5_test_support.h"
#include "tools/lha/test_support/packing.h"

namespace lzh {
namespace {

using test_data::decode_with_liblhasa;
using test_data::generated_text;
using test_data::random_bytes;

// `copies` copies of one random block of `block` bytes, each with one byte
// (at a random place) changed when `change` is set.
std::string copies_of_block(size_t block, size_t copies, bool change, unsigned seed) {
  const std::string original = random_bytes(block, seed);
  std::mt19937 random(seed + 1);
  std::string s;
  s.reserve(block * copies);
  for (size_t i = 0; i < copies; ++i) {
    std::string copy = original;
    if (change) copy[random() % block] = static_cast<char>(random() & 0xFF);
    s += copy;
  }
  return s;
}

std::string pattern_over(size_t pattern, size_t size, unsigned seed) {
  const std::string unit = random_bytes(pattern, seed);
  std::string s;
  while (s.size() < size) s += unit;
  s.resize(size);
  return s;
}

struct RepeatCase {
  const char* guards;
  std::string data;
  // The -lh5- data must stay below this many bytes: the first copy as
  // literals and a small allowance for every copy after it.
  size_t most_bytes;
};

std::vector<RepeatCase> repeat_cases() {
  // A copy costs about a match per 256 bytes, each with up to 12 bits of
  // distance, and a changed byte breaks two matches (in its copy and the next).
  const std::string text = generated_text(6000, 8);
  return {
      {"ten near copies of 4,000 bytes", copies_of_block(4000, 10, true, 1), 4000 + 10 * 100},
      {"100 near copies of 4,000 bytes", copies_of_block(4000, 100, true, 2), 4000 + 100 * 100},
      {"30 near copies of 8,000 bytes, near the window's end", copies_of_block(8000, 30, true, 3), 8000 + 30 * 100},
      {"exact copies of 500 bytes", copies_of_block(500, 600, false, 4), 500 + 600 * 5},
      {"exact copies of 2,000 bytes", copies_of_block(2000, 150, false, 5), 2000 + 150 * 24},
      {"exact copies of 8,192 bytes: the longest distance", copies_of_block(8192, 40, false, 6), 8192 + 40 * 100},
      {"a 71-byte pattern", pattern_over(71, 300000, 7), 71 + 300000 / 256 * 3 / 2},
      {"a run of one byte, then of another", std::string(200000, '\0') + std::string(100000, 'A'), 1000},
      {"a text written twice, 6,000 bytes apart", text + text, compress_lh5(text).size() + 128},
  };
}

TEST(Lh5Repeats, PackToAFewBytesACopyAndDecode) {
  for (const RepeatCase& c : repeat_cases()) {
    SCOPED_TRACE(c.guards);
    const std::string packed = compress_lh5(c.data);
    EXPECT_LT(packed.size(), c.most_bytes) << c.data.size() << " bytes";
    EXPECT_TRUE(decode_with_liblhasa(packed, c.data.size()) == c.data) << "round trip";
  }
}

// Data that does not repeat is stored, never made larger; the same noise
// again within the window is compressed.
TEST(Lh5Repeats, NoiseIsStoredAndItsRepeatFound) {
  const std::string noise = random_bytes(300000, 9);
  const PackedData stored = pack_smallest(noise);
  EXPECT_STREQ(stored.packing->method, "-lh0-");
  EXPECT_EQ(stored.bytes, noise);

  const std::string twice = noise.substr(0, 6000) + noise.substr(0, 6000);
  const PackedData packed = pack_smallest(twice);
  EXPECT_STREQ(packed.packing->method, "-lh5-");
  EXPECT_LT(packed.bytes.size(), 6000 + 200u);
  EXPECT_TRUE(decode_with_liblhasa(packed.bytes, twice.size()) == twice);
}

// The search thins out in noise; a stretch of noise that comes again, at
// any distance the window allows, must still be found within a few bytes.
TEST(Lh5Repeats, NoiseRepeatedAtAnyDistanceIsFound) {
  const std::string noise = random_bytes(20000, 10);
  const size_t alone = compress_lh5(noise).size();
  for (size_t distance : {size_t{1}, size_t{2}, size_t{7}, size_t{64}, size_t{65}, size_t{449}, size_t{4001},
                          size_t{8191}, size_t{8192}}) {
    SCOPED_TRACE("distance " + std::to_string(distance));
    std::string data = noise;
    while (data.size() < noise.size() + 3000) data += data[data.size() - distance];
    const std::string packed = compress_lh5(data);
    EXPECT_LT(packed.size(), alone + 200) << "3,000 bytes of repeat";
    EXPECT_TRUE(decode_with_liblhasa(packed, data.size()) == data) << "round trip";
  }
}

}  // namespace
}  // namespace lzh
