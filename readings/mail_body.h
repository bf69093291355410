// Reads a saved mail or an mbox file line by line and gives the lines its
// quoted-printable and base64 bodies hold, part by part, so that a text sent
// in such a body can be read like any other. Lines of other input, and of
// bodies sent as they are, give nothing: they are read as they stand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ish::readings {

class MailBody {
 public:
  /// Lines no longer than this are kept whole; the rest of a longer decoded
  /// line is dropped, so no input can grow the buffers.
  static constexpr size_t kLineLimit = 4096;

  /// One physical line (without its LF; a CR before it is allowed). The
  /// decoded lines it completes are appended to `out` without line ends
  /// (empty ones are left out: they hold no ISH line).
  void line(std::string_view physical, std::vector<std::string>& out);
  /// The input ended: a last decoded line without a line end is given.
  void finish(std::vector<std::string>& out);

  /// True once the input was seen to be a mail.
  bool is_mail() const { return state_ != State::kNotMail && state_ != State::kStart; }
  /// True once the input was seen to be no mail: then no line can ever
  /// give anything, and the lines need not be shown at all.
  bool is_never_mail() const { return state_ == State::kNotMail; }
  /// True when the lines given last came from a base64 body (else from a
  /// quoted-printable one).
  bool in_base64() const { return coding_ == Coding::kBase64; }
  /// True when the last physical line was part of a quoted-printable or
  /// base64 body: its text is what it decodes to, not the line itself.
  bool last_line_encoded() const { return last_encoded_; }

 private:
  enum class State { kStart, kNotMail, kHeaders, kBody };
  enum class Coding { kPlain, kQuotedPrintable, kBase64 };

  void start_headers();
  void header_line(std::string_view text);
  void end_headers();
  void take_field();
  void body_line(std::string_view text, std::vector<std::string>& out);
  void base64_line(std::string_view text, std::vector<std::string>& out);
  void quoted_printable_line(std::string_view text, std::vector<std::string>& out);
  void put_byte(char c, std::vector<std::string>& out);
  void flush(std::vector<std::string>& out);

  State state_ = State::kStart;
  bool previous_empty_ = true;
  std::string field_;             // the header field being read, unfolded
  Coding part_coding_ = Coding::kPlain;
  std::string part_boundary_;     // from this part's Content-Type, if multipart
  Coding coding_ = Coding::kPlain;
  std::vector<std::string> boundaries_;  // open multipart levels, innermost last
  std::string decoded_;           // the decoded line being built
  bool last_encoded_ = false;
  unsigned quad_ = 0;             // base64 bits pending
  int quad_bits_ = 0;
};

}  // namespace ish::readings
