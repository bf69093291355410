/*
 * Walks code page 932 text by whole characters, so that a second byte is never taken for a
 * character.
 */
#include "common/sjis.h"

namespace common {

bool is_second_byte_at(std::string_view text, size_t index) {
  size_t i = 0;
  while (i < index) {
    size_t length = dos::char_length(text, i);
    // For "ソソ" and index 3, i goes from 0 to 2, and 2 + 1 is 3.
    if (length == 2 && i + 1 == index) return true;
    i += length;
  }
  return false;
}

bool contains_word(std::string_view text, std::string_view word) {
  if (word.empty()) return true;
  size_t i = 0;
  while (i + word.size() <= text.size()) {
    if (text.compare(i, word.size(), word) == 0) return true;
    i += char_length(text, i);
  }
  return false;
}

}  // namespace common
