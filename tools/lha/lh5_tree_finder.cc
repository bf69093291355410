#include "tools/lha/lh5_tree_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace lzh {
namespace {

// The hash tables are as wide as this at most; short data gets narrower
// ones, whose clearing does not cost more than the data's packing.
constexpr int kMostHashBits = 17;
constexpr int kLeastHashBits = 10;
// Twice the window: the position a whole window back, the farthest a match
// may reach, keeps its slot while a new one is entered.
constexpr uint32_t kRing = 2 * kWindowSize;

uint32_t load32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t hash4(const unsigned char* p, int shift) { return (load32(p) * 0x1E35A7BDu) >> shift; }
// Bytes in common from `have` on, up to limit.
uint32_t extend(const unsigned char* a, const unsigned char* b, uint32_t have, uint32_t limit) {
  uint32_t n = have;
  for (; n + 8 <= limit; n += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<uint32_t>(std::countr_zero(x ^ y) / 8);
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

Lh5TreeFinder::Lh5TreeFinder(std::string_view data, uint32_t nice_length, uint32_t depth)
    : data_(reinterpret_cast<const unsigned char*>(data.data())),
      size_(data.size()),
      nice_length_(nice_length),
      depth_(depth) {
  static_assert(std::endian::native == std::endian::little, "the byte comparison reads words little-endian");
  reset(data);
}

void Lh5TreeFinder::reset(std::string_view data) {
  data_ = reinterpret_cast<const unsigned char*>(data.data());
  size_ = data.size();
  const int bits = std::clamp(static_cast<int>(std::bit_width(size_)) - 1, kLeastHashBits, kMostHashBits);
  hash_shift_ = 32 - bits;
  tree_heads_.assign(size_t{1} << bits, -1);
  // Slots past the data's end are never reached. Nor are they cleared: a
  // position's two slots are written when it is entered, and only entered
  // positions inside the window are ever read, so what a slot held before
  // is never seen.
  const size_t slots = 2 * std::min<size_t>(size_, kRing);
  if (children_capacity_ < slots) {
    // (new int32_t[], as make_unique_for_overwrite is missing in some libraries.)
    children_.reset(new int32_t[slots]);
    children_capacity_ = slots;
  }
}

size_t Lh5TreeFinder::find_and_enter(size_t pos, Lh5Candidate* out) { return advance(pos, out, true); }

void Lh5TreeFinder::skip(size_t pos) { advance(pos, nullptr, false); }

void Lh5TreeFinder::enter_repeat(size_t from, size_t count, uint32_t distance) {
  // Members in locals: the stores into the tables below are of int32_t,
  // which the compiler must otherwise suppose may change them.
  const unsigned char* const data = data_;
  const size_t size = size_;
  const size_t nice_length = nice_length_;
  const int shift = hash_shift_;
  int32_t* const heads = tree_heads_.data();
  int32_t* const children = children_.get();
  // pos takes the place of `node` in its tree, as the walk of advance()
  // does where its first node agrees for the nice length.
  auto take_place = [&](int32_t& head, size_t node, size_t pos) {
    const int32_t* const node_children = &children[2 * (node % kRing)];
    int32_t* const own = &children[2 * (pos % kRing)];
    const int32_t less = node_children[0];
    const int32_t more = node_children[1];
    own[0] = less;
    own[1] = more;
    head = static_cast<int32_t>(pos);
  };
  const size_t end = from + count;
  // Comparisons reach no farther than the nice length past the last
  // position entered here.
  const size_t reach = std::min(size, end + nice_length);
  // The bytes before `agreed` (from `from` on) agree with those `distance`
  // back: the repeat says so up to its end, comparisons tell beyond.
  size_t agreed = end;
  for (size_t pos = from; pos < end; ++pos) {
    // Where the agreement known covers the nice length, only whether the
    // newest position of the hash lies `distance` back needs checking.
    const size_t sure = agreed >= nice_length ? std::min(end, agreed - nice_length + 1) : 0;
    for (; pos < sure; ++pos) {
      int32_t& head = heads[hash4(data + pos, shift)];
      const int32_t node = head;
      if (node < 0 || static_cast<size_t>(node) + distance != pos) break;
      take_place(head, static_cast<size_t>(node), pos);
    }
    if (pos == end) return;
    const size_t limit = std::min<size_t>(kLongestMatch, size - pos);
    if (limit < 4) return;  // too near the end for a four-byte key, as in advance()
    const size_t nice = std::min(nice_length, limit);
    int32_t& head = heads[hash4(data + pos, shift)];
    const int32_t node = head;
    // The walk's first node is the newest of the hash. At `distance` back
    // the agreement may need a longer look; a node at another distance is
    // compared, and where it agrees, its distance is followed from there on.
    bool agrees = false;
    if (node >= 0 && static_cast<size_t>(node) + distance == pos) {
      if (agreed < pos + nice) {
        agreed = std::max(agreed, pos);  // a difference found before pos says nothing here
        agreed = pos + extend(data + node, data + pos, static_cast<uint32_t>(agreed - pos),
                              static_cast<uint32_t>(reach - pos));
      }
      agrees = agreed >= pos + nice;
    } else if (node >= 0 && pos - static_cast<size_t>(node) <= kWindowSize && data[node] == data[pos] &&
               data[node + nice - 1] == data[pos + nice - 1]) {
      // (Its first and last byte of the nice length, before a comparison
      // of all: in text the newest node mostly agrees for less.)
      const uint32_t length = extend(data + node, data + pos, 0, static_cast<uint32_t>(reach - pos));
      if (length >= nice) {
        agrees = true;
        distance = static_cast<uint32_t>(pos - static_cast<size_t>(node));
        agreed = pos + length;
      }
    }
    if (agrees) {
      take_place(head, static_cast<size_t>(node), pos);
    } else if (node < 0 || pos - static_cast<size_t>(node) > kWindowSize) {
      // A tree empty within the window: the walk would end at once.
      children[2 * (pos % kRing)] = -1;
      children[2 * (pos % kRing) + 1] = -1;
      head = static_cast<int32_t>(pos);
    } else {
      advance(pos, nullptr, false);
    }
  }
}

size_t Lh5TreeFinder::advance(size_t pos, Lh5Candidate* out, bool collect) {
  const uint32_t limit = static_cast<uint32_t>(std::min<size_t>(kLongestMatch, size_ - pos));
  if (limit < 4) return 0;  // too near the end for a four-byte key
  const unsigned char* here = data_ + pos;
  const int64_t cutoff = static_cast<int64_t>(pos) - kWindowSize - 1;
  size_t count = 0;
  uint32_t best = kShortestMatch - 1;
  // Comparisons stop at the nice length; only the match that reaches it is
  // followed to its end, once. Long repeats would otherwise be compared
  // to their end at every node of every position inside them.
  const uint32_t nice = std::min(nice_length_, limit);
  auto finish = [&]() {
    if (count > 0 && out[count - 1].length >= nice && nice < limit) {
      Lh5Candidate& last = out[count - 1];
      last.length = static_cast<uint16_t>(extend(here - last.distance, here, nice, limit));
    }
    return count;
  };

  int32_t& head = tree_heads_[hash4(here, hash_shift_)];
  int32_t node = head;
  head = static_cast<int32_t>(pos);
  int32_t* pending_less = &children_[2 * (pos % kRing)];
  int32_t* pending_more = pending_less + 1;
  uint32_t less_length = 0;
  uint32_t more_length = 0;
  uint32_t length = 0;
  for (uint32_t depth = depth_; node >= 0 && node > cutoff && depth > 0; --depth) {
    const unsigned char* there = data_ + node;
    int32_t* node_children = &children_[2 * (static_cast<size_t>(node) % kRing)];
    if (there[length] == here[length]) {
      length = extend(there, here, length + 1, nice);
      if (collect && length > best) {
        best = length;
        const auto distance = static_cast<uint16_t>(pos - static_cast<size_t>(node));
        out[count++] = {static_cast<uint16_t>(length), distance};
      }
      if (length >= nice) {
        // The node is as good as this position: it takes its place.
        *pending_less = node_children[0];
        *pending_more = node_children[1];
        return finish();
      }
    }
    if (there[length] < here[length]) {
      *pending_less = node;
      pending_less = &node_children[1];
      node = *pending_less;
      less_length = length;
      length = std::min(length, more_length);
    } else {
      *pending_more = node;
      pending_more = &node_children[0];
      node = *pending_more;
      more_length = length;
      length = std::min(length, less_length);
    }
  }
  *pending_less = -1;
  *pending_more = -1;
  return finish();
}

}  // namespace lzh
