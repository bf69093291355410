// The LZSS half of -lh5-: the input as a sequence of literals and matches
// over an 8 KiB window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

/// The codes that reproduce data[start..]; the bytes before `start` are
/// history that matches may reach back into. Matches never reach before
/// the start of the data nor past its end.
std::vector<Lh5Code> parse_lh5(std::string_view data, size_t start = 0);

}  // namespace lzh
