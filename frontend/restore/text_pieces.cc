#include "frontend/restore/text_pieces.h"

#include <algorithm>
#include <cstring>

#include "common/find_bytes.h"

namespace frontend {
namespace {

constexpr size_t kNone = std::string_view::npos;

}  // namespace

TextPieces::TextPieces(dos::File& file, size_t block_size)
    : file_(file), block_size_(std::max<size_t>(block_size, 1)) {}

bool TextPieces::top_up() {
  size_t unread = end_ - pos_;
  // Room for what stays (never more than a piece and a needle) and a block.
  if (buffer_.size() < unread + block_size_) buffer_.resize(unread + block_size_);
  if (pos_ > 0 && unread > 0) std::memmove(buffer_.data(), buffer_.data() + pos_, unread);
  pos_ = 0;
  end_ = unread;
  hits_.clear();
  size_t got = file_.read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) {
    ended_ = true;
    return false;
  }
  end_ += got;
  return true;
}

bool TextPieces::next(std::string_view& piece) {
  while (end_ - pos_ < kPieceLimit && !ended_) top_up();
  size_t span = std::min(end_ - pos_, kPieceLimit);
  if (span == 0) return false;
  const char* start = buffer_.data() + pos_;
  const void* newline = std::memchr(start, '\n', span);
  size_t length = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - start) + 1 : span;
  piece = std::string_view(start, length);
  pos_ += length;
  return true;
}

size_t TextPieces::piece_start_of(size_t at) const {
  // A line starts after the last newline before `at`; without one, pos_ is
  // a piece start and the line's pieces follow it every 1023 bytes.
  size_t line = pos_;
  if (at > pos_) {
    // The standard search backwards (memrchr is no part of every C library).
    size_t newline = std::string_view(buffer_.data() + pos_, at - pos_).rfind('\n');
    if (newline != std::string_view::npos) line = pos_ + newline + 1;
  }
  return line + (at - line) / kPieceLimit * kPieceLimit;
}

size_t TextPieces::first_hit(std::span<const std::string_view> needles) {
  size_t first = kNone;
  for (std::string_view needle : needles) {
    auto hit = std::find_if(hits_.begin(), hits_.end(), [&](const Hit& h) {
      return h.needle == needle.data() && h.length == needle.size();
    });
    if (hit == hits_.end()) hit = hits_.insert(hits_.end(), {needle.data(), needle.size(), 0, false});
    if (!hit->searched || (hit->offset != kNone && hit->offset < pos_)) {
      hit->searched = true;
      size_t found = common::find_bytes(std::string_view(buffer_.data() + pos_, end_ - pos_), needle);
      hit->offset = found == kNone ? kNone : pos_ + found;
    }
    first = std::min(first, hit->offset);
  }
  return first;
}

void TextPieces::skip_to_candidate(std::span<const std::string_view> needles) {
  size_t longest = 0;
  for (std::string_view needle : needles) longest = std::max(longest, needle.size());
  if (longest == 0) return;
  for (;;) {
    size_t hit = first_hit(needles);
    if (hit != kNone) {
      pos_ = piece_start_of(hit);
      return;
    }
    if (ended_) {
      pos_ = end_;
      return;
    }
    // Every needle that begins before the last longest-1 bytes was seen;
    // the piece holding them is kept for the search after the next read.
    size_t tail = end_ - pos_ < longest ? pos_ : end_ - (longest - 1);
    pos_ = piece_start_of(tail);
    top_up();
  }
}

}  // namespace frontend
