#pragma once

#include <string>

namespace common {

/// Upper-cases ASCII letters in place, leaving Shift-JIS double-byte
/// characters whole; the text is first cut to 255 bytes. Returns the text.
std::string& upper_sjis(std::string& text);

/// As upper_sjis, but without the cut: for callers that must see a value
/// whole before they decide whether it fits its field.
std::string& upper_sjis_whole(std::string& text);

}  // namespace common
