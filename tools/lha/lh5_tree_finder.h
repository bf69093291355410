// The match search of the cost-based -lh5- parse: binary trees over the
// 8 KiB window, one per four-byte hash, giving at each position the
// lengths of four bytes and more in rising order, each with the distance
// it was found at. Three-byte matches are not looked for: in -lh5- one
// rarely costs fewer bits than its three literals, and the search for them
// took a sixth of the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "tools/lha/lh5_code.h"

namespace lzh {

/// One candidate: `length` bytes at `distance` back.
struct Lh5Candidate {
  uint16_t length;
  uint16_t distance;
};

class Lh5TreeFinder {
 public:
  /// `data` must outlive the finder; positions are offsets into it.
  /// `nice_length` ends a search, `depth` bounds the nodes visited.
  Lh5TreeFinder(std::string_view data, uint32_t nice_length, uint32_t depth);

  /// Starts again on other data, as if newly made.
  void reset(std::string_view data);

  /// The candidates at `pos` in rising length (the longest last), from
  /// positions entered before; enters pos. Positions are entered once
  /// each, in rising order, by this call or skip(). Returns the count
  /// written to `out`, which has room for kLongestMatch entries.
  size_t find_and_enter(size_t pos, Lh5Candidate* out);
  /// Enters pos without collecting candidates.
  void skip(size_t pos);
  /// Enters the `count` positions from `from` on, whose bytes up to
  /// from + count agree with those `distance` back: the same as skip() on
  /// each, but with no more than a comparison where the newest position of
  /// the hash agrees for the nice length, which it does all through a run
  /// or a repeat (`distance` back, or at a nearer copy of the bytes).
  void enter_repeat(size_t from, size_t count, uint32_t distance);

 private:
  size_t advance(size_t pos, Lh5Candidate* out, bool collect);

  const unsigned char* data_;
  size_t size_;
  uint32_t nice_length_;
  uint32_t depth_;
  int hash_shift_ = 0;  // 32 less the bits of a hash
  std::vector<int32_t> tree_heads_;   // four-byte hash -> newest position
  std::unique_ptr<int32_t[]> children_;  // two per position of the window ring
  size_t children_capacity_ = 0;
};

}  // namespace lzh
