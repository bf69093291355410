// Reads an input for ISH lines as people hold such texts today: each line is
// offered as it stands first, and only a line not taken is offered again in
// other readings (re-encoded as UTF-8, EUC-JP or ISO-2022-JP, widened kana,
// a web page's markup, a quoting prefix, a log viewer's line numbers or
// time stamps, a line that mail software wrapped or sent as format=flowed,
// a mail body in quoted-printable or base64, lines ending in CR alone, a web
// page on one line; an input in UTF-16 is converted as a whole).
// Every ISH line carries its own CRC and every text the CRC of its file, so
// a reading that is wrong is simply not taken: trying them cannot make a
// wrong file, only cost time, and the reading that worked last is tried
// first so that a file in one form pays for the search about once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "readings/mail_body.h"
#include "readings/utf16_input.h"

namespace ish::readings {

/// The readings a text needed, as bits.
enum Reading : uint32_t {
  kUtf8 = 1u << 0,
  kEucJp = 1u << 1,
  kIso2022Jp = 1u << 2,
  kNarrowedKana = 1u << 3,
  kHtml = 1u << 4,
  kQuoted = 1u << 5,
  kQuotedPrintable = 1u << 6,
  kBase64 = 1u << 7,
  kCrLineEnds = 1u << 8,

  // Readings of the line structure.
  kLinePrefix = 1u << 16,  // line numbers, time stamps, a quoting name
  // Readings of the whole input.
  kUtf16 = 1u << 17,
};

/// How the readings of one text went: the bits above and the lines joined.
struct ReadingNotes {
  uint32_t readings = 0;
  int joined_lines = 0;
};

/// The words for a text's notes ("read as UTF-8, quoted lines, 3 lines
/// repaired"); empty when the text was read as it stands.
std::string describe(const ReadingNotes& notes);

/// Takes a line with its control bytes dropped and tells whether it was
/// taken (as TextFinder::line does).
using LineSink = std::function<bool(std::string_view)>;
/// The number of the text the last taken line belongs to, so that notes can
/// be kept per text.
using CurrentText = std::function<uint64_t()>;
/// True while a text is being read (as TextFinder::in_text tells): between
/// texts only a header line can be taken, which spares most other readings,
/// and the lines that cannot begin one in any reading are not offered at
/// all. Without it every line is offered.
using InText = std::function<bool()>;
/// Takes a line that may be a text's header text line ("<<< NAME for
/// MS-DOS ..."), as it stands and in the other readings: it tells a text is
/// there also when none of the text's records can be read. True when the
/// line was one: its other readings are then not offered.
using TitleSink = std::function<bool(std::string_view)>;

class LineReadings {
 public:
  LineReadings(LineSink sink, CurrentText current, InText in_text = nullptr);

  /// Lines that may be header text lines go to `titles` too.
  void on_titles(TitleSink titles) { titles_ = std::move(titles); }

  /// The next bytes of the input, in any pieces.
  void feed(std::string_view bytes);
  /// The input ended. The reader can then read another input (the next file
  /// of a posting); the learned reading is kept, the line state is not.
  void finish();

  /// Notes of text `index` (as CurrentText numbers them).
  ReadingNotes notes(uint64_t index) const;
  /// Bytes fed so far.
  uint64_t position() const { return position_; }

 private:
  // The lines of one stream (the input, or the decoded bodies of a mail)
  // keep their own wrapped-line state.
  struct Stream {
    std::vector<std::string> pending;  // readings of the last line not taken
    std::vector<uint32_t> pending_bits;
  };
  struct Candidate {
    std::string text;
    uint32_t bits;
  };

  // Where the next "<<<" or "&lt;" of the bytes being fed begins.
  struct Markers {
    std::string_view bytes;
    size_t at = 0;  // the first one there, or npos
    bool searched = false;
    size_t next(size_t start);
  };

  // The input's bytes once a UTF-16 input was converted.
  void read_text(std::string_view bytes);
  // A web page line holding several lines joined by break tags, read a
  // piece at a time; and the pieces of the long line being split, up to its
  // last whole break tag (true when there were any).
  void read_joined_lines(std::string_view raw, uint32_t extra);
  bool take_joined_head();

  bool may_pass_over() const;
  // From the line that begins at `i`, the lines that do nothing; returns
  // where the first line to be read begins.
  size_t pass_over_lines(std::string_view bytes, size_t i, Markers& markers);
  // A line between texts that holds "<<<" (a chat's arrow, mostly) and
  // nothing else that can make it count: what reading it would do, it does
  // here (a quoting prefix learned, the line shown to the title sink).
  // False, having done nothing, when the line must be read.
  bool read_arrow_in_place(std::string_view line);
  void physical_line(std::string_view raw, std::string_view kept, bool cut);
  void logical_line(std::string_view raw, std::string_view kept, Stream& stream, uint32_t extra);
  bool offer(std::string_view text, uint32_t bits);
  bool offer_kept(std::string_view kept, uint32_t bits);
  void candidates(std::string_view raw, std::vector<Candidate>& out);
  void add_markup_and_prefix(std::string text, uint32_t bits, std::vector<Candidate>& out);
  void add_prefixes(const std::string& text, uint32_t bits, std::vector<Candidate>& out);
  void learn_prefix(std::string_view text);
  void offer_titles(std::string_view raw);
  void note(uint32_t bits, int joined);
  void end_line();
  void line_in_place(std::string_view line);

  LineSink sink_;
  CurrentText current_;
  InText in_text_;
  TitleSink titles_;
  MailBody mail_;
  Utf16Input utf16_;
  Stream input_stream_;
  Stream mail_stream_;
  std::string quote_prefix_;   // before "<<< " on the last header text line
  uint32_t learned_ = 0;       // bits of the reading that worked last
  uint64_t taken_ = 0;         // lines taken so far
  std::string last_taken_;     // in a mail: the line taken last, as offered
  std::map<uint64_t, ReadingNotes> notes_;

  // The line being split.
  std::string raw_;
  std::string kept_;
  bool raw_cut_ = false;
  enum class Ends { kUnknown, kLf, kCr } ends_ = Ends::kUnknown;
  bool after_cr_ = false;
  uint64_t position_ = 0;
  std::vector<std::string> decoded_;
  std::string filtered_;
};

}  // namespace ish::readings
