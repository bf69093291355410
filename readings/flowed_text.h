// format=flowed text (RFC 3676), as a mail program sends and saves it: a
// line that ends in a blank goes on in the next line (with DelSp=yes the
// blank was added and is no part of the text), and a line beginning with a
// blank, '>' or "From " got one blank more in front. An ISH line cut so is
// one more wrapped line whose first piece ends in that blank; the stuffed
// blank of the next piece reads as a quoting prefix of one blank.
#pragma once

#include <string_view>

namespace ish::readings {

/// The first piece of a line without the blanks of a soft line break.
std::string_view without_soft_break(std::string_view piece);

}  // namespace ish::readings
