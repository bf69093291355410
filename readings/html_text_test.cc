#include "readings/html_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace ish::readings {
namespace {

struct HtmlCase {
  std::string line;
  std::optional<std::string> text;
  const char* guards;
};

TEST(TextOfHtmlLine, Cases) {
  const HtmlCase cases[] = {
      {"&lt;&lt;&lt; FOO.LZH &gt;&gt;&gt;<br>", "<<< FOO.LZH >>>", "escaped signs and a break"},
      {"a&amp;b&quot;c&apos;d</p>", "a&b\"c'd", "the other named references"},
      {"&#33;&#x21;&#X7e;", "!!~", "decimal and hex references"},
      {"&#177;x", "\xB1x", "a reference to a byte above 7F"},
      {"<p>abc<BR/>", "abc", "tags at both ends, any case"},
      {"<pre>x&lt;y</pre>", "x<y", "a tag pair around a line"},
      {"plain text", std::nullopt, "no markup: no reading of its own"},
      {"a &unknown; b", std::nullopt, "a reference we do not know"},
      {"a &lt b", std::nullopt, "a reference without its ';'"},
      {"<br", std::nullopt, "a tag that does not close"},
      {"&#0;", std::nullopt, "a reference to NUL"},
      {"&#256;", std::nullopt, "a reference beyond a byte"},
      {"a<3&amp;", "a<3&", "'<' before a digit is no tag"},
  };
  for (const HtmlCase& c : cases) {
    SCOPED_TRACE(c.guards);
    std::string out;
    const bool ok = text_of_html_line(c.line, out);
    EXPECT_EQ(ok, c.text.has_value());
    if (ok) {
      EXPECT_TRUE(may_hold_markup(c.line)) << "a line that reads was ruled out";
    }
    if (ok && c.text) {
      EXPECT_EQ(out, *c.text);
    }
  }
}

TEST(MayHoldMarkup, Cases) {
  EXPECT_FALSE(may_hold_markup("<<< FOO.LZH for MS-DOS [ 1 lines ] >>>"));
  EXPECT_FALSE(may_hold_markup("a<3 <> <<"));
  EXPECT_FALSE(may_hold_markup(""));
  EXPECT_TRUE(may_hold_markup("a &lt b")) << "a broken reference still needs the reading to refuse it";
  EXPECT_TRUE(may_hold_markup("x <b"));
  EXPECT_TRUE(may_hold_markup("<<< x </p>"));
  EXPECT_TRUE(may_hold_markup("<!-- -->"));
  EXPECT_TRUE(may_hold_markup("a<Z"));
}

}  // namespace
}  // namespace ish::readings
