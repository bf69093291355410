// Test inputs for the -lh5- writer and a decoder to check its output with:
// liblhasa's own, fed from memory.
#pragma once

#include <lhasa.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "tools/lha/slice_read.h"

namespace lzh::test_data {

inline std::string decode_with_liblhasa(std::string_view packed, size_t length) {
  Slice source{packed, 0};
  LHADecoder* decoder = lha_decoder_new(lha_decoder_for_name(const_cast<char*>("-lh5-")), slice_read, &source, length);
  std::string out;
  uint8_t buffer[8192];
  while (size_t n = lha_decoder_read(decoder, buffer, sizeof buffer)) out.append(reinterpret_cast<char*>(buffer), n);
  lha_decoder_free(decoder);
  return out;
}

inline std::string random_bytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(random() & 0xFF);
  return s;
}

// Words from a small vocabulary: text that compresses about as much as prose.
inline std::string generated_text(size_t size, unsigned seed) {
  static constexpr const char* kWords[] = {"the ", "LZH ", "archive ", "member ", "of ", "data ",
                                           "header ", "\r\n", "Shift-JIS ", "window ", "match ", "a "};
  std::mt19937 random(seed);
  std::string s;
  while (s.size() < size) s += kWords[random() % std::size(kWords)];
  s.resize(size);
  return s;
}

}  // namespace lzh::test_data
