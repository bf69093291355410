#include "readings/line_readings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "readings/line_reader.h"
#include "readings/cp932_from.h"
#include "readings/flowed_text.h"
#include "readings/html_breaks.h"
#include "readings/html_text.h"
#include "readings/line_prefix.h"

namespace ish::readings {
namespace {

// Longer lines cannot be any reading of an ISH line (the longest, a jis7
// line in a web page with every character escaped, stays far below).
constexpr size_t kRawLimit = 4096;
// A quoting prefix is a few signs, not a sentence.
constexpr size_t kPrefixLimit = 16;
// The shortest piece a wrapped line leaves on its first line, and the most
// bytes a line that can be a first piece holds.
constexpr size_t kFirstPieceMin = 40;

// No ISH line, header or data, is shorter (they hold 78 or 79 characters;
// the decoder reads from 60 on): shorter ones are not offered at all.
constexpr size_t kShortestLine = 60;

bool is_kept(unsigned char b) { return b >= 0x20 && b != 0x7F; }

// Whether " lines ] >>>" stands in `text` from `from` on, looked for at each
// ']' (rare in chat) rather than at each blank.
bool holds_lines_closing(std::string_view text, size_t from) {
  constexpr std::string_view kClosing = " lines ] >>>";
  constexpr size_t kBefore = kClosing.find(']');
  for (size_t at = text.find(']', from + kBefore); at != std::string_view::npos; at = text.find(']', at + 1))
    if (text.substr(at - kBefore).starts_with(kClosing)) return true;
  return false;
}

// Whether a line may begin an ISH line in some reading: after a quoting
// prefix, an ISH line begins with an ASCII character or the half-width
// kana A1 or A3 (shift_jis check lines) - in UTF-8 those start with EF, in
// EUC-JP with 8E, in ISO-2022-JP with ESC; a web page line may begin with a
// tag or a reference. Prose in code page 932 or UTF-8 mostly begins with a
// double-byte character and is passed over here at once.
bool may_begin_ish(std::string_view raw) {
  size_t i = 0;
  // Quoting signs are ASCII themselves, so blanks alone need passing over.
  while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
  if (i == raw.size()) return false;
  const unsigned char b = static_cast<unsigned char>(raw[i]);
  return (b > 0x20 && b < 0x7F) || b == 0xA1 || b == 0xA3 || b == 0xEF || b == 0x8E || b == 0x1B;
}

// The line as the finder reads lines: control bytes dropped, the first
// kLineKeep kept.
// Bytes from the start of `text` (up to `limit`) before the first control
// byte, eight at a time: a byte below 20 or equal to 7F stops it.
size_t clean_run(std::string_view text, size_t limit) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
  size_t i = 0;
  for (; i + 8 <= limit; i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    const uint64_t below = (w - kOnes * 0x20) & ~w & kHigh;
    const uint64_t del = w ^ (kOnes * 0x7F);
    const uint64_t is_del = (del - kOnes) & ~del & kHigh;
    if ((below | is_del) != 0) break;
  }
  while (i < limit && is_kept(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

void filter(std::string_view text, std::string& out) {
  // Most lines hold no control byte at all: one copy.
  const size_t head = std::min(text.size(), kLineKeep);
  const size_t clean = clean_run(text, head);
  out.assign(text.data(), clean);
  if (clean == head) return;
  for (size_t i = clean; i < text.size() && out.size() < kLineKeep; ++i)
    if (is_kept(static_cast<unsigned char>(text[i]))) out += text[i];
}

bool is_quote_sign(char c) { return c == '>' || c == '|' || c == ' ' || c == '\t' || c == ':'; }

// A line of blanks alone: an editor's empty line between the pieces of a
// wrapped line leaves the piece waiting.
bool is_blank_line(std::string_view raw) {
  for (char c : raw)
    if (c != ' ' && is_kept(static_cast<unsigned char>(c))) return false;
  return true;
}

// The carried-over piece of a line wrapped one or two characters before its
// end may hold quoting signs alone ('>', ':', '|' are ISH characters too).
bool is_signs_alone(std::string_view raw) {
  while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r')) raw.remove_suffix(1);
  if (raw.empty() || raw.size() > kPrefixLimit) return false;
  for (char c : raw)
    if (!is_quote_sign(c)) return false;
  return true;
}

// Bytes of ASCII alone read the same in every character set.
bool is_plain_ascii(std::string_view raw) {
  for (char c : raw) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x80 || b == 0x1B || b == 0x0E) return false;
  }
  return true;
}

size_t past_quote_signs(std::string_view raw, size_t i) {
  while (i < raw.size() && is_quote_sign(raw[i])) ++i;
  return i;
}

// Where a line's text begins past a line number or time stamp and quoting
// signs, in either order ("0001: > ", "> [12:34:56] ").
size_t past_prefixes(std::string_view raw) {
  const size_t own = line_prefix_length(raw);
  size_t i = past_quote_signs(raw, own);
  if (own == 0 && i > 0) {
    const size_t behind = line_prefix_length(raw.substr(i));
    if (behind > 0) i = past_quote_signs(raw, i + behind);
  }
  return i;
}

// Between texts only a header line can be taken, and in every reading it
// begins with '!' (jis7 header lines) or '#' (jis8 ones) once a line
// number or time stamp, a quoting prefix, tags and the references of a web
// page's quoting are passed over.
bool may_be_header(std::string_view raw) {
  size_t i = past_prefixes(raw);
  while (i < raw.size() && i < 64) {
    const char c = raw[i];
    if (c == '!' || c == '#') return true;
    if (c == '>' || c == '|' || c == ' ' || c == '\t' || c == ':') {
      ++i;
    } else if (c == '<' || c == '&') {
      const size_t end = raw.find(c == '<' ? '>' : ';', i + 1);
      if (end == std::string_view::npos) return false;
      // A page that writes every sign as a reference writes the first
      // character of a header line as one too ("&#x21;", "&#35;").
      std::string sign;
      if (c == '&' && end - i <= 10 && text_of_html_line(raw.substr(i, end + 1 - i), sign) &&
          (sign == "!" || sign == "#"))
        return true;
      i = end + 1;
    } else {
      return false;
    }
  }
  return false;
}

// The first byte a line keeps is one a header line begins with.
bool may_be_header_as_it_stands(std::string_view line) {
  for (char c : line) {
    if (!is_kept(static_cast<unsigned char>(c))) continue;
    return c == '!' || c == '#';
  }
  return false;
}

// Widened kana are in the rows of lead bytes 81 and 83.
bool has_wide_kana_lead(std::string_view text) {
  return text.find_first_of("\x81\x83") != std::string_view::npos;
}

// Prose has blanks between words; no reading of an ISH line has one inside
// it (line prefixes, quoting prefixes and blanks at the ends aside).
bool may_be_ish(std::string_view raw) {
  const size_t start = past_prefixes(raw);
  size_t end = raw.size();
  while (end > start && (raw[end - 1] == ' ' || raw[end - 1] == '\t' || raw[end - 1] == '\r')) --end;
  if (end == start) return false;
  return std::memchr(raw.data() + start, ' ', end - start) == nullptr;
}

// Bytes a header line's first character may stand behind: the control
// bytes a line drops, and the blanks and signs of a quoting prefix.
bool is_before_header(unsigned char b) { return !is_kept(b) || is_quote_sign(static_cast<char>(b)); }

// What a byte may begin of a line number, a time stamp or a quoting name:
// bit 1 a number or a stamp, bit 2 (a sign of) a name.
constexpr std::array<uint8_t, 256> kPrefixStart = [] {
  std::array<uint8_t, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = 1 | 2;
  t['['] = 1;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = 2;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = 2;
  t['_'] = t['-'] = t['.'] = 2;
  return t;
}();

// Whether the byte at `i`, past blanks and quoting signs, may begin a line
// number, a time stamp or a quoting name (a look at a few bytes: most lines
// of a log begin with prose).
bool may_begin_line_prefix(std::string_view line, size_t i) {
  const uint8_t start = kPrefixStart[static_cast<unsigned char>(line[i])];
  if (start != 2) return start != 0;
  // A quoting name: up to kQuotingNameLimit signs of names, then a '>'.
  // Most words have none in reach, which one look at 8 bytes tells.
  static_assert(kQuotingNameLimit == 8);
  if (i + 1 + 8 <= line.size()) {
    uint64_t w;
    std::memcpy(&w, line.data() + i + 1, 8);
    constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    w ^= kOnes * '>';
    if (((w - kOnes) & ~w & kHigh) == 0) return false;
  }
  const size_t end = std::min(line.size(), i + kQuotingNameLimit + 1);
  size_t k = i + 1;
  while (k < end && (kPrefixStart[static_cast<unsigned char>(line[k])] & 2)) ++k;
  return k < end && line[k] == '>';
}

// Whether a whole line, read between texts of an input that is no mail and
// with no wrapped piece waiting, can do nothing at all: not be taken in any
// reading, and teach nothing. A line does something only when it is long
// enough to be looked at, and its first character past a line number or
// time stamp and a quoting prefix can begin a header ('!', '#') or markup
// ('<', '&'), or it holds a title that teaches a quoting prefix ("<<<",
// "&lt;").
bool does_nothing(std::string_view line, bool holds_marker) {
  if (line.size() < kFirstPieceMin) return true;
  if (holds_marker) return false;
  auto can_begin = [](unsigned char b) { return b == '!' || b == '#' || b == '<' || b == '&'; };
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    if (is_before_header(b)) continue;
    if (can_begin(b)) return false;
    if (!may_begin_line_prefix(line, i)) return true;
    // A line number, a time stamp or a quoting name: what stands past it.
    for (size_t k = past_prefixes(line); k < line.size(); ++k) {
      const unsigned char after = static_cast<unsigned char>(line[k]);
      if (is_before_header(after)) continue;
      return !can_begin(after);
    }
    return true;
  }
  return true;
}

// Whether another reading of a line can read its ASCII words otherwise:
// only ISO-2022-JP escapes, tags and references stand between them. The
// other character sets and the quoting prefixes leave them as they stand.
bool is_tag_next(char next) {
  return next == '/' || next == '!' || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
}

bool may_read_otherwise(std::string_view raw) {
  const char* p = raw.data();
  const size_t size = raw.size();
  size_t at = 0;
#if defined(__SSE2__)
  // Sixteen bytes a step: most lines so looked at are a chat's arrows.
  for (; at + 16 <= size; at += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const auto bits = [&](char c) {
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(c))));
    };
    if ((bits('&') | bits('\x1b')) != 0) return true;
    for (unsigned opens = bits('<'); opens != 0; opens &= opens - 1) {
      const size_t open = at + static_cast<size_t>(std::countr_zero(opens));
      if (open + 1 < size && is_tag_next(p[open + 1])) return true;
    }
  }
