/*
 * Feeds short lines to text_of_html_line and may_hold_markup and compares exact code page 932
 * bytes. The table test also ties the two functions together, since the quick check must not rule
 * out a line that reads. The other tests keep the two readings of references from 80 to FF apart
 * and fix which lines the quick check lets through.
 */
#include "readings/html_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace ish::readings {
namespace {

struct HtmlCase {
  std::string line;
  // No value means the line has to be refused, which is not the same as reading as an empty text.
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
      {"&#x3C;&#60;&#X3c;&#x21;", "<<<!", "every sign a numeric reference"},
      {"&#12354;&#x3042;", "\x82\xA0\x82\xA0", "references to a character of code page 932"},
      {"&#65393;", "\xB1", "a half-width kana by its code point"},
      {"&#128512;", std::nullopt, "a character code page 932 lacks"},
      {"&#x110000;", std::nullopt, "beyond Unicode"},
      {"a&nbsp;b&yen;&oline;", "a b\\~", "blanks, and the yen sign and overline of Shift_JIS"},
      {"&times;&divide;&deg;&alpha;&hellip;&rarr;&ne;", "\x81\x7E\x81\x80\x81\x8B\x83\xBF\x81\x63\x81\xA8\x81\x82",
       "Latin-1, Greek, typographic, arrows, mathematics"},
      {"&excl;&num;&semi;&bsol;", "!#;\\", "the newer names of ASCII signs"},
      {"&eacute;", std::nullopt, "a letter code page 932 lacks"},
      {"&Times;", std::nullopt, "names are case-sensitive"},
  };
  for (const HtmlCase& c : cases) {
    SCOPED_TRACE(c.guards);
    // Made anew for each case, because the function appends to what is there.
    std::string out;
    const bool ok = text_of_html_line(c.line, out);
    EXPECT_EQ(ok, c.text.has_value());
    if (ok) {
      EXPECT_TRUE(may_hold_markup(c.line)) << "a line that reads was ruled out";
    }
    // The text is compared only after success: the unknown reference is refused with "a " already
    // in out.
    if (ok && c.text) {
      EXPECT_EQ(out, *c.text);
    }
  }
}

// References from 80 to FF: a byte as a page saved in code page 932 writes
// it, or a Unicode character; the second reading is offered only where the
// line holds one.
TEST(TextOfHtmlLine, ReferencesToBytesOrToUnicode) {
  std::string bytes, unicode;
  bool byte_references = false;
  // As bytes the two references are D7 and B1 themselves; as Unicode they are the times and
  // plus-minus signs, two bytes each.
  ASSERT_TRUE(text_of_html_line("&#xD7;&#177;", bytes, References::kBytes, &byte_references));
  EXPECT_EQ(bytes, "\xD7\xB1");
  EXPECT_TRUE(byte_references);
  ASSERT_TRUE(text_of_html_line("&#xD7;&#177;", unicode, References::kUnicode));
  EXPECT_EQ(unicode, "\x81\x7E\x81\x7D");
  std::string plain;
  // The flag is still true from the first call, so this also shows that a successful reading sets
  // it back to false.
  ASSERT_TRUE(text_of_html_line("&#x3C;&#12354;", plain, References::kBytes, &byte_references));
  EXPECT_FALSE(byte_references);
}

TEST(MayHoldMarkup, Cases) {
  EXPECT_FALSE(may_hold_markup("<<< FOO.LZH for MS-DOS [ 1 lines ] >>>"));
  // Here '<' is followed by a digit, by '>', by another '<' and by the end of the line, none of
  // which opens a tag.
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
