// Small text helpers of the interpreter; every one steps over Shift-JIS
// double-byte characters whole, so a second byte such as 0x5C ('\') is
// never taken for a separator.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos_rules.h"

namespace command {

using dos::is_blank;
using dos::skip_blanks;
using dos::trim_blanks;
/// ASCII letters upper-cased; double-byte characters unchanged.
std::string upper_ascii(std::string_view text);
/// Length of the drive and directory part of a path, up to and including
/// its last '\', '/' or the ':' of "X:" ("C:\A\B.TXT" gives 5, "B.TXT" 0).
size_t directory_length(std::string_view path);
/// `directory` + `name`, with a '\' between unless the directory is empty or
/// already ends in '\', '/' or ':'.
std::string join_path(std::string_view directory, std::string_view name);

}  // namespace command
