// The match search of the -lh5- parse: hash chains over the 8 KiB window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/lha/lh5_parse.h"

namespace lzh {

struct Lh5Match {
  uint32_t length = 0;  // 0: no match worth sending
  uint32_t distance = 0;
};

// Two sets of chains: one keyed on the first kLongKey bytes, one on the
// first three. Text repeats its words everywhere, so the three-byte chains
// are long and mostly lead to short matches; any match of kLongKey bytes or
// more is on the shorter long-key chain, and the three-byte chains are only
// walked when that one has nothing as long.
class Lh5MatchFinder {
 public:
  static constexpr uint32_t kLongKey = 6;

  explicit Lh5MatchFinder(std::string_view data);

  /// Enters position pos (each once, in rising order, after searching it).
  void insert(size_t pos);

  /// The longest match for the bytes at pos among the positions entered so
  /// far, the nearest of equal ones, when it is longer than `beat` bytes
  /// (else length 0); the search ends at a match of good_enough bytes and
  /// after chain_limit candidates per chain. Never reaches past the end of
  /// the data.
  Lh5Match longest(size_t pos, uint32_t good_enough, uint32_t chain_limit, uint32_t beat = 0) const;

 private:
  struct Chains {
    std::vector<int32_t> head;  // newest position of each hash, -1 for none
    std::vector<int32_t> prev;  // the one before it with the same hash, a ring as wide as the window
  };

  void enter(Chains& chains, uint32_t hash, size_t pos);
  void walk(const Chains& chains, uint32_t hash, size_t pos, uint32_t good_enough, uint32_t chain_limit,
            Lh5Match& best) const;
  uint32_t short_hash(size_t pos) const;
  uint32_t long_hash(size_t pos) const;

  const unsigned char* data_;
  size_t size_;
  Chains short_chains_;
  Chains long_chains_;
};

}  // namespace lzh
