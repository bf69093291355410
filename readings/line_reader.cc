#include "readings/line_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace ish {
namespace {

// 1 for a byte a line keeps, 0 for the control bytes it drops.
constexpr std::array<unsigned char, 256> make_kept() {
  std::array<unsigned char, 256> t{};
  for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = (b >= 0x20 && b != 0x7F) ? 1 : 0;
  return t;
}
constexpr std::array<unsigned char, 256> kKept = make_kept();

}  // namespace

LineReader::LineReader(std::string_view input)
    : begin_(input.data()), at_(input.data()), end_(input.data() + input.size()), ended_(true) {}

LineReader::LineReader(ByteSource source, size_t buffer_size)
    : source_(std::move(source)), buffer_(buffer_size == 0 ? 1 : buffer_size) {
  begin_ = at_ = end_ = buffer_.data();
}

bool LineReader::refill() {
  if (ended_) return false;
  consumed_ += static_cast<size_t>(end_ - begin_);
  size_t got = source_(buffer_.data(), buffer_.size());
  begin_ = at_ = buffer_.data();
  end_ = begin_ + got;
  if (got == 0) ended_ = true;
  return got > 0;
}

// True when none of the 8 bytes at `p` is one a line drops (below 20 or
// 7F). The test may call a clean word dirty (a borrow runs on past a byte
// that is dropped), never the other way round.
bool clean_word(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  const uint64_t below_20 = (x - kOnes * 0x20) & ~x & kHigh;
  const uint64_t y = x ^ (kOnes * 0x7F);
  const uint64_t is_7f = (y - kOnes) & ~y & kHigh;
  return (below_20 | is_7f) == 0;
}

void LineReader::keep(const char* from, const char* to) {
  // A clean run of words (the usual line) is copied as it is.
  if (count_ == 0) {
    size_t n = 0;
    const size_t limit = std::min(static_cast<size_t>(to - from), kLineKeep) & ~size_t{7};
    while (n < limit && clean_word(from + n)) n += 8;
    std::memcpy(kept_, from, n);
    count_ = n;
    from += n;
  }
  // Then copy and close the gaps the dropped bytes leave: no branch a byte.
  while (from < to && count_ < kLineKeep) {
    size_t take = std::min(static_cast<size_t>(to - from), kLineKeep - count_);
    for (size_t i = 0; i < take; ++i) {
      const unsigned char b = static_cast<unsigned char>(from[i]);
      kept_[count_] = static_cast<char>(b);
      count_ += kKept[b];
    }
    from += take;
  }
}

// True when none of the `size` bytes at `p` is dropped.
bool all_clean(const char* p, size_t size) {
  // A plain loop without a way out, which the compiler turns into vector
  // compares: a clean line (the usual case) reads every byte anyway.
  unsigned dropped = 0;
  for (size_t i = 0; i < size; ++i) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    dropped |= static_cast<unsigned>(b < 0x20) | static_cast<unsigned>(b == 0x7F);
  }
  return dropped == 0;
}

bool LineReader::next(std::string_view& line) {
  count_ = 0;
  for (;;) {
    if (at_ == end_ && !refill()) break;
    const char* stop = static_cast<const char*>(std::memchr(at_, '\n', static_cast<size_t>(end_ - at_)));
    if (stop == nullptr) {
      // The line goes on in the next buffer; bytes past the kept ones are
      // still read, so a long line cannot grow anything.
      keep(at_, end_);
      at_ = end_;
      continue;
    }
    // A clean line wholly in the buffer (the usual case) is handed out
    // where it lies, without a copy.
    const size_t take = std::min(static_cast<size_t>(stop - at_), kLineKeep);
    if (count_ == 0 && take > 0 && all_clean(at_, take)) {
      line = std::string_view(at_, take);
      at_ = stop + 1;
      return true;
    }
    keep(at_, stop);
    at_ = stop + 1;
    if (count_ > 0) break;
  }
  line = std::string_view(kept_, count_);
  return count_ > 0;
}

bool LineReader::next(std::string& line) {
  std::string_view view;
  bool got = next(view);
  line.assign(view);
  return got;
}

}  // namespace ish
