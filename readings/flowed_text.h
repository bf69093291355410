// format=flowed text (RFC 3676), as a mail program sends and saves it: a
// line that ends in a blank goes on in the next line (with DelSp=yes the
// blank was added and is no part of the text), and a line beginning with a
// blank, '>' or "From " got one blank more in front. An ISH line cut so is
// one more wrapped line; these say what to take off its pieces.
#pragma once

#include <string_view>

namespace ish::readings {

/// The first piece of a line without the blanks of a soft line break.
std::string_view without_soft_break(std::string_view piece);

/// The next piece without the blank a flowed writer stuffed before it, or
/// the piece as it is when it begins with none.
std::string_view unstuffed(std::string_view piece);

}  // namespace ish::readings
