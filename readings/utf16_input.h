// A text saved as "Unicode" by Windows programs: UTF-16, little-endian or
// big-endian, with a byte order mark at the start. The whole input is turned
// into code page 932 as it is fed (a character at a time, through the
// Unicode table), so that its lines are then read like those of any other
// input. Without a mark the input is passed on as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ish::readings {

class Utf16Input {
 public:
  using Out = std::function<void(std::string_view)>;

  /// The next bytes of the input, passed on to `out`: as they are, or
  /// converted once the mark was seen; in pieces of bounded size.
  void feed(std::string_view bytes, const Out& out);
  /// The input ended: bytes held back while the mark was not decided yet go
  /// on as they are; half a character is dropped. The next input starts
  /// undecided.
  void finish(const Out& out);

  /// True once the input is known to have no mark: then feed passes every
  /// piece on untouched.
  bool plain() const { return order_ == Order::kPlain; }
  /// True once the input is known to be UTF-16.
  bool is_utf16() const { return order_ == Order::kLittle || order_ == Order::kBig; }

 private:
  enum class Order { kUndecided, kPlain, kLittle, kBig };

  void convert(std::string_view bytes, const Out& out);
  void put(uint32_t point);

  Order order_ = Order::kUndecided;
  std::string head_;         // the first bytes while the mark is undecided
  int odd_ = -1;             // the first byte of a code unit cut by a piece
  uint32_t high_ = 0;        // a high surrogate waiting for its low one
  std::string converted_;
};

}  // namespace ish::readings
