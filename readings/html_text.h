// A line of a log saved as a web page, back to the text it shows: markup
// taken out and character references replaced.
#pragma once

#include <string>
#include <string_view>

namespace ish::readings {

/// How references below 0x100 are read. A page saved in code page 932
/// escapes single bytes ("&#177;" for the half-width kana B1); a page that
/// writes every non-ASCII character as a reference means Unicode ("&#177;"
/// for U+00B1, which is 81 7D). Both are tried where a line holds such a
/// reference, and the line CRC tells.
enum class References { kBytes, kUnicode };

/// Appends the text of one HTML line: every tag ("<br>", "</p>", "<pre>")
/// removed, and the named entities ("&lt;", "&nbsp;", "&times;", ...) and
/// numeric references ("&#60;", "&#x3C;", "&#12354;") replaced by their code
/// page 932 bytes ("&nbsp;" by a blank). False when the line holds neither a
/// tag nor a reference, or holds a broken one or one standing for a
/// character code page 932 lacks: then it is no HTML reading.
/// `byte_references` is set when the line held a numeric reference from
/// 0x80 to 0xFF, which the other References reading gives otherwise.
bool text_of_html_line(std::string_view line, std::string& out, References refs = References::kBytes,
                       bool* byte_references = nullptr);

/// False when text_of_html_line is sure to refuse the line: it holds neither
/// '&' nor a '<' that opens a tag. One pass over the line, no copy.
bool may_hold_markup(std::string_view line);

}  // namespace ish::readings
