/*
 * Checks on short literal lines where a break tag is found and where it ends, and which lines
 * count as several.
 */
#include "readings/html_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace ish::readings {
namespace {

TEST(FindLineBreak, Cases) {
  // Both numbers are byte offsets: the XHTML form begins at 2 and is 6 bytes long, so its end is
  // 8.
  const struct {
    std::string text;
    size_t at;
    size_t end;
    const char* guards;
  } cases[] = {
      {"ab<br>cd", 2, 6, "a plain break"},
      {"ab<BR>cd", 2, 6, "upper case"},
      {"ab<br />cd", 2, 8, "the XHTML form"},
      {"ab<br/>cd", 2, 7, "without the blank"},
      {"ab</p><p>cd", 2, 6, "a closing paragraph"},
      {"ab<p class=x>cd", 2, 13, "with attributes"},
      {"ab</DIV>", 2, 8, "a closing div"},
      {"a<b>c<brr>d<pre>e<br>", 17, 21, "tags that only begin alike are none"},
      {"a<3 <brx <br", std::string::npos, 0, "no break, one cut off at the end"},
      {"&lt;br&gt;", std::string::npos, 0, "an escaped tag is text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    size_t end = 0;
    EXPECT_EQ(find_line_break(c.text, 0, end), c.at);
    // With no tag found the function leaves end alone, so the 0 in those rows is not compared.
    if (c.at != std::string::npos) {
      EXPECT_EQ(end, c.end);
    }
  }
}

TEST(JoinsLines, Cases) {
  EXPECT_TRUE(joins_lines("one<br />two"));
  EXPECT_TRUE(joins_lines("</p><p>one</p><p>two"));
  EXPECT_FALSE(joins_lines("one line of a page<br>"));
  // The blank, the closing tag and the CR after the break are all passed over, leaving no second
  // line.
  EXPECT_FALSE(joins_lines("one line<br> </p>\r"));
  EXPECT_FALSE(joins_lines("no break at all <b>bold</b>"));
}

}  // namespace
}  // namespace ish::readings
