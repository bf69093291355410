#include "tools/ish/decoder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "tools/ish/block_square.h"
#include "tools/ish/crc.h"
#include "tools/ish/line_reader.h"

namespace ish {
namespace {

constexpr size_t kHeaderMinLength = 61;
constexpr size_t kDataMinLength = 60;
constexpr int kMaxRecord = 80;

// A candidate header line: decoded, CRC good, byte 0 zero, sizes known.
struct FoundHeader {
  std::string record;  // raw bytes, to tell copies from other texts
  HeaderRecord header;
};

std::optional<FoundHeader> try_header(std::string_view line) {
  if (line.size() < kHeaderMinLength || (line[0] != '!' && line[0] != '#')) return std::nullopt;
  const Packing& p = line[0] == '!' ? jis7_packing() : jis8_packing();
  uint8_t record[kMaxRecord];
  const size_t size = static_cast<size_t>(p.record_length);
  if (!p.decode(line, record) || !record_crc_ok(record, size) || record[0] != 0) return std::nullopt;
  std::optional<HeaderRecord> h = parse_header_record(record, size);
  if (!h) return std::nullopt;
  return FoundHeader{std::string(reinterpret_cast<char*>(record), size), *h};
}

// One text (or one volume) being collected block by block.
class TextCollector {
 public:
  TextCollector(const FoundHeader& found, uint64_t stream_size)
      : record_(found.record),
        packing_(*packing_for_type(found.header.type_code)),
        square_(packing_),
        known_(static_cast<size_t>(square_.n()) + 1, false),
        horizontal_(static_cast<size_t>(square_.n()), 0),
        stream_size_(stream_size) {
    result_.header = found.header;
    result_.packing = &packing_;
    const uint64_t d = static_cast<uint64_t>(data_bytes(packing_));
    lines_total_ = (stream_size + d - 1) / d;
    blocks_total_ = (lines_total_ + d - 1) / d;
  }

  const std::string& record() const { return record_; }
  bool done() const { return done_; }
  RestoredText& result() { return result_; }
  const std::string& stream() const { return stream_; }

  /// A line of this text's packing; ignored when it does not decode.
  void offer(std::string_view line) {
    if (done_ || line.size() < kDataMinLength) return;
    uint8_t record[kMaxRecord];
    const int l = packing_.record_length;
    if (!packing_.decode(line, record) || !record_crc_ok(record, static_cast<size_t>(l))) return;
    const int number = record[0];
    const int n = square_.n();
    if (number == 0 || (number > n && number != l)) return;
    // Numbers rise within a block; a fall means the next block has begun.
    if (number < last_number_) end_block();
    if (done_) return;
    last_number_ = number;
    if (number == l) {
      std::copy(record + 1, record + n, horizontal_.begin());
      has_horizontal_ = true;
      end_block();
      return;
    }
    std::copy(record, record + n, square_.row(number));
    known_[static_cast<size_t>(number)] = true;
  }

  /// The input ended, or another text began.
  void close() {
    if (done_) return;
    if (last_number_ > 0) end_block();
    // Lines lost at the end of the input are a cut text, not a damaged block.
    if (result_.status == TextStatus::kBlockFailed) result_.status = TextStatus::kTruncated;
    if (!done_) finish(TextStatus::kTruncated);
  }

 private:
  int expected_rows() const {
    const uint64_t d = static_cast<uint64_t>(data_bytes(packing_));
    uint64_t before = block_ * d;
    return static_cast<int>(std::min<uint64_t>(d, lines_total_ - before));
  }

  void end_block() {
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
    for (int r = 1; r <= rows && stream_.size() < stream_size_; ++r) {
      size_t take = std::min<uint64_t>(static_cast<uint64_t>(n - 1), stream_size_ - stream_.size());
      stream_.append(reinterpret_cast<const char*>(square_.row(r) + 1), take);
    }
    ++block_;
    square_.clear();
    std::fill(known_.begin(), known_.end(), false);
    has_horizontal_ = false;
    last_number_ = 0;
    if (block_ == blocks_total_) finish(TextStatus::kRestored);
  }

  void finish(TextStatus status) {
    done_ = true;
    if (status == TextStatus::kRestored) {
      std::string_view all(stream_);
      std::string_view data = all.substr(0, all.size() - 2);
      uint16_t stored = static_cast<uint16_t>((static_cast<uint8_t>(all[all.size() - 2]) << 8) |
                                              static_cast<uint8_t>(all[all.size() - 1]));
      if (crc16(data) != stored) status = TextStatus::kCrcMismatch;
      stream_.resize(data.size());
    }
    result_.status = status;
  }

