#include "tools/ish/line_reader.h"

namespace ish {

bool LineReader::next(std::string& line) {
  line.clear();
  const size_t size = input_.size();
  while (at_ < size) {
    unsigned char b = static_cast<unsigned char>(input_[at_++]);
    if (b == '\n') {
      if (!line.empty()) return true;
      continue;
    }
    if (b < 0x20 || b == 0x7F) continue;
    if (line.size() < kLineKeep) line.push_back(static_cast<char>(b));
  }
  return !line.empty();
}

}  // namespace ish
