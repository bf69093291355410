#include "frontend/restore/scan_needles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "frontend/restore/ish_header.h"

namespace frontend {
namespace {

bool holds_a_header_needle(std::string_view line) {
  for (std::string_view needle : kHeaderNeedles) {
    if (line.find(needle) != std::string_view::npos) return true;
  }
  return false;
}

// The scan shows is_ish_header only pieces that hold a header needle: a
// header form accepted without one would never be found. Lines are made of
// every word a header needs and of openings in other dresses (quoted,
// escaped for HTML, full-width, spaced out).
TEST(ScanNeedles, EveryAcceptedHeaderHoldsANeedle) {
  const std::string words[] = {
      "<<< ", "<<<", "< < < ", "&lt;&lt;&lt; ", "&lt;&lt;&lt;", "\x81\x83\x81\x83\x81\x83 ", "> ", "| ",
      "FOO.LZH ", "for MS-DOS ", "Mac ", "( use ", "jis7 ish ) ", "[ 12", " lines ] >>>", " lines ] &gt;&gt;&gt;",
      "\t", "\r\n", "\x82\xa0",
  };
  std::mt19937 random(17);
  int accepted = 0;
  for (int round = 0; round < 200000; ++round) {
    std::string line;
    int parts = 3 + static_cast<int>(random() % 8);
    for (int i = 0; i < parts; ++i) line += words[random() % std::size(words)];
    if (!is_ish_header(line)) continue;
    ++accepted;
    ASSERT_TRUE(holds_a_header_needle(line)) << "accepted without a needle: " << line;
  }
  EXPECT_GT(accepted, 100) << "the lines made hardly ever form a header: the test sees nothing";
}

}  // namespace
}  // namespace frontend
