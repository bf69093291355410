#include "ish/text_finder.h"

#include <algorithm>
#include <optional>

#include "ish/crc.h"

namespace ish {

TextFinder::TextFinder(PieceStore& store, KeepText keep) : store_(store), keep_(std::move(keep)) {}

TextFinder::~TextFinder() {
  current_.reset();
  for (auto& [key, set] : sets_)
    for (auto& [number, volume] : set.volumes)
      if (volume.piece >= 0) store_.discard(volume.piece);
  for (RestoredText& r : results_)
    if (r.piece >= 0) store_.discard(r.piece);
}

bool TextFinder::line(std::string_view text) {
  if (std::optional<SpottedHeader> found = spotter_.line(text)) {
    // Header copies of the text being read change nothing; after its data
    // lines began, the same header begins the text again: a log that caught
    // part of a posting and then the whole, or another text whose header
    // reads the same (its bytes then tell it apart, not its header).
    if (current_ && !current_->done() && current_->record() == found->record && !current_->has_data()) return true;
    close_current();
    return start(found->header, found->record);
  }
  return current_ && current_->offer(text);
}

bool TextFinder::start(const HeaderRecord& h, const std::string& record) {
  if (h.volume == 0) {
    const bool keep = !keep_ || keep_(h);
    results_.emplace_back();
    settled_.push_back(false);
    current_ = std::make_unique<TextCollector>(h, record, uint64_t{h.size}, keep ? &store_ : nullptr);
    return true;
  }
  // Volumes belong together when everything but the volume fields agrees.
  std::string key = record.substr(2, 42);
  auto [it, fresh] = sets_.try_emplace(key);
  VolumeSet& set = it->second;
  if (fresh) {
    set.result_index = texts_seen();
    set.keep = !keep_ || keep_(h);
    RestoredText placeholder;
    placeholder.header = h;
    placeholder.packing = packing_for_type(h.type_code);
    placeholder.status = TextStatus::kVolumesMissing;
    set.volume_count = h.volume_size == 0 ? 0 : (uint64_t{h.size} + h.volume_size - 1) / h.volume_size;
    placeholder.volumes_expected = static_cast<int>(std::min<uint64_t>(set.volume_count, 1u << 30));
    results_.push_back(std::move(placeholder));
    settled_.push_back(false);
  }
  if (set.volume_count == 0 || h.volume > set.volume_count) {
    result_at(set.result_index).status = TextStatus::kBadHeader;
    return true;
  }
  uint64_t first = uint64_t{h.volume - 1u} * h.volume_size;
  uint64_t bytes = std::min<uint64_t>(h.volume_size, h.size - first);
  current_ = std::make_unique<TextCollector>(h, record, bytes, set.keep ? &store_ : nullptr);
  current_set_ = &set;
  current_volume_ = h.volume;
  return true;
}

void TextFinder::close_current() {
  if (!current_) return;
  current_->close();
  RestoredText r = current_->take_result();
  current_.reset();
  if (current_set_ == nullptr) {
    // A single text is always the last one begun.
    results_.back() = std::move(r);
    settled_.back() = true;
    return;
  }
  RestoredText& target = result_at(current_set_->result_index);
  target.marks += r.marks;
  if (r.status == TextStatus::kRestored) {
    auto [at, fresh] = current_set_->volumes.try_emplace(current_volume_);
    // A second copy of a volume takes the place of the first.
    if (!fresh && at->second.piece >= 0) store_.discard(at->second.piece);
    at->second = std::move(r);
  } else {
    if (current_set_->volumes.count(current_volume_) == 0 && target.failed_block == 0) {
      // Keep the first reason a volume failed, for the report.
      target.failed_block = r.failed_block;
      target.lost_lines = r.lost_lines;
    }
    if (r.status == TextStatus::kNotStored && target.store_error.empty()) target.store_error = r.store_error;
  }
  current_set_ = nullptr;
}

void TextFinder::end() {
  if (ended_) return;
  ended_ = true;
  close_current();
  for (auto& [key, set] : sets_) {
    join(set);
    settled_[set.result_index - first_index_] = true;
  }
  sets_.clear();
}

// The volumes in order, copied into one piece with the checksums of the
// whole file taken on the way.
void TextFinder::join(VolumeSet& set) {
  RestoredText& r = result_at(set.result_index);
  r.volumes_found = static_cast<int>(set.volumes.size());
  auto drop_volumes = [&] {
    for (auto& [number, volume] : set.volumes)
      if (volume.piece >= 0) store_.discard(volume.piece);
    set.volumes.clear();
  };
  if (r.status == TextStatus::kBadHeader) return drop_volumes();
  if (set.volume_count == 0 || set.volumes.size() != set.volume_count) {
    // Listed only for a set of a sane size: a damaged count is no list.
    for (uint64_t v = 1; v <= set.volume_count && set.volume_count <= 999; ++v)
      if (set.volumes.count(static_cast<int>(v)) == 0) r.volumes_missing.push_back(static_cast<int>(v));
    r.status = r.failed_block != 0     ? TextStatus::kBlockFailed
               : !r.store_error.empty() ? TextStatus::kNotStored
                                        : TextStatus::kVolumesMissing;
    return drop_volumes();
  }
  uint64_t size = 0;
  uint16_t c16 = 0;
  uint32_t c32 = 0;
  for (auto& [number, volume] : set.volumes) size += volume.size;
  int piece = set.keep ? store_.create() : -1;
  bool stored = !set.keep || piece >= 0;
  if (set.keep) {
    for (auto& [number, volume] : set.volumes) {
      if (!stored) break;
      stored = store_.read(volume.piece, [&](std::string_view bytes) {
        c16 = crc16(bytes, c16);
        c32 = crc32(bytes, c32);
        return store_.append(piece, bytes);
      });
    }
    if (stored) stored = store_.finish(piece);
  }
  if (!stored) r.store_error = store_.error();
  drop_volumes();
  if (!stored) {
    if (piece >= 0) store_.discard(piece);
    r.status = TextStatus::kNotStored;
    return;
  }
  // Without the bytes (a text not kept) only the volumes' own checks held.
  if (size != r.header.size ||
      (set.keep && (c16 != r.header.file_crc16 || c32 != r.header.file_crc32))) {
    if (piece >= 0) store_.discard(piece);
    r.status = TextStatus::kCrcMismatch;
    return;
  }
  r.status = TextStatus::kRestored;
  r.piece = piece;
  r.size = size;
  r.crc32 = c32;
}

std::deque<RestoredText> TextFinder::take_ready() {
  std::deque<RestoredText> ready;
  while (!results_.empty() && settled_.front()) {
    ready.push_back(std::move(results_.front()));
    results_.pop_front();
    settled_.pop_front();
    ++first_index_;
  }
  return ready;
}

}  // namespace ish
