// The prefixes of log viewers and editors, and the lines that have none.
#include "readings/line_prefix.h"

#include <gtest/gtest.h>

#include <string>

namespace ish::readings {
namespace {

// A length includes the blanks after the prefix: the time of day takes 10 bytes with its brackets,
// and one blank makes 11.
TEST(LinePrefix, LengthsOfEachForm) {
  struct Case {
    const char* line;
    size_t length;
    const char* what;
  };
  // The two long names mark the limit of 8: "Re.x-1_y" has exactly 8 characters with '>' next,
  // while in the longer one a 'z' stands where the '>' has to be, so the result is 0.
  const Case cases[] = {
      {"0001: !!S\"!!gR", 6, "an editor's numbers"},
      {"     1\t!!S\"", 7, "cat -n"},
      {"1234567\t!!S\"", 8, "cat -n past six places"},
      {"  12 #%:A", 5, "numbers and a blank"},
      {"12|!!S", 3, "numbers and a bar"},
      {"[12:34:56] !!S", 11, "a time of day"},
      {"[2026-12-01 12:34] !!S", 19, "a date and a time"},
      {"[2026-12-01T12:34:56.789+09:00]\t!!S", 32, "an ISO 8601 stamp and a tab"},
      {"foo> !!S", 3, "a quoting name: the sign is left to the quoting"},
      {"Re.x-1_y>#%", 8, "a name of the signs names use"},
      {"Re.x-1_yz>#%", 0, "a name longer than a quoting name"},
      {"!!S\"!!gR!2\"DRo", 0, "an ISH header line"},
      {"#%:A\xc0|", 0, "a jis8 line"},
      {"0123456789ABCDEF", 0, "digits without a blank or colon after them"},
      {"[abc] !!S", 0, "brackets without a digit"},
      {"[12:34:56 !!S", 0, "an unclosed bracket"},
      {" [12:34:56] !!S", 0, "a stamp not at the start"},
      {"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd", 0, "prose in code page 932"},
      {"12345", 0, "a number alone"},
      {"", 0, "an empty line"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports all wrong rows, each by its
  // description.
  for (const Case& c : cases) EXPECT_EQ(line_prefix_length(c.line), c.length) << c.what;
}

}  // namespace
}  // namespace ish::readings
