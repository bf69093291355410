// One block of an ISH text as an n x n byte square: rows 1..n-1 are the
// data lines (line number and data bytes), row n the vertical check line.
// The vertical line makes every column but the first sum to zero; the
// horizontal line holds minus the sum of each cyclic diagonal. Together they
// rebuild up to two lost rows.
#pragma once

#include <cstdint>
#include <vector>

#include "ish/packing.h"

namespace ish {

class BlockSquare {
 public:
  /// The largest side a packing gives (records are at most 80 bytes).
  static constexpr int kMaxSide = 80;

  /// An empty block: every row r is [r, 0, ..., 0].
  explicit BlockSquare(const Packing& packing);

  int n() const { return n_; }
  /// Row r (1..n), n bytes, then two bytes of no row: room for a record's
  /// CRC, so that a data line's record is its row where it stands.
  uint8_t* row(int r) { return cells_.data() + static_cast<size_t>(r - 1) * stride_; }
  const uint8_t* row(int r) const { return cells_.data() + static_cast<size_t>(r - 1) * stride_; }
  /// Sets every row back to [r, 0, ..., 0].
  void clear();

  /// Computes row n from the data rows.
  void fill_vertical();
  /// The horizontal sums H[1..n] (index 0 unused) over all n rows.
  std::vector<uint8_t> horizontal_sums() const;

  /// Rebuilds the rows marked missing (`known[r]` false, r = 1..n; rows
  /// beyond `expected_rows` other than n count as empty and known).
  /// `horizontal` is H[1..n-1] of the horizontal line, or nullptr when it
  /// was lost. Returns the number of data rows rebuilt (0, 1 or 2), or -1
  /// when the losses are beyond repair.
  int repair(std::vector<bool>& known, int expected_rows, const uint8_t* horizontal);

 private:
  int diagonal_of(int r, int c) const { return ((c - r + 1) % n_ + n_) % n_ + 1; }
  int column_on(int d, int r) const { return ((d + r - 2) % n_ + n_) % n_; }
  void rebuild_from_column(int e, int c);
  void rebuild_two(int e1, int e2, const std::vector<uint8_t>& h);

  // Bytes after the last row, so that a sixteen-byte step that begins in
  // it stays inside the buffer.
  static constexpr size_t kSlack = 16;

  int n_;
  size_t stride_;
  std::vector<uint8_t> cells_;
};

}  // namespace ish
