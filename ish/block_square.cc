#include "ish/block_square.h"

#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ish {

BlockSquare::BlockSquare(const Packing& packing)
    : n_(square_size(packing)), stride_(static_cast<size_t>(n_) + 2), cells_(stride_ * n_ + kSlack, 0) {
  assert(n_ <= kMaxSide);
  clear();
}

void BlockSquare::clear() {
  std::memset(cells_.data(), 0, cells_.size());
  for (int r = 1; r <= n_; ++r) row(r)[0] = static_cast<uint8_t>(r);
}

void BlockSquare::fill_vertical() {
  // Summed in an array of its own: with the rows and the sums in one
  // buffer the compiler could not prove them apart, and would not use
  // vector operations.
  uint8_t sums[kMaxSide] = {};
  for (int r = 1; r < n_; ++r) {
    const uint8_t* m = row(r);
    for (int c = 1; c < n_; ++c) sums[c] = static_cast<uint8_t>(sums[c] - m[c]);
  }
  std::memcpy(row(n_) + 1, sums + 1, static_cast<size_t>(n_ - 1));
}

std::vector<uint8_t> BlockSquare::horizontal_sums() const {
  // Cell (r, c) lies on diagonal ((c - r + 1) mod n) + 1: along a row the
  // diagonals are the columns rotated by 1 - r. Each row is taken in one
  // straight run into a line of 2n sums, shifted by that rotation, and the
  // two halves are added at the end.
  uint8_t twice[2 * kMaxSide] = {};
#if defined(__SSE2__)
  // Sixteen bytes a step, the last step masked to the row's end (the
  // bytes read beyond it are the room after it, the next row or the slack).
  alignas(16) static constexpr uint8_t kMask[32] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const int steps = (n_ + 15) / 16;
  const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMask + (16 * steps - n_)));
  for (int r = 1; r <= n_; ++r) {
    const uint8_t* m = row(r);
    uint8_t* to = twice + (r == 1 ? 0 : n_ + 1 - r);
    for (int k = 0; k < steps; ++k) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 16 * k));
      if (k == steps - 1) bytes = _mm_and_si128(bytes, last);
      __m128i* at = reinterpret_cast<__m128i*>(to + 16 * k);
      _mm_storeu_si128(at, _mm_sub_epi8(_mm_loadu_si128(at), bytes));
    }
  }
#else
  for (int r = 1; r <= n_; ++r) {
    const uint8_t* m = row(r);
    uint8_t* to = twice + (r == 1 ? 0 : n_ + 1 - r);
    for (int c = 0; c < n_; ++c) to[c] = static_cast<uint8_t>(to[c] - m[c]);
  }
#endif
  std::vector<uint8_t> h(static_cast<size_t>(n_) + 1, 0);
  for (int d = 0; d < n_; ++d) h[static_cast<size_t>(d) + 1] = static_cast<uint8_t>(twice[d] + twice[d + n_]);
  return h;
}

void BlockSquare::rebuild_from_column(int e, int c) {
  uint8_t sum = 0;
  for (int r = 1; r <= n_; ++r)
    if (r != e) sum = static_cast<uint8_t>(sum + row(r)[c]);
  row(e)[c] = static_cast<uint8_t>(-sum);
}

void BlockSquare::rebuild_two(int e1, int e2, const std::vector<uint8_t>& h) {
  // Walk from column 0 of row e1 (known: its line number) along diagonals to
  // row e2, then down the column back to row e1. With n prime every column
  // is reached once.
  int x = 0;
  for (int step = 1; step < n_; ++step) {
    int next = (x + e2 - e1) % n_;
    int d = diagonal_of(e1, x);
    uint8_t sum = h[static_cast<size_t>(d)];
    for (int r = 1; r <= n_; ++r)
      if (r != e2) sum = static_cast<uint8_t>(sum + row(r)[column_on(d, r)]);
    row(e2)[next] = static_cast<uint8_t>(-sum);
    rebuild_from_column(e1, next);
    x = next;
  }
}

int BlockSquare::repair(std::vector<bool>& known, int expected_rows, const uint8_t* horizontal) {
  std::vector<int> missing;
  for (int r = 1; r < n_; ++r) {
    if (r > expected_rows) {
      std::memset(row(r) + 1, 0, static_cast<size_t>(n_ - 1));
      known[static_cast<size_t>(r)] = true;
    } else if (!known[static_cast<size_t>(r)]) {
      missing.push_back(r);
    }
  }
  const bool vertical = known[static_cast<size_t>(n_)];
  if (missing.empty()) return 0;
  if (missing.size() == 1 && vertical) {
    for (int c = 1; c < n_; ++c) rebuild_from_column(missing[0], c);
    return 1;
  }
  if (horizontal == nullptr || missing.size() > 2 || (missing.size() == 2 && !vertical)) return -1;
  std::vector<uint8_t> h(static_cast<size_t>(n_) + 1, 0);
  uint8_t total = 0;
  for (int d = 1; d < n_; ++d) {
    h[static_cast<size_t>(d)] = horizontal[d - 1];
    total = static_cast<uint8_t>(total + horizontal[d - 1]);
  }
  // H[n] is not sent: all diagonals together are minus the whole square,
  // which is minus the line numbers 1..n.
  const uint8_t k = static_cast<uint8_t>(-(n_ * (n_ + 1) / 2));
  h[static_cast<size_t>(n_)] = static_cast<uint8_t>(k - total);
  const int e1 = missing[0];
  const int e2 = missing.size() == 2 ? missing[1] : n_;
  std::memset(row(e1) + 1, 0, static_cast<size_t>(n_ - 1));
  std::memset(row(e2) + 1, 0, static_cast<size_t>(n_ - 1));
  rebuild_two(e1, e2, h);
  known[static_cast<size_t>(e1)] = known[static_cast<size_t>(e2)] = true;
  return static_cast<int>(missing.size());
}

}  // namespace ish
