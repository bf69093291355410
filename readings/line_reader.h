// Splits input into the candidate lines an ISH decoder looks at: control
// bytes (00-1F, 7F: CR, TAB, ESC) are dropped, a line ends at LF once it
// holds a kept byte, and only the first kLineKeep kept bytes of a line are
// kept, however long it is. The input is held in memory or read from a
// source through one bounded buffer, so a long input or a long line costs
// no more memory than the buffer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ish {

inline constexpr size_t kLineKeep = 96;

/// Reads up to `size` bytes into `buffer`: the count, 0 at the end (or on
/// an error the caller learns of elsewhere).
using ByteSource = std::function<size_t(char* buffer, size_t size)>;

class LineReader {
 public:
  /// Lines of an input held in memory.
  explicit LineReader(std::string_view input);
  /// Lines of a source read `buffer_size` bytes at a time.
  LineReader(ByteSource source, size_t buffer_size);

  /// The next non-empty line; false at the end of the input. The view
  /// holds until the next call (it may point into the reader's buffer).
  bool next(std::string_view& line);
  bool next(std::string& line);
  /// Bytes consumed so far (for progress).
  size_t position() const { return consumed_ + static_cast<size_t>(at_ - begin_); }

 private:
  bool refill();
  /// Adds the kept bytes of [from, to) to the line being built.
  void keep(const char* from, const char* to);

  ByteSource source_;
  std::vector<char> buffer_;
  const char* begin_ = nullptr;  // the bytes at hand
  const char* at_ = nullptr;
  const char* end_ = nullptr;
  size_t consumed_ = 0;          // bytes before begin_
  bool ended_ = false;
  char kept_[kLineKeep];
  size_t count_ = 0;
};

}  // namespace ish