#endif
  for (; at < size; ++at) {
    const char c = p[at];
    if (c == '&' || c == '\x1b') return true;
    if (c == '<' && at + 1 < size && is_tag_next(p[at + 1])) return true;
  }
  return false;
}

// Bit j: byte j of the (up to 64) bytes at `p` is `c`.
uint64_t byte_mask(const char* p, size_t size, char c) {
  uint64_t mask = 0;
#if defined(__SSE2__)
  if (size == 64) {
    const __m128i wanted = _mm_set1_epi8(c);
    for (int q = 0; q < 4; ++q) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
      mask |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, wanted)))) << (16 * q);
    }
    return mask;
  }
#endif
  for (size_t j = 0; j < size; ++j) mask |= static_cast<uint64_t>(p[j] == c) << j;
  return mask;
}

}  // namespace

// Most lines of a long log lie between texts; while nothing can make one
// of them count, they are passed over without being read as lines.
bool LineReadings::may_pass_over() const {
  return in_text_ && mail_.is_never_mail() && input_stream_.pending.empty() && raw_.empty() && !raw_cut_ &&
         !after_cr_ && !in_text_();
}

size_t LineReadings::Markers::next(size_t start) {
  if (!searched || (at != std::string_view::npos && at < start)) {
    searched = true;
    const std::string_view rest = bytes.substr(start);
    const size_t title = rest.find("<<<");
    const size_t markup = rest.substr(0, title).find("&lt;");
    // A page that writes every sign as a numeric reference: "&#x3C;&#60;".
    const size_t numeric = rest.substr(0, std::min(title, markup)).find("&#");
    const size_t first = std::min({title, markup, numeric});
    at = first == std::string_view::npos ? first : start + first;
  }
  return at;
}

