// A bit string filled from the most significant bit of each byte, as -lh5-
// data is laid out.
#pragma once

#include <cstdint>
#include <string>

namespace lzh {

class BitWriter {
 public:
  /// Appends the low `bits` bits of value (at most 24), most significant first.
  void put(uint32_t value, int bits) {
    pending_ = (pending_ << bits) | (value & ((uint32_t{1} << bits) - 1));
    count_ += bits;
    while (count_ >= 8) {
      count_ -= 8;
      bytes_.push_back(static_cast<char>(pending_ >> count_));
    }
    pending_ &= (uint32_t{1} << count_) - 1;
  }
  /// Pads the last byte with zero bits and hands over the bytes.
  std::string finish() {
    if (count_ > 0) bytes_.push_back(static_cast<char>(pending_ << (8 - count_)));
    count_ = 0;
    pending_ = 0;
    return std::move(bytes_);
  }
  /// Moves the bytes already complete to the end of `out`; the bits of an
  /// unfinished byte stay.
  void drain(std::string& out) {
    out += bytes_;
    bytes_.clear();
  }

 private:
  std::string bytes_;
  uint32_t pending_ = 0;
  int count_ = 0;
};

}  // namespace lzh
