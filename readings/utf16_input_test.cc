// The UTF-16 input stage alone: the mark decides, in whatever pieces the
// input comes.
#include "readings/utf16_input.h"

#include <gtest/gtest.h>

#include <string>

namespace ish::readings {
namespace {

// Feeds `input` in pieces of `piece` bytes, the last one perhaps shorter, and gives all that came
// out, finish included.
std::string through(const std::string& input, size_t piece) {
  Utf16Input stage;
  std::string out;
  auto take = [&out](std::string_view bytes) { out.append(bytes); };
  for (size_t at = 0; at < input.size(); at += piece) stage.feed(std::string_view(input).substr(at, piece), take);
  stage.finish(take);
  return out;
}

struct Utf16Case {
  std::string input;
  std::string output;
  const char* guards;
};

// Pieces of one byte cut the mark and every code unit, pieces of two separate the halves of a
// surrogate pair, pieces of three cut within code units, and 1000 gives each input whole. The
// output must be the same each time.
TEST(Utf16Input, Cases) {
  using namespace std::string_literals;
  // The literals are split so that a hex escape does not swallow a following letter such as A or
  // B, and the s suffix keeps the zero bytes inside.
  const Utf16Case cases[] = {
      {"\xFF\xFE" "A\0!\0\r\0\n\0"s, "A!\r\n", "little-endian, the mark dropped"},
      {"\xFE\xFF" "\0A\0!"s, "A!", "big-endian"},
      {"\xFF\xFE" "B0q\xFF"s, "\x82\xA0\xB1", "a kana and a half-width kana through the table"},
      {"\xFF\xFE" "=\xD8\0\xDE" "A\0"s, "\xFF" "A", "a character beyond the table becomes FF"},
      {"\xFF\xFE" "\0\xDE" "A\0\0\xD8"s, "\xFF" "A\xFF", "surrogates alone"},
      {"\xFF\xFE" "A\0B"s, "A", "half a character at the end is dropped"},
      {"AB\xFF\xFE\0C"s, "AB\xFF\xFE\0C"s, "no mark at the start: as it is"},
      {"\xFF"s, "\xFF", "one byte only"},
      {""s, "", "nothing"},
      {"\xFE"s "x"s, "\xFEx", "half a mark"},
  };
  for (const Utf16Case& c : cases) {
    SCOPED_TRACE(c.guards);
    for (size_t piece : {1u, 2u, 3u, 1000u}) {
      SCOPED_TRACE(piece);
      EXPECT_EQ(through(c.input, piece), c.output);
    }
  }
}

// One stage takes three inputs in turn, with finish as the only thing between them.
TEST(Utf16Input, EachInputDecidesAfresh) {
  Utf16Input stage;
  std::string out;
  auto take = [&out](std::string_view bytes) { out.append(bytes); };
  stage.feed(std::string("\xFF\xFE" "A\0", 4), take);
  EXPECT_TRUE(stage.is_utf16());
  stage.finish(take);
  // The Z is half a code unit here; its zero byte comes with the next feed.
  stage.feed("\xFF\xFEZ", take);
  EXPECT_FALSE(stage.plain()) << "the mark alone decides, not the input before";
  stage.feed(std::string("\0", 1), take);
  stage.finish(take);
  stage.feed("plain", take);
  EXPECT_TRUE(stage.plain());
  stage.finish(take);
  EXPECT_EQ(out, "AZplain");
}

}  // namespace
}  // namespace ish::readings
