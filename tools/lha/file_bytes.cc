/*
 * Serves reads at any offset from a file that keeps its own position, seeking only when the offset
 * differs from where the last read ended; the first failure is permanent.
 */
#include "tools/lha/file_bytes.h"

#include <cerrno>
#include <limits>

namespace lzh {

size_t FileBytes::read_at(uint64_t offset, char* buffer, size_t size) {
  if (failed_) return 0;
  if (offset != position_) {
    if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ||
        !file_.seek(static_cast<int64_t>(offset))) {
      failed_ = true;
      failed_errno_ = errno;
      return 0;
    }
    position_ = offset;
  }
  size_t count = 0;
  // A read may give fewer bytes than asked, so only 0 ends the loop.
  while (count < size) {
    const size_t n = file_.read(buffer + count, size - count);
    if (n == 0) break;
    count += n;
  }
  position_ += count;
  if (count < size && file_.read_failed()) {
    failed_ = true;
    failed_errno_ = errno;
  }
  return count;
}

bool FileBytes::failed() const {
  // Other calls since may have changed errno: the reason is handed back.
  if (failed_) errno = failed_errno_;
  return failed_;
}

}  // namespace lzh
