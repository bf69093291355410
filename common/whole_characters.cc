#include "common/whole_characters.h"

#include <algorithm>
#include <vector>

#include "common/sjis.h"

namespace common {
namespace {

// Bytes of the UTF-8 sequence that `lead` begins, or 0 for a byte that
// begins none.
size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
bool second_byte_allowed(unsigned char lead, unsigned char second) {
  if (lead == 0xE0) return second >= 0xA0;
  if (lead == 0xED) return second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90;
  if (lead == 0xF4) return second <= 0x8F;
  return true;
}

// Where the characters of valid UTF-8 begin, with the end; empty when the
// text is not valid UTF-8.
std::vector<size_t> utf8_starts(std::string_view text) {
  std::vector<size_t> starts;
  size_t i = 0;
  while (i < text.size()) {
    starts.push_back(i);
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = utf8_length(lead);
    if (length == 0 || i + length > text.size()) return {};
    for (size_t k = 1; k < length; ++k) {
      if (!is_continuation(static_cast<unsigned char>(text[i + k]))) return {};
    }
    if (length > 1 && !second_byte_allowed(lead, static_cast<unsigned char>(text[i + 1]))) return {};
    i += length;
  }
  starts.push_back(text.size());
  return starts;
}

bool cp932_boundary(std::string_view text, size_t at) {
  return at == 0 || at >= text.size() || !is_second_byte_at(text, at);
}

}  // namespace

bool is_multibyte_utf8(std::string_view text) {
  std::vector<size_t> starts = utf8_starts(text);
  return !starts.empty() && starts.size() - 1 < text.size();
}

size_t whole_characters_within(std::string_view text, size_t limit) {
  size_t length = std::min(text.size(), limit);
  std::vector<size_t> starts = utf8_starts(text);
  const bool utf8 = !starts.empty() && starts.size() - 1 < text.size();
  for (; length > 0; --length) {
    if (!cp932_boundary(text, length)) continue;
    if (utf8 && !std::binary_search(starts.begin(), starts.end(), length)) continue;
    break;
  }
  return length;
}

}  // namespace common
