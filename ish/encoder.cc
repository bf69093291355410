#include "ish/encoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ish/block_square.h"
#include "ish/crc.h"
#include "ish/header_record.h"
#include "ish/text_layout.h"

namespace ish {
namespace {

constexpr std::string_view kColourOn = "\x1b[32m";
constexpr std::string_view kColourOff = "\x1b[m";
constexpr uint64_t kMaxVolumes = 99;  // two digits of a volume file name
constexpr const char* kChanged = "the file changed while it was read";

// The file's bytes through one buffer, handed out in exact amounts.
class DataReader {
 public:
  DataReader(const DataSource& source, size_t buffer_size)
      : source_(source), buffer_(std::max<size_t>(buffer_size, 1)) {}

  /// Exactly `size` bytes; false when the file ends before.
  bool take(uint8_t* out, size_t size) {
    while (size > 0) {
      if (at_ == end_ && !refill()) return false;
      size_t n = std::min(size, end_ - at_);
      std::memcpy(out, buffer_.data() + at_, n);
      at_ += n;
      out += n;
      size -= n;
    }
    return true;
  }
  /// True when no byte is left.
  bool at_end() { return at_ == end_ && !refill(); }

 private:
  bool refill() {
    at_ = 0;
    end_ = source_(buffer_.data(), buffer_.size());
    return end_ > 0;
  }

  const DataSource& source_;
  std::vector<char> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
};

// The line stream of one text or volume: `size` file bytes, then their
// CRC-16, which is known by the time it is due. The CRC of a row of file
// bytes is not taken twice: the row's record CRC, taken anyway, gives it
// (see absorb).
class StreamFeed {
 public:
  StreamFeed(DataReader& reader, uint64_t size, size_t row)
      : reader_(reader), left_(size), row_(row), row_zeros_(row), record_zeros_(row + 1) {
    // What the record CRC's start value adds to it over a whole record.
    start_term_ = record_zeros_(0xFFFF);
  }

  uint64_t stream_size() const { return left_ + 2 - crc_given_; }
  /// Whether the next fill of `size` bytes is one whole row of file bytes
  /// whose CRC is left to absorb().
  bool defers(size_t size) const { return size == row_ && left_ >= row_; }
  /// The next `size` stream bytes; false when the file ended too soon.
  /// `deferred` tells what defers(size) told before.
  bool fill(uint8_t* out, size_t size, bool& deferred) {
    size_t data = static_cast<size_t>(std::min<uint64_t>(size, left_));
    deferred = defers(size);
    if (data > 0) {
      if (!reader_.take(out, data)) return false;
      if (!deferred) reg_ = static_cast<uint16_t>(crc16(out, data, static_cast<uint16_t>(reg_ ^ 0xFFFF)) ^ 0xFFFF);
      left_ -= data;
    }
    for (size_t i = data; i < size && crc_given_ < 2; ++i, ++crc_given_)
      out[i] = static_cast<uint8_t>(crc_given_ == 0 ? crc() >> 8 : crc() & 0xFF);
    return true;
  }
  /// Takes a deferred row in by the CRC of its record (line number, then
  /// the row): the register over the row alone is that CRC less what the
  /// start value and the line number add to it.
  void absorb(uint8_t number, uint16_t record_crc) {
    const uint16_t record_reg = static_cast<uint16_t>(record_crc ^ 0xFFFF);
    reg_ = static_cast<uint16_t>(row_zeros_(static_cast<uint16_t>(reg_ ^ crc16_register_of_byte(number))) ^
                                 record_reg ^ start_term_);
  }
  uint16_t crc() const { return static_cast<uint16_t>(reg_ ^ 0xFFFF); }

 private:
  DataReader& reader_;
  uint64_t left_;
  size_t row_;
  Crc16Zeros row_zeros_;
  Crc16Zeros record_zeros_;
  uint16_t start_term_ = 0;
  uint16_t reg_ = 0xFFFF;  // the CRC register, started as crc16 starts it
  int crc_given_ = 0;
};

// Gathers the text and hands it on in large pieces.
class TextOut {
 public:
  TextOut(const TextSink& sink, size_t buffer_size) : sink_(sink), limit_(std::max<size_t>(buffer_size, 1)) {
    text_.reserve(limit_ + 4096);
  }
  std::string& text() { return text_; }
  /// Hands the text on once a piece is full; false when the sink refused.
  bool maybe_flush() { return text_.size() < limit_ || flush(); }
  bool flush() {
    if (text_.empty()) return true;
    bool ok = sink_(text_);
    text_.clear();
    return ok;
  }

