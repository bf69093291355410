// The match search of the -lh5- parse: hash chains over the 8 KiB window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/lha/lh5_code.h"

namespace lzh {

struct Lh5Match {
  uint32_t length = 0;  // 0: none
  uint32_t distance = 0;
};

// Chains keyed on the first 12, 6 and 3 bytes of each position. Text
// repeats its words everywhere, so a chain of three-byte keys is long and
// mostly leads to short matches; any match of 12 bytes or more is on the
// far shorter chain of its 12-byte key, and a shorter key is only searched
// for a match shorter than the key above it.
class Lh5MatchFinder {
 public:
  static constexpr std::array<uint32_t, 3> kKeyLengths = {12, 6, kShortestMatch};

  explicit Lh5MatchFinder(std::string_view data);

  /// Enters position pos in every chain (each position once, in rising
  /// order, after searching it).
  void insert(size_t pos);
  /// Enters pos in the three-byte chains only: cheaper, and still enough
  /// for any later repeat of the bytes at pos to be found.
  void insert_shortest(size_t pos);

  /// The longest match for the bytes at pos among the positions entered so
  /// far, the nearest of equal ones, when it is longer than `beat` bytes
  /// (else length 0); the search ends at a match of good_enough bytes and
  /// after chain_limit candidates per chain. Never reaches past the end of
  /// the data.
  Lh5Match longest(size_t pos, uint32_t good_enough, uint32_t chain_limit, uint32_t beat = 0) const;

 private:
  struct Chains {
    uint32_t key_length;
    std::vector<int32_t> head;  // newest position of each hash, -1 for none
    std::vector<int32_t> prev;  // the one before it with the same hash, a ring as wide as the window
  };

  using Hashes = std::array<uint32_t, kKeyLengths.size()>;

  void enter(Chains& chains, uint32_t hash, size_t pos);
  void walk(const Chains& chains, uint32_t hash, size_t pos, uint32_t good_enough, uint32_t chain_limit,
            Lh5Match& best) const;
  uint64_t key_bytes(size_t pos, size_t count) const;
  Hashes hashes(size_t pos) const;

  const unsigned char* data_;
  size_t size_;
  std::array<Chains, kKeyLengths.size()> levels_;  // longest key first
};

}  // namespace lzh
