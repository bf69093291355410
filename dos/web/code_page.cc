// Code page 932 in the browser build, which has no iconv that knows it: the
// build machine's table (cmake/cp932_table.cc) both ways. Each code maps back
// to the character the table pairs it with, which is the one the build
// machine's iconv reads it as.
#include "dos/code_page.h"

#include <array>
#include <cstdint>
#include <memory>

#include "cp932_table_data.h"

namespace dos {
namespace {

using Table = std::array<uint16_t, 0x10000>;

const Table& to_cp932() {
  static const std::unique_ptr<Table> table = [] {
    auto made = std::make_unique<Table>();
    made->fill(0);
    for (const auto& pair : kCp932Pairs) (*made)[pair[0]] = pair[1];
    return made;
  }();
  return *table;
}

const Table& to_unicode() {
  static const std::unique_ptr<Table> table = [] {
    auto made = std::make_unique<Table>();
    made->fill(0);
    for (const auto& pair : kCp932Pairs) {
      if ((*made)[pair[1]] == 0) (*made)[pair[1]] = pair[0];
    }
    return made;
  }();
  return *table;
}

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool is_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

std::string cp932_to_utf8(std::string_view bytes) {
  const Table& table = to_unicode();
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0) {
      out += '\0';
      continue;
    }
    uint16_t code = b;
    if (is_lead(b) && i + 1 < bytes.size()) code = static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(bytes[++i]));
    const uint16_t cp = table[code];
    if (cp == 0) {
      out += '?';
    } else {
      append_utf8(out, cp);
    }
  }
  return out;
}

std::string utf8_to_cp932(std::string_view text) {
  const Table& table = to_cp932();
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    uint32_t cp = length == 1 ? b : b & (0x7F >> length);
    size_t got = 1;
    while (got < length && i + got < text.size() &&
           (static_cast<unsigned char>(text[i + got]) & 0xC0) == 0x80) {
      cp = cp << 6 | (static_cast<unsigned char>(text[i + got]) & 0x3F);
      ++got;
    }
    i += got;
    // One '?' for a character without a form, or a broken sequence.
    const uint16_t code = got == length && cp < 0x10000 && (b < 0x80 || b >= 0xC0) ? table[cp] : 0;
    if (cp == 0 && got == length && b == 0) {
      out += '\0';
    } else if (code == 0) {
      out += '?';
    } else if (code < 0x100) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
  }
  return out;
}

// The console of the browser build is the page's or node's: UTF-8.
bool locale_is_utf8() { return true; }

}  // namespace dos
