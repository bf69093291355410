// The code page 932 form of each character of the Basic Multilingual Plane,
// as the build machine's C library converts it (a table made at build time).
#pragma once

#include <array>
#include <cstdint>

namespace ish::readings {

/// 0 for no form (U+0000 itself maps to 0 too, which callers treat alike);
/// below 0x100 a single byte, else lead byte << 8 | trail byte.
using UnicodeTable = std::array<uint16_t, 0x10000>;

/// Built on first use and never changed after; the conversion is what
/// `iconv -t CP932` gives, so a text converted by it comes back exactly.
const UnicodeTable& cp932_table();

}  // namespace ish::readings
