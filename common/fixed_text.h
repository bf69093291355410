// A text field of fixed capacity, as the settings record and the name buffers
// hold them: at most N - 1 bytes; a longer value is cut to that capacity.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace common {

template <size_t N>
class FixedText {
 public:
  static constexpr size_t kCapacity = N;  // bytes, the terminating NUL included

  FixedText() = default;
  FixedText(std::string_view text) { assign(text); }  // NOLINT: a field takes a text
  FixedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  /// Stores text, cut to N - 1 bytes.
  void assign(std::string_view text) {
    size_ = std::min(text.size(), N - 1);
    std::memcpy(bytes_.data(), text.data(), size_);
    bytes_[size_] = '\0';
  }
  /// Appends text as far as the capacity allows.
  void append(std::string_view text) {
    size_t room = N - 1 - size_;
    size_t count = std::min(room, text.size());
    std::memcpy(bytes_.data() + size_, text.data(), count);
    size_ += count;
    bytes_[size_] = '\0';
  }

  std::string_view view() const { return {bytes_.data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  const char* c_str() const { return bytes_.data(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool operator==(std::string_view other) const { return view() == other; }

 private:
  std::array<char, N> bytes_{};
  size_t size_ = 0;
};

}  // namespace common
