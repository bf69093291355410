// Damaged texts: what the check lines rebuild, what they cannot, and the
// junk a saved log puts between the lines.
#include <gtest/gtest.h>

#include <set>

#include "testing/test_data.h"
#include "ish/decoder.h"
#include "ish/encoder.h"

namespace ish {
namespace {

using test_support::lines_of;
using test_support::pseudo_random;

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// A three-block text without titles, so that line positions are known.
struct ThreeBlocks {
  const Packing& p;
  std::string data;
  std::vector<std::string> lines;
  explicit ThreeBlocks(const Packing& packing) : p(packing) {
    const size_t d = static_cast<size_t>(data_bytes(p));
    // Two full blocks of D*D bytes and 100 bytes in a third: 9900 for shift_jis, where D is 70.
    data = pseudo_random(2 * d * d + 100, 5);
    EncodeOptions o;
    o.packing = &p;
    o.name = "THREE.BIN";
    o.title_every = 0;
    lines = lines_of(encode(data, o).text);
  }
  // Index of a line of block 2: data line i (1..D), or D+1 / D+2 for the
  // vertical and horizontal lines.
  size_t at(int i) const { return 4 + static_cast<size_t>(data_bytes(p) + 2) + static_cast<size_t>(i - 1); }
};

struct DamageCase {
  std::vector<int> lost;  // block 2 lines to delete (D+1 vertical, D+2 horizontal)
  bool restores;
  const char* marks;
  const char* guards;
};

TEST(Repair, LostLinesInOneBlock) {
  // Both lie above the data line numbers, so one table serves packings of different D.
  const int v = 1000, h = 1001;  // placeholders for the check lines
  // Two check lines can stand in for at most two lost data lines, and each lost check line lowers
  // that by one: {7, v} still restores, {5, 9, h} does not.
  const DamageCase cases[] = {
      {{5}, true, "o1o", "one data line, from the vertical line"},
      {{5, 40}, true, "o2o", "two data lines, from both check lines"},
      {{1, 60}, true, "o2o", "first and last data lines"},
      {{7, v}, true, "o1o", "a data line and the vertical line (marks count data lines)"},
      {{h}, true, "ooo", "only the horizontal line"},
      {{v, h}, true, "ooo", "both check lines, no data lost"},
      {{5, 9, 20}, false, "o", "three data lines"},
      {{5, 9, h}, false, "o", "two data lines without the horizontal line"},
      {{5, v, h}, false, "o", "one data line without either check line"},
  };
  for (auto packing : {jis7_packing, shift_jis_packing}) {
    ThreeBlocks t(packing());
    const int d = data_bytes(t.p);
    for (const DamageCase& c : cases) {
      SCOPED_TRACE(std::string(t.p.name) + ": " + c.guards);
      // Collecting the indexes first and filtering once keeps them valid; erasing line by line
      // would shift the later ones.
      std::set<size_t> drop;
      for (int i : c.lost) drop.insert(t.at(i == v ? d + 1 : i == h ? d + 2 : i));
      std::vector<std::string> kept;
      for (size_t i = 0; i < t.lines.size(); ++i)
        if (drop.count(i) == 0) kept.push_back(t.lines[i]);
      std::vector<RestoredText> back = decode_texts(join(kept));
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(back[0].marks, c.marks);
      if (c.restores) {
        EXPECT_EQ(back[0].status, TextStatus::kRestored);
        EXPECT_TRUE(back[0].data == t.data);
      } else {
        EXPECT_EQ(back[0].status, TextStatus::kBlockFailed);
        EXPECT_EQ(back[0].failed_block, 2);
        EXPECT_TRUE(back[0].data.empty());
      }
    }
  }
}

TEST(Repair, LostLineNumbersAreReported) {
  ThreeBlocks t(jis7_packing());
  std::vector<std::string> kept = t.lines;
  // Erases from the highest line down, so the indexes still to come stay right; the report below
  // is expected in ascending order.
  for (int i : {20, 9, 5}) kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(t.at(i)));
  std::vector<RestoredText> back = decode_texts(join(kept));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].lost_lines, (std::vector<int>{5, 9, 20}));
}

