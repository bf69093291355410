// The cost-based parse: every code reproduces the data (history included),
// and the result is smaller than the lazy parse's on text.
#include "tools/lha/lh5_optimal.h"

#include <gtest/gtest.h>

#include "tools/lha/crc16.h"
#include "tools/lha/lh5_encoder.h"
#include "tools/lha/lh5_test_support.h"
#include "tools/lha/lzh_fixture.h"
#include "tools/lha/test_support/lh5_parse.h"
#include "tools/lha/test_support/lh5_plan.h"

namespace lzh {
namespace {

using test_data::decode_with_liblhasa;
using test_data::generated_text;
using test_data::random_bytes;

// Replays the codes over the history; false at the first code that reaches
// before the data, past the window or past its end, or gives other bytes.
::testing::AssertionResult reproduces(const std::vector<Lh5Code>& codes, std::string_view data, size_t start) {
  size_t at = start;
  for (const Lh5Code& code : codes) {
    if (code.symbol < 256) {
      if (at >= data.size() || static_cast<unsigned char>(data[at]) != code.symbol) {
        return ::testing::AssertionFailure() << "literal at " << at;
      }
      ++at;
      continue;
    }
    const size_t length = code.symbol - 253u;
    const size_t distance = code.position + 1u;
    if (distance > at || distance > kWindowSize || at + length > data.size() || length > kLongestMatch) {
      return ::testing::AssertionFailure() << "match at " << at << " of " << length << " from " << distance;
    }
    for (size_t i = 0; i < length; ++i) {
      if (data[at + i] != data[at + i - distance]) return ::testing::AssertionFailure() << "match bytes at " << at;
    }
    at += length;
  }
  if (at != data.size()) return ::testing::AssertionFailure() << "ends at " << at << " of " << data.size();
  return ::testing::AssertionSuccess();
}

TEST(Lh5Optimal, CodesReproduceTheData) {
  const std::string text = generated_text(120000, 41);
  struct Case {
    const char* guards;
    std::string data;
    size_t start;
  };
  const Case cases[] = {
      {"text", text, 0},
      {"text after 8 KiB of history", text, 8192},
      {"text after history longer than the window", text, 50000},
      {"a run of one byte: matches of 256", std::string(70000, 'z'), 0},
      {"a run continuing its history", std::string(30000, 'z'), 29000},
      {"noise, then a repeat of its last bytes", random_bytes(20000, 42) + random_bytes(20000, 42).substr(12000), 0},
      {"the last bytes", "abcabcabcab", 0},
      {"one byte after history", "xyzxyzx", 6},
      {"nothing after the history", "history", 7},
      // The parse weighs the open arrivals in steps of 1,024 positions.
      {"text ending on a step", text.substr(0, 2048), 0},
      {"a run ending on a step, its matches across steps", std::string(3072, 'z'), 0},
      {"text ending one past a step", text.substr(0, 1025), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_TRUE(reproduces(parse_lh5_optimal(c.data, c.start), c.data, c.start));
  }
}

TEST(Lh5Optimal, SmallerThanTheLazyParse) {
  const std::string long_text = decode_with_liblhasa(
      testing::lzh_fixture("lha213/lh5_long.lzh").substr(35, 84000), 1241658);
  ASSERT_EQ(crc16(long_text), 0x6A7C);
  struct Case {
    const char* guards;
    std::string data;
    size_t percent;  // at most this share of the lazy parse's size
  };
  const Case cases[] = {
      {"words drawn at random: little to choose", generated_text(200000, 43), 100},
      {"a real text", long_text.substr(0, 250000), 98},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    const size_t lazy = lh5_packed_size(parse_lh5(c.data), 16384);
    const size_t optimal = lh5_packed_size(parse_lh5_optimal(c.data), 16384);
    EXPECT_LT(optimal * 100, lazy * c.percent) << optimal << " vs " << lazy;
  }
  // The whole text as LHA a writes it.
  const std::string packed = compress_lh5(long_text);
  EXPECT_LE(packed.size(), 82500u);
  EXPECT_TRUE(decode_with_liblhasa(packed, long_text.size()) == long_text);
}

}  // namespace
}  // namespace lzh
