// A line of a log saved as a web page, back to the text it shows: markup
// taken out and character references replaced.
#pragma once

#include <string>
#include <string_view>

namespace ish::readings {

/// Appends the text of one HTML line: every tag ("<br>", "</p>", "<pre>")
/// removed, and &lt; &gt; &amp; &quot; &apos; &nbsp; and &#NN; / &#xNN;
/// (below 0x80; above it only as a byte 80-FF, as a page saved in code page
/// 932 escapes single bytes) replaced. False when the line holds neither a
/// tag nor a reference, or holds a broken one: then it is no HTML reading.
bool text_of_html_line(std::string_view line, std::string& out);

/// False when text_of_html_line is sure to refuse the line: it holds neither
/// '&' nor a '<' that opens a tag. One pass over the line, no copy.
bool may_hold_markup(std::string_view line);

}  // namespace ish::readings