TEST(Repair, ChangedCharactersAndJunk) {
  ThreeBlocks t(non_kana_packing());
  // change takes the lines by value, so each case starts from the undamaged text.
  struct Change { const char* guards; std::vector<std::string> (*change)(std::vector<std::string>, size_t); const char* marks; };
  // The first case is sure to alter the character: 'A' becomes 'B' and anything else 'A'. That
  // line then counts as lost and is rebuilt, hence "o1o"; the other cases leave the line's own
  // characters whole and need no rebuilding.
  const Change changes[] = {
      {"one changed character", [](std::vector<std::string> l, size_t at) { l[at][30] = l[at][30] == 'A' ? 'B' : 'A'; return l; }, "o1o"},
      {"CR LF, TABs and other control bytes", [](std::vector<std::string> l, size_t) {
         // substr(10) throws on a line shorter than ten characters, so this relies on every line
         // having that many.
         for (std::string& s : l) s = "\t\x1b\x7f" + s.substr(0, 10) + "\t" + s.substr(10) + "\r";
         return l; }, "ooo"},
      {"duplicate line and blank lines", [](std::vector<std::string> l, size_t at) {
         // The list copies l[at] before insert moves the vector's elements, and the copy lands
         // directly before its original.
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(at), {l[at], "", "\r"}); return l; }, "ooo"},
      {"binary junk and a very long line between lines", [](std::vector<std::string> l, size_t at) {
         std::string junk(100000, '!');
         // i * 37 cut to a byte rises by 3 at each step (7 * 37 = 259), so it runs through all 256
         // values. LF first comes at i = 1218 and then every 1792 bytes, which splits the junk
         // into several lines.
         for (size_t i = 0; i < junk.size(); i += 7) junk[i] = static_cast<char>(i * 37);
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(at), junk); return l; }, "ooo"},
      {"trailing spaces and text after the line", [](std::vector<std::string> l, size_t) {
         for (std::string& s : l) s += "   ";
         return l; }, "ooo"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.guards);
    std::vector<RestoredText> back = decode_texts(join(c.change(t.lines, t.at(12))));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].status, TextStatus::kRestored);
    EXPECT_EQ(back[0].marks, c.marks);
    EXPECT_TRUE(back[0].data == t.data);
  }
}

TEST(Repair, LostLastHorizontalLineBeforeAnotherText) {
  // Other decoders lose the first text here; its vertical line suffices.
  ThreeBlocks first(jis7_packing());
  ThreeBlocks second(jis8_packing());
  std::vector<std::string> lines = first.lines;
  lines.pop_back();  // the last horizontal line
  lines.insert(lines.end(), second.lines.begin(), second.lines.end());
  std::vector<RestoredText> back = decode_texts(join(lines));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].status, TextStatus::kRestored);
  EXPECT_TRUE(back[0].data == first.data);
  EXPECT_EQ(back[1].status, TextStatus::kRestored);
  EXPECT_TRUE(back[1].data == second.data);
}

TEST(Repair, TruncatedTextAndHeaderCopies) {
  ThreeBlocks t(shift_jis_packing());
  std::vector<std::string> lines(t.lines.begin(), t.lines.begin() + static_cast<std::ptrdiff_t>(t.at(30)));
  std::vector<RestoredText> back = decode_texts(join(lines));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].status, TextStatus::kTruncated);
  EXPECT_TRUE(back[0].data.empty());
  // Two of three header copies lost: the third finds the text.
  lines = t.lines;
  lines.erase(lines.begin() + 1, lines.begin() + 3);
  back = decode_texts(join(lines));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0].data == t.data);
  // All three lost: no text.
  lines.erase(lines.begin() + 1);
  // The data and check lines are all still there, but without a header record nothing gives their
  // packing or the file's size.
  EXPECT_TRUE(decode_texts(join(lines)).empty());
}

}  // namespace
}  // namespace ish
