/*
 * Follows the physical lines of an input as a mail and appends to the caller's vector the lines
 * decoded from base64 and quoted-printable bodies. line() drives a state machine: the start of the
 * input decides whether it is a mail at all, header fields choose the coding of a part, and
 * body_line() either recognises a boundary or hands the line to a decoder. Both decoders send
 * their bytes through put_byte(), which rebuilds lines in decoded_ across calls, so lines must
 * come in order and finish() last, to hand out a line without an end.
 */
#include "readings/mail_body.h"

#include <cstdint>

namespace ish::readings {
namespace {

constexpr size_t kFieldLimit = 8192;
constexpr size_t kNestingLimit = 8;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != lower(prefix[i])) return false;
  return true;
}

// "Name: value" with a name of letters, digits and '-'.
bool is_field_line(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z') ||
                             (text[i] >= '0' && text[i] <= '9') || text[i] == '-'))
    ++i;
  // The name must not be empty and the colon must follow it directly: "Subject: x" passes,
  // "Subject : x" does not.
  return i > 0 && i < text.size() && text[i] == ':';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The value of parameter `name` in a Content-Type value, quotes removed.
std::string parameter(std::string_view value, std::string_view name) {
  // Tries what follows each ';' in turn, so multipart/mixed; boundary="abc" gives abc. A parameter
  // that is missing gives an empty string.
  for (size_t at = value.find(';'); at != std::string_view::npos; at = value.find(';', at + 1)) {
    std::string_view rest = trimmed(value.substr(at + 1));
    if (!starts_with_nocase(rest, name) || rest.size() <= name.size()) continue;
    rest.remove_prefix(name.size());
    rest = trimmed(rest);
    // Without '=' next, the name was only the beginning of a longer one, and the search goes on.
    if (rest.empty() || rest.front() != '=') continue;
    rest = trimmed(rest.substr(1));
    if (!rest.empty() && rest.front() == '"') {
      const size_t close = rest.find('"', 1);
      // An opening quote that is never closed takes the rest of the value.
      return std::string(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return std::string(rest.substr(0, rest.find_first_of("; \t")));
  }
  return {};
}

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Only the part_ fields are reset here; coding_ takes its new value in end_headers(), once the
// part's fields are known.
void MailBody::start_headers() {
  state_ = State::kHeaders;
  field_.clear();
  part_coding_ = Coding::kPlain;
  part_boundary_.clear();
}

void MailBody::take_field() {
  std::string_view f = field_;
  if (starts_with_nocase(f, "content-transfer-encoding:")) {
    std::string_view v = trimmed(f.substr(26));
    if (starts_with_nocase(v, "base64")) part_coding_ = Coding::kBase64;
    else if (starts_with_nocase(v, "quoted-printable")) part_coding_ = Coding::kQuotedPrintable;
  } else if (starts_with_nocase(f, "content-type:")) {
    std::string_view v = trimmed(f.substr(13));
    if (starts_with_nocase(v, "multipart/")) part_boundary_ = parameter(v, "boundary");
  }
  field_.clear();
}

void MailBody::header_line(std::string_view text) {
  if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    // A folded field is joined with its leading blank. A continuation that would pass the limit is
    // dropped, and what was gathered before it stays.
    if (field_.size() + text.size() <= kFieldLimit) field_.append(text);
    return;
  }
  // A field can be judged only when the next one begins or the headers end, since until then it
  // may still be continued.
  take_field();
  if (text.size() <= kFieldLimit) field_.assign(text);
}

void MailBody::end_headers() {
  take_field();
  state_ = State::kBody;
  coding_ = part_coding_;
  quad_ = 0;
  quad_bits_ = 0;
  // Multiparts nested deeper than the limit are not tracked, which bounds the stack; their
  // boundary lines are then ordinary body lines.
  if (!part_boundary_.empty() && boundaries_.size() < kNestingLimit) {
    boundaries_.push_back(part_boundary_);
    // The preamble before the first part is not the body of anything.
    coding_ = Coding::kPlain;
  }
}

// Line ends are those of the decoded bytes: LF ends a line, a CR before it is dropped, and empty
// lines are not handed out. Bytes past kLineLimit are discarded up to the next LF.
void MailBody::put_byte(char c, std::vector<std::string>& out) {
  if (c == '\n') {
    if (!decoded_.empty() && decoded_.back() == '\r') decoded_.pop_back();
    if (!decoded_.empty()) out.push_back(std::move(decoded_));
    decoded_.clear();
    return;
  }
  if (decoded_.size() < kLineLimit) decoded_ += c;
}

void MailBody::flush(std::vector<std::string>& out) {
  if (!decoded_.empty()) out.push_back(std::move(decoded_));
  decoded_.clear();
}

void MailBody::base64_line(std::string_view text, std::vector<std::string>& out) {
  for (char c : text) {
    const int v = base64_value(c);
    if (v < 0) continue;  // '=' padding, blanks and CR carry no bits
    // quad_ and quad_bits_ outlive the call, so a group may be split between two lines. For "TW",
    // 19 and 22 make 1238 in 12 bits; shifted right by 4 that is 77, 'M', and 4 bits wait for the
    // next character.
    quad_ = (quad_ << 6 | static_cast<unsigned>(v)) & 0xFFFFFF;
    quad_bits_ += 6;
    if (quad_bits_ >= 8) {
      quad_bits_ -= 8;
      put_byte(static_cast<char>((quad_ >> quad_bits_) & 0xFF), out);
    }
  }
  // Padding ends a group: bits left over belong to nothing.
  if (text.find('=') != std::string_view::npos) {
    quad_ = 0;
    quad_bits_ = 0;
  }
}

void MailBody::quoted_printable_line(std::string_view text, std::vector<std::string>& out) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool soft = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '=') {
      put_byte(c, out);
      continue;
    }
    // '=' as the last character is a soft break: no LF is put, so the next line continues the same
    // decoded line.
    if (i + 1 == text.size()) {
      soft = true;
      break;
    }
    const int hi = i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
    const int lo = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) {
      put_byte(c, out);  // a lone '=' is kept, as lenient readers do
      continue;
    }
    // "=3D" gives 3 << 4 | 13 = 61, the '=' itself. An encoded LF, "=0A", ends the decoded line
    // like a real one.
    put_byte(static_cast<char>(hi << 4 | lo), out);
    i += 2;
  }
  if (!soft) put_byte('\n', out);
}

