/*
 * Decides from the first two bytes whether an input is UTF-16, then passes it on as it is or
 * converts it to code page 932. convert pairs bytes into code units and joins surrogates, and put
 * appends the bytes of each character. Half a code unit (odd_) and a high surrogate (high_) are
 * kept between calls, so it does not matter where the input is cut. finish has to follow the last
 * feed: it settles what is still held and resets the object.
 */
#include "readings/utf16_input.h"

#include "readings/unicode_table.h"

namespace ish::readings {
namespace {

// Bytes converted at a time, so that no piece fed can grow the buffer.
constexpr size_t kChunk = 1 << 15;
// What a character without a code page 932 form becomes: a byte that code
// page 932 never uses, so that the line holding it is no ISH line.
constexpr char kNoForm = '\xFF';

}  // namespace

void Utf16Input::feed(std::string_view bytes, const Out& out) {
  if (order_ == Order::kPlain) {
    out(bytes);
    return;
  }
  if (order_ == Order::kUndecided) {
    while (head_.size() < 2 && !bytes.empty()) {
      head_ += bytes.front();
      bytes.remove_prefix(1);
    }
    if (head_.size() < 2) return;
    if (head_ == "\xFF\xFE") {
      order_ = Order::kLittle;
    } else if (head_ == "\xFE\xFF") {
      order_ = Order::kBig;
    } else {
      order_ = Order::kPlain;
      // These two bytes may come from earlier calls, so they go out ahead of the rest.
      out(head_);
      if (!bytes.empty()) out(bytes);
      return;
    }
  }
  while (!bytes.empty()) {
    const std::string_view chunk = bytes.substr(0, kChunk);
    bytes.remove_prefix(chunk.size());
    convert(chunk, out);
  }
}

void Utf16Input::finish(const Out& out) {
  if (order_ == Order::kUndecided && !head_.empty()) out(head_);
  // A high surrogate still waiting can get no partner now and becomes FF, while a byte in odd_
  // vanishes with the reset.
  if (high_ != 0) {
    converted_.assign(1, kNoForm);
    out(converted_);
  }
  *this = Utf16Input();
}

void Utf16Input::put(uint32_t point) {
  const uint16_t code = point < 0x80 ? static_cast<uint16_t>(point) : point <= 0xFFFF ? cp932_table()[point] : 0;
  // A 0 means no form, except for U+0000, which is passed on as a zero byte.
  if (code == 0 && point != 0) {
    converted_ += kNoForm;
    return;
  }
  if (code > 0xFF) converted_ += static_cast<char>(code >> 8);
  converted_ += static_cast<char>(code & 0xFF);
}

void Utf16Input::convert(std::string_view bytes, const Out& out) {
  converted_.clear();
  const bool little = order_ == Order::kLittle;
  size_t i = 0;
  auto unit_of = [little](unsigned char first, unsigned char second) {
    return little ? static_cast<uint32_t>(second << 8 | first) : static_cast<uint32_t>(first << 8 | second);
  };
  auto take = [this](uint32_t unit) {
    if (high_ != 0) {
      const uint32_t high = high_;
      high_ = 0;
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        // For example D83D DE00 gives 10000 + F400 + 200 = 1F600 (hex).
        put(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
        return;
      }
      // The unit that broke the pair is still read below, so D800 0041 gives FF 41.
      converted_ += kNoForm;  // a high surrogate alone
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) high_ = unit;
    else if (unit >= 0xDC00 && unit <= 0xDFFF) converted_ += kNoForm;
    else put(unit);
  };
  // Completes the code unit that the piece before left half read; the pairs then start at byte 1.
  if (odd_ >= 0 && !bytes.empty()) {
    take(unit_of(static_cast<unsigned char>(odd_), static_cast<unsigned char>(bytes[0])));
    odd_ = -1;
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2)
    take(unit_of(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])));
  if (i < bytes.size()) odd_ = static_cast<unsigned char>(bytes[i]);
  if (!converted_.empty()) out(converted_);
}

}  // namespace ish::readings
