/*
 * Copies from an offset to the end of one open file onto another, one block at a time, and puts
 * the source position back afterwards.
 */
#include "dos/copy_blocks.h"

#include <cerrno>
#include <memory>

namespace dos {

bool copy_tail_by_blocks(File& from, int64_t offset, File& to) {
  int64_t saved = from.tell();
  if (saved < 0 || !from.seek(offset)) return false;
  std::unique_ptr<char[]> block(new char[kCopyBlockSize]);
  bool copied = true;
  for (;;) {
    size_t count = from.read(block.get(), kCopyBlockSize);
    if (count == 0) {
      // A count of 0 means the end or a read error.
      copied = !from.read_failed();
      break;
    }
    if (!to.write(std::string_view(block.get(), count))) {
      copied = false;
      break;
    }
  }
  // The seek back may change errno, so the copy's value is kept across it.
  int error = errno;
  from.seek(saved);
  errno = error;
  return copied;
}

}  // namespace dos
