#include "common/sjis.h"

namespace common {

bool is_second_byte_at(std::string_view text, size_t index) {
  size_t i = 0;
  while (i < index) {
    if (is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      if (i + 1 == index) return true;
      i += 2;
    } else {
      ++i;
    }
  }
  return false;
}

}  // namespace common
