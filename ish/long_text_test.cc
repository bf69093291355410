// Texts of more lines than a signed 16-bit count holds: the line counts and
// the title numbers are carried exactly, and such texts restore.
#include <gtest/gtest.h>

#include <regex>

#include "testing/test_data.h"
#include "ish/decoder.h"
#include "ish/encoder.h"

namespace ish {
namespace {

using test_support::lines_of;

struct Counted {
  std::vector<uint64_t> header_counts;  // "[ N lines ]" of each header text line
  std::vector<uint64_t> part_counts;    // "<<< Part k/m [ N lines ] >>>"
  std::vector<std::pair<uint64_t, uint64_t>> titles;  // (k, total)
  std::vector<uint64_t> lines_per_text;  // lines from one header text line to the next
};

Counted count(const std::string& text) {
  static const std::regex header(R"(^<<< .* \[ (\d+) lines \] >>>)");
  static const std::regex part(R"(^<<< Part \d+/\d+ \[ (\d+) lines \] >>>)");
  static const std::regex title(R"(^--- .* \((\d+)/(\d+)\) ---)");
  Counted c;
  for (const std::string& l : lines_of(text)) {
    std::smatch m;
    if (std::regex_search(l, m, part)) {
      c.part_counts.push_back(std::stoull(m[1]));
    } else if (std::regex_search(l, m, header)) {
      c.header_counts.push_back(std::stoull(m[1]));
      c.lines_per_text.push_back(0);
    } else if (std::regex_search(l, m, title)) {
      c.titles.emplace_back(std::stoull(m[1]), std::stoull(m[2]));
    }
    if (!c.lines_per_text.empty()) ++c.lines_per_text.back();
  }
  return c;
}

TEST(LongText, CountsBeyondSixteenBitsAreExact) {
  const std::string data = test_support::pseudo_random(2600000, 51);  // about 43,000 lines
  EncodeOptions o;
  o.packing = &jis7_packing();
  o.name = "LONG.LZH";
  EncodeResult r = encode(data, o);
  ASSERT_TRUE(r.ok);
  Counted c = count(r.text);
  ASSERT_EQ(c.header_counts.size(), 1u);
  const uint64_t total = c.header_counts[0];
  EXPECT_GT(total, 40000u);
  // The count is a prediction that may run one or two past the real lines.
  EXPECT_GE(total, c.lines_per_text[0]);
  EXPECT_LE(total, c.lines_per_text[0] + 2);
  ASSERT_GT(c.titles.size(), 800u);
  for (size_t i = 0; i < c.titles.size(); ++i) {
    EXPECT_EQ(c.titles[i].second, total);
    EXPECT_LE(c.titles[i].first, total);
    // Every 50th line a title, and the closing one after the last line.
    if (i > 0 && i + 1 < c.titles.size()) {
      EXPECT_EQ(c.titles[i].first, c.titles[i - 1].first + 50) << i;
    }
    if (i > 0) {
      EXPECT_GT(c.titles[i].first, c.titles[i - 1].first) << i;
    }
  }
  std::vector<RestoredText> back = decode_texts(r.text);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0].data == data);
}

TEST(LongText, VolumesOfMoreThanSixteenBitsOfLines) {
  const std::string data = test_support::pseudo_random(5200000, 52);  // about 87,000 lines
  EncodeOptions o;
  o.packing = &jis7_packing();
  o.name = "LONG.LZH";
  o.line_limit = 40000;
  EncodeResult r = encode(data, o);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.volumes, 3);
  Counted c = count(r.text);
  ASSERT_EQ(c.part_counts.size(), 3u);
  uint64_t sum = 0;
  for (size_t v = 0; v < 3; ++v) {
    EXPECT_LE(c.part_counts[v], 40000u);
    EXPECT_GE(c.part_counts[v] + 2, c.lines_per_text[v]);
    sum += c.part_counts[v];
  }
  EXPECT_GT(c.part_counts[0], 32767u);
  for (uint64_t h : c.header_counts) EXPECT_EQ(h, sum) << "the whole set's count in every volume";
  std::vector<RestoredText> back = decode_texts(r.text);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0].data == data);
}

}  // namespace
}  // namespace ish
