/*
 * Turns one HTML line into code page 932 bytes in a single pass from left to right.
 * text_of_html_line drops tags, copies plain bytes and gives each reference to put_reference,
 * which finds a code point by digits or by name and has put_code_point append its bytes. One
 * failure refuses the line, and what was appended before it stays in out.
 */
#include "readings/html_text.h"

#include <cstdint>

#include "readings/html_entities.h"
#include "readings/unicode_table.h"

namespace ish::readings {
namespace {

bool is_tag_start(std::string_view line, size_t i) {
  if (i + 1 >= line.size()) return false;
  const char c = line[i + 1];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!';
}

// The code point a numeric reference ("#60", "#x3C") stands for; 0 when it
// is broken.
uint32_t numeric_reference(std::string_view body) {
  // body[1] is read unchecked; put_reference calls this only for bodies of two bytes or more.
  const bool hex = body[1] == 'x' || body[1] == 'X';
  std::string_view digits = body.substr(hex ? 2 : 1);
  // Seven digits cannot overflow 32 bits: even FFFFFFF in hex is 268435455.
  if (digits.empty() || digits.size() > 7) return 0;
  uint32_t value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
  }
  return value <= 0x10FFFF ? value : 0;
}

// Appends the code page 932 bytes of a code point; false when it has none.
bool put_code_point(uint32_t point, std::string& out) {
  if (point == 0) return false;
  if (point < 0x80) {
    out += static_cast<char>(point);
    return true;
  }
  if (point == 0xA0) {  // a no-break space stands for a blank
    out += ' ';
    return true;
  }
  if (point > 0xFFFF) return false;
  const uint16_t code = cp932_table()[point];
  if (code == 0) return false;
  // Codes up to FF are a single byte: FF71 gives B1, while 3042 gives 82 A0.
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
  return true;
}

// Appends what a reference's body (between '&' and ';') stands for.
bool put_reference(std::string_view body, References refs, bool& byte_reference, std::string& out) {
  if (body.size() >= 2 && body[0] == '#') {
    const uint32_t value = numeric_reference(body);
    if (value >= 0x80 && value <= 0xFF) {
      // Noted under both readings, before the choice between them.
      byte_reference = true;
      if (refs == References::kBytes) {
        out += static_cast<char>(value);
        return true;
      }
    }
    return put_code_point(value, out);
  }
  return put_code_point(html_entity(body), out);
}

}  // namespace

bool may_hold_markup(std::string_view line) {
  if (line.find('&') != std::string_view::npos) return true;
  for (size_t i = line.find('<'); i != std::string_view::npos; i = line.find('<', i + 1)) {
    if (is_tag_start(line, i)) return true;
  }
  return false;
}

bool text_of_html_line(std::string_view line, std::string& out, References refs, bool* byte_references) {
  bool markup = false;
  bool byte_reference = false;
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == '<' && is_tag_start(line, i)) {
      const size_t close = line.find('>', i + 1);
      if (close == std::string_view::npos) return false;
      i = close + 1;
      markup = true;
      continue;
    }
    if (c == '&') {
      const size_t semi = line.find(';', i + 1);
      // Leaves at most 9 bytes between '&' and ';', so a stray '&' does not swallow distant text.
      if (semi == std::string_view::npos || semi - i > 10) return false;
      if (!put_reference(line.substr(i + 1, semi - i - 1), refs, byte_reference, out)) return false;
      i = semi + 1;
      markup = true;
      continue;
    }
    out += c;
    ++i;
  }
  // Reached only when the whole line was read; an earlier refusal leaves the caller's flag as it
  // was.
  if (byte_references) *byte_references = byte_reference;
  return markup;
}

}  // namespace ish::readings
