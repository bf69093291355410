// The named entities of HTML that can stand for a character of an ISH line:
// the ASCII signs, and the Latin-1, Greek, typographic, arrow and
// mathematical signs that code page 932 holds.
#pragma once

#include <cstdint>
#include <string_view>

namespace ish::readings {

/// The code point of entity `name` ("nbsp", "lt", "times"; case counts);
/// 0 for a name not known.
uint32_t html_entity(std::string_view name);

}  // namespace ish::readings
