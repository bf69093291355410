// Web pages whose whole text stands on one line, the lines joined by tags
// ("<br />", "<BR>", "</p><p>"): a line break tag ends a line as a line end
// would.
#pragma once

#include <cstddef>
#include <string_view>

namespace ish::readings {

/// Where the first line break tag at or after `from` begins, `end` set to
/// just past it; npos when there is none (a tag cut off by the end of `text`
/// is none). The tags: br, p, div and their closing forms, in any case, with
/// attributes or a '/' before the '>'.
size_t find_line_break(std::string_view text, size_t from, size_t& end);

/// True when `line` holds a line break tag with something other than tags
/// and blanks after it: a line that stands for more than one line. A page
/// line that merely ends in "<br>" is none.
bool joins_lines(std::string_view line);

}  // namespace ish::readings
