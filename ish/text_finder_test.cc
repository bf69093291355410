// TextFinder fed line by line: what it takes, and texts that come from
// several sources in a row.
#include <gtest/gtest.h>

#include "testing/test_data.h"
#include "ish/encoder.h"
#include "readings/line_reader.h"
#include "ish/text_finder.h"

namespace ish {
namespace {

using test_support::lines_of;
using test_support::pseudo_random;

std::vector<std::string> text_lines(const std::string& data, const Packing& p, int line_limit = 0) {
  EncodeOptions o;
  o.packing = &p;
  o.name = "SEAM.BIN";
  o.title_every = 0;
  o.line_limit = line_limit;
  EncodeResult r = encode(data, o);
  EXPECT_TRUE(r.ok) << r.reason;
  return lines_of(r.text);
}

TEST(TextFinder, TellsWhichLinesItTook) {
  const std::string data = pseudo_random(5000, 3);
  std::vector<std::string> lines = text_lines(data, jis7_packing());
  MemoryPieceStore store;
  TextFinder finder(store);
  // The header text line is not ours to take: only the record lines count.
  EXPECT_FALSE(finder.line(lines[0]));
  EXPECT_TRUE(finder.line(lines[1]));  // header record
  EXPECT_TRUE(finder.line(lines[2]));  // a copy of it
  EXPECT_FALSE(finder.line("some chatter between the lines of a posting, long enough to look"));
  std::string broken = lines[5];
  broken[20] = broken[20] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(finder.line(broken)) << "a data line whose CRC fails";
  for (size_t i = 3; i < lines.size(); ++i) EXPECT_TRUE(finder.line(lines[i])) << "line " << i;
  EXPECT_FALSE(finder.line(lines[6])) << "a data line after its text ended";
  finder.end();
  std::deque<RestoredText> texts = finder.take_ready();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].status, TextStatus::kRestored);
  EXPECT_EQ(store.take(texts[0].piece), data);
  EXPECT_EQ(store.count(), 0u);
}

// Lines not taken leave no trace: a text read with a broken copy before
// each of its lines and a line of another packing after each restores as
// it does alone, with the same marks.
TEST(TextFinder, LinesNotTakenChangeNothing) {
  const std::string data = pseudo_random(9000, 8);
  std::vector<std::string> lines = text_lines(data, shift_jis_packing());
  std::vector<std::string> other = text_lines(pseudo_random(2000, 9), jis8_packing());
  MemoryPieceStore store;
  TextFinder finder(store);
  size_t refused = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string broken = lines[i];
    if (broken.size() > 30) broken[30] = broken[30] == 'A' ? 'B' : 'A';
    if (!finder.line(broken)) ++refused;
    finder.line(lines[i]);
    const std::string& stray = other[5 + i % 20];  // data lines only, no header
    if (!finder.line(stray)) ++refused;
  }
  finder.end();
  EXPECT_GE(refused, 2 * lines.size() - 2);
  std::deque<RestoredText> texts = finder.take_ready();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].status, TextStatus::kRestored);
  EXPECT_EQ(store.take(texts[0].piece), data);
  MemoryPieceStore alone_store;
  TextFinder alone(alone_store);
  for (const std::string& l : lines) alone.line(l);
  alone.end();
  std::deque<RestoredText> clean = alone.take_ready();
  ASSERT_EQ(clean.size(), 1u);
  EXPECT_EQ(texts[0].marks, clean[0].marks);
  EXPECT_EQ(texts[0].marks.size(), 2u) << "two blocks";
}

TEST(TextFinder, SeveralSourcesInARowMakeOneText) {
  // The volumes of one set arrive from separate sources in reverse order,
  // with an unrelated single text in between.
  const std::string big = pseudo_random(40000, 4);
  const std::string small = pseudo_random(700, 5);
  std::vector<std::string> volumes = text_lines(big, shift_jis_packing(), 300);
  std::vector<std::string> other = text_lines(small, jis8_packing());
  std::vector<std::vector<std::string>> sources;
  for (size_t i = 0; i < volumes.size(); ++i) {
    if (volumes[i].rfind("<<< Part", 0) == 0) sources.emplace_back();
    if (!sources.empty()) sources.back().push_back(volumes[i]);
  }
  ASSERT_GE(sources.size(), 3u);
  MemoryPieceStore store;
  TextFinder finder(store);
  for (size_t s = sources.size(); s-- > 0;) {
    for (const std::string& l : sources[s]) finder.line(l);
    if (s == 1)
      for (const std::string& l : other) finder.line(l);
  }
  EXPECT_TRUE(finder.take_ready().empty()) << "a set is settled only at the end";
  finder.end();
  std::deque<RestoredText> texts = finder.take_ready();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].status, TextStatus::kRestored);
  EXPECT_EQ(store.take(texts[0].piece), big);
  EXPECT_EQ(texts[1].status, TextStatus::kRestored);
  EXPECT_EQ(store.take(texts[1].piece), small);
  EXPECT_EQ(store.count(), 0u) << "volume pieces are dropped once joined";
}

TEST(TextFinder, UnwantedTextsAreReadButNotKept) {
  const std::string data = pseudo_random(3000, 6);
  MemoryPieceStore store;
  TextFinder finder(store, [](const HeaderRecord&) { return false; });
  size_t taken = 0;
  for (const std::string& l : text_lines(data, non_kana_packing())) taken += finder.line(l) ? 1 : 0;
  finder.end();
  std::deque<RestoredText> texts = finder.take_ready();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].status, TextStatus::kRestored);
  EXPECT_EQ(texts[0].piece, -1);
  EXPECT_GT(taken, 40u);
  EXPECT_EQ(store.count(), 0u);
}

}  // namespace
}  // namespace ish