 private:
  const TextSink& sink_;
  size_t limit_;
  std::string text_;
};

// Writes the lines of one text, with the title-line rule: after a counted
// line, a title follows whenever the counter reaches a multiple of T.
class TextWriter {
 public:
  TextWriter(const EncodeOptions& o, std::string& out, uint64_t title_total)
      : o_(o), out_(out), title_total_(title_total) {
    set_counter(0);
  }

  void set_counter(uint64_t c) {
    counter_ = c;
    if (o_.title_every > 0) {
      const uint64_t t = static_cast<uint64_t>(o_.title_every);
      next_title_ = (c / t + 1) * t;
    }
  }
  void raw(std::string_view s) { out_.append(s); }
  // By the character: a line end is two bytes at most, where an append
  // would call the library's copy for each line.
  void end_line() {
    for (char c : o_.line_end) out_.push_back(c);
  }

  void counted_line(std::string_view s) {
    out_.append(s);
    end_line();
    count();
  }
  /// A record's line, packed straight into the text.
  void counted_record(const Packing& p, const uint8_t* record) {
    p.encode(record, out_);
    end_line();
    count();
  }
  void count() {
    if (o_.title_every <= 0) return;
    // The next multiple is kept rather than a division made every line.
    if (++counter_ == next_title_) {
      title(counter_);
      ++counter_;
      next_title_ += static_cast<uint64_t>(o_.title_every);
    }
  }
  void closing_title() {
    if (o_.title_every > 0 && (counter_ - 1) % static_cast<uint64_t>(o_.title_every) != 0)
      title(counter_);
  }

 private:
  void title(uint64_t k) {
    if (o_.colour) raw(kColourOn);
    raw("--- " + o_.name + " (" + std::to_string(k) + "/" + std::to_string(title_total_) + ") ---");
    if (o_.colour) raw(kColourOff);
    end_line();
  }

