#include "tools/lha/lh5_match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace lzh {
namespace {

constexpr int kHashBits = 15;

// How many bytes from a and b agree, up to limit; eight at a time, the first
// differing byte found from the lowest set bit of their difference.
uint32_t common_length(const unsigned char* a, const unsigned char* b, uint32_t limit) {
  uint32_t n = 0;
  for (; n + 8 <= limit; n += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) {
      const uint64_t diff = x ^ y;
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(diff) : std::countl_zero(diff);
      return n + static_cast<uint32_t>(bit / 8);
    }
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// Whether a candidate can beat a match of `length` bytes: it must agree in
// the first byte and in the byte just past that match, and, when that match
// has three bytes or more, in its last three bytes too (text keeps matching
// words, so one byte lets too many candidates through).
bool could_beat(const unsigned char* there, const unsigned char* here, uint32_t length) {
  if (there[length] != here[length] || there[0] != here[0]) return false;
  if (length < 3) return true;
  uint32_t a;
  uint32_t b;
  std::memcpy(&a, there + length - 3, 4);
  std::memcpy(&b, here + length - 3, 4);
  return a == b;
}

uint32_t spread(uint64_t key) { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15u) >> (64 - kHashBits)); }

}  // namespace

Lh5MatchFinder::Lh5MatchFinder(std::string_view data)
    : data_(reinterpret_cast<const unsigned char*>(data.data())),
      size_(data.size()),
      short_chains_{std::vector<int32_t>(size_t{1} << kHashBits, -1), std::vector<int32_t>(kWindowSize, -1)},
      long_chains_{std::vector<int32_t>(size_t{1} << kHashBits, -1), std::vector<int32_t>(kWindowSize, -1)} {}

void Lh5MatchFinder::enter(Chains& chains, uint32_t hash, size_t pos) {
  chains.prev[pos % kWindowSize] = chains.head[hash];
  chains.head[hash] = static_cast<int32_t>(pos);
}

void Lh5MatchFinder::insert(size_t pos) {
  if (pos + kShortestMatch <= size_) enter(short_chains_, short_hash(pos), pos);
  if (pos + kLongKey <= size_) enter(long_chains_, long_hash(pos), pos);
}

void Lh5MatchFinder::walk(const Chains& chains, uint32_t hash, size_t pos, uint32_t good_enough,
                          uint32_t chain_limit, Lh5Match& best) const {
  const uint32_t limit = static_cast<uint32_t>(std::min<size_t>(kLongestMatch, size_ - pos));
  const unsigned char* here = data_ + pos;
  int32_t candidate = chains.head[hash];
  for (uint32_t chain = 0; candidate >= 0 && chain < chain_limit; ++chain) {
    const size_t distance = pos - static_cast<size_t>(candidate);
    if (distance > kWindowSize) return;
    const unsigned char* there = data_ + candidate;
    // best.length < limit here, so both bytes lie inside the data.
    if (could_beat(there, here, best.length)) {
      const uint32_t length = common_length(there, here, limit);
      if (length > best.length) {
        best = {length, static_cast<uint32_t>(distance)};
        if (length >= good_enough || length == limit) return;
      }
    }
    // An entry overwritten in the ring points forward: the chain ends there.
    const int32_t next = chains.prev[static_cast<size_t>(candidate) % kWindowSize];
    if (next >= candidate) return;
    candidate = next;
  }
}

Lh5Match Lh5MatchFinder::longest(size_t pos, uint32_t good_enough, uint32_t chain_limit, uint32_t beat) const {
  // Starting from `beat` lets the cheap first test turn away every candidate
  // that could not do better; distance 0 marks "nothing found".
  Lh5Match best{beat, 0};
  if (pos + kShortestMatch > size_ || beat >= std::min<size_t>(kLongestMatch, size_ - pos)) return Lh5Match{};
  if (pos + kLongKey <= size_) {
    walk(long_chains_, long_hash(pos), pos, good_enough, chain_limit, best);
  }
  // A match of kLongKey bytes or more would have been on the long chain.
  if (best.length < kLongKey - 1) {
    walk(short_chains_, short_hash(pos), pos, std::min(good_enough, kLongKey - 1), chain_limit, best);
  }
  return best.distance == 0 ? Lh5Match{} : best;
}

uint32_t Lh5MatchFinder::short_hash(size_t pos) const {
  return spread(uint64_t{data_[pos]} << 16 | uint64_t{data_[pos + 1]} << 8 | data_[pos + 2]);
}

uint32_t Lh5MatchFinder::long_hash(size_t pos) const {
  // The key holds byte i at bits 8i; on a little-endian machine one load
  // gives that directly.
  uint64_t key = 0;
  if (std::endian::native == std::endian::little && pos + 8 <= size_) {
    std::memcpy(&key, data_ + pos, 8);
    if constexpr (kLongKey < 8) key &= (uint64_t{1} << (8 * kLongKey)) - 1;
  } else {
    for (uint32_t i = 0; i < kLongKey; ++i) key |= uint64_t{data_[pos + i]} << (8 * i);
  }
  return spread(key);
}

}  // namespace lzh
