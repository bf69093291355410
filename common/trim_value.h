#pragma once

#include <string>

namespace common {

/// Removes one trailing backslash together with the blanks and tabs after it;
/// a text of blanks and tabs only becomes empty; otherwise unchanged.
std::string& trim_value(std::string& text);

}  // namespace common
