// Turns one fuzzer input into the pieces a target needs, so that every
// target reads its input the same way and a saved input stays readable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// The input as bytes.
inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// The input cut at each `separator`: n separators give n + 1 pieces, the
/// last one holding the rest whole once `most` pieces are reached.
inline std::vector<std::string> split(std::string_view text, char separator, size_t most) {
  std::vector<std::string> pieces;
  while (pieces.size() + 1 < most) {
    size_t at = text.find(separator);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  pieces.emplace_back(text);
  return pieces;
}

}  // namespace fuzz
