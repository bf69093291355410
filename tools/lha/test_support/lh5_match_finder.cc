#include "tools/lha/test_support/lh5_match_finder.h"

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

inline uint64_t Lh5MatchFinder::key_bytes(size_t pos, size_t count) const {
  // Byte i at bits 8i; on a little-endian machine one load gives that.
  uint64_t key = 0;
  if (std::endian::native == std::endian::little && pos + 8 <= size_) {
    std::memcpy(&key, data_ + pos, 8);
  } else {
    for (size_t i = 0; i < count; ++i) key |= uint64_t{data_[pos + i]} << (8 * i);
  }
  return key;
}

// The hash of the first `length` bytes, byte i of them at bits 8i of
// low (bytes 0-7) and high (bytes 8-15).
uint32_t key_hash(uint64_t low, uint64_t high, uint32_t length) {
  const uint64_t first = length >= 8 ? low : low & ((uint64_t{1} << (8 * (length % 8))) - 1);
  const uint64_t rest = length <= 8 ? 0 : high & ((uint64_t{1} << (8 * (length - 8))) - 1);
  return spread(first ^ (rest * 0x100000001B3u));
}

// Each chain's hash of the bytes at pos, from two loads shared by all keys;
// only keys that fit in the data are used.
inline Lh5MatchFinder::Hashes Lh5MatchFinder::hashes(size_t pos) const {
  const size_t left = size_ - pos;
  const uint64_t low = key_bytes(pos, std::min<size_t>(left, 8));
  const uint64_t high = left > 8 ? key_bytes(pos + 8, std::min<size_t>(left - 8, 8)) : 0;
  Hashes h;
  for (size_t i = 0; i < h.size(); ++i) h[i] = key_hash(low, high, kKeyLengths[i]);
  return h;
}

Lh5MatchFinder::Lh5MatchFinder(std::string_view data)
    : data_(reinterpret_cast<const unsigned char*>(data.data())), size_(data.size()) {
  for (size_t i = 0; i < levels_.size(); ++i) {
    levels_[i] = {kKeyLengths[i], std::vector<int32_t>(size_t{1} << kHashBits, -1),
                  std::vector<int32_t>(kWindowSize, -1)};
  }
}

void Lh5MatchFinder::enter(Chains& chains, uint32_t hash, size_t pos) {
  if (pos + chains.key_length > size_) return;
  chains.prev[pos % kWindowSize] = chains.head[hash];
  chains.head[hash] = static_cast<int32_t>(pos);
}

void Lh5MatchFinder::insert(size_t pos) {
  const Hashes h = hashes(pos);
  for (size_t i = 0; i < levels_.size(); ++i) enter(levels_[i], h[i], pos);
}

void Lh5MatchFinder::insert_shortest(size_t pos) {
  const uint64_t low = key_bytes(pos, std::min<size_t>(size_ - pos, 8));
  enter(levels_.back(), key_hash(low, 0, kKeyLengths.back()), pos);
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
    // best.length < limit here, so every byte compared lies inside the data.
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
  if (pos + kShortestMatch > size_ || beat >= std::min<size_t>(kLongestMatch, size_ - pos)) return Lh5Match{};
  // Starting from `beat` lets the cheap first test turn away every candidate
  // that could not do better; distance 0 marks "nothing found".
  const Lh5Match none{beat, 0};
  const Hashes h = hashes(pos);
  for (size_t i = 0; i < levels_.size(); ++i) {
    const Chains& chains = levels_[i];
    if (pos + chains.key_length > size_) continue;
    Lh5Match best = none;
    walk(chains, h[i], pos, good_enough, chain_limit, best);
    if (best.length >= chains.key_length) return best;
    // Anything shorter came from a hash collision, maybe farther than a
    // match of the same length on the next chain; a longer match would
    // have been on this one.
    if (beat + 1 >= chains.key_length) return Lh5Match{};
    good_enough = std::min(good_enough, chains.key_length - 1);
  }
  return Lh5Match{};
}

}  // namespace lzh
