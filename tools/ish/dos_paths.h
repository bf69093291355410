// Paths as ISH.COM builds them: a name joined to a directory, the name part
// of a path. Walked character by character, so that the 0x5C second byte of
// a two-byte character is never taken for a separator.
#pragma once

#include <string>
#include <string_view>

namespace ish {

/// Where the name after the last separator (\ : /) starts.
size_t name_start(std::string_view path);
/// `name` in `dir` ("" the current directory).
std::string join_path(const std::string& dir, const std::string& name);
/// The name part of a path.
std::string base_name(const std::string& path);

}  // namespace ish
