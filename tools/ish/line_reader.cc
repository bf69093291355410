#include "tools/ish/line_reader.h"

#include <array>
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

void LineReader::keep(const char* from, const char* to) {
  // Copy first, then close the gaps the dropped bytes leave: no branch a
  // byte, and a clean line (the usual case) is one pass.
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

bool LineReader::next(std::string& line) {
  count_ = 0;
  for (;;) {
    if (at_ == end_ && !refill()) break;
    const void* lf = std::memchr(at_, '\n', static_cast<size_t>(end_ - at_));
    if (lf == nullptr) {
      // The line goes on in the next buffer; bytes past the kept ones are
      // still read, so a long line cannot grow anything.
      keep(at_, end_);
      at_ = end_;
      continue;
    }
    const char* stop = static_cast<const char*>(lf);
    keep(at_, stop);
    at_ = stop + 1;
    if (count_ > 0) break;
  }
  line.assign(kept_, count_);
  return count_ > 0;
}

}  // namespace ish
