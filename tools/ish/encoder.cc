/*
 * Turns a file's bytes into ISH text: a readable header, three copies of a packed header record,
 * then blocks of data lines, each block closed by two check lines. encode() checks the options and
 * chooses between one text and a series of volumes in the same output string. Each text has its
 * own TextWriter, which numbers lines and slips in titles; the header's line count is predicted
 * before anything is written and must agree with what the writer produces.
 */
#include "tools/ish/encoder.h"

#include <algorithm>
#include <vector>

#include "tools/ish/block_square.h"
#include "tools/ish/crc.h"
#include "tools/ish/header_record.h"
#include "tools/ish/text_layout.h"

namespace ish {
namespace {

constexpr std::string_view kColourOn = "\x1b[32m";
constexpr std::string_view kColourOff = "\x1b[m";
constexpr uint64_t kMaxVolumes = 99;  // two digits of a volume file name

// Writes the lines of one text, with the title-line rule: after a counted
// line, a title follows whenever the counter reaches a multiple of T.
class TextWriter {
 public:
  TextWriter(const EncodeOptions& o, std::string& out, uint64_t title_total)
      : o_(o), out_(out), title_total_(title_total) {}

  void set_counter(uint64_t c) { counter_ = c; }
  void raw(std::string_view s) { out_.append(s); }
  void end_line() { out_.append(o_.line_end); }