size_t LineReadings::pass_over_lines(std::string_view bytes, size_t i, Markers& markers) {
  // The line ends of 64 bytes at a time, as bits: most lines are looked at
  // only for their length and first byte. Where CR may end lines, a line
  // holding one is left to the line splitter.
  const bool cr_ends = ends_ != Ends::kLf;
  const char* data = bytes.data();
  const size_t size = bytes.size();
  size_t line = i;
  for (size_t block = i; block < size; block += 64) {
    const size_t span = std::min<size_t>(64, size - block);
    const uint64_t ends = byte_mask(data + block, span, '\n');
    const uint64_t returns = cr_ends ? byte_mask(data + block, span, '\r') : 0;
    for (uint64_t events = ends | returns; events != 0; events &= events - 1) {
      const uint64_t bit = events & (0 - events);
      if (returns & bit) return line;
      const size_t end = block + static_cast<size_t>(std::countr_zero(bit));
      const size_t length = end - line;
      if (length >= kFirstPieceMin) {
        const std::string_view text(data + line, length);
        if (length > kRawLimit) return line;
        const bool marked = markers.next(line) < end;
        if (!does_nothing(text, marked) && !(marked && read_arrow_in_place(text))) return line;
        // A title shown to the title sink may have begun a text.
        if (marked && in_text_()) return end + 1;
      }
      line = end + 1;
    }
  }
  return line;  // an unended line goes on in the next bytes fed
}

