// Feeding liblhasa's decoders from bytes in memory.
#pragma once

#include <cstddef>
#include <string_view>

namespace lzh {

/// Packed data a decoder reads from, and how far it has read.
struct Slice {
  std::string_view bytes;
  size_t position = 0;
};

/// liblhasa's decoder callback over the Slice given as `user`: copies up to
/// `length` of the bytes not yet read into `buffer` and returns how many.
size_t slice_read(void* buffer, size_t length, void* user);

}  // namespace lzh
