// Splits input into the candidate lines an ISH decoder looks at: control
// bytes (00-1F, 7F: CR, TAB, ESC) are dropped, a line ends at LF once it
// holds a kept byte, and only the first kLineKeep kept bytes of a line are
// kept, however long it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ish {

inline constexpr size_t kLineKeep = 96;

class LineReader {
 public:
  explicit LineReader(std::string_view input) : input_(input) {}
  /// The next non-empty line; false at the end of the input.
  bool next(std::string& line);
  /// Bytes consumed so far (for progress).
  size_t position() const { return at_; }

 private:
  std::string_view input_;
  size_t at_ = 0;
};

}  // namespace ish
