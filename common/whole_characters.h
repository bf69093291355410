// Cutting a name to a byte limit without splitting a character. A DOS name
// that reaches a program is in code page 932 when the host layer converted
// it, or in the host's own bytes when it did not (a UTF-8 name with a
// character code page 932 lacks): the cut must leave whole characters in
// whichever form the name becomes again on the host.
#pragma once

#include <cstddef>
#include <string_view>

namespace common {

/// True when `text` is UTF-8 holding at least one character beyond ASCII.
bool is_multibyte_utf8(std::string_view text);

/// The longest length up to `limit` at which `text` can be cut without
/// splitting a code page 932 double-byte character and, when the text is
/// multi-byte UTF-8, a UTF-8 character.
size_t whole_characters_within(std::string_view text, size_t limit);

}  // namespace common
