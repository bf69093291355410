// Searching large blocks of bytes for a short byte string, at the pace of the
// C library's memchr rather than of a test per byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace common {

/// The offset of the first occurrence of needle in haystack, or npos (also
/// for an empty needle). Byte for byte: no character boundaries are known.
size_t find_bytes(std::string_view haystack, std::string_view needle);

}  // namespace common