  void counted_line(std::string_view s) {
    out_.append(s);
    end_line();
    count();
  }
  void count() {
    if (o_.title_every <= 0) return;
    ++counter_;
    if (counter_ % static_cast<uint64_t>(o_.title_every) == 0) {
      title(counter_);
      ++counter_;
    }
  }
  // Ends the text with a title unless count() has just written one: after title 20 with T = 10 the
  // counter is 21, and 20 % 10 is 0.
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
};

// Data lines, then the vertical and horizontal check lines, block by block.
void write_blocks(std::string_view stream, const Packing& p, TextWriter& w) {
  const size_t d = static_cast<size_t>(data_bytes(p));
  // Rounds up: with d = 60, a 121-byte stream takes 3 lines. The two CRC bytes added by the
  // callers keep the stream from being empty, so even an empty file gets a data line.
  const size_t lines = (stream.size() + d - 1) / d;
  const size_t l = static_cast<size_t>(p.record_length);
  BlockSquare square(p);
  std::vector<uint8_t> record(l);
  std::string chars;
  chars.reserve(static_cast<size_t>(p.line_length) + 8);
  // body[0] is skipped, as the line number takes its place; the record is sealed only once number
  // and data are both in it.
  auto emit = [&](const uint8_t* body, uint8_t number) {
    record[0] = number;
    std::copy(body + 1, body + d + 1, record.begin() + 1);
    seal_record(record.data(), l);
    chars.clear();
    p.encode(record.data(), chars);
    w.counted_line(chars);
  };
  for (size_t first = 0; first < lines; first += d) {
    square.clear();
    size_t in_block = std::min(d, lines - first);
    for (size_t i = 0; i < in_block; ++i) {
      size_t at = (first + i) * d;
      // The last line may be short; the rest of its row keeps what clear() left there.
      size_t take = std::min(d, stream.size() - at);
      uint8_t* row = square.row(static_cast<int>(i + 1));
      std::copy(stream.begin() + static_cast<std::ptrdiff_t>(at),
                stream.begin() + static_cast<std::ptrdiff_t>(at + take), row + 1);
      emit(row, static_cast<uint8_t>(i + 1));
    }
    // Row n can be emitted only after this fills it; the horizontal line that ends the block
    // carries l as its number.
    square.fill_vertical();
    const int n = square.n();
    emit(square.row(n), static_cast<uint8_t>(n));
    std::vector<uint8_t> h = square.horizontal_sums();
    emit(h.data(), static_cast<uint8_t>(l));
  }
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

HeaderRecord base_header(std::string_view data, const EncodeOptions& o) {
  HeaderRecord h;
  h.size = static_cast<uint32_t>(data.size());
  h.name83 = name83_from(o.name);
  h.os = o.os;
  h.dos_time = o.dos_time;
  h.zone_west = o.zone_west;
  return h;
}

// Appends the CRC-16 high byte first: 0x1234 adds 12, then 34. It travels as part of the stream,
// so the check lines are computed over it too.
std::string with_crc(std::string_view bytes) {
  std::string stream(bytes);
  uint16_t crc = crc16(bytes);
  stream.push_back(static_cast<char>(crc >> 8));
  stream.push_back(static_cast<char>(crc & 0xFF));
  return stream;
}

void encode_single(std::string_view data, const EncodeOptions& o, std::string& out) {
  const Packing& p = *o.packing;
  uint64_t count = predicted_line_count(p, data.size(), o.title_every, false);
  TextWriter w(o, out, count);
  if (o.colour) w.raw(kColourOn);
  w.raw(header_text(o, count));
  if (o.colour) w.raw(kColourOff);
  w.end_line();
  std::string record_line = header_record_line(base_header(data, o), p);
  for (int copy = 0; copy < 3; ++copy) w.counted_line(record_line);
  // One header line and three record copies come before, so the first data line is number 5,
  // whatever the copies left in the counter.
  w.set_counter(5);
  write_blocks(with_crc(data), p, w);
  w.closing_title();
}

// Takes the whole file, not just the piece, because each volume's record also carries the CRCs of
// the complete file. k counts from 1.
void encode_volume(std::string_view data, const EncodeOptions& o, uint32_t s, uint64_t k,
                   uint64_t m, uint64_t total, std::string& out) {
  const Packing& p = *o.packing;
  // With s = 100, volume 3 of a 250-byte file gets bytes 200 to 249, as substr stops at the end.
  std::string_view piece = data.substr((k - 1) * s, s);
  uint64_t vcount = predicted_line_count(p, piece.size(), o.title_every, true);
  TextWriter w(o, out, vcount);
  if (o.colour) w.raw(kColourOn);
  w.raw(header_text(o, total));
  w.end_line();
  w.raw("<<< Part " + std::to_string(k) + "/" + std::to_string(m) + " [ " +
        std::to_string(vcount) + " lines ] >>>");
  if (o.colour) w.raw(kColourOff);
  w.end_line();
  HeaderRecord h = base_header(data, o);
  h.volume = static_cast<uint8_t>(k);
  h.flags = 0x1F;
  h.file_crc16 = crc16(data);
  h.file_crc32 = crc32(data);
  h.volume_size = s;
  h.volume_crc16 = crc16(piece);
  std::string record_line = header_record_line(h, p);
  w.set_counter(3);
  for (int copy = 0; copy < 3; ++copy) w.counted_line(record_line);
  w.set_counter(6);
  write_blocks(with_crc(piece), p, w);
  w.closing_title();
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

EncodeResult encode(std::string_view data, const EncodeOptions& o) {
  EncodeResult result;
  if (o.packing == nullptr) {
    result.reason = "no encoding chosen";
    return result;
  }
  if (o.title_every == 1 || o.title_every < 0) {
    result.reason = "a title line after every line is not possible";
    return result;
  }
  // The header record keeps the size in 32 bits.
  if (data.size() > 0xFFFFFFFFu) {
    result.reason = "file too large";
    return result;
  }
  const Packing& p = *o.packing;
  // Zero leads to a single text, either because no limit was set or because volume_size_for()
  // returned it.
  uint32_t s = o.line_limit > 0 ? volume_size_for(p, data.size(), o.line_limit, o.title_every) : 0;
  const size_t per_line = static_cast<size_t>(p.line_length) + o.line_end.size();
  // Only an estimate, with 16 spare lines and 5 per cent on top; the string still grows if the
  // text is longer.
  result.text.reserve((data.size() / static_cast<size_t>(data_bytes(p)) + 16) * per_line * 105 / 100);
  if (s == 0) {
    encode_single(data, o, result.text);
    result.ok = true;
    return result;
  }
  uint64_t m = volume_count(data.size(), s);
  if (m > kMaxVolumes) {
    result.reason = "too many volumes";
    return result;
  }
  uint64_t last = data.size() - (m - 1) * s;
  uint64_t total = predicted_line_count(p, s, o.title_every, true) * (m - 1) +
                   predicted_line_count(p, last, o.title_every, true);
  for (uint64_t k = 1; k <= m; ++k) encode_volume(data, o, s, k, m, total, result.text);
  result.volumes = static_cast<int>(m);
  result.ok = true;
  return result;
}

}  // namespace ish
