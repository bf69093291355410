#include "common/trim_value.h"

#include "common/sjis.h"

namespace common {

std::string& trim_value(std::string& text) {
  size_t last = text.find_last_not_of(" \t");
  if (last == std::string::npos) {
    text.clear();
  } else if (text[last] == '\\' && !is_second_byte_at(text, last)) {
    // The 0x5C second byte of ソ or 表 is part of its character, not a backslash.
    text.resize(last);
  }
  return text;
}

}  // namespace common
