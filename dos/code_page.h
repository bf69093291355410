#pragma once

#include <string>
#include <string_view>

namespace dos {

/// Code page 932 bytes as UTF-8; a byte that does not convert becomes '?'.
std::string cp932_to_utf8(std::string_view bytes);
/// UTF-8 as code page 932; a character that does not convert becomes '?'.
std::string utf8_to_cp932(std::string_view text);

/// True when the host locale's character set is UTF-8.
bool locale_is_utf8();

}  // namespace dos
