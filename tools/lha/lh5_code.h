// The LZSS half of -lh5-: the input as a sequence of literals and matches
// over an 8 KiB window.
#pragma once

#include <cstdint>

namespace lzh {

inline constexpr uint32_t kWindowSize = 8192;
inline constexpr uint32_t kShortestMatch = 3;
inline constexpr uint32_t kLongestMatch = 256;

/// One code of the body: a literal byte (symbol 0-255) or a match (symbol
/// 256 + length - 3, with distance - 1 in `position`).
struct Lh5Code {
  uint16_t symbol;
  uint16_t position;
};

}  // namespace lzh