  std::string record_;
  const Packing& packing_;
  BlockSquare square_;
  std::vector<bool> known_;
  std::vector<uint8_t> horizontal_;
  bool has_horizontal_ = false;
  uint64_t stream_size_;
  uint64_t lines_total_ = 0;
  uint64_t blocks_total_ = 0;
  uint64_t block_ = 0;
  int last_number_ = 0;
  bool done_ = false;
  std::string stream_;
  RestoredText result_;
};

// The volumes of one multi-volume text seen so far.
struct VolumeSet {
  size_t result_index = 0;
  uint64_t volume_count = 0;
  std::map<int, std::string> volumes;  // by volume number
};

class TextFinder {
 public:
  std::vector<RestoredText> results;

  void line(std::string_view text) {
    if (std::optional<FoundHeader> found = try_header(text)) {
      // Header copies of the text being read change nothing.
      if (current_ && !current_->done() && current_->record() == found->record) return;
      close_current();
      start(*found);
      return;
    }
    if (current_) current_->offer(text);
  }

  void end() {
    close_current();
    for (auto& [key, set] : sets_) join(set);
  }

 private:
  void start(const FoundHeader& found) {
    const HeaderRecord& h = found.header;
    if (h.volume == 0) {
      current_ = std::make_unique<TextCollector>(found, uint64_t{h.size} + 2);
      return;
    }
    // Volumes belong together when everything but the volume fields agrees.
    std::string key = found.record.substr(2, 42);
    auto [it, fresh] = sets_.try_emplace(key);
    VolumeSet& set = it->second;
    if (fresh) {
      set.result_index = results.size();
      RestoredText placeholder;
      placeholder.header = h;
      placeholder.packing = packing_for_type(h.type_code);
      placeholder.status = TextStatus::kVolumesMissing;
      results.push_back(placeholder);
      set.volume_count = h.volume_size == 0 ? 0 : (uint64_t{h.size} + h.volume_size - 1) / h.volume_size;
      results[set.result_index].volumes_expected = static_cast<int>(std::min<uint64_t>(set.volume_count, 1u << 30));
    }
    if (set.volume_count == 0 || h.volume > set.volume_count) {
      results[set.result_index].status = TextStatus::kBadHeader;
      return;
    }
    uint64_t first = uint64_t{h.volume - 1u} * h.volume_size;
    uint64_t bytes = std::min<uint64_t>(h.volume_size, h.size - first);
    current_ = std::make_unique<TextCollector>(found, bytes + 2);
    current_set_ = &set;
    current_volume_ = h.volume;
  }

  void close_current() {
    if (!current_) return;
    current_->close();
    RestoredText& r = current_->result();
    if (current_set_ == nullptr) {
      if (r.status == TextStatus::kRestored) r.data = current_->stream();
      results.push_back(std::move(r));
    } else {
      RestoredText& target = results[current_set_->result_index];
      if (r.status == TextStatus::kRestored) {
        current_set_->volumes[current_volume_] = current_->stream();
      } else if (current_set_->volumes.count(current_volume_) == 0 && target.failed_block == 0) {
        // Keep the first reason a volume failed, for the report.
        target.failed_block = r.failed_block;
        target.lost_lines = r.lost_lines;
      }
      target.marks += r.marks;
    }
    current_.reset();
    current_set_ = nullptr;
  }

  void join(VolumeSet& set) {
    RestoredText& r = results[set.result_index];
    r.volumes_found = static_cast<int>(set.volumes.size());
    if (r.status == TextStatus::kBadHeader) return;
    if (set.volume_count == 0 || set.volumes.size() != set.volume_count) {
      r.status = r.failed_block != 0 ? TextStatus::kBlockFailed : TextStatus::kVolumesMissing;
      return;
    }
    std::string data;
    data.reserve(r.header.size);
    for (auto& [number, bytes] : set.volumes) data += bytes;
    if (data.size() != r.header.size || crc16(data) != r.header.file_crc16 ||
        crc32(data) != r.header.file_crc32) {
      r.status = TextStatus::kCrcMismatch;
      return;
    }
    r.status = TextStatus::kRestored;
    r.data = std::move(data);
  }

  std::unique_ptr<TextCollector> current_;
  VolumeSet* current_set_ = nullptr;
  int current_volume_ = 0;
  std::map<std::string, VolumeSet> sets_;
};

}  // namespace

std::vector<RestoredText> decode_texts(std::string_view input, const DecodeProgress& progress) {
  TextFinder finder;
  LineReader reader(input);
  std::string line;
  size_t reported = 0;
  while (reader.next(line)) {
    finder.line(line);
    if (progress && reader.position() - reported >= (1u << 20)) {
      reported = reader.position();
      progress(reported, input.size());
    }
  }
  finder.end();
  return std::move(finder.results);
}

}  // namespace ish
