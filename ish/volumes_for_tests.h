// The volumes of an encoded multi-volume text, for tests and fuzzing that
// reorder or drop them.
#pragma once

#include <string>
#include <vector>

namespace ish::testing_support {

/// The volumes of `text`, each starting at its header line (a volume's
/// title line, "<<< Part ...", starts none).
inline std::vector<std::string> split_volumes(const std::string& text) {
  std::vector<std::string> volumes;
  size_t at = 0;
  while (at < text.size()) {
    size_t next = text.find("\n<<< ", at);
    while (next != std::string::npos && text.compare(next + 1, 9, "<<< Part ") == 0)
      next = text.find("\n<<< ", next + 1);
    size_t end = next == std::string::npos ? text.size() : next + 1;
    volumes.push_back(text.substr(at, end - at));
    at = end;
  }
  return volumes;
}

}  // namespace ish::testing_support
