// The match search: long matches behind many shorter ones, matches too
// short for the long-key chains, and the last bytes of the data.
#include "tools/lha/test_support/lh5_match_finder.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/lha/lh5_test_support.h"

namespace lzh {
namespace {

using test_data::random_bytes;

// Enters every position before `pos` and searches there.
Lh5Match search_at(const std::string& data, size_t pos, uint32_t beat = 0) {
  Lh5MatchFinder finder(data);
  // Position pos itself stays out: the search would meet it first, at distance 0, which longest()
  // reads as nothing found.
  for (size_t p = 0; p < pos; ++p) finder.insert(p);
  // Asking for kLongestMatch keeps a shorter match from ending the search early, and 256
  // candidates reach past the 40 decoys.
  return finder.longest(pos, kLongestMatch, 256, beat);
}

TEST(Lh5MatchFinder, FindsTheLongestAndNearest) {
  const std::string block = random_bytes(200, 31);
  // The same six-byte start 40 times nearer than the long repeat.
  std::string decoys;
  // Six bytes are the whole long key, so all 40 decoys come before the real repeat on its chain.
  for (int i = 0; i < 40; ++i) decoys += block.substr(0, 6) + random_bytes(20, 32 + static_cast<unsigned>(i));
  struct Case {
    const char* guards;
    std::string data;
    size_t pos;
    uint32_t length;
    uint32_t distance;
  };
  // In the second case the search is at 403 with copies at 202 and 0, so distance 201 must win
  // over 403.
  const Case cases[] = {
      {"a long repeat behind many short ones", block + decoys + block, block.size() + decoys.size(), 200,
       static_cast<uint32_t>(block.size() + decoys.size())},
      {"of two equal repeats the nearer", block + "xy" + block + "z" + block, 2 * block.size() + 3, 200,
       static_cast<uint32_t>(block.size() + 1)},
      {"three bytes, too short for the long key", "abc" + random_bytes(50, 33) + "abc!", 53, 3, 53},
      {"five bytes near the end of the data", "vwxyz" + random_bytes(30, 34) + "vwxyz", 35, 5, 35},
      {"a run reaching to the end: distance 1", std::string(300, 'r'), 1, 256, 1},
      {"at most the bytes that are left", std::string(100, 'r'), 90, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    const Lh5Match m = search_at(c.data, c.pos);
    EXPECT_EQ(m.length, c.length);
    EXPECT_EQ(m.distance, c.distance);
  }
}

TEST(Lh5MatchFinder, BeatReportsOnlyLongerMatches) {
  const std::string data = "abcdefgh" + random_bytes(40, 35) + "abcdefgh";
  EXPECT_EQ(search_at(data, 48, 7).length, 8u);
  // Only 8 bytes are left at 48, so beats of 8 and 100 both return before a chain is walked.
  EXPECT_EQ(search_at(data, 48, 8).length, 0u) << "a match as long as `beat` is not reported";
  EXPECT_EQ(search_at(data, 48, 100).length, 0u) << "longer than what is left of the data";
}

TEST(Lh5MatchFinder, NothingBeforeTheWindow) {
  const std::string block = random_bytes(50, 36);
  // The filler must not repeat the block's first three bytes, or a short match would be found
  // inside the window.
  const std::string data = block + random_bytes(kWindowSize, 37) + block;
  EXPECT_EQ(search_at(data, data.size() - block.size()).length, 0u) << "8,242 bytes back is out of reach";
}

}  // namespace
}  // namespace lzh
