#include "tools/lha/lh5_parse.h"

#include <algorithm>

namespace lzh {
namespace {

constexpr int kHashBits = 15;
constexpr uint32_t kChainLimit = 256;
// Once a match this long is in hand, the look one byte further searches a
// quarter of the chain: a longer match there rarely pays for the time.
constexpr uint32_t kGoodMatch = 16;
// A match this long is taken without looking one byte further.
constexpr uint32_t kLazyLimit = 96;
// A three-byte match this far back costs more bits than three literals.
constexpr uint32_t kFarShortMatch = 4096;

struct Match {
  uint32_t length = 0;
  uint32_t distance = 0;
};

// Hash chains over the window: head_ holds the newest position of each
// hash, prev_ the position before it with the same hash (a ring as wide as
// the window, so entries older than the window are never followed).
class MatchFinder {
 public:
  explicit MatchFinder(std::string_view data)
      : data_(reinterpret_cast<const unsigned char*>(data.data())),
        size_(data.size()),
        head_(size_t{1} << kHashBits, -1),
        prev_(kWindowSize, -1) {}

  void insert(size_t pos) {
    if (pos + 2 >= size_) return;
    uint32_t h = hash(pos);
    prev_[pos % kWindowSize] = head_[h];
    head_[h] = static_cast<int32_t>(pos);
  }

  Match longest(size_t pos, uint32_t good_enough, uint32_t chain_limit = kChainLimit) const {
    Match best;
    if (pos + kShortestMatch > size_) return best;
    const uint32_t limit = static_cast<uint32_t>(std::min<size_t>(kLongestMatch, size_ - pos));
    const unsigned char* here = data_ + pos;
    int32_t candidate = head_[hash(pos)];
    for (uint32_t chain = 0; candidate >= 0 && chain < chain_limit; ++chain) {
      size_t distance = pos - static_cast<size_t>(candidate);
      if (distance > kWindowSize) break;
      const unsigned char* there = data_ + candidate;
      if (there[best.length] == here[best.length] && there[0] == here[0]) {
        uint32_t length = 0;
        while (length < limit && there[length] == here[length]) ++length;
        if (length > best.length) {
          best = {length, static_cast<uint32_t>(distance)};
          if (length >= good_enough || length == limit) break;
        }
      }
      int32_t next = prev_[static_cast<size_t>(candidate) % kWindowSize];
      if (next >= candidate) break;
      candidate = next;
    }
    if (best.length < kShortestMatch ||
        (best.length == kShortestMatch && best.distance > kFarShortMatch)) {
      return Match{};
    }
    return best;
  }

 private:
  uint32_t hash(size_t pos) const {
    uint32_t v = static_cast<uint32_t>(data_[pos]) << 16 | static_cast<uint32_t>(data_[pos + 1]) << 8 |
                 data_[pos + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  const unsigned char* data_;
  size_t size_;
  std::vector<int32_t> head_;
  std::vector<int32_t> prev_;
};

Lh5Code literal(unsigned char byte) { return {byte, 0}; }
Lh5Code match_code(const Match& m) {
  return {static_cast<uint16_t>(256 + m.length - kShortestMatch), static_cast<uint16_t>(m.distance - 1)};
}

}  // namespace

std::vector<Lh5Code> parse_lh5(std::string_view data) {
  std::vector<Lh5Code> codes;
  codes.reserve(data.size() / 4 + 16);
  MatchFinder finder(data);
  const size_t size = data.size();
  size_t pos = 0;
  Match pending = finder.longest(0, kLazyLimit);
  finder.insert(0);
  // Lazy evaluation: a match found at pos is emitted only when the match at
  // pos + 1 is not longer; otherwise pos goes out as a literal.
  while (pos < size) {
    if (pending.length == 0) {
      codes.push_back(literal(static_cast<unsigned char>(data[pos])));
      ++pos;
      if (pos < size) {
        pending = finder.longest(pos, kLazyLimit);
        finder.insert(pos);
      }
      continue;
    }
    Match next;
    if (pending.length < kLazyLimit && pos + 1 < size) {
      next = finder.longest(pos + 1, kLazyLimit,
                            pending.length >= kGoodMatch ? kChainLimit / 4 : kChainLimit);
      finder.insert(pos + 1);
      if (next.length > pending.length) {
        codes.push_back(literal(static_cast<unsigned char>(data[pos])));
        ++pos;
        pending = next;
        continue;
      }
    } else if (pos + 1 < size) {
      finder.insert(pos + 1);
    }
    codes.push_back(match_code(pending));
    size_t end = pos + pending.length;
    for (size_t p = pos + 2; p < end; ++p) finder.insert(p);
    pos = end;
    pending = Match{};
    if (pos < size) {
      pending = finder.longest(pos, kLazyLimit);
      finder.insert(pos);
    }
  }
  return codes;
}

}  // namespace lzh
