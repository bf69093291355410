// LineReader: the same lines from memory and from a source read through a
// small buffer, whatever the buffer size.
#include <gtest/gtest.h>

#include <algorithm>

#include "readings/line_reader.h"

namespace ish {
namespace {

// Drains the reader through the string overload until next returns false, so a reader serves one
// pass only.
std::vector<std::string> all_lines(LineReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

// The same through the views, copied before the next call ends them.
std::vector<std::string> all_views(LineReader& reader) {
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

// The source holds a reference to `input`, which must outlive it; the read offset lives in the
// closure, so a second pass needs a new source.
ByteSource source_of(const std::string& input) {
  return [&input, at = size_t{0}](char* buffer, size_t size) mutable {
    // `at` never passes the input's size, so the subtraction cannot wrap; at the end it gives 0,
    // which the reader takes as the end of input.
    size_t take = std::min(size, input.size() - at);
    std::copy_n(input.data() + at, take, buffer);
    at += take;
    return take;
  };
}

TEST(LineReader, DropsControlBytesAndEmptyLines) {
  const std::string long_line = std::string(200, 'x') + "\n";
  struct Case {
    std::string input;
    std::vector<std::string> lines;
    const char* guards;
  };
  // In the case of 20 a's, a tab and 100 b's, two clean words (16 bytes) are copied whole, the tab
  // is dropped byte by byte, and 96 - 20 = 76 b's fit.
  const Case cases[] = {
      {"ab\r\ncd\n", {"ab", "cd"}, "CR dropped"},
      {"a\tb\x1b[m\x7f" "c\n", {"ab[mc"}, "tab, escape and DEL dropped"},
      {"\n\r\n\t\nz", {"z"}, "lines of nothing kept are skipped; a last line without LF counts"},
      {long_line + "next\n", {std::string(kLineKeep, 'x'), "next"}, "a long line keeps its first bytes"},
      {std::string(150, '\r') + "abc\n", {"abc"}, "dropped bytes do not use up the kept length"},
      {"\x81\x40\xfe\n", {"\x81\x40\xfe"}, "bytes from 80 up are kept"},
      {"", {}, "nothing"},
      {std::string(20, 'a') + "\t" + std::string(100, 'b') + "\n", {std::string(20, 'a') + std::string(76, 'b')},
       "a dropped byte after whole clean words"},
      {std::string(50, 'c') + "\x7f" "d\x1f" + std::string(9, 'e') + "\n", {std::string(50, 'c') + "d" + std::string(9, 'e')},
       "DEL and 1F among clean words"},
      {std::string(16, '\x80') + "\x1f\xff\x20\n", {std::string(16, '\x80') + "\xff "}, "high bytes are no borrow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    LineReader memory(c.input);
    EXPECT_EQ(all_lines(memory), c.lines);
    // Dropped bytes and line ends count as consumed too, so a drained reader stands at the full
    // input size.
    EXPECT_EQ(memory.position(), c.input.size());
    LineReader memory_views(c.input);
    EXPECT_EQ(all_views(memory_views), c.lines);
    // Size 1 builds each line across refills; 4096 holds each input whole, so clean lines come
    // back as views into the buffer.
    for (size_t buffer : {1, 2, 5, 64, 4096}) {
      SCOPED_TRACE(buffer);
      LineReader streamed(source_of(c.input), buffer);
      EXPECT_EQ(all_lines(streamed), c.lines);
      EXPECT_EQ(streamed.position(), c.input.size());
      LineReader viewed(source_of(c.input), buffer);
      EXPECT_EQ(all_views(viewed), c.lines);
    }
  }
}

}  // namespace
}  // namespace ish
