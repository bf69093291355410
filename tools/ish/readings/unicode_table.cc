#include "tools/ish/readings/unicode_table.h"

#include <iconv.h>

#include <memory>

namespace ish::readings {
namespace {

// One character through an open converter; 0 when it has no form.
uint32_t convert_one(iconv_t cd, const char* in, size_t in_size, char* out, size_t out_size) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  char* dst = out;
  size_t left = in_size, room = out_size;
  if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0) return 0;
  return static_cast<uint32_t>(out_size - room);
}

// Every code page 932 code to Unicode, then each Unicode character found back
// the way the converter writes it: where two codes give one character (the
// duplicated extension kanji), the one the converter itself writes wins.
std::unique_ptr<UnicodeTable> build() {
  auto table = std::make_unique<UnicodeTable>();
  table->fill(0);
  iconv_t to_unicode = iconv_open("UTF-32LE", "CP932");
  iconv_t to_cp932 = iconv_open("CP932", "UTF-32LE");
  if (to_unicode == reinterpret_cast<iconv_t>(-1) || to_cp932 == reinterpret_cast<iconv_t>(-1)) {
    // Without the converter no re-encoded line can be read; ASCII still can.
    for (uint16_t c = 1; c < 0x80; ++c) (*table)[c] = c;
    return table;
  }
  auto add = [&](const char* code, size_t size) {
    unsigned char u[4];
    if (convert_one(to_unicode, code, size, reinterpret_cast<char*>(u), sizeof u) != 4) return;
    const uint32_t cp = u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
    if (cp == 0 || cp > 0xFFFF || (*table)[cp] != 0) return;
    unsigned char back[2];
    uint32_t n = convert_one(to_cp932, reinterpret_cast<const char*>(u), 4, reinterpret_cast<char*>(back), sizeof back);
    if (n == 1) (*table)[cp] = back[0];
    if (n == 2) (*table)[cp] = static_cast<uint16_t>(back[0] << 8 | back[1]);
  };
  for (int b = 1; b < 0x100; ++b) {
    char c = static_cast<char>(b);
    add(&c, 1);
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      add(code, 2);
    }
  }
  iconv_close(to_unicode);
  iconv_close(to_cp932);
  // Shift_JIS converters read 5C and 7E as the yen sign and the overline.
  if ((*table)[0xA5] == 0) (*table)[0xA5] = 0x5C;
  if ((*table)[0x203E] == 0) (*table)[0x203E] = 0x7E;
  return table;
}

}  // namespace

const UnicodeTable& cp932_table() {
  static const std::unique_ptr<UnicodeTable> table = build();
  return *table;
}

}  // namespace ish::readings