void MailBody::body_line(std::string_view text, std::vector<std::string>& out) {
  if (!boundaries_.empty() && text.size() >= 2 && text[0] == '-' && text[1] == '-') {
    std::string_view rest = trimmed(text.substr(2));
    // Innermost first, because only a prefix is compared: with "b" outside and "b1" inside, "--b1"
    // must match the inner one.
    for (size_t level = boundaries_.size(); level-- > 0;) {
      const std::string& b = boundaries_[level];
      if (rest.size() < b.size() || rest.substr(0, b.size()) != b) continue;
      flush(out);
      const bool closing = rest.substr(b.size()) == "--";
      // Levels inside the matched one are dropped even if they were never closed. A closing line
      // removes the matched level too, while a separator keeps it for the parts to come.
      boundaries_.resize(level + (closing ? 0 : 1));
      if (closing) {
        coding_ = Coding::kPlain;  // the epilogue
      } else {
        start_headers();
      }
      return;
    }
  }
  // Reached only by body lines that are no boundary; line() has set the flag to false for the
  // others.
  last_encoded_ = coding_ != Coding::kPlain;
  switch (coding_) {
    case Coding::kBase64: base64_line(text, out); break;
    case Coding::kQuotedPrintable: quoted_printable_line(text, out); break;
    case Coding::kPlain: break;
  }
}

void MailBody::line(std::string_view physical, std::vector<std::string>& out) {
  // Input that did not begin as a mail never becomes one: most lines of a
  // long log end here.
  if (state_ == State::kNotMail) return;
  std::string_view text = physical;
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  last_encoded_ = false;
  const bool empty = trimmed(text).empty();
  // mbox: a "From " line after an empty one begins the next mail.
  if (state_ != State::kNotMail && previous_empty_ && text.substr(0, 5) == "From ") {
    // A mail cut short may leave a partial line and open boundaries, which must not reach into the
    // next mail.
    flush(out);
    boundaries_.clear();
    start_headers();
    previous_empty_ = false;
    return;
  }
  // Set only after the test above, which needs to know about the line before this one.
  previous_empty_ = empty;
  switch (state_) {
    case State::kStart:
      if (empty) return;
      // One line that is no header field settles it for good, as kNotMail is never left.
      if (!is_field_line(text)) {
        state_ = State::kNotMail;
        return;
      }
      start_headers();
      header_line(text);
      return;
    case State::kNotMail: return;
    case State::kHeaders:
      if (empty) end_headers();
      else header_line(text);
      return;
    case State::kBody: body_line(text, out); return;
  }
}

// Only the pending line is handed out; the state and the open boundaries stay as they are.
void MailBody::finish(std::vector<std::string>& out) { flush(out); }

}  // namespace ish::readings
