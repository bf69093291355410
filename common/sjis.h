// Shift-JIS (code page 932) byte classes. Whether a byte is the second byte of
// a double-byte character depends on the bytes before it, so callers walk a
// text from its start.
#pragma once

#include <cstddef>
#include <string_view>

#include "dos/dos_rules.h"

namespace common {

/// 0x81-0x9F and 0xE0-0xFC: forms one character with the byte after it.
using dos::is_lead_byte;
/// 2 when text[i] starts a double-byte character (a lead byte with a byte
/// after it), else 1.
using dos::char_length;
/// 0x40-0x7E and 0x80-0xFC.
constexpr bool is_second_byte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

/// True when text[index] is the second byte of a double-byte character,
/// classifying the text from its first byte.
bool is_second_byte_at(std::string_view text, size_t index);

/// True when word occurs in text starting at a character boundary, so that
/// the second byte of a double-byte character never begins a match.
bool contains_word(std::string_view text, std::string_view word);

}  // namespace common
