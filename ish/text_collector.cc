#include "ish/text_collector.h"

#include <algorithm>

#include "ish/crc.h"

namespace ish {
namespace {

constexpr size_t kDataMinLength = 60;
constexpr int kMaxRecord = 80;

}  // namespace

TextCollector::TextCollector(const HeaderRecord& header, std::string record, uint64_t data_size,
                             PieceStore* store)
    : record_(std::move(record)),
      packing_(*packing_for_type(header.type_code)),
      square_(packing_),
      known_(static_cast<size_t>(square_.n()) + 1, false),
      horizontal_(static_cast<size_t>(square_.n()), 0),
      data_size_(data_size),
      store_(store) {
  result_.header = header;
  result_.packing = &packing_;
  const uint64_t d = static_cast<uint64_t>(data_bytes(packing_));
  lines_total_ = (data_size + 2 + d - 1) / d;
  blocks_total_ = (lines_total_ + d - 1) / d;
  block_bytes_.reserve(static_cast<size_t>(d * d));
  // Only one file can take a name: while one is held for it, a single text
  // of that name is read and checked, and told apart by its bytes' sums.
  const PieceStore::HeldFile* held =
      store_ != nullptr && header.volume == 0 ? store_->held_file(header.name83) : nullptr;
  if (held != nullptr) {
    held_ = *held;
    result_.name_held = true;
    store_ = nullptr;
  }
  if (store_ != nullptr) {
    result_.piece = store_->create();
    if (result_.piece < 0) {
      store_failed_ = true;
      result_.store_error = store_->error();
    }
  }
}

TextCollector::~TextCollector() {
  // A piece nobody took over (a text dropped half-way) must not stay.
  if (store_ != nullptr && result_.piece >= 0) store_->discard(result_.piece);
}

bool TextCollector::offer(std::string_view line) {
  if (done_ || line.size() < kDataMinLength) return false;
  uint8_t record[kMaxRecord];
  const int l = packing_.record_length;
  if (!packing_.decode(line, record) || !record_crc_ok(record, static_cast<size_t>(l))) return false;
  const int number = record[0];
  const int n = square_.n();
  if (number == 0 || (number > n && number != l)) return false;
  // Numbers rise within a block; a fall means the next block has begun.
  // A line that closes the text that way is still one of its lines.
  if (number < last_number_) end_block();
  if (done_) return true;
  last_number_ = number;
  if (number == l) {
    std::copy(record + 1, record + n, horizontal_.begin());
    has_horizontal_ = true;
    end_block();
    return true;
  }
  std::copy(record, record + n, square_.row(number));
  known_[static_cast<size_t>(number)] = true;
  return true;
}

void TextCollector::close() {
  if (done_) return;
  if (last_number_ > 0) end_block();
  // Lines lost at the end of the input are a cut text, not a damaged block.
  if (result_.status == TextStatus::kBlockFailed) result_.status = TextStatus::kTruncated;
  if (!done_) finish(TextStatus::kTruncated);
  if (result_.status == TextStatus::kTruncated) {
    // Where the text broke off, for a report of the pieces still missing.
    result_.blocks_read = static_cast<int>(std::min<uint64_t>(block_, 1u << 30));
    result_.blocks_expected = static_cast<int>(std::min<uint64_t>(blocks_total_, 1u << 30));
  }
}

RestoredText TextCollector::take_result() {
  RestoredText r = std::move(result_);
  result_.piece = -1;
  return r;
}

int TextCollector::expected_rows() const {
  const uint64_t d = static_cast<uint64_t>(data_bytes(packing_));
  uint64_t before = block_ * d;
  return static_cast<int>(std::min<uint64_t>(d, lines_total_ - before));
}

void TextCollector::end_block() {
  const int n = square_.n();
  const int rows = expected_rows();
  int rebuilt = square_.repair(known_, rows, has_horizontal_ ? horizontal_.data() : nullptr);
  if (rebuilt < 0) {
    result_.failed_block = static_cast<int>(block_) + 1;
    for (int r = 1; r <= rows; ++r)
      if (!known_[static_cast<size_t>(r)]) result_.lost_lines.push_back(r);
    finish(TextStatus::kBlockFailed);
    return;
  }
  result_.marks.push_back(rebuilt == 0 ? 'o' : static_cast<char>('0' + rebuilt));
  const uint64_t stream_size = data_size_ + 2;
  block_bytes_.clear();
  for (int r = 1; r <= rows && stream_done_ < stream_size; ++r) {
    size_t take = std::min<uint64_t>(static_cast<uint64_t>(n - 1), stream_size - stream_done_);
    block_bytes_.append(reinterpret_cast<const char*>(square_.row(r) + 1), take);
    stream_done_ += take;
  }
  keep(reinterpret_cast<const uint8_t*>(block_bytes_.data()), block_bytes_.size());
  ++block_;
  square_.clear();
  std::fill(known_.begin(), known_.end(), false);
  has_horizontal_ = false;
  last_number_ = 0;
  if (block_ == blocks_total_) finish(TextStatus::kRestored);
}

// The block's stream bytes: file bytes go to the piece and the running
// checksums, the final two are the stored CRC-16.
void TextCollector::keep(const uint8_t* bytes, size_t size) {
  const uint64_t start = stream_done_ - size;
  size_t data = start >= data_size_ ? 0 : static_cast<size_t>(std::min<uint64_t>(size, data_size_ - start));
  for (size_t i = data; i < size; ++i) stored_crc_[start + i - data_size_] = bytes[i];
  if (data == 0) return;
  crc16_ = crc16(bytes, data, crc16_);
  std::string_view piece(reinterpret_cast<const char*>(bytes), data);
  result_.crc32 = crc32(piece, result_.crc32);
  if (store_ != nullptr && !store_failed_ && !store_->append(result_.piece, piece)) {
    store_failed_ = true;
    result_.store_error = store_->error();
  }
}

void TextCollector::finish(TextStatus status) {
  done_ = true;
  if (status == TextStatus::kRestored) {
    const uint16_t stored = static_cast<uint16_t>((stored_crc_[0] << 8) | stored_crc_[1]);
    if (crc16_ != stored) status = TextStatus::kCrcMismatch;
  }
  if (status == TextStatus::kRestored && store_ != nullptr && !store_failed_ &&
      !store_->finish(result_.piece)) {
    store_failed_ = true;
    result_.store_error = store_->error();
  }
  if (status == TextStatus::kRestored && store_failed_) status = TextStatus::kNotStored;
  if (status == TextStatus::kRestored) {
    result_.size = data_size_;
    if (store_ != nullptr && result_.header.volume == 0)
      store_->note_file(result_.piece, result_.header.name83, data_size_, result_.crc32);
    if (result_.name_held && data_size_ == held_.size && result_.crc32 == held_.crc32)
      result_.copy_of = held_.piece;
  } else if (store_ != nullptr && result_.piece >= 0) {
    store_->discard(result_.piece);
    result_.piece = -1;
  }
  result_.status = status;
}

}  // namespace ish
