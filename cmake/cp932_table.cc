// Build tool: writes the code page 932 form of every Unicode character of the
// Basic Multilingual Plane that has one, as the build machine's iconv gives
// it, into a header of {code point, code} pairs. The programs then carry
// the table and need no converter of their own (the Windows build has none).
//   cp932_table OUTPUT.h
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

// One character through an open converter; the bytes written, 0 when it
// has no form.
size_t convert_one(iconv_t cd, const char* in, size_t in_size, char* out, size_t out_size) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  char* dst = out;
  size_t left = in_size, room = out_size;
  if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0) return 0;
  return out_size - room;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cp932_table OUTPUT.h\n");
    return 2;
  }
  iconv_t to_unicode = iconv_open("UTF-32LE", "CP932");
  iconv_t to_cp932 = iconv_open("CP932", "UTF-32LE");
  if (to_unicode == reinterpret_cast<iconv_t>(-1) || to_cp932 == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "cp932_table: the C library has no CP932 converter\n");
    return 1;
  }
  auto table = std::make_unique<std::array<uint16_t, 0x10000>>();
  table->fill(0);
  // Every code to Unicode, then each character found back the way the
  // converter writes it: where two codes give one character (the duplicated
  // extension kanji), the one the converter itself writes wins.
  auto add = [&](const char* code, size_t size) {
    unsigned char u[4];
    if (convert_one(to_unicode, code, size, reinterpret_cast<char*>(u), sizeof u) != 4) return;
    const uint32_t cp = u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
    if (cp == 0 || cp > 0xFFFF || (*table)[cp] != 0) return;
    unsigned char back[2];
    size_t n = convert_one(to_cp932, reinterpret_cast<const char*>(u), 4, reinterpret_cast<char*>(back), sizeof back);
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

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Made by cmake/cp932_table.cc from the build machine's iconv; do not edit.\n"
                    "#pragma once\n#include <cstdint>\n"
                    "inline constexpr uint16_t kCp932Pairs[][2] = {\n");
  for (uint32_t cp = 1; cp < 0x10000; ++cp) {
    if ((*table)[cp] != 0) std::fprintf(out, "{0x%04X,0x%04X},\n", static_cast<unsigned>(cp), (*table)[cp]);
  }
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
