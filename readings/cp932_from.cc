/*
 * Converts UTF-8, EUC-JP and ISO-2022-JP to code page 932, and maps full-width kana back to
 * half-width bytes. The three converters walk the input by index, append to the caller's string,
 * and return false at the first sequence they cannot map, leaving in place what was already
 * appended. UTF-8 goes through a code point table, while the two JIS encodings reach their pairs
 * by arithmetic in put_jis. The kana step reads code page 932, so it runs after a conversion, with
 * a table built on its first call.
 */
#include "readings/cp932_from.h"

#include <array>
#include <cstdint>

#include "readings/unicode_table.h"
#include "readings/wide_kana_texts.h"

namespace ish::readings {
namespace {

void put(uint16_t code, std::string& out) {
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

// A JIS X 0208 row and cell (21-7E each) as its Shift_JIS pair.
void put_jis(unsigned j1, unsigned j2, std::string& out) {
  // Two rows share a lead byte, and rows above 5E jump to E0 so that A1 to DF stay free for
  // single-byte kana. For row 25, cell 22: 26 >> 1 is 13, plus 70 gives lead 83.
  const unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  // Odd rows take trails 40 to 9E, stepping over 7F, and even rows 9F to FC. For 25 22 the row is
  // odd and the cell below 60, so the trail is 22 + 1F = 41.
  const unsigned s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
  out += static_cast<char>(s1);
  out += static_cast<char>(s2);
}

bool is_jis_byte(unsigned b) { return b >= 0x21 && b <= 0x7E; }

uint8_t byte(std::string_view text, size_t i) { return static_cast<uint8_t>(text[i]); }

}  // namespace

bool cp932_from_utf8(std::string_view text, std::string& out) {
  const UnicodeTable& table = cp932_table();
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const uint8_t b = byte(text, i);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    uint32_t cp;
    size_t length;
    if (b >= 0xC2 && b <= 0xDF) {
      cp = b & 0x1F;
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      cp = b & 0x0F;
      length = 3;
    } else {
      return false;  // a stray continuation byte, or beyond the table's plane
    }
    if (i + length > size) return false;
    for (size_t k = 1; k < length; ++k) {
      const uint8_t c = byte(text, i + k);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3F);
    }
    // E0 81 A1 decodes to 61, which has a shorter form, and ED A0 80 to D800, a surrogate; both
    // pass the byte checks above and are caught only here.
    if (cp < 0x80 || (length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))) return false;
    // Three bytes carry at most 16 bits, so cp is at most FFFF. A 0 entry means no mapping; NUL
    // itself was copied in the ASCII branch.
    const uint16_t code = table[cp];
    if (code == 0) return false;
    put(code, out);
    i += length;
  }
  return true;
}

bool cp932_from_euc_jp(std::string_view text, std::string& out) {
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const uint8_t b = byte(text, i);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (i + 1 >= size) return false;
    const uint8_t c = byte(text, i + 1);
    if (b == 0x8E) {
      if (c < 0xA1 || c > 0xDF) return false;
      out += static_cast<char>(c);
    } else if (b >= 0xA1 && b <= 0xFE && c >= 0xA1 && c <= 0xFE) {
      put_jis(b - 0x80u, c - 0x80u, out);
    } else {
      return false;  // JIS X 0212 (8F) and broken pairs have no form here
    }
    i += 2;
  }
  return true;
}

bool cp932_from_iso_2022_jp(std::string_view text, std::string& out) {
  enum class Set { kAscii, kJis, kKana };
  Set set = Set::kAscii;
  bool shifted = false;  // SO: half-width kana until SI
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const uint8_t b = byte(text, i);
    if (b == 0x1B) {
      // At the end of the text substr gives fewer than two characters, which match no sequence, so
      // a cut escape fails.
      const std::string_view seq = text.substr(i + 1, 2);
      if (seq == "$@" || seq == "$B") set = Set::kJis;
      else if (seq == "(B" || seq == "(J") set = Set::kAscii;
      else if (seq == "(I") set = Set::kKana;
      else return false;
      i += 3;
      continue;
    }
    if (b == 0x0E || b == 0x0F) {
      shifted = b == 0x0E;
      ++i;
      continue;
    }
    if (b >= 0x80) return false;
    if (b < 0x21 || b == 0x7F) {
      out += static_cast<char>(b);  // blanks and controls are the same in every set
      ++i;
      continue;
    }
    // SO wins over the escaped set but leaves it in place, so SI returns to it.
    if (shifted || set == Set::kKana) {
      if (b > 0x5F) return false;
      out += static_cast<char>(b + 0x80);
      ++i;
    } else if (set == Set::kJis) {
      if (i + 1 >= size || !is_jis_byte(byte(text, i + 1))) return false;
      put_jis(b, byte(text, i + 1), out);
      i += 2;
    } else {
      out += static_cast<char>(b);
      ++i;
    }
  }
  return true;
}

namespace {

// Full-width code -> up to two half-width bytes (second 0 for one).
struct Narrow {
  uint16_t wide;
  uint8_t first;
  uint8_t second;
};

// Reads one character and moves i past it. A lead byte with nothing after it comes back as a
// single byte, so the loops still advance.
uint16_t code_at(std::string_view text, size_t& i) {
  const uint8_t b = byte(text, i);
  if (i + 1 < text.size() && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))) {
    i += 2;
    return static_cast<uint16_t>(b << 8 | byte(text, i - 1));
  }
  ++i;
  return b;
}

struct NarrowTable {
  std::array<Narrow, 64 + 21 + 5> entries{};
  size_t count = 0;

  NarrowTable() {
    const std::string_view all = wide_kana::kForA1ToDF;
    size_t i = 0;
    for (uint8_t half = 0xA1; i < all.size(); ++half) entries[count++] = {code_at(all, i), half, 0};
    // The plain kana must be in the table first, because add_marked looks up each base there and
    // needs to find it. For ガ it finds カ as B6 and stores B6 DE.
    add_marked(wide_kana::kVoiced, wide_kana::kVoicedBase, 0xDE);
    add_marked(wide_kana::kSemiVoiced, wide_kana::kSemiVoicedBase, 0xDF);
  }

  void add_marked(std::string_view marked, std::string_view base, uint8_t mark) {
    for (size_t m = 0, b = 0; m < marked.size();) {
      const uint16_t wide = code_at(marked, m);
      const uint16_t plain = code_at(base, b);
      entries[count++] = {wide, find(plain)->first, mark};
    }
  }

  const Narrow* find(uint16_t wide) const {
    for (size_t k = 0; k < count; ++k)
      if (entries[k].wide == wide) return &entries[k];
    return nullptr;
  }
};

}  // namespace

bool narrow_widened_kana(std::string_view cp932, std::string& out) {
  static const NarrowTable table;
  bool changed = false;
  for (size_t i = 0; i < cp932.size();) {
    const size_t start = i;
    const uint16_t code = code_at(cp932, i);
    // Only the punctuation and katakana rows hold widened kana.
    const Narrow* n = (code >> 8) == 0x81 || (code >> 8) == 0x83 ? table.find(code) : nullptr;
    if (n == nullptr) {
      out.append(cp932.substr(start, i - start));
      continue;
    }
    out += static_cast<char>(n->first);
    if (n->second != 0) out += static_cast<char>(n->second);
    changed = true;
  }
  return changed;
}

}  // namespace ish::readings
