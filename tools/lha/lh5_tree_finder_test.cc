// The tree search of the cost-based parse: the whole 8 KiB window is in
// reach, and entering the inside of a repeat in one pass leaves the trees
// as entering each of its positions would.
#include "tools/lha/lh5_tree_finder.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "tools/lha/lh5_test_support.h"

namespace lzh {
namespace {

using test_data::generated_text;
using test_data::random_bytes;

using Candidates = std::vector<std::pair<uint16_t, uint16_t>>;

Candidates find_at(Lh5TreeFinder& finder, size_t pos) {
  std::array<Lh5Candidate, kLongestMatch + 1> found;
  const size_t count = finder.find_and_enter(pos, found.data());
  Candidates out;
  for (size_t i = 0; i < count; ++i) out.emplace_back(found[i].length, found[i].distance);
  return out;
}

// The longest candidate at the last position, every position before it
// entered.
Lh5Candidate longest_at_end(const std::string& data, size_t pos) {
  Lh5TreeFinder finder(data, 32, 8);
  for (size_t p = 0; p < pos; ++p) finder.skip(p);
  std::array<Lh5Candidate, kLongestMatch + 1> found;
  const size_t count = finder.find_and_enter(pos, found.data());
  return count == 0 ? Lh5Candidate{0, 0} : found[count - 1];
}

TEST(Lh5TreeFinder, ReachesTheWholeWindow) {
  const std::string block = random_bytes(kWindowSize, 51);
  const std::string data = block + block.substr(0, 300);
  const Lh5Candidate at_edge = longest_at_end(data, kWindowSize);
  EXPECT_EQ(at_edge.distance, kWindowSize);
  EXPECT_EQ(at_edge.length, 256u);

  const std::string farther = block + "x" + block.substr(0, 300);
  EXPECT_EQ(longest_at_end(farther, kWindowSize + 1).length, 0u) << "8,193 bytes back is out of reach";
}

// `count` copies of a block, each with one byte changed.
std::string near_copies(size_t block, size_t count, unsigned seed) {
  const std::string original = random_bytes(block, seed);
  std::string s;
  for (size_t i = 0; i < count; ++i) {
    std::string copy = original;
    copy[(i * 7919) % block] = static_cast<char>(i);
    s += copy;
  }
  return s;
}

// Lines of a test that differ from each other in a letter or a word: a
// line agrees with many before it, each up to some difference, and again
// past it.
std::string similar_lines(size_t size, unsigned seed) {
  static constexpr const char* kWords[] = {"first", "second", "third, replaced", "fourth"};
  std::mt19937 random(seed);
  std::string s;
  while (s.size() < size) {
    s += "  EXPECT_EQ(dos.file(\"C:\\\\OUT\\\\";
    s += static_cast<char>('A' + random() % 26);
    s += ".TXT\"), \"";
    s += kWords[random() % std::size(kWords)];
    s += "\");\n";
  }
  return s;
}

// Two finders walk the data the way the parse does, searching a position
// and going on after a long match: one enters the positions inside with
// enter_repeat, the other one by one. Every search must find the same.
TEST(Lh5TreeFinder, EnteringARepeatIsEnteringEachPosition) {
  // Three letters: many equal four-byte keys and deep trees, in copies.
  std::string letters;
  for (unsigned char c : random_bytes(3000, 52)) letters.push_back(static_cast<char>('a' + c % 3));
  std::string few_values;
  for (char c = 0; c < 10; ++c) few_values += letters + c;
  const std::string block = random_bytes(3000, 53);
  struct Case {
    const char* guards;
    std::string data;
  };
  const Case cases[] = {
      {"near copies at 4,000 bytes", near_copies(4000, 12, 54)},
      {"near copies at 8,192 bytes", near_copies(kWindowSize, 5, 55)},
      {"text, then a part of it again", generated_text(40000, 56) + generated_text(40000, 56).substr(33000)},
      {"three letters", few_values},
      {"a run, then a pattern, to the very end", std::string(5000, 'q') + block + block + block.substr(0, 1000)},
      {"lines that differ in a letter or a word", similar_lines(30000, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    for (uint32_t nice : {32u, 100u}) {
      SCOPED_TRACE("nice length " + std::to_string(nice));
      Lh5TreeFinder fast(c.data, nice, 8);
      Lh5TreeFinder each(c.data, nice, 8);
      size_t repeats = 0;
      for (size_t pos = 0; pos < c.data.size();) {
        const Candidates found = find_at(fast, pos);
        ASSERT_EQ(found, find_at(each, pos)) << "at " << pos;
        const size_t longest = found.empty() ? 0 : found.back().first;
        if (longest < nice) {
          ++pos;
          continue;
        }
        fast.enter_repeat(pos + 1, longest - 1, found.back().second);
        for (size_t p = pos + 1; p < pos + longest; ++p) each.skip(p);
        pos += longest;
        ++repeats;
      }
      EXPECT_GT(repeats, 10u);
    }
  }
}

}  // namespace
}  // namespace lzh
