/*
 * Checks find_bytes in two ways: a table of chosen edge cases with known offsets, and thousands of
 * generated texts where std::string_view::find gives the expected answer.
 */
#include "common/find_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace common {
namespace {

// The haystack is a std::string, so a row can hold NUL bytes when its length is given.
struct FindCase {
  const char* guards;
  std::string haystack;
  std::string needle;
  size_t offset;
};

TEST(FindBytes, Cases) {
  const size_t npos = std::string_view::npos;
  // The match at 100 lies in the seventh block of sixteen, which covers 96 to 111, so a search by
  // blocks must add its block start to the place within it.
  const std::string far = std::string(100, 'x') + "<<< " + std::string(50, 'x');
  const FindCase cases[] = {
      {"at the start", "<<< name", "<<< ", 0},
      {"at the very end", "abc<<< ", "<<< ", 3},
      {"past a block of sixteen", far, "<<< ", 100},
      {"first and last bytes agree but not the middle", std::string(20, 'y') + "<<x <<<x <<< ", "<<< ", 29},
      {"absent", std::string(70, '<'), "<<< ", npos},
      {"longer than the haystack", "<<", "<<< ", npos},
      {"an empty needle finds nothing", "abc", "", npos},
      {"one byte", "abc!", "!", 3},
      {"two bytes across the block edge", std::string(15, 'a') + "!!", "!!", 15},
      {"a NUL byte is an ordinary byte", std::string("a\0<<\0<<< ", 9), "<<< ", 5},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.guards);
    EXPECT_EQ(find_bytes(c.haystack, c.needle), c.offset);
  }
}

// Against the standard search on texts made of few letters, so that
// near-misses are common at every place of a block.
TEST(FindBytes, AgreesWithTheStandardSearch) {
  // A fixed seed repeats the same rounds, so a failure can be reproduced.
  std::mt19937 random(7);
  const std::string letters = "<< !x";
  const std::string needles[] = {"<<< ", "!!!", "<<", "< <", "&lt;&lt;&lt;"};
  for (int round = 0; round < 3000; ++round) {
    // Some haystacks long and mostly plain, where whole blocks hold no pair.
    const bool sparse = round % 2 == 1;
    std::string haystack(random() % (sparse ? 600 : 120), ' ');
    // In sparse rounds about one byte in thirty is drawn from the letters and the rest are 'x'.
    for (char& c : haystack) c = sparse && random() % 30 != 0 ? 'x' : letters[random() % letters.size()];
    for (const std::string& needle : needles) {
      // Starting at a random offset varies the alignment of the data; an empty haystack must skip
      // the remainder by zero.
      size_t from = haystack.empty() ? 0 : random() % haystack.size();
      std::string_view view = std::string_view(haystack).substr(from);
      ASSERT_EQ(find_bytes(view, needle), view.find(needle)) << haystack << " from " << from << " for " << needle;
    }
  }
}

}  // namespace
}  // namespace common
