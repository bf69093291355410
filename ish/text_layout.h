// Sizes of an ISH text: the predicted line count its header line shows, and
// how a file is split into volumes under a line limit.
#pragma once

#include <cstdint>

#include "ish/packing.h"

namespace ish {

/// The line count of the header text line for `size` stream bytes, titles
/// every `title_every` lines (0: none; must not be 1); `volume` for a
/// volume of a multi-volume set. It is a prediction and may exceed the real
/// count by one or two, as other ISH encoders write it.
uint64_t predicted_line_count(const Packing& packing, uint64_t size, int title_every, bool volume);

/// The volume size S for at most about `line_limit` lines a volume, or 0
/// when the file should stay one text (limit of 80 or less, a file that
/// fits, or a limit too small for one block).
uint32_t volume_size_for(const Packing& packing, uint64_t file_size, int line_limit,
                         int title_every);

/// Number of volumes of `file_size` bytes at volume size S (S > 0).
inline uint64_t volume_count(uint64_t file_size, uint32_t volume_size) {
  return (file_size + volume_size - 1) / volume_size;
}

}  // namespace ish
