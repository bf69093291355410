// Length-limited canonical Huffman codes as -lh5- tables use them.
#pragma once

#include <cstdint>
#include <vector>

namespace lzh {

inline constexpr int kLongestCode = 16;

/// Code lengths (0 for unused symbols) of a complete prefix code for the
/// frequencies, none longer than kLongestCode. With fewer than two used
/// symbols every length is 0: the caller picks the one-symbol form.
std::vector<uint8_t> code_lengths(const std::vector<uint32_t>& frequencies);

/// The canonical codes for the lengths: shorter codes first, and within one
/// length in rising symbol order.
std::vector<uint16_t> canonical_codes(const std::vector<uint8_t>& lengths);

}  // namespace lzh