bool LineReadings::read_arrow_in_place(std::string_view line) {
  // Escapes, tags and references give other readings, and tags pieces; a
  // kept form may be taken; a line that may begin a header is read on.
  // These are the tests logical_line makes of a line between texts, in its
  // order, with no wrapped piece waiting.
  if (may_read_otherwise(line)) return false;
  if (line.size() >= kShortestLine && may_be_header_as_it_stands(line)) return false;
  if (may_begin_ish(line) && may_be_header(line)) return false;
  // With no '&' the marker is "<<<": a title's quoting prefix, and a title.
  // offer_titles would show it as it stands alone, its CR left off.
  learn_prefix(line);
  if (titles_) titles_(line.substr(0, line.find_last_not_of('\r') + 1));
  return true;
}

std::string describe(const ReadingNotes& notes) {
  std::vector<std::string> words;
  const uint32_t r = notes.readings;
  if (r & kUtf8) words.push_back("read as UTF-8");
  if (r & kEucJp) words.push_back("read as EUC-JP");
  if (r & kIso2022Jp) words.push_back("read as ISO-2022-JP");
  if (r & kNarrowedKana) words.push_back("widened kana narrowed");
  if (r & kHtml) words.push_back("read as a web page");
  if (r & kQuotedPrintable) words.push_back("quoted-printable mail");
  if (r & kBase64) words.push_back("base64 mail");
  if (r & kQuoted) words.push_back("quoted lines");
  if (r & kCrLineEnds) words.push_back("CR line ends");
  if (r & kLinePrefix) words.push_back("line prefixes");
  if (r & kUtf16) words.push_back("read as UTF-16");
  if (notes.joined_lines > 0)
    words.push_back(std::to_string(notes.joined_lines) + (notes.joined_lines == 1 ? " line" : " lines") + " repaired");
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

LineReadings::LineReadings(LineSink sink, CurrentText current, InText in_text)
    : sink_(std::move(sink)), current_(std::move(current)), in_text_(std::move(in_text)) {}

ReadingNotes LineReadings::notes(uint64_t index) const {
  auto it = notes_.find(index);
  return it == notes_.end() ? ReadingNotes{} : it->second;
}

void LineReadings::note(uint32_t bits, int joined) {
  if (bits == 0 && joined == 0) return;
  ReadingNotes& n = notes_[current_()];
  n.readings |= bits;
  n.joined_lines += joined;
}

bool LineReadings::offer(std::string_view text, uint32_t bits) {
  filter(text, filtered_);
  return offer_kept(filtered_, bits);
}

bool LineReadings::offer_kept(std::string_view kept, uint32_t bits) {
  if (kept.size() < kShortestLine) return false;
  // In a mail the same line may come again at once: an encoded body's line
  // is read as it stands and decoded, and both may give it. It is taken
  // already; offered twice, a block's last check line would end the next
  // block too. (Other input is spared the copy.)
  const bool mail = mail_.is_mail();
  if (mail && taken_ > 0 && kept == last_taken_) return true;
  if (!sink_(kept)) return false;
  ++taken_;
  if (mail) last_taken_.assign(kept);
  note(bits | (utf16_.is_utf16() ? uint32_t{kUtf16} : 0u), 0);
  return true;
}

void LineReadings::feed(std::string_view bytes) {
  position_ += bytes.size();
  if (utf16_.plain()) {
    read_text(bytes);
    return;
  }
  utf16_.feed(bytes, [this](std::string_view text) { read_text(text); });
}

void LineReadings::read_text(std::string_view bytes) {
  size_t i = 0;
  const size_t size = bytes.size();
  Markers markers{bytes};
  while (i < size) {
    if (may_pass_over()) {
      i = pass_over_lines(bytes, i, markers);
      if (i == size) break;
    }
    if (after_cr_) {
      after_cr_ = false;
      if (ends_ == Ends::kUnknown) ends_ = bytes[i] == '\n' ? Ends::kLf : Ends::kCr;
      if (ends_ == Ends::kCr) {
        end_line();
        if (bytes[i] == '\n') ++i;  // CR LF is one line end
        continue;
      }
      raw_ += '\r';  // in LF files a CR is a byte of the line, dropped later
    }
    // Up to the next line end this file can have.
    const char* start = bytes.data() + i;
    size_t length = size - i;
    const void* lf = std::memchr(start, '\n', length);
    if (lf) length = static_cast<size_t>(static_cast<const char*>(lf) - start);
    if (ends_ != Ends::kLf) {
      const void* cr = std::memchr(start, '\r', length);
      if (cr) length = static_cast<size_t>(static_cast<const char*>(cr) - start);
    }
    std::string_view piece(start, length);
    if (raw_.empty() && !raw_cut_ && lf == start + length && length <= kRawLimit) {
      // A whole line inside the piece fed: read in place, not copied.
      i += length + 1;
      line_in_place(piece);
      continue;
    }
    for (;;) {
      if (raw_.size() < kRawLimit) {
        const size_t room = kRawLimit - raw_.size();
        raw_.append(piece.substr(0, room));
        piece.remove_prefix(std::min(room, piece.size()));
      }
      // A line longer than any ISH line may be a web page on one line.
      if (piece.empty() || raw_cut_ || !take_joined_head()) break;
    }
    if (!piece.empty()) {
      // Past the bytes kept for the other readings, only the kept bytes of
      // the line as it stands are still wanted.
      if (!raw_cut_) filter(raw_, kept_);
      raw_cut_ = true;
      for (size_t k = 0; k < piece.size() && kept_.size() < kLineKeep; ++k)
        if (is_kept(static_cast<unsigned char>(piece[k]))) kept_ += piece[k];
    }
    i += length;
    if (i == size) break;
    if (bytes[i] == '\n') {
      ++i;
      end_line();
    } else {  // a CR: whether it ends the line depends on the byte after it
      ++i;
      if (ends_ == Ends::kLf) {
        raw_ += '\r';
      } else {
        after_cr_ = true;
      }
    }
  }
}

void LineReadings::line_in_place(std::string_view line) {
  // Between texts only a header line is taken, and as it stands it begins
  // with '!' or '#' once control bytes are dropped: other lines need no kept
  // form (the other readings make their own).
  kept_.clear();
  if (line.size() >= kShortestLine && (!in_text_ || in_text_() || may_be_header_as_it_stands(line))) filter(line, kept_);
  physical_line(line, kept_, false);
  kept_.clear();
}

void LineReadings::end_line() {
  // A line shorter than any ISH line needs no kept form: it is not offered.
  if (!raw_cut_) {
    if (raw_.size() >= kShortestLine) filter(raw_, kept_);
    else kept_.clear();
  }
  physical_line(raw_, kept_, raw_cut_);
  raw_.clear();
  kept_.clear();
  raw_cut_ = false;
}

void LineReadings::finish() {
  utf16_.finish([this](std::string_view text) { read_text(text); });
  if (after_cr_) {
    after_cr_ = false;
    if (ends_ == Ends::kUnknown) ends_ = Ends::kCr;
    if (ends_ != Ends::kCr) raw_ += '\r';
  }
  if (!raw_.empty()) end_line();
  decoded_.clear();
  mail_.finish(decoded_);
  for (const std::string& d : decoded_) {
    std::string kept;
    filter(d, kept);
    logical_line(d, kept, mail_stream_, mail_.in_base64() ? uint32_t{kBase64} : uint32_t{kQuotedPrintable});
  }
  // The next input starts afresh; what was learned of the readings stays.
  mail_ = MailBody();
  input_stream_ = Stream();
  mail_stream_ = Stream();
  ends_ = Ends::kUnknown;
  taken_ = 0;
  last_taken_.clear();
}

void LineReadings::physical_line(std::string_view raw, std::string_view kept, bool cut) {
  decoded_.clear();
  if (!cut) mail_.line(raw, decoded_);
  const uint32_t ends = ends_ == Ends::kCr ? uint32_t{kCrLineEnds} : 0u;
  if (cut) {
    // Too long for any other reading: only as it stands.
    offer_kept(kept, ends);
    input_stream_ = Stream();
  } else if (raw.size() > kLineKeep && raw.find('<') != std::string_view::npos && joins_lines(raw)) {
    // Longer than any ISH line: the pieces first, since the line as it
    // stands would be taken for the ISH line it begins with. A line of an
    // ISH text that holds a break tag itself ("<p>" in jis7) gives no piece
    // and is read whole after, with the wrapped piece that may wait for it.
    const uint64_t before = taken_;
    Stream waiting = input_stream_;
    read_joined_lines(raw, ends);
    if (taken_ == before) {
      input_stream_ = std::move(waiting);
      logical_line(raw, kept, input_stream_, ends);
    }
  } else {
    const uint64_t before = taken_;
    logical_line(raw, kept, input_stream_, ends);
    if (taken_ == before && raw.find('<') != std::string_view::npos && joins_lines(raw)) {
      Stream waiting = input_stream_;
      read_joined_lines(raw, ends);
      if (taken_ == before) input_stream_ = std::move(waiting);
    }
  }
  if (decoded_.empty()) return;
  const uint32_t coding = (mail_.in_base64() ? uint32_t{kBase64} : uint32_t{kQuotedPrintable}) | ends;
  std::vector<std::string> lines = std::move(decoded_);
  for (const std::string& d : lines) {
    std::string k;
    filter(d, k);
    logical_line(d, k, mail_stream_, coding);
  }
}

void LineReadings::read_joined_lines(std::string_view raw, uint32_t extra) {
  input_stream_ = Stream();
  std::string kept;
  size_t at = 0;
  while (at < raw.size()) {
    size_t end = 0;
    const size_t tag = find_line_break(raw, at, end);
    const std::string_view piece = raw.substr(at, tag == std::string_view::npos ? std::string_view::npos : tag - at);
    // Tags side by side ("</p><p>") end one line, not several.
    if (!piece.empty()) {
      filter(piece, kept);
      logical_line(piece, kept, input_stream_, extra | kHtml);
    }
    if (tag == std::string_view::npos) break;
    at = end;
  }
}

bool LineReadings::take_joined_head() {
  size_t last_end = 0, end = 0;
  for (size_t at = find_line_break(raw_, 0, end); at != std::string_view::npos; at = find_line_break(raw_, end, end))
    last_end = end;
  if (last_end == 0) return false;
  const uint32_t ends = ends_ == Ends::kCr ? uint32_t{kCrLineEnds} : 0u;
  read_joined_lines(std::string_view(raw_).substr(0, last_end), ends);
  raw_.erase(0, last_end);
  return true;
}

void LineReadings::learn_prefix(std::string_view text) {
  // Only the first bytes can hold the opening of a prefixed title.
  const size_t at = text.substr(0, kPrefixLimit + 4).find("<<< ");
  if (at == std::string_view::npos || !holds_lines_closing(text, at)) return;
  quote_prefix_.assign(text.substr(0, at));
}

void LineReadings::add_prefixes(const std::string& text, uint32_t bits, std::vector<Candidate>& out) {
  const std::string_view t(text);
  // A line number or a time stamp, perhaps with a quoting prefix after it
  // (once: a line holds one such prefix).
  auto add_line_prefix = [&](size_t at, uint32_t more) {
    if (bits & kLinePrefix) return false;
    const size_t own = line_prefix_length(t.substr(at));
    if (own == 0) return false;
    std::string rest(t.substr(at + own));
    add_prefixes(rest, bits | more | kLinePrefix, out);
    out.push_back({std::move(rest), bits | more | kLinePrefix});
    return true;
  };
  const bool own_prefix = add_line_prefix(0, 0);
  size_t known = 0;
  if (!quote_prefix_.empty() && t.substr(0, quote_prefix_.size()) == quote_prefix_) {
    known = quote_prefix_.size();
    out.push_back({std::string(t.substr(known)), bits | kQuoted});
  }
  size_t run = 0;
  while (run < t.size() && run < kPrefixLimit && is_quote_sign(t[run])) ++run;
  for (size_t p = run; p >= 1; --p)
    if (p != known) out.push_back({std::string(t.substr(p)), bits | kQuoted});
  if (!own_prefix && run > 0) add_line_prefix(run, kQuoted);
}

void LineReadings::add_markup_and_prefix(std::string text, uint32_t bits, std::vector<Candidate>& out) {
  if (text.find_first_of("&<") != std::string::npos) {
    std::string html;
    bool byte_references = false;
    if (text_of_html_line(text, html, References::kBytes, &byte_references)) {
      add_prefixes(html, bits | kHtml, out);
      out.push_back({std::move(html), bits | kHtml});
    }
    // References from 80 to FF meant as Unicode ("&#xD7;" for the sign
    // code page 932 writes 81 7E), as pages that escape every non-ASCII
    // character write them.
    std::string unicode;
    if (byte_references && text_of_html_line(text, unicode, References::kUnicode)) {
      add_prefixes(unicode, bits | kHtml, out);
      out.push_back({std::move(unicode), bits | kHtml});
    }
  }
  add_prefixes(text, bits, out);
  if (bits != 0) out.push_back({std::move(text), bits});
}

void LineReadings::candidates(std::string_view raw, std::vector<Candidate>& out) {
  bool high = false, escape = false;
  for (char c : raw) {
    const unsigned char b = static_cast<unsigned char>(c);
    high |= b >= 0x80;
    escape |= b == 0x1B || b == 0x0E;
  }
  std::string converted, narrowed;
  auto add_converted = [&](uint32_t bits) {
    narrowed.clear();
    if (has_wide_kana_lead(converted) && narrow_widened_kana(converted, narrowed))
      add_markup_and_prefix(narrowed, bits | kNarrowedKana, out);
    add_markup_and_prefix(converted, bits, out);
  };
  if (escape) {
    converted.clear();
    if (cp932_from_iso_2022_jp(raw, converted)) add_converted(kIso2022Jp);
  }
  if (high) {
    converted.clear();
    if (cp932_from_utf8(raw, converted)) add_converted(kUtf8);
    converted.clear();
    if (cp932_from_euc_jp(raw, converted)) add_converted(kEucJp);
    // Widened kana in a file kept in code page 932 itself.
    narrowed.clear();
    if (has_wide_kana_lead(raw) && narrow_widened_kana(raw, narrowed))
      add_markup_and_prefix(narrowed, kNarrowedKana, out);
  }
  add_markup_and_prefix(std::string(raw), 0, out);
  // The reading that worked last goes first.
  std::stable_partition(out.begin(), out.end(), [this](const Candidate& c) { return c.bits == learned_; });
}


// A header text line holds the word "lines" as it stands in every reading
// (escapes, tags and references stand around it, not inside); only such a
// line is worth its other readings.
void LineReadings::offer_titles(std::string_view raw) {
  // The CR of a CR LF line end stays with the line in LF files.
  while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  if (titles_(raw) || !may_read_otherwise(raw) || raw.find("lines") == std::string_view::npos) return;
  std::vector<Candidate> list;
  candidates(raw, list);
  for (const Candidate& c : list)
    if (c.text != raw && titles_(c.text)) return;
}

void LineReadings::logical_line(std::string_view raw, std::string_view kept, Stream& stream, uint32_t extra) {
  // Too short for any reading of an ISH line or a header line, and no
  // wrapped piece waiting for it: most lines of a log.
  if (raw.size() < kFirstPieceMin && stream.pending.empty()) return;
  if (!stream.pending.empty() && is_blank_line(raw)) return;
  if (offer_kept(kept, extra)) {
    stream = Stream();
    return;
  }
  const bool title_mark = raw.find("<<<") != std::string_view::npos;
  if (title_mark) learn_prefix(raw);
  const bool html_mark = raw.find("&lt;") != std::string_view::npos;
  if (html_mark) {
    std::string html;
    if (text_of_html_line(raw, html)) learn_prefix(html);
  }
  if (titles_ && (title_mark || html_mark)) offer_titles(raw);
  const bool open = !in_text_ || in_text_();
  if (stream.pending.empty() &&
      (raw.size() < kFirstPieceMin || !may_begin_ish(raw) || (!open && !may_be_header(raw)))) {
    stream = Stream();
    return;
  }
  const bool signs_alone = !stream.pending.empty() && is_signs_alone(raw);
  if (!may_be_ish(raw) && !signs_alone) {
    stream = Stream();
    return;
  }
  std::vector<Candidate> list;
  candidates(raw, list);
  std::string plain;
  for (Candidate& c : list) {
    filter(c.text, plain);
    c.text.swap(plain);
  }
  for (const Candidate& c : list) {
    if (c.text == kept) continue;
    if (offer(c.text, c.bits | extra)) {
      learned_ = c.bits;
      stream = Stream();
      return;
    }
  }
  // A line that mail software wrapped: its first piece was the line before.
  // A short line came without its kept form: make it here.
  std::string short_kept;
  if (kept.empty() && !raw.empty()) {
    filter(raw, short_kept);
    kept = short_kept;
  }
  for (size_t i = 0; i < stream.pending.size(); ++i) {
    const uint32_t bits = stream.pending_bits[i];
    auto try_join = [&](std::string_view second, uint32_t second_bits = 0) {
      std::string joined = stream.pending[i];
      joined.append(second);
      if (!offer(joined, bits | second_bits | extra)) return false;
      note(0, 1);
      return true;
    };
    // The second piece is in the same character set and markup (a piece of
    // ASCII alone reads the same in any); it may lack the quoting prefix or
    // line number, as software that quotes first and wraps after leaves it,
    // and a blank a flowed writer stuffed before it reads as a quoting
    // prefix. A piece without half-width kana has no narrowed reading.
    const uint32_t unquoted = bits & ~uint32_t{kQuoted | kLinePrefix};
    auto loose = [](uint32_t b) { return b & ~uint32_t{kQuoted | kLinePrefix | kNarrowedKana}; };
    // A first piece of ASCII alone goes with any reading of the second.
    const bool any = loose(bits) == 0 && is_plain_ascii(stream.pending[i]);
    bool taken = false;
    for (size_t k = 0; !taken && k < list.size(); ++k)
      if (list[k].bits == bits) taken = try_join(list[k].text);
    for (size_t k = 0; !taken && k < list.size(); ++k)
      if (list[k].bits != bits && (list[k].bits == unquoted || loose(list[k].bits) == loose(bits) || any))
        taken = try_join(list[k].text, list[k].bits);
    if (!taken && (unquoted == 0 || is_plain_ascii(raw))) taken = try_join(kept);
    if (taken) {
      learned_ = bits;
      stream = Stream();
      return;
    }
  }
  // Signs alone that carried nothing are an empty quoted line: the piece
  // waits on behind it.
  if (signs_alone) return;
  stream = Stream();
  auto keep_piece = [&](std::string_view text, uint32_t bits) {
    // The blank of a flowed line's soft break is no part of the line.
    text = without_soft_break(text);
    if (text.size() >= kFirstPieceMin && text.size() < kLineKeep) {
      stream.pending.emplace_back(text);
      stream.pending_bits.push_back(bits);
    }
  };
  keep_piece(kept, 0);
  for (const Candidate& c : list) keep_piece(c.text, c.bits);
}

}  // namespace ish::readings