  const EncodeOptions& o_;
  std::string& out_;
  uint64_t title_total_;
  uint64_t counter_ = 0;
  uint64_t next_title_ = 0;
};

// Data lines, then the vertical and horizontal check lines, block by block.
// A block's rows are read first and their record CRCs taken in one run,
// then their lines written: rows apart from each other keep the processor
// busy where one row's CRC, line and copy in turn would wait on each
// other.
bool write_blocks(StreamFeed& feed, const Packing& p, TextWriter& w, TextOut& out) {
  const size_t d = static_cast<size_t>(data_bytes(p));
  const uint64_t stream = feed.stream_size();
  const uint64_t lines = (stream + d - 1) / d;
  const size_t l = static_cast<size_t>(p.record_length);
  uint64_t left = stream;
  BlockSquare square(p);
  std::vector<uint8_t> record(l);
  std::array<uint16_t, BlockSquare::kMaxSide> crcs{};
  std::array<bool, BlockSquare::kMaxSide> deferred{};
  // A data row is its record's line number and bytes, with room after it
  // for the CRC: the record where it stands.
  auto put_line = [&](uint8_t* row, uint16_t crc) {
    row[l - 2] = static_cast<uint8_t>(crc >> 8);
    row[l - 1] = static_cast<uint8_t>(crc);
    w.counted_record(p, row);
  };
  // The check lines through a record of their own: the horizontal sums
  // are no row of the square.
  auto emit = [&](const uint8_t* body, uint8_t number) {
    record[0] = number;
    std::copy(body + 1, body + d + 1, record.begin() + 1);
    seal_record(record.data(), l);
    w.counted_record(p, record.data());
  };
  for (uint64_t first = 0; first < lines; first += d) {
    square.clear();
    size_t in_block = static_cast<size_t>(std::min<uint64_t>(d, lines - first));
    // A data row holds its line number and its bytes: the record's CRC is
    // the row's. Rows up to `sealed` have theirs, and the feed took the
    // deferred ones in, in their order.
    size_t sealed = 0;
    auto seal_up_to = [&](size_t end) {
      for (size_t k = sealed; k < end; ++k) crcs[k] = crc16(square.row(static_cast<int>(k + 1)), d + 1);
      for (size_t k = sealed; k < end; ++k)
        if (deferred[k]) feed.absorb(static_cast<uint8_t>(k + 1), crcs[k]);
      sealed = end;
    };
    for (size_t i = 0; i < in_block; ++i) {
      size_t take = static_cast<size_t>(std::min<uint64_t>(d, left));
      // A row that takes its own CRC needs the rows before it taken in.
      if (!feed.defers(take)) seal_up_to(i);
      bool row_deferred = false;
      if (!feed.fill(square.row(static_cast<int>(i + 1)) + 1, take, row_deferred)) return false;
      deferred[i] = row_deferred;
      left -= take;
    }
    seal_up_to(in_block);
    for (size_t i = 0; i < in_block; ++i) put_line(square.row(static_cast<int>(i + 1)), crcs[i]);
    square.fill_vertical();
    const int n = square.n();
    emit(square.row(n), static_cast<uint8_t>(n));
    std::vector<uint8_t> h = square.horizontal_sums();
    emit(h.data(), static_cast<uint8_t>(l));
    if (!out.maybe_flush()) return false;
  }
  return true;
}

std::string header_text(const EncodeOptions& o, uint64_t count) {
  return "<<< " + o.name + " for " + os_text(o.os) + " ( use " + o.packing->name + " ish ) [ " +
         std::to_string(count) + " lines ] >>>";
}

std::string header_record_line(const HeaderRecord& h, const Packing& p) {
  std::vector<uint8_t> record = make_header_record(h, p);
  std::string chars;
  header_packing(p).encode(record.data(), chars);
  return chars;
}

HeaderRecord base_header(uint64_t size, const EncodeOptions& o) {
  HeaderRecord h;
  h.size = static_cast<uint32_t>(size);
  h.name83 = name83_from(o.name);
  h.os = o.os;
  h.dos_time = o.dos_time;
  h.zone_west = o.zone_west;
  return h;
}

bool encode_single(DataReader& reader, uint64_t size, const EncodeOptions& o, TextOut& out) {
  const Packing& p = *o.packing;
  uint64_t count = predicted_line_count(p, size, o.title_every, false);
  TextWriter w(o, out.text(), count);
  if (o.colour) w.raw(kColourOn);
  w.raw(header_text(o, count));
  if (o.colour) w.raw(kColourOff);
  w.end_line();
  std::string record_line = header_record_line(base_header(size, o), p);
  for (int copy = 0; copy < 3; ++copy) w.counted_line(record_line);
  w.set_counter(5);
  StreamFeed feed(reader, size, static_cast<size_t>(data_bytes(p)));
  if (!write_blocks(feed, p, w, out)) return false;
  w.closing_title();
  return true;
}

bool encode_volume(DataReader& reader, const EncodePlan& plan, const FileSums& sums, uint64_t k,
                   uint64_t total, const EncodeOptions& o, TextOut& out) {
  const Packing& p = *o.packing;
  const uint64_t s = plan.volume_size;
  const uint64_t piece = std::min<uint64_t>(s, plan.size - (k - 1) * s);
  uint64_t vcount = predicted_line_count(p, piece, o.title_every, true);
  TextWriter w(o, out.text(), vcount);
  if (o.colour) w.raw(kColourOn);
  w.raw(header_text(o, total));
  w.end_line();
  w.raw("<<< Part " + std::to_string(k) + "/" + std::to_string(plan.volumes) + " [ " +
        std::to_string(vcount) + " lines ] >>>");
  if (o.colour) w.raw(kColourOff);
  w.end_line();
  HeaderRecord h = base_header(plan.size, o);
  h.volume = static_cast<uint8_t>(k);
  h.flags = 0x1F;
  h.file_crc16 = sums.crc16;
  h.file_crc32 = sums.crc32;
  h.volume_size = plan.volume_size;
  h.volume_crc16 = sums.volume_crc16[k - 1];
  std::string record_line = header_record_line(h, p);
  w.set_counter(3);
  for (int copy = 0; copy < 3; ++copy) w.counted_line(record_line);
  w.set_counter(6);
  StreamFeed feed(reader, piece, static_cast<size_t>(data_bytes(p)));
  if (!write_blocks(feed, p, w, out)) return false;
  // The header promised the CRC of the first reading.
  if (feed.crc() != h.volume_crc16) return false;
  w.closing_title();
  return true;
}

}  // namespace

const char* os_text(uint8_t os) {
  switch (os) {
    case 0x00: return "MS-DOS";
    case 0x10: return "CP/M or MSX-DOS";
    case 0x20: return "OS-9";
    case 0x21: return "OS-9Ext";
    case 0x30: return "UNIX";
    case 0x31: return "Linux";
    case 0x40: return "Mac (old)";
    case 0x41: return "Mac";
    case 0xFF: return "ALL-OS";
    default: return "OTHER";
  }
}

EncodePlan plan_encoding(uint64_t size, const EncodeOptions& o) {
  EncodePlan plan;
  plan.size = size;
  if (o.packing == nullptr) {
    plan.reason = "no encoding chosen";
    return plan;
  }
  if (o.title_every == 1 || o.title_every < 0) {
    plan.reason = "a title line after every line is not possible";
    return plan;
  }
  if (size > 0xFFFFFFFFu) {
    plan.reason = "file too large";
    return plan;
  }
  plan.volume_size = o.line_limit > 0 ? volume_size_for(*o.packing, size, o.line_limit, o.title_every) : 0;
  if (plan.volume_size != 0) {
    plan.volumes = volume_count(size, plan.volume_size);
    if (plan.volumes > kMaxVolumes) {
      plan.reason = "too many volumes";
      return plan;
    }
  }
  plan.ok = true;
  return plan;
}

bool sum_file(const EncodePlan& plan, const DataSource& source, FileSums& sums, size_t buffer_size) {
  std::vector<char> buffer(std::max<size_t>(buffer_size, 1));
  const bool volumes = plan.volume_size != 0;
  sums = FileSums{};
  uint64_t done = 0;
  uint16_t volume_crc = 0;
  for (size_t got; (got = source(buffer.data(), buffer.size())) > 0;) {
    if (!volumes) {
      done += got;
      continue;
    }
    std::string_view bytes(buffer.data(), got);
    sums.crc16 = crc16(bytes, sums.crc16);
    sums.crc32 = crc32(bytes, sums.crc32);
    while (!bytes.empty()) {
      uint64_t room = plan.volume_size - done % plan.volume_size;
      size_t n = static_cast<size_t>(std::min<uint64_t>(room, bytes.size()));
      volume_crc = crc16(bytes.substr(0, n), volume_crc);
      done += n;
      bytes.remove_prefix(n);
      if (done % plan.volume_size == 0) {
        sums.volume_crc16.push_back(volume_crc);
        volume_crc = 0;
      }
    }
  }
  if (volumes && done % plan.volume_size != 0) sums.volume_crc16.push_back(volume_crc);
  return done == plan.size && (!volumes || sums.volume_crc16.size() == plan.volumes);
}

EncodeResult encode_stream(const EncodePlan& plan, const FileSums& sums, const DataSource& source,
                           const TextSink& sink, const EncodeOptions& o, size_t buffer_size) {
  EncodeResult result;
  if (!plan.ok) {
    result.reason = plan.reason;
    return result;
  }
  DataReader reader(source, buffer_size);
  bool sink_ok = true;
  TextSink guarded = [&](std::string_view text) { return sink_ok = sink(text); };
  TextOut out(guarded, buffer_size);
  bool ok = true;
  if (plan.volume_size == 0) {
    ok = encode_single(reader, plan.size, o, out);
  } else {
    const Packing& p = *o.packing;
    uint64_t last = plan.size - (plan.volumes - 1) * plan.volume_size;
    uint64_t total = predicted_line_count(p, plan.volume_size, o.title_every, true) * (plan.volumes - 1) +
                     predicted_line_count(p, last, o.title_every, true);
    for (uint64_t k = 1; ok && k <= plan.volumes; ++k)
      ok = encode_volume(reader, plan, sums, k, total, o, out);
  }
  ok = ok && reader.at_end() && out.flush();
  if (!ok) {
    result.reason = sink_ok ? kChanged : "cannot write the ISH text";
    return result;
  }
  result.volumes = static_cast<int>(plan.volumes);
  result.ok = true;
  return result;
}

EncodeResult encode(std::string_view data, const EncodeOptions& o) {
  EncodePlan plan = plan_encoding(data.size(), o);
  if (!plan.ok) {
    EncodeResult failed;
    failed.reason = plan.reason;
    return failed;
  }
  auto source_at = [data](size_t& at) {
    return [data, &at](char* buffer, size_t size) {
      size_t n = std::min(size, data.size() - at);
      std::memcpy(buffer, data.data() + at, n);
      at += n;
      return n;
    };
  };
  constexpr size_t kBuffer = 1 << 16;
  FileSums sums;
  size_t first = 0;
  // A single text needs no sums ahead of its lines.
  if (plan.volume_size != 0) sum_file(plan, source_at(first), sums, kBuffer);
  std::string text;
  const size_t per_line = static_cast<size_t>(o.packing->line_length) + o.line_end.size();
  text.reserve((data.size() / static_cast<size_t>(data_bytes(*o.packing)) + 16) * per_line * 105 / 100);
  size_t second = 0;
  EncodeResult result = encode_stream(plan, sums, source_at(second), [&text](std::string_view piece) {
    text.append(piece);
    return true;
  }, o, kBuffer);
  result.text = std::move(text);
  return result;
}

}  // namespace ish
