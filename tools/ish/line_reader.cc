#include "tools/ish/line_reader.h"

#include <cstring>

namespace ish {

bool LineReader::next(std::string& line) {
  line.clear();
  const size_t size = input_.size();
  char kept[kLineKeep];
  size_t count = 0;
  while (at_ < size) {
    const char* start = input_.data() + at_;
    const void* lf = std::memchr(start, '\n', size - at_);
    const size_t length = lf ? static_cast<size_t>(static_cast<const char*>(lf) - start) : size - at_;
    at_ += length + (lf ? 1 : 0);
    // Bytes past the kept ones are still read, so a long line cannot grow
    // anything.
    for (size_t i = 0; i < length && count < kLineKeep; ++i) {
      unsigned char b = static_cast<unsigned char>(start[i]);
      if (b >= 0x20 && b != 0x7F) kept[count++] = static_cast<char>(b);
    }
    if (count > 0) break;
  }
  line.assign(kept, count);
  return count > 0;
}

}  // namespace ish
