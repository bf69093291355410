/*
 * Serves reads from a byte view held in memory, cutting short those that run past its end.
 */
#include "tools/lha/archive_bytes.h"

#include <algorithm>
#include <cstring>

namespace lzh {

size_t MemoryBytes::read_at(uint64_t offset, char* buffer, size_t size) {
  if (offset >= bytes_.size()) return 0;
  const size_t n = std::min<size_t>(size, bytes_.size() - static_cast<size_t>(offset));
  std::memcpy(buffer, bytes_.data() + offset, n);
  return n;
}

}  // namespace lzh
