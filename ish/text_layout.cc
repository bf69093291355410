/*
 * Estimates how many lines an encoded text takes, then searches downward, one block at a time, for
 * a volume size whose estimate stays within the line limit.
 */
#include "ish/text_layout.h"

namespace ish {

uint64_t predicted_line_count(const Packing& packing, uint64_t size, int title_every, bool volume) {
  const uint64_t d = static_cast<uint64_t>(data_bytes(packing));
  uint64_t lines = (size + 2 + d - 1) / d;
  uint64_t blocks = (lines + d - 1) / d;
  uint64_t c = lines + 2 * blocks + 4 + (volume ? 1 : 0);
  // One title per title_every - 1 other lines: with title_every 10, c = 95 gives 95 / 9 = 10
  // titles.
  uint64_t t = title_every > 1 ? c / static_cast<uint64_t>(title_every - 1) : 0;
  return c + t + 1;
}

uint32_t volume_size_for(const Packing& packing, uint64_t file_size, int line_limit,
                         int title_every) {
  if (line_limit <= 80) return 0;
  const uint64_t limit = static_cast<uint64_t>(line_limit);
  if (predicted_line_count(packing, file_size, title_every, false) <= limit) return 0;
  const uint64_t d = static_cast<uint64_t>(data_bytes(packing));
  uint64_t x = limit / static_cast<uint64_t>(packing.record_length);
  while (x > 0 && limit < predicted_line_count(packing, x * (d * d + 2), title_every, true)) --x;
  // No whole block fits under the limit: splitting would need a negative
  // volume size, so the file stays one text.
  if (x == 0) return 0;
  // Two bytes are left for the CRC-16, so data and checksum together fill exactly x blocks of d
  // lines.
  uint64_t s = x * d * d - 2;
  return s > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(s);
}

}  // namespace ish
